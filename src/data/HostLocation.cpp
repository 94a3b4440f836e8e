// The host location commands.
#include "data/HostLocation.h"

#include "data/DataLocations.h"
#include "data/FolderBrowserSeam.h"
#include "data/ManHostU.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace qvw {

namespace {

// Each "&Browse" step is shown as a plain message with an OK button only when the diagnostics
// switch is on; otherwise the call does nothing.
void checkpoint(bool diagnostics, const QString& text)
{
    if (diagnostics)
        showMessage(MsgKind::Plain, text, kOk);
}

} // namespace

bool SetHostLocation(HostLocationMethod method, QWidget* mainWindow, bool diagnostics)
{
    // Manual entry bypasses the stored HostDir setting and the folder browser; a cancelled dialog
    // returns false before AcceptHostLocation is ever called.
    if (method == HostLocationMethod::EnterManually) {
        TManHostF dialog(mainWindow);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        return AcceptHostLocation(dialog.folder());
    }

    checkpoint(diagnostics, QStringLiteral("About to read HostDir value from the registry."));
    const QString stored = ReadSetting(QStringLiteral("HostDir"));
    checkpoint(diagnostics, QStringLiteral("value of HostDir is") + stored);
    // The browser starts at the stored HostDir only when it is non-empty and still names an
    // existing folder; otherwise it starts at the process's current directory.
    const QString start = !stored.isEmpty() && QFileInfo(stored).isDir() ? stored : QDir::currentPath();
    checkpoint(diagnostics, QStringLiteral("ListBox Directory set to ") + start);

    FolderRequest request;
    request.parent = mainWindow;
    request.caption = QStringLiteral("Select the folder that contains the host program files:");
    request.startDir = start;
    // The browser opens 56 pixels right of and 130 below the main window's position, or at (56,
    // 130) when there is no main window.
    request.topLeft = (mainWindow ? mainWindow->pos() : QPoint()) + QPoint(56, 130);
    request.diagnostics = diagnostics;
    const auto chosen = folderBrowser().chooseFolder(request);
    // An empty result means the browser was cancelled, so nothing is checked or accepted.
    if (!chosen)
        return false;
    return AcceptHostLocation(*chosen);
}

} // namespace qvw
