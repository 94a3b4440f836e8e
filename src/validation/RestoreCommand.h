// File "&Restore Master Validation Files": new validation files from a zip archive made
// by the host replace those of the master validation directory, with the old files kept
// (as safety copies, "YClient.sav" ...) until the new set is complete.
//
//   1. Unsaved changes on the screen are cancelled only with the user's consent; the entry
//      fields and the employee code and name are cleared.
//   2. The archive is chosen ("Select the zip file containing Quorvel validation data
//      files"); its name must contain ".ZIP" (in any case).
//   3. Refused, with nothing touched: no pkunzip in the program folder, or transaction
//      files ("Fee.lf", "Bill.lf") in the master directory.
//   4. The archive is unzipped into a work folder of the master directory while the
//      lookups go on reading the old set (hourglass; at most 60 seconds; a run still going
//      counts as PKUNZIP error 259), and the new set is checked. A failure here leaves the
//      old set and the open tables alone.
//   5. The validation tables and rate files are closed, the old files copied to their
//      safety copies and replaced (RestoreSession); a failure puts the safety copies back.
//   6. "Please wait while your validation lists are rebuilt.": the tables are opened again
//      from the master directory on every path from step 5 on; when that fails the program
//      ends. The focus goes to the employee field for fees, else to the case selection
//      field.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qvw {
struct ShellState;
}

namespace qvw::validation {

struct RestoreHooks {
    // True when the screen holds nothing unsaved or the user agrees to drop it.
    std::function<bool()> confirmDiscardChanges;
    // Clears the entry fields and the employee code and name.
    std::function<void()> clearEntryScreen;
    // The open-file dialog; nothing when cancelled.
    std::function<std::optional<QString>()> chooseArchive;
    // Closes every table and file the program has open on the master directory.
    std::function<void()> closeValidationTables;
    // Opens them again (showing its own failures); false when the program cannot go on.
    std::function<bool()> reopenValidationTables;
    // Ends the program.
    std::function<void()> endProgram;
    // The employee field for fees, else the case selection field.
    std::function<void()> focusEntryScreen;
    // The hourglass on (true) or off.
    std::function<void(bool)> waitCursor;
    // True once the program is ending (the wait for pkunzip stops).
    std::function<bool()> programEnding;
};

enum class RestoreOutcome {
    Cancelled,   // the user stopped it (unsaved changes kept, or no archive chosen)
    Refused,     // a check before anything was touched refused it
    NotRestored, // the unzip or the new set failed; the old set is in place and open
    RolledBack,  // replacing failed; the old set is back and the tables open again
    UndoFailed,  // replacing failed and the old set could not be put back whole
    Restored,    // the new set is in place and the tables open on it
    EndProgram,  // the tables could not be opened again: the program ends
};

class RestoreCommand {
public:
    explicit RestoreCommand(RestoreHooks hooks);

    // The command, with the program folder and master directory of `state`.
    RestoreOutcome RestoreMasterValidationFiles1Click(const ShellState& state);

private:
    // Step 6 on every path once the tables were closed.
    bool rebuildLists();

    RestoreHooks m_hooks;
};

} // namespace qvw::validation
