// File "&Restore Master Validation Files" on the main window: the restore command with
// what it needs from the entry screen and the tables, and the undo of a restore that died
// before the first activation opens the validation tables.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qvw {

class Startup;

// Links the command and the start-up undo to `startup` (after the entry screen's links).
void linkValidationRestore(Startup& startup);

// Tests choose the archive instead of the open-file dialog (empty function: the dialog).
void setRestoreArchiveChooser(std::function<std::optional<QString>()> chooser);

} // namespace qvw
