// The open-file dialog of File "&Restore Master Validation Files": a zip archive that
// exists, suggested as "Remmast.zip".
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace qvw::validation {

// The archive chosen; nothing when cancelled.
std::optional<QString> chooseRestoreArchive(QWidget* parent);

} // namespace qvw::validation
