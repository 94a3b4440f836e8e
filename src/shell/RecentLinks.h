// The recently used client-case list on the main window: the list loaded at the first
// activation and written back when the main window is destroyed, the saves of new
// transactions adding their matters, the "Recent transactions" window TRecentF behind the
// tool bar's button, the Options item "Automatically display 'recently used' list" and
// the window showing itself as a new transaction's case selection begins (in Case Suffix
// only mode in place of the case list).
#pragma once

#include "entry/EntryState.h"
#include "time/RecentList.h"

#include <QPointer>

namespace qvw {

class Startup;
class TForm1;
class EntryLinks;

namespace timeaids {
class TRecentF;
}

// The list and its window, kept for the whole run.
struct RecentLink {
    timeaids::RecentList list;
    bool created = false;  // the first activation made the list
    bool ventiAtStart = false;
    QPointer<timeaids::TRecentF> window;
};

// Registers the window's creator and the load and save of the list.
void linkRecent(Startup& startup);

// Connects an existing window to the main window and its entry screen (the creator's
// work; tests call it on their own window).
void installRecentLinks(TForm1& main, EntryLinks& entry, RecentLink& link, timeaids::TRecentF& window);

// UpdateRecentList from the entry screen's values (the save of a new transaction).
void updateRecentList(RecentLink& link, const entry::EntryState& s);

// SpeedButtonRecentClick: shows the window, not modally.
void SpeedButtonRecentClick(RecentLink& link);

// The first activation's load and the destruction's save.
void loadRecentList(RecentLink& link, const TForm1& main);
void saveRecentList(const RecentLink& link);

} // namespace qvw
