// The day picture on the main window: the batch view's "Day Pic&ture" opens TTimeGridF
// over the date the batch view shows, and the main window's "Day Pict&ure" opens the
// batch view in day-picture mode for the date on the entry screen. What the user chose in
// the day picture is carried out on the batch view once it has closed: back to the entry
// screen (the batch view closes), back to the batch view, a transaction opened for
// editing, or a changed transaction shown anew.
#pragma once

#include <QDate>

namespace qvw {

class BatchReviewLinks;
class EntryLinks;
class TForm1;
class TBVF;
struct BatchReviewParts;

// Fills the review parts' day picture hooks.
void installDayPicture(BatchReviewParts& parts, TForm1& main, EntryLinks& entry);
// The main window's "Day Pict&ure" button.
void connectDayPictureButton(TForm1& main, BatchReviewLinks& review);
// The start and stop checks of the save (TTimeAdjF, TTAdj2F), once the review links have
// set the save's later hooks.
void installStartStopChecks(TForm1& main, EntryLinks& entry);

} // namespace qvw
