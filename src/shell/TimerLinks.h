// The transaction timer on the main window: "&Timer" (SBTimer) and Options "Start &Timer",
// the clock EditTime, "Pause", the start and stop times Time1/Time2, the segment list
// ListBoxTime, the timer's share of every tick of `Timer`, its part in the save (the
// elapsed seconds into "Fees", the time segment), the reopening of a timed transaction
// from the batch view and scan mode, the interrupted entry (SavedRec) and the timing
// picked up again at start-up after the program was ended while timing.
//
// The rules live in src/time (TransactionTimer, TimeSegments, TimerRecovery, TimerTrace);
// these links read the screen, call them and show what they left.
#pragma once

#include "shell/EntryLinks.h"
#include "time/TimerRecovery.h"
#include "time/TimerTrace.h"
#include "time/TransactionTimer.h"

#include <QObject>
#include <QTime>
#include <memory>
#include <optional>

class QTimeEdit;

namespace qvw {

class BatchReviewLinks;
struct BatchReviewParts;
class TForm1;

class TimerLinks : public QObject {
    Q_OBJECT
public:
    TimerLinks(TForm1& main, EntryLinks& entry);

    timer::TransactionTimer& timer() { return m_timer; }
    const timer::TransactionTimer& timer() const { return m_timer; }

    // The review's timer hooks and the interrupted entry.
    void fillReviewParts(BatchReviewParts& parts);
    // Once the review links exist: the save's and the clear's hooks of the timer are
    // added to theirs.
    void setReviewLinks(BatchReviewLinks* review);

    // SBTimerClick: starts or stops the timer.
    void SBTimerClick();
    // The timer's share of a tick of `Timer`.
    void TimerTimer();
    // PauseBitBtnClick: saves the timed transaction and opens it again at once.
    void PauseBitBtnClick();
    // EditTimeEnter: beeps, the focus to the transaction date.
    void EditTimeEnter();
    // Stops the timer if it runs.
    void stopIfRunning();

    // ---- the interrupted entry (SavedRec)
    // SaveAllFields for View Batch and Day Picture: refused while a timed transaction with
    // a start time is on the screen ("Please save or discard this timed transaction
    // first."); otherwise the screen is held and the timer stopped.
    bool setEntryAside();
    // ReinstateAllFields: puts the held entry back and offers to go on timing it; false
    // when none is held.
    bool ReinstateAllFields();
    bool entryAside() const { return m_savedRec.has_value(); }

    // A stored fee opened for editing: its segments (EnableEditing, scan Modify) and the
    // offer to go on timing it.
    void showTimeSegments(entry::EntryState& s);
    void offerContinueTiming(entry::EntryState& s);

    // The timing of the last run, when it ended while timing: picked up again.
    void recoverInterruptedTiming();
    // Where the interrupted timing is kept.
    QString recoveryPath() const;

private:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void startTiming();
    void stopTiming();
    void showIdleClock();
    // The save block of the save (returns the elapsed seconds).
    int timerSaveBlock(entry::EntryState& s, entry::SaveSender sender);
    void writeTimeSegment(entry::EntryState& s, const QString& sequenceNumber, bool newTransaction);
    void resetTimeFields();
    // The Fees of the record being edited, in seconds.
    std::int32_t storedFees() const;
    void clearStoredFees(entry::EntryState& s);
    // The interrupted timing onto disk (or away when there is none).
    void keepRecovery();
    bool isTransaction(int sequenceNumber);
    void recalculateAmount(entry::EntryState& s);
    void trace(const QString& line);
    timer::TimerTrace& traceFile();
    bool locateSequence(const QString& sequenceNumber);

    TForm1& m_main;
    EntryLinks& m_entry;
    BatchReviewLinks* m_review = nullptr;
    timer::TransactionTimer m_timer;
    std::unique_ptr<timer::TimerTrace> m_trace;
    QString m_lastStopCode; // the stop the save block computed

    struct SavedRec {
        EntryLinks::HeldScreen screen;
        std::int32_t NumSecs = 0;
        std::optional<QTime> time1, time2;
    };
    std::optional<SavedRec> m_savedRec;
    bool m_keepAside = false;   // a stored transaction leaves the screen for the review
    bool m_recovering = false;  // a recovered stored transaction is being opened
};

// Links the timer to `main` and the entry screen; lives as long as the window.
TimerLinks* installTimerLinks(TForm1& main, EntryLinks& entry);

} // namespace qvw
