// The seam where the folder browser plugs in. The host location command and the missing
// validation files dialog need a folder chooser that can also bring in validation files:
// the program's own folder browser TDirBrowserForm (validation/DirBrowserU.h), or a test's.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace qvw {

struct FolderRequest {
    QWidget* parent = nullptr;
    QString caption;  // the browser's caption; it also tells the browser which mode to use
    QString startDir; // the folder shown first
    QPoint topLeft;   // where the browser opens on the screen
    bool diagnostics = false; // the start-up switch "D": the browser's set-up says what it does
};

struct FolderBrowser {
    // Lets the user choose a folder; nothing when cancelled.
    std::function<std::optional<QString>(const FolderRequest&)> chooseFolder;
    // Brings the validation files into `targetDir` (copied from a folder or unzipped);
    // true when they arrived. Reports its own failures.
    std::function<bool(const FolderRequest&, const QString& targetDir)> fetchValidationFiles;
};

// The folder browser in use.
const FolderBrowser& folderBrowser();
// Installs another folder browser (the program's own, or a test's).
void setFolderBrowser(FolderBrowser browser);
// Back to the program's folder browser.
void resetFolderBrowser();

} // namespace qvw
