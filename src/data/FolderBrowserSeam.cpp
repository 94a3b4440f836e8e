// The program's folder browser TDirBrowserForm behind the seam.
#include "data/FolderBrowserSeam.h"

#include "data/DataLocations.h"
#include "validation/DirBrowserU.h"

#include <QDir>
#include <QLabel>

namespace qvw {

namespace {

// The browser made for one use, as its callers set it up.
void prepare(TDirBrowserForm& form, const FolderRequest& request)
{
    form.setWindowTitle(request.caption);
    form.placeAt(request.topLeft);
    form.setProgramDir(shellState().ProgramDir);
    form.setDiagnostics(request.diagnostics);
    // An empty start folder falls back to the process's current directory, so the browser always
    // opens on some folder.
    form.setDirectory(request.startDir.isEmpty() ? QDir::currentPath() : request.startDir);
}

std::optional<QString> chooseWithBrowser(const FolderRequest& request)
{
    TDirBrowserForm form(request.parent);
    prepare(form, request);
    // The dialog runs modally. The outcome is read from success() and not from what exec returns.
    form.exec();
    if (!form.success())
        return std::nullopt;
    return form.directory();
}

bool fetchWithBrowser(const FolderRequest& request, const QString& targetDir)
{
    TDirBrowserForm form(request.parent);
    // The target folder is put into the form's Label2 before the common set-up, and prepare does
    // not touch Label2.
    form.Label2->setText(targetDir);
    prepare(form, request);
    form.exec();
    return form.success();
}

FolderBrowser standardBrowser() { return {chooseWithBrowser, fetchWithBrowser}; }

FolderBrowser& current()
{
    // The browser is built on first use. setFolderBrowser and resetFolderBrowser assign into this
    // one object, so the reference returned by folderBrowser() sees every later install.
    static FolderBrowser browser = standardBrowser();
    return browser;
}

} // namespace

const FolderBrowser& folderBrowser() { return current(); }

void setFolderBrowser(FolderBrowser browser) { current() = std::move(browser); }

void resetFolderBrowser() { current() = standardBrowser(); }

} // namespace qvw
