// The menu commands of the entry options, as rules the menu handlers call: each stores
// its setting (through the settings store, which reports its own failures), shows the
// entry's own messages and keeps the EntryOptions the other rules read up to date. The
// handler then sets its check marks and tab stops from the options.
#pragma once

#include "entry/EntryScreen.h"
#include "shell/MenuOptions.h"

#include <QChar>
#include <QString>
#include <optional>

namespace qvw::entry {

// The entry options as stored (read once at start-up).
EntryOptions loadEntryOptions();

// What Validate1Click leaves to the window.
struct ValidateSwitch {
    bool terminate = false;   // validation was switched on: the program ends now
    bool switchedOff = false; // validation was switched off: apply the validation-off
                              // switches (plain drop-downs, "Client &Code/Case Suffix"
                              // forced and the other modes disabled, no views, no
                              // narrative-code list button, no restoring)
};

// "&Validate". Off: stores "N" and forces mode 1. On: asks "Turning validation ON requires
// that the application ..." (OK, Cancel); OK stores "Y" and ends the program. A value
// that cannot be stored: "Unable to reset the validation switch at this time." and the
// support suffix; nothing changes.
ValidateSwitch Validate1Click(EntryOptions& options);

// "&Hide Closed Cases": stores the new value and says it takes effect at the next start
// (the lists built at start-up, and EntryOptions::HideClosedCases, keep the value they
// were built with). Returns the mark.
bool HideClosedCases1Click(bool checked);

// The nine "Require &Grouping Codes . . ." items (FRequiredblanksdisallowed1Click and its
// siblings): the letter of `cls` in "GroupsReq" becomes `requirement` ('R', 'Y', 'N').
// True when stored.
bool FRequiredblanksdisallowed1Click(EntryOptions& options, settings::GroupClass cls, QChar requirement);

// "S&kip Group", "Sk&ip Hours for Fees", "Skip Rate a&nd Amount for Fees": store the
// opposite of the current state; the state changes only when that worked.
void SkipGroupClick(EntryOptions& options);
void SkipHoursforFees1Click(EntryOptions& options);
void SkipRateAmtClick(EntryOptions& options);

// "Rounding &Limit :   Nearest . . ." items (Quarterhour1Click and the three others):
// `rndLimit` "1" quarter, "2" tenth, "3" twentieth, "4" hundredth of an hour. A value
// that cannot be stored: "Unable to reset rounding limit at this time." and the support
// suffix. True when stored.
bool Quarterhour1Click(EntryOptions& options, const QString& rndLimit);

} // namespace qvw::entry
