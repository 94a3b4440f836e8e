// The restore command's open-file dialog; see RestoreArchiveDialog.h.
#include "validation/RestoreArchiveDialog.h"

#include <QDir>
#include <QFileDialog>

namespace qvw::validation {

std::optional<QString> chooseRestoreArchive(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Select the zip file containing Quorvel validation data files"));
    dialog.setObjectName(QStringLiteral("RestoreOpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("zip files (*.zip *.ZIP)"));
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    // The original started in a folder of drive C; here the user's own folder.
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(QStringLiteral("Remmast.zip"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace qvw::validation
