// The standard folder dialog standing in for the program's folder browser.
#include "data/FolderBrowserSeam.h"

#include "data/DataLocations.h"
#include "platform/Prompter.h"

#include <QFileDialog>

namespace qvw {

namespace {

std::optional<QString> chooseWithQtDialog(const FolderRequest& request)
{
    const QString dir = QFileDialog::getExistingDirectory(request.parent, request.caption, request.startDir);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

// Restore from a folder of host files: choose a folder until it holds the six validation
// files or the user gives up, then copy them.
bool copyFromChosenFolder(const FolderRequest& request, const QString& targetDir)
{
    for (;;) {
        const auto folder = chooseWithQtDialog(request);
        if (!folder)
            return false;
        const QString source = withoutTrailingSeparator(*folder);
        switch (copyValidationFolder(source, targetDir)) {
        case ValidationCopy::Copied:
            return true;
        case ValidationCopy::MissingFiles:
            if (showMessage(MsgKind::Warning,
                            QStringLiteral("The directory you have selected: ") + source + QStringLiteral("\r\n")
                                + QStringLiteral("is missing one or more of the Quorvel files needed for validation.")
                                + QStringLiteral("\r\n") + QStringLiteral("Do you want to select a different directory?"),
                            kYesNo)
                != BtnYes)
                return false;
            break;
        case ValidationCopy::CopyFailed:
            showMessage(MsgKind::Error,
                        QStringLiteral("Unable to copy one or more validation files to ") + targetDir + QStringLiteral("\r\n")
                            + QStringLiteral("Please call NVX, Inc. if further assistance is needed."),
                        kOk);
            return false;
        }
    }
}

FolderBrowser standardBrowser() { return {chooseWithQtDialog, copyFromChosenFolder}; }

FolderBrowser& current()
{
    static FolderBrowser browser = standardBrowser();
    return browser;
}

} // namespace

const FolderBrowser& folderBrowser() { return current(); }

void setFolderBrowser(FolderBrowser browser) { current() = std::move(browser); }

void resetFolderBrowser() { current() = standardBrowser(); }

} // namespace qvw
