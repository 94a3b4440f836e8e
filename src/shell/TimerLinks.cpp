// The transaction timer on the main window; see TimerLinks.h.
#include "shell/TimerLinks.h"

#include "data/BatchLayouts.h"
#include "data/DataLocations.h"
#include "data/DateFmtu.h"
#include "data/QVWDataModU.h"
#include "entry/AmountFields.h"
#include "entry/FillBatchRecord.h"
#include "entry/QVDateSpinEditU.h"
#include "entry/QVNumericSpinEditU.h"
#include "entry/RateRules.h"
#include "platform/Abort.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/BatchReviewLinks.h"
#include "shell/QVWREMU.h"
#include "shell/TimePickers.h"
#include "time/TimeCodes.h"
#include "time/TimeSegments.h"
#include "users/RemoteUsers.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <set>

namespace qvw {

namespace RB = layout::RemBatch;

namespace {

// Gives the text to show for a caught exception. An Abort supplies its own message; any other
// exception gives its what() text, read in the local 8-bit encoding. Both callers show nothing
// when the result is empty.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

// Builds the resume question. The "\r" starts a second line, as in the other messages here. For
// example, a first sentence plus 754 seconds reads "...\rElapsed time was " + FormatElapsed(754) +
// ".  Continue to time this transaction?".
QString continueQuestion(const QString& first, std::int32_t seconds)
{
    return first + QStringLiteral("\rElapsed time was ") + timer::FormatElapsed(seconds)
           + QStringLiteral(".  Continue to time this transaction?");
}

// Reads a picker time back from the "HH:mm:ss" text kept in the recovery file. Empty or unparsable
// text gives none, so setPicker then empties the picker. For example, "09:15:30" gives 9:15:30,
// while "9:15" fails the pattern and gives none.
std::optional<QTime> timeFromText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// The inverse of timeFromText: none becomes empty text, so an empty picker round-trips through the
// recovery file as empty.
QString textOfTime(const std::optional<QTime>& t)
{
    return t ? t->toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

// Wires the timer into the main window and the entry links. The object is parented to the main
// window, so the window owns it.
TimerLinks::TimerLinks(TForm1& main, EntryLinks& entry) : QObject(&main), m_main(main), m_entry(entry)
{
    // Both pickers are prepared and emptied before anything reads them, because pickerTime treats
    // the zero time as empty.
    preparePicker(main.Time1);
    preparePicker(main.Time2);
    setPicker(main.Time1, std::nullopt);
    setPicker(main.Time2, std::nullopt);
    // Tab skips both pickers by default. eventFilter gives the other picker StrongFocus while one
    // of them has focus, so Tab moves between the two.
    main.Time1->setFocusPolicy(Qt::ClickFocus);
    main.Time2->setFocusPolicy(Qt::ClickFocus);
    // All four controls report to eventFilter: the pickers for keys and focus, EditTime for focus,
    // and SBTimer for enabled changes.
    for (QObject* o : {static_cast<QObject*>(main.Time1), static_cast<QObject*>(main.Time2),
                       static_cast<QObject*>(main.EditTime), static_cast<QObject*>(main.SBTimer)})
        o->installEventFilter(this);

    // The button and the StartTimer1 command run the same toggle.
    main.connectCommand(QStringLiteral("SBTimer"), [this] { SBTimerClick(); });
    main.connectCommand(QStringLiteral("StartTimer1"), [this] { SBTimerClick(); });
    // The command starts with the button's enabled state. Later changes reach it through the
    // EnabledChange branch of eventFilter.
    main.setCommandEnabled(QStringLiteral("StartTimer1"), main.SBTimer->isEnabled());
    main.connectCommand(QStringLiteral("PauseBitBtn"), [this] { PauseBitBtnClick(); });
    // Pause shows only while timing: startTiming shows it and stopTiming hides it.
    main.PauseBitBtn->hide();

    // The timer's share of each tick, after the automatic shutdown's.
    std::function<void()> earlier = main.hooks().timerTick;
    // The earlier handler is captured by value and called first, so wrapping the hook keeps
    // whatever was installed before.
    main.hooks().timerTick = [this, earlier] {
        if (earlier)
            earlier();
        TimerTimer();
    };
    std::function<void()> finished = main.hooks().startupFinished;
    // Wraps the start-up hook the same way: the earlier handler runs first, then recovery is
    // queued.
    main.hooks().startupFinished = [this, finished] {
        if (finished)
            finished();
        // After the start-up has ended, so the questions come over a ready screen.
        QTimer::singleShot(0, this, [this] { recoverInterruptedTiming(); });
    };

    // The entry's own reset also clears TimerSaved, the flag that the resume paths set before
    // startTiming.
    entry.stopRunningTimer = [this] { stopIfRunning(); };
    entry.resetTimeFields = [this] {
        resetTimeFields();
        m_timer.TimerSaved = false;
    };
}

// Creates the trace on first use from the program directory and this workstation's ID. The ID is
// worked out on every call but used only the first time.
timer::TimerTrace& TimerLinks::traceFile()
{
    const QString id = ownWorkstationId(shellState().WorkstationId);
    if (!m_trace)
        m_trace = std::make_unique<timer::TimerTrace>(m_main.programDir(), id);
    return *m_trace;
}

void TimerLinks::trace(const QString& line) { traceFile().line(line); }

// The recovery file is named per workstation inside the data directory, so workstations that share
// a data directory keep separate files.
QString TimerLinks::recoveryPath() const
{
    return timer::TimerRecovery::pathFor(shellState().DataDir, ownWorkstationId(shellState().WorkstationId));
}

void TimerLinks::fillReviewParts(BatchReviewParts& parts)
{
    // A timed entry counts as running only while the timer runs and a start time is set.
    parts.timedEntryRunning = [this] { return m_timer.TimerRunning && pickerTime(m_main.Time1).has_value(); };
    parts.stopTimer = [this] { stopIfRunning(); };
    // This only raises ContinueTimingSilently. The next offerContinueTiming reads it and resumes
    // without asking.
    parts.restartTimer = [this] { m_timer.ContinueTimingSilently = true; };
    parts.offerContinueTiming = [this](entry::EntryState& s) { offerContinueTiming(s); };
    parts.showTimeSegments = [this](entry::EntryState& s) { showTimeSegments(s); };
    parts.setEntryAside = [this] { return setEntryAside(); };
    parts.reinstateEntry = [this] { return ReinstateAllFields(); };
    // Drops the held entry and rewrites the recovery file, which is removed unless a timing is
    // still running.
    parts.dropEntryAside = [this] {
        m_savedRec.reset();
        keepRecovery();
    };
    parts.keepEntryAside = [this](bool keep) { m_keepAside = keep; };
}

// Reads the entry's current save hooks, overrides only the timer's ones and writes the set back,
// so hooks set elsewhere are kept.
void TimerLinks::setReviewLinks(BatchReviewLinks* review)
{
    m_review = review;
    entry::SaveHooks hooks = m_entry.laterSaveHooks();
    hooks.timerRunning = [this] { return m_timer.TimerRunning; };
    hooks.timerSaveBlock = [this](entry::EntryState& s, entry::SaveSender sender) { return timerSaveBlock(s, sender); };
    hooks.writeTimeSegment = [this](entry::EntryState& s, const QString& seq, bool isNew) {
        writeTimeSegment(s, seq, isNew);
    };
    // Besides emptying the pickers, this clears the state's Time1 and Time2 texts so the save does
    // not write the old times.
    hooks.resetTimeFields = [this](entry::EntryState& s) {
        resetTimeFields();
        s.Time1.clear();
        s.Time2.clear();
    };
    hooks.reinstateAllFields = [this](entry::EntryState&) { return ReinstateAllFields(); };
    m_entry.setLaterSaveHooks(std::move(hooks));

    // Same read-modify-write for the clear hooks.
    EntryLinks::ClearHooks clear = m_entry.clearHooks();
    clear.reinstateEntry = [this] { return ReinstateAllFields(); };
    m_entry.setClearHooks(std::move(clear));
}

// ---- starting and stopping ---------------------------------------------------------------

void TimerLinks::SBTimerClick()
{
    if (m_timer.TimerRunning) {
        stopTiming();
        return;
    }
    startTiming();
}

void TimerLinks::startTiming()
{
    // The timer is told whether the focus is in Hours or in a child widget of it.
    QWidget* focus = QApplication::focusWidget();
    const bool inHours = focus && (focus == m_main.Hours || m_main.Hours->isAncestorOf(focus));
    entry::EntryState& s = m_entry.readState();
    const QDateTime now = clock().now();
    m_timer.trace = [this](const QString& line) { trace(line); };
    // start returns the first display text of the elapsed time.
    m_main.EditTime->setText(m_timer.start(s, now, inHours));
    // The screen is refreshed after start because start works on the state s.
    m_entry.showState();
    // With the pickers shown and no start time yet, the start time becomes now, and Time2 is
    // emptied and disabled until the save fills it. A start time already present, for example from
    // a resumed segment, is kept.
    if (!m_main.Time1->isHidden() && !pickerTime(m_main.Time1)) {
        setPicker(m_main.Time2, std::nullopt);
        m_main.Time2->setEnabled(false);
        setPicker(m_main.Time1, now.time());
    }
    // Ticks come at the timing interval while timing; stopTiming goes back to the idle interval.
    m_main.Timer->setInterval(timer::kTimingIntervalMs);
    m_main.PauseBitBtn->setText(QStringLiteral("Pause"));
    m_main.PauseBitBtn->show();
    // Writes the recovery file at once, so an interrupted timing can be offered again at the next
    // start-up.
    keepRecovery();
}

void TimerLinks::stopTiming()
{
    // After stopping, keepRecovery removes the recovery file unless an entry set aside still holds
    // timed seconds.
    m_timer.stop();
    m_main.Timer->setInterval(timer::kIdleIntervalMs);
    showIdleClock();
    m_main.PauseBitBtn->hide();
    if (!m_main.Time1->isHidden()) {
        m_main.Time2->setEnabled(true);
        setPicker(m_main.Time2, std::nullopt);
    }
    keepRecovery();
}

void TimerLinks::stopIfRunning()
{
    if (m_timer.TimerRunning)
        stopTiming();
}

void TimerLinks::showIdleClock() { m_main.EditTime->setText(timer::clockText(clock().now().time())); }

// The elapsed-time field takes no input: entering it beeps and passes the focus to DateEdit when
// that is enabled. eventFilter calls this through a zero-delay timer, outside the focus event
// itself.
void TimerLinks::EditTimeEnter()
{
    QApplication::beep();
    if (m_main.DateEdit->isEnabled())
        m_main.DateEdit->setFocus(Qt::OtherFocusReason);
}

// ---- the tick -------------------------------------------------------------------------------

void TimerLinks::TimerTimer()
{
    // When not timing, a tick only refreshes the clock text.
    if (!m_timer.TimerRunning) {
        showIdleClock();
        return;
    }
    if (m_main.PauseBitBtn->isHidden())
        m_main.PauseBitBtn->show();
    // The tick uses the current text of the RndLimit choice.
    const timer::TickOutcome tick = m_timer.tick(clock().now(), m_main.choice(QStringLiteral("RndLimit")).current());
    if (tick.resetWarning)
        showWarning(QStringLiteral("Maximum elapsed time of 24 hours reached.\rTimer has been reset to 00:00:00."));
    m_main.EditTime->setText(tick.display);
    // When the tick reaches a new unit, the elapsed time goes into the Hours field.
    if (tick.advance) {
        entry::EntryState& s = m_entry.readState();
        // Refreshing the rate rules' view of No Bill when the hours start from nothing.
        const bool billableChanged = m_timer.advanceHours(s, tick.unitSeconds,
                                                          [this](entry::EntryState& st) { recalculateAmount(st); });
        // The program's hours are no change of the user's: leaving Hours keeps timing.
        s.hoursOnEnter = s.Hours;
        // The write-up/down label is refreshed only when the billable state changed, the label is
        // visible and rate rules exist.
        if (billableChanged && s.LabelWUWDVisible)
            if (entry::RateRules* rates = m_entry.rateRules())
                rates->updateWriteUpDownLabel(s);
        m_entry.showState();
        // Puts the cursor at the end of Hours.
        m_main.Hours->setCursorPosition(int(m_main.Hours->text().size()));
    }
    // The recovery file is rewritten on every timing tick, so the seconds on disk lag by at most
    // one tick.
    keepRecovery();
}

void TimerLinks::recalculateAmount(entry::EntryState& s)
{
    if (entry::RateRules* rates = m_entry.rateRules())
        rates->RecalculateAmount(s, entry::AmountTarget::Amount);
}

// ---- the save ---------------------------------------------------------------------------------

std::int32_t TimerLinks::storedFees() const
{
    // Takes the Fees field of the current batch record; callers use the result as elapsed seconds.
    // It gives 0 when there is no data module, the table is inactive or empty, or the read throws,
    // so 0 means there is nothing to resume.
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->Batch_.active() || dm->Batch_.isEmpty())
        return 0;
    try {
        return static_cast<std::int32_t>(entry::tableField(dm->Batch_, RB::Fees).asScaled() / 100);
    } catch (const std::exception&) {
        return 0;
    }
}

// The stored Fees field is zeroed only while the batch record is being edited. NumSecs is always
// zeroed.
void TimerLinks::clearStoredFees(entry::EntryState& s)
{
    TQVWDataMod* dm = m_main.dataModule();
    if (dm && dm->Batch_.active() && dm->Batch_.state() == TableState::Edit)
        entry::tableField(dm->Batch_, RB::Fees).setAsFloat(0);
    m_timer.NumSecs = 0;
    // The record must be written at the next save although nothing on the screen changed.
    s.declinedTiming = true;
}

// Returns the seconds to save. Time calculations run only while the start and stop pickers are
// shown; otherwise NumSecs is returned as it is.
int TimerLinks::timerSaveBlock(entry::EntryState& s, entry::SaveSender sender)
{
    std::int32_t seconds = m_timer.NumSecs;
    if (!m_main.Time1->isHidden()) {
        // No tick changes the seconds or the hours while the save works.
        const bool wasActive = m_main.Timer->isActive();
        m_main.Timer->stop();
        const QString rnd = m_main.choice(QStringLiteral("RndLimit")).current();
        m_timer.trace = [this](const QString& line) { trace(line); };
        // Time2 is enabled again, because startTiming may have disabled it.
        m_main.Time2->setEnabled(true);
        // The stored seconds count only when an existing record is being edited.
        const timer::SaveBlockOutcome out = m_timer.timeCalcs(seconds, s.editing, s.editing ? storedFees() : 0,
                                                              pickerTime(m_main.Time1), clock().now().time(), rnd);
        seconds = out.seconds;
        // When the calculation gives a start time, both pickers take the computed times and the
        // stop code is kept for writeTimeSegment. Otherwise the code is cleared, so
        // writeTimeSegment falls back to Time2.
        if (out.time1) {
            setPicker(m_main.Time1, out.time1);
            setPicker(m_main.Time2, out.time2);
            m_lastStopCode = timer::timeCode(*out.time2);
        } else {
            m_lastStopCode.clear();
        }
        // The hours follow the timer when the user agrees (not for Pause).
        if (sender != entry::SaveSender::PauseButton
            && timer::TransactionTimer::hoursDifferFromTimer(out.timerHours, s.Hours)
            && askYesNo(timer::TransactionTimer::hoursQuestion(out.timerHours, s.Hours))) {
            // Billable hours change only when billableFollowsHours says they track Hours. Hours
            // always takes the timer's value.
            const double hours = entry::fieldValue(out.timerHours);
            if (timer::billableFollowsHours(s))
                s.BillableHours = entry::fieldText(hours, entry::kHoursFieldLength);
            s.Hours = entry::fieldText(hours, entry::kHoursFieldLength);
            // The amount is recalculated only when the rate is above 0.01.
            if (entry::fieldValue(s.Rate) > 0.01)
                recalculateAmount(s);
            m_entry.showState();
            m_main.Hours->setCursorPosition(int(m_main.Hours->text().size()));
        }
        // The tick restarts only if it was running before the block.
        if (wasActive)
            m_main.Timer->start(timer::kTimingIntervalMs);
    }
    // The timer stops; the stop time the block computed is kept for the segment.
    const std::optional<QTime> stop = pickerTime(m_main.Time2);
    // stopTiming empties Time2. The stop time read just before is put back only when the block
    // computed one.
    stopTiming();
    if (!m_lastStopCode.isEmpty())
        setPicker(m_main.Time2, stop);
    // The picker texts go into the state; an empty picker gives empty text.
    s.Time1 = pickerText(m_main.Time1);
    s.Time2 = pickerText(m_main.Time2);
    return seconds;
}

// Scans every batch record and compares sequence numbers as numbers through sequenceOf. The cost
// grows with the batch size.
bool TimerLinks::isTransaction(int sequenceNumber)
{
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->Batch_.active())
        return false;
    for (const TableRecord& r : dm->Batch_.readAll())
        if (timer::sequenceOf(QString::fromLatin1(r.bytes().mid(RB::SequenceNumber.offset(), RB::SequenceNumber.length)))
            == sequenceNumber)
            return true;
    return false;
}

// Writes a segment only for fee types with an active BatchDesc_ table and a start time.
void TimerLinks::writeTimeSegment(entry::EntryState& s, const QString& sequenceNumber, bool newTransaction)
{
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->BatchDesc_.active() || !entry::isFee(s.type))
        return;
    const std::optional<QTime> start = pickerTime(m_main.Time1);
    if (!start)
        return;
    // The stop code computed by the save block comes first; otherwise the shown Time2 is used, and
    // otherwise the stop stays empty.
    QString stop = m_lastStopCode;
    if (stop.isEmpty())
        if (const std::optional<QTime> t2 = pickerTime(m_main.Time2))
            stop = timer::timeCode(*t2);
    const int seq = timer::sequenceOf(sequenceNumber);
    timer::TimeSegments segments(dm->BatchDesc_, [this](int n) { return isTransaction(n); });
    // A new transaction passes -1. An existing one passes the selected segment ID.
    const int id = segments.write(seq, timer::timeCode(*start), stop, newTransaction ? -1 : m_timer.SelectedSegmentId);
    trace(QStringLiteral("WriteSegment: ") + timer::segmentK(seq) + QStringLiteral("   StartTime=")
          + timer::timeCode(*start) + QStringLiteral("  EndTime=") + stop + QStringLiteral("   Id=")
          + QString::number(id));
    // Cleared so a later write does not reuse this stop code.
    m_lastStopCode.clear();
}

// Empties the times, the segment list and the segment state of the current transaction.
void TimerLinks::resetTimeFields()
{
    setPicker(m_main.Time1, std::nullopt);
    setPicker(m_main.Time2, std::nullopt);
    m_main.Time2->setEnabled(true);
    m_main.ListBoxTime->clear();
    m_main.ListBoxTime->hide();
    m_lastStopCode.clear();
    m_timer.NewSegmentStarted = false;
    m_timer.SelectedSegmentId = -1;
    m_timer.FloatTotalTime = 0.0;
}

// ---- Pause --------------------------------------------------------------------------------------

bool TimerLinks::locateSequence(const QString& sequenceNumber)
{
    // Unlike isTransaction, this matches the raw field text exactly. A pending insert or edit is
    // cancelled before moving. The result is the locate's own result, or false when no record
    // matches.
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->Batch_.active())
        return false;
    for (const TableRecord& r : dm->Batch_.readAll())
        if (QString::fromLatin1(r.bytes().mid(RB::SequenceNumber.offset(), RB::SequenceNumber.length)) == sequenceNumber) {
            if (dm->Batch_.state() == TableState::Insert || dm->Batch_.state() == TableState::Edit)
                dm->Batch_.cancel();
            return dm->Batch_.locateRecordNumber(r.recordNumber());
        }
    return false;
}

void TimerLinks::PauseBitBtnClick()
{
    // The focus moves to Save before the save runs.
    m_main.SaveBitBtn->setFocus(Qt::OtherFocusReason);
    // An entry set aside stays aside: the paused transaction comes back on the screen.
    const bool keep = m_keepAside;
    m_keepAside = true;
    const entry::SaveResult saved = m_entry.SaveBitBtnClick(entry::SaveSender::PauseButton);
    m_keepAside = keep;
    // Nothing more happens unless the record was written.
    if (saved != entry::SaveResult::Written)
        return;
    const QString paused = m_entry.pausedSequenceNumber();
    bool reopened = false;
    try {
        // The paused transaction is opened again at once: the user says whether to go on.
        if (!paused.trimmed().isEmpty() && m_review && locateSequence(paused)) {
            m_review->EnableEditing();
            reopened = true;
        }
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
    }
    // If nothing was reopened and no record is being edited, the entry set aside, if any, is put
    // back.
    if (!reopened && !m_entry.state().editing)
        ReinstateAllFields();
}

// ---- the interrupted entry -------------------------------------------------------------------------

bool TimerLinks::setEntryAside()
{
    // A running timed entry with a start time cannot be set aside.
    if (m_timer.TimerRunning && pickerTime(m_main.Time1)) {
        showWarning(QStringLiteral("Please save or discard this timed transaction first."));
        return false;
    }
    SavedRec rec;
    rec.screen = m_entry.holdScreen();
    // Seconds are held only when the timer was running, so keepRecovery and ReinstateAllFields can
    // tell a timed entry from an untimed one.
    rec.NumSecs = m_timer.TimerRunning ? m_timer.NumSecs : 0;
    rec.time1 = pickerTime(m_main.Time1);
    rec.time2 = pickerTime(m_main.Time2);
    m_savedRec = rec;
    trace(QStringLiteral("SaveAllFields: Numsecs=") + QString::number(m_timer.NumSecs) + QStringLiteral("   Rec.NumSecs=")
          + QString::number(rec.NumSecs)
          + (m_timer.TimerRunning ? QStringLiteral("   Timer running") : QStringLiteral("   Timer NOT Running")));
    // Stopping first, then keepRecovery writes the held entry when it has seconds.
    stopIfRunning();
    keepRecovery();
    return true;
}

bool TimerLinks::ReinstateAllFields()
{
    // Returns false when nothing is held, or while the entry must stay aside.
    if (!m_savedRec || m_keepAside)
        return false;
    // The record is moved out and reset before anything else, so a nested call finds nothing to
    // put back.
    SavedRec rec = std::move(*m_savedRec);
    m_savedRec.reset();
    stopIfRunning();
    m_entry.putBackScreen(rec.screen);
    setPicker(m_main.Time1, rec.time1);
    setPicker(m_main.Time2, rec.time2);
    // The resume question comes only for an entry that was being timed. Yes marks the saved
    // seconds for startTiming to continue from.
    if (rec.NumSecs != 0
        && askYesNo(continueQuestion(QStringLiteral("This transaction was being timed when entry was interrupted."),
                                     rec.NumSecs))) {
        m_timer.TimerRunning = false;
        m_timer.TimerSaved = true;
        m_timer.savedSeconds = rec.NumSecs;
        startTiming();
    }
    keepRecovery();
    return true;
}

// ---- opening a stored fee ------------------------------------------------------------------------

void TimerLinks::showTimeSegments(entry::EntryState& s)
{
    // Opening a stored fee starts the trace afresh.
    traceFile().initialize();
    // The pickers are emptied only when not timing, so a running start time survives.
    if (!m_timer.TimerRunning) {
        setPicker(m_main.Time1, std::nullopt);
        setPicker(m_main.Time2, std::nullopt);
        m_main.Time2->setEnabled(true);
    }
    m_main.ListBoxTime->clear();
    m_main.ListBoxTime->hide();
    m_timer.FloatTotalTime = 0.0;
    m_timer.SelectedSegmentId = -1;
    if (!entry::isFee(s.type))
        return;
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->BatchDesc_.active() || !dm->Batch_.active() || dm->Batch_.isEmpty())
        return;
    // The segments are keyed by the sequence number of the current batch record.
    const int seq = timer::sequenceOf(QString::fromLatin1(entry::tableField(dm->Batch_, RB::SequenceNumber).rawBytes()));
    timer::SegmentList list;
    try {
        timer::TimeSegments segments(dm->BatchDesc_, [this](int n) { return isTransaction(n); });
        const std::vector<timer::StoredSegment> stored = segments.read(seq);
        list = timer::assembleTimes(stored);
        for (std::size_t i = 0; i < stored.size(); ++i)
            trace(QStringLiteral("AssembleTimes: value read from file is ") + stored[i].key
                  + QStringLiteral("    StartTime=") + stored[i].startCode + QStringLiteral("  EndTime=")
                  + stored[i].stopCode + QStringLiteral("   TotalTime=") + QString::number(list.totalTenThousandths));
    } catch (const std::exception&) {
        // A read that throws counts as at least one unreadable segment. One error message shows
        // per unreadable segment.
        list.unreadable = std::max(list.unreadable, 1);
    }
    for (int i = 0; i < list.unreadable; ++i)
        showError(QStringLiteral("Unable to display time segments for the current transaction."));
    // The total is kept in ten-thousandths; for example, 12500 becomes 1.25.
    m_timer.FloatTotalTime = list.totalTenThousandths / 10000.0;
    if (list.lines.isEmpty())
        return;
    for (int i = 0; i < list.lines.size(); ++i) {
        auto* item = new QListWidgetItem(list.lines.at(i), m_main.ListBoxTime);
        // Each line carries its segment ID under UserRole.
        item->setData(Qt::UserRole, list.ids[std::size_t(i)]);
    }
    // At most three lines show; more scroll. The list is as wide as its lines.
    QListWidget* box = m_main.ListBoxTime;
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int itemHeight = std::max(1, box->sizeHintForRow(0));
    const int n = int(list.lines.size());
    const int frame = 2 * box->frameWidth();
    // For example, with rows 16 pixels high, two lines give 2*17+1 = 35 pixels and five lines give
    // 3*16+4 = 52 pixels, each plus the frame.
    box->setFixedHeight((n > 3 ? 3 * itemHeight + 4 : n * (itemHeight + 1) + 1) + frame);
    int width = 0;
    for (const QString& line : std::as_const(list.lines))
        width = std::max(width, box->fontMetrics().horizontalAdvance(line));
    // The width is the widest line plus the frame and 6 pixels, plus the scroll bar only when more
    // than three lines scroll.
    width += frame + 6 + (n > 3 ? box->verticalScrollBar()->sizeHint().width() : 0);
    // The list never gets narrower than it already is.
    box->setFixedWidth(std::max(box->width(), width));
    m_main.ListBoxTime->show();
    // Runs a tick at once to refresh the time display.
    TimerTimer();
    // A new segment is offered only where the transaction is being changed and its timing
    // is not being resumed.
    const bool browsing = s.scanMode && !s.modifyDown;
    const bool scanModify = s.scanMode && s.modifyDown;
    // No new segment is offered while browsing, viewing another batch, timing, after timing was
    // declined, or when stored seconds exist.
    if (browsing || s.viewingOtherBatch || m_timer.TimerRunning || s.declinedTiming || storedFees() != 0)
        return;
    if (scanModify && m_timer.SelectedSegmentId != -1)
        return;
    // Yes starts Time1 at now and marks the segment as begun by the program. No empties both
    // pickers.
    if (askYesNo(QStringLiteral("Pre-existing time segments are shown. \r\rStart new segment at current time?"))) {
        setPicker(m_main.Time1, clock().now().time());
        m_timer.NewSegmentStarted = true;
    } else {
        setPicker(m_main.Time1, std::nullopt);
        setPicker(m_main.Time2, std::nullopt);
        m_timer.NewSegmentStarted = false;
    }
}

void TimerLinks::offerContinueTiming(entry::EntryState& s)
{
    // The silent flag is read and cleared at once, so it applies to this one call only.
    const bool silently = m_timer.ContinueTimingSilently;
    m_timer.ContinueTimingSilently = false;
    // m_recovering is set while recovery reopens a record, so no second question comes then.
    if (m_recovering || !entry::isFee(s.type) || s.viewingOtherBatch)
        return;
    // Browsing in scan mode only shows the transaction.
    if (s.scanMode && !s.modifyDown)
        return;
    const std::int32_t saved = storedFees();
    // Only a record with stored seconds is offered to resume.
    if (saved <= 0)
        return;
    setPicker(m_main.Time1, std::nullopt);
    setPicker(m_main.Time2, std::nullopt);
    bool resume = false;
    if (s.scanMode) {
        // Scan mode's Modify asks whatever the transaction's date.
        resume = askYesNo(continueQuestion(QStringLiteral("The timer was running when this transaction was last saved."), saved));
    } else if (silently) {
        resume = true;
    } else {
        TQVWDataMod* dm = m_main.dataModule();
        const QDate date = dm ? entry::tableField(dm->Batch_, RB::TransactionDate).asDate() : QDate();
        // Outside scan mode, a record dated other than the working date is not asked about: it
        // falls through to clearStoredFees.
        if (date.isValid() && date == m_main.WorkingDate)
            resume = askYesNo(
                continueQuestion(QStringLiteral("The timer was running when this transaction was last saved."), saved));
    }
    if (resume) {
        m_timer.TimerRunning = false;
        m_timer.TimerSaved = true;
        m_timer.savedSeconds = saved;
        startTiming();
        return;
    }
    // Declining, or no question at all, drops the stored seconds.
    clearStoredFees(s);
}

// ---- the interrupted timing on disk ----------------------------------------------------------------

void TimerLinks::keepRecovery()
{
    // Nothing is kept on disk without a data directory.
    if (shellState().DataDir.isEmpty())
        return;
    const timer::TimerRecovery file(recoveryPath());
    timer::TimedEntry e;
    // A running timing saves the current screen. Otherwise an entry set aside with seconds is
    // saved as a new one with its Task, Activity and Expense texts. Otherwise the file is removed.
    if (m_timer.TimerRunning) {
        e = timer::TimedEntry::fromState(m_entry.holdScreen().state);
        e.numSecs = m_timer.NumSecs;
        e.time1 = textOfTime(pickerTime(m_main.Time1));
        e.time2 = textOfTime(pickerTime(m_main.Time2));
        TQVWDataMod* dm = m_main.dataModule();
        // The record and sequence numbers are kept only for an edited stored record; recovery
        // needs both to match it.
        if (e.editing && dm && dm->Batch_.active() && !dm->Batch_.isEmpty()) {
            e.recordNumber = dm->Batch_.current().recordNumber();
            e.sequenceNumber = QString::fromLatin1(entry::tableField(dm->Batch_, RB::SequenceNumber).rawBytes());
        }
    } else if (m_savedRec && m_savedRec->NumSecs != 0) {
        e = timer::TimedEntry::fromState(m_savedRec->screen.state);
        e.editing = false;
        e.texts.insert(QStringLiteral("Task"), m_savedRec->screen.task);
        e.texts.insert(QStringLiteral("Activity"), m_savedRec->screen.activity);
        e.texts.insert(QStringLiteral("Expense"), m_savedRec->screen.expense);
        e.numSecs = m_savedRec->NumSecs;
        e.time1 = textOfTime(m_savedRec->time1);
        e.time2 = textOfTime(m_savedRec->time2);
    } else {
        file.remove();
        return;
    }
    QString error;
    if (!file.save(e, &error) && m_timer.TimerRunning && m_timer.NumSecs < 3)
        // Said once, at the start of a timing: the timing goes on, unprotected.
        showWarning(QStringLiteral("The timer could not keep its elapsed time in ") + file.filePath()
                    + QStringLiteral(":\r") + error);
}

void TimerLinks::recoverInterruptedTiming()
{
    const timer::TimerRecovery file(recoveryPath());
    timer::TimedEntry e;
    // Damaged warns and stops. Loaded goes on to restore.
    switch (file.load(e)) {
    case timer::TimerRecovery::Load::None:
        return;
    case timer::TimerRecovery::Load::Damaged:
        showWarning(QStringLiteral("A transaction was being timed when Quorvel Remote last ended, but its elapsed "
                                   "time could not be read.\rThe file was kept as ")
                    + file.filePath() + QStringLiteral(".bad."));
        return;
    case timer::TimerRecovery::Load::Loaded:
        break;
    }
    if (m_timer.TimerRunning || m_savedRec)
        return; // something is being timed already: the file is this run's
    const std::optional<QTime> t1 = timeFromText(e.time1);
    const std::optional<QTime> t2 = timeFromText(e.time2);
    // A new transaction is rebuilt over the current screen and marked not clean.
    // ReinstateAllFields then puts it back and asks about resuming.
    if (!e.editing) {
        // A new transaction: held as the interrupted entry and put back with the question.
        EntryLinks::HeldScreen held = m_entry.holdScreen();
        e.applyTo(held.state);
        held.task = e.texts.value(QStringLiteral("Task"));
        held.activity = e.texts.value(QStringLiteral("Activity"));
        held.expense = e.texts.value(QStringLiteral("Expense"));
        held.state.entryClean = false;
        SavedRec rec;
        rec.screen = held;
        rec.NumSecs = e.numSecs;
        rec.time1 = t1;
        rec.time2 = t2;
        m_savedRec = rec;
        ReinstateAllFields();
        return;
    }
    // A stored transaction: opened again, with what was typed into it.
    bool found = false;
    try {
        TQVWDataMod* dm = m_main.dataModule();
        // The record is reopened only when both its sequence and its record number match the file.
        if (dm && dm->Batch_.active() && m_review && locateSequence(e.sequenceNumber)
            && dm->Batch_.current().recordNumber() == e.recordNumber) {
            m_recovering = true;
            m_review->EnableEditing();
            m_recovering = false;
            // Counts as found only if the reopen left the entry in editing.
            found = m_entry.state().editing;
        }
    } catch (const std::exception& ex) {
        m_recovering = false;
        const QString text = failureText(ex);
        if (!text.isEmpty())
            showError(text);
    }
    // A record that cannot be reopened is reported with its elapsed time, and the file is removed.
    if (!found) {
        showWarning(QStringLiteral("A transaction was being timed when Quorvel Remote last ended, but it is no longer "
                                   "in the batch.  Its elapsed time was ")
                    + timer::FormatElapsed(e.numSecs) + QStringLiteral("."));
        file.remove();
        return;
    }
    // The values typed before the interruption are laid over the reopened record.
    EntryLinks::HeldScreen held = m_entry.holdScreen();
    e.applyTo(held.state);
    held.task = e.texts.value(QStringLiteral("Task"));
    held.activity = e.texts.value(QStringLiteral("Activity"));
    held.expense = e.texts.value(QStringLiteral("Expense"));
    m_entry.putBackScreen(held);
    setPicker(m_main.Time1, t1);
    setPicker(m_main.Time2, t2);
    // Yes resumes from the saved seconds, and startTiming rewrites the file. No removes the file.
    if (askYesNo(continueQuestion(QStringLiteral("This transaction was being timed when entry was interrupted."),
                                  e.numSecs))) {
        m_timer.TimerRunning = false;
        m_timer.TimerSaved = true;
        m_timer.savedSeconds = e.numSecs;
        startTiming();
        return;
    }
    file.remove();
}

// ---- keys and focus of the timer's controls ----------------------------------------------------------

bool TimerLinks::eventFilter(QObject* watched, QEvent* e)
{
    auto* picker = qobject_cast<QTimeEdit*>(watched);
    // Keeps the StartTimer1 command's enabled state in step with the button.
    if (watched == m_main.SBTimer && e->type() == QEvent::EnabledChange) {
        m_main.setCommandEnabled(QStringLiteral("StartTimer1"), m_main.SBTimer->isEnabled());
    } else if (watched == m_main.EditTime && e->type() == QEvent::FocusIn) {
        // Deferred, so the focus moves away only after the focus event has finished.
        QTimer::singleShot(0, this, [this] { EditTimeEnter(); });
    } else if (picker && (picker == m_main.Time1 || picker == m_main.Time2)) {
        QTimeEdit* other = picker == m_main.Time1 ? m_main.Time2 : m_main.Time1;
        switch (e->type()) {
        case QEvent::KeyPress: {
            // Time1KeyDown: any key ends a segment the program began.
            m_timer.NewSegmentStarted = false;
            const auto* k = static_cast<QKeyEvent*>(e);
            // Escape and Delete empty the picker, and Space sets it to now. These three keys are
            // consumed; any other key goes on to the picker.
            if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Delete) {
                setPicker(picker, std::nullopt);
                return true;
            }
            if (k->key() == Qt::Key_Space) {
                setPicker(picker, clock().now().time());
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // While one picker has focus the other takes Tab focus; FocusOut takes it back.
            other->setFocusPolicy(Qt::StrongFocus);
            // An empty Time2 starts from Time1 when it gets the focus.
            if (picker == m_main.Time2 && !pickerTime(m_main.Time2) && pickerTime(m_main.Time1))
                setPicker(m_main.Time2, pickerTime(m_main.Time1));
            break;
        case QEvent::FocusOut:
            other->setFocusPolicy(Qt::ClickFocus);
            break;
        default:
            break;
        }
    }
    // Every other event, and every key not consumed above, reaches its widget.
    return QObject::eventFilter(watched, e);
}

// The returned object is owned by the main window, its QObject parent.
TimerLinks* installTimerLinks(TForm1& main, EntryLinks& entry) { return new TimerLinks(main, entry); }

} // namespace qvw
