// The save of the entry screen (SaveBitBtnClick) and the deletion of the transaction being
// edited (DeleteTransaction1Click).
//
// The save turns the screen (EntryState) into one transaction record of the batch table
// Batch_ and its description lines in BatchDesc_ (TQVWDataMod), in this order:
//   1. repeat guard: a save within 3 seconds of the last attempt only beeps; then the
//      case exit's refusals for a case suffix the save was started from (unleftCaseChecks);
//   2. electronic-billing codes a client or case requires;
//   3. a running timer: the required fields first, then the timer's save block; otherwise
//      the start and stop checks of a fee whose times are shown;
//   4. capacity: a new transaction is refused while the batch holds 1000;
//   5. required fields: date, employee of a fee (asked), client, case, grouping code;
//   6. with validation: the case must exist, or the user says to save anyway;
//   7. the writing stage, only while SaveBitBtn has the focus (hourglass cursor);
//   8. FillBatchRecord;
//   9. the fee confirmation (TWUWDF) for fees whose billable values differ;
//  10. the timer's elapsed seconds into "Fees";
//  11. numbering and description lines, then the record is posted;
//  12. the screen is prepared for the next transaction;
//  13. the moment of the attempt is kept for the repeat guard, the cursor restored.
// Every stop in steps 1-9 leaves the record unwritten (a new one pending, an edited one in
// editing) and the screen as it was.
//
// Nothing half-written: the record manager's transactions are per file, and the record
// and its lines live in two files, so a failed write is compensated. The lines posted by
// this save are deleted again, the lines an edited transaction had before are put back
// (with their own record numbers), and the record is not posted; the batch files are then
// as they were before the save. The user is told with "Unable to save this transaction.
// ..." (the number of lines still saved and the narrative not saved), the screen keeps
// what was typed, and the record is started again so the save can be repeated.
//
// The time segment of a timed fee is written only after its transaction was written, so a
// failed save leaves no segment behind either.
//
// An edited transaction whose compared values did not change (EntryChanged), whose saved
// seconds did not change, whose timing was not declined and whose billable values were
// not changed by the fee confirmation's "&1" is not written at all.
#pragma once

#include "data/QVWDataModU.h"
#include "entry/EBFRules.h"
#include "entry/EntryScreen.h"
#include "entry/EntryState.h"
#include "entry/FeeConfirmation.h"
#include "entry/RateRules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qvw::entry {

// What the save needs of other parts of the program. A hook left empty means that part is
// not there, and the save goes on without it: no timer is running, the start and stop
// times pass, there is no recent list, day picture, phase statistics or batch list to
// refresh, no interrupted entry is held, scan mode does nothing.
struct SaveHooks {
    // --- transaction timer
    // The timer is running.
    std::function<bool()> timerRunning;
    // The timer's save block (elapsed-time question, stop time, the timer stopped); may
    // change the hours on the screen. Returns the elapsed seconds.
    std::function<int(EntryState&, SaveSender)> timerSaveBlock;
    // After the transaction is written: a new fee with a start time gets its first time
    // segment (id 1); an edited one has its segment rewritten or added.
    std::function<void(EntryState&, const QString& sequenceNumber, bool newTransaction)> writeTimeSegment;
    // Resets the start and stop times.
    std::function<void(EntryState&)> resetTimeFields;
    // SaveAllFields: the remembered values of the new-record set from the screen, without
    // holding an interrupted entry.
    std::function<void(EntryState&)> saveAllFields;
    // ReinstateAllFields: puts back an interrupted entry; false when none is held.
    std::function<bool(EntryState&)> reinstateAllFields;

    // --- day picture
    // The start and stop checks of a fee whose times are shown; false refuses the save.
    std::function<bool(EntryState&)> startStopChecks;
    std::function<void()> refreshDayPicture;

    // --- recent transactions
    std::function<void(const EntryState&)> updateRecentList;

    // --- batch list and batch view
    std::function<void(bool keepPosition)> refreshBatchList;
    // Scan mode: release "Mo&dify", move to the next record, carry out the navigator button
    // that caused the save, open the current record again (EnableEditing).
    std::function<void(EntryState&)> SBScanEditClick;
    std::function<void(EntryState&)> nextRecord;
    std::function<void(EntryState&)> navigatorButton;
    std::function<void(EntryState&)> EnableEditing;

    // --- the entry screen
    // The case exit's refusals for a case suffix never left (CodeRules::unleftCaseChecks),
    // run before the save's own checks: a focus refuses the save there, a clearing clears
    // the entry (ClearAllFields) and refuses it.
    std::function<FieldExit(EntryState&)> unleftCaseChecks;
    std::function<void(EntryState&)> ClearAllFields;
    // The electronic-billing setup of the task, activity and expense boxes.
    std::function<void(EntryState&)> electronicBillingSetup;
    // Refreshes the phase statistics of the case, or hides them.
    std::function<void(const EntryState&)> refreshPhaseStatistics;
    // The write-up/down label after the billable values changed.
    std::function<void(EntryState&)> updateWriteUpDownLabel;
    std::function<void()> beep;
    std::function<void(bool busy)> setBusyCursor;
};

// The shell values the save uses; the owner keeps them current.
struct SaveSettings {
    QDate WorkingDate;            // written as "StringEntryDate"
    int DescriptionMaxLines = 36; // 36, or 10 for the older host format
};

// How a save ended.
enum class SaveResult {
    NotOpen,   // the batch table is not open: nothing happened
    Repeated,  // within 3 seconds of the last attempt: beep only
    Refused,   // a check stopped the save; nothing written, the screen as it was
    Returned,  // the fee confirmation sent the user back; nothing written
    Written,   // the transaction was written
    Unchanged, // an edited transaction without changes: nothing written
    Failed,    // writing failed or an error was shown; the batch as it was
};

struct SaveOutcome {
    SaveResult result = SaveResult::NotOpen;
    // Where the focus goes (None: where it is).
    EntryControl focus = EntryControl::None;
    // Put the focus back with DispatchFocus(LastLeftControl, same).
    bool focusLastLeft = false;
    // The save came from PauseBitBtn and the transaction was written: after setting the
    // focus, open the batch view (ShowBatchBitBtnClick) with pausedSequenceNumber().
    bool openBatchView = false;
};

class TransactionSaver {
public:
    // `billingCodes` knows which electronic-billing boxes are shown and required;
    // `cases` finds a case of the validation files (FindCase); `takeNextSequenceNumber`
    // gives the next sequence number of the batch and advances it (the batch's numbering).
    TransactionSaver(TQVWDataMod& dataMod, const EntryOptions& options, const SaveSettings& settings,
                     const EBFRules& billingCodes, CaseClientLookup& cases, FeeConfirmationPrompt& confirmation,
                     std::function<QString()> takeNextSequenceNumber, SaveHooks hooks = {});

    SaveHooks& hooks() { return m_hooks; }

    // SaveBitBtnClick. Nothing happens while the batch table is not open.
    SaveOutcome SaveBitBtnClick(EntryState& s, SaveSender sender);

    // DeleteTransaction1Click ("&Delete Transaction"): only while the batch record is being
    // edited; asks "Remove this record from the batch?" and on Yes deletes it with its
    // description lines and time segments. Then, whatever the answer, the screen returns
    // to a new transaction.
    void DeleteTransaction1Click(EntryState& s);

    // LastDescription: the description of the last save that reached the writing stage
    // ("Copy previous description" takes it).
    const QString& LastDescription() const { return m_lastDescription; }
    // The moment the previous save attempt ended (invalid before the first).
    const QDateTime& LastSaveAttempt() const { return m_lastSaveAttempt; }
    // The pause request: the save came from PauseBitBtn and the record was written.
    bool pauseRequested() const { return m_pauseRequested; }
    const QString& pausedSequenceNumber() const { return m_pausedSequence; }

private:
    SaveOutcome save(EntryState& s, SaveSender sender);
    // Step 5; a refusal when a check stops the save.
    std::optional<SaveOutcome> requiredFields(EntryState& s);
    // The pending new record, or the edited one in editing.
    void prepareRecord(const EntryState& s);
    // Drops what the save put into the record: a new record is begun again with `date`,
    // an edited one is taken into editing again as stored.
    void restartRecord(bool isNew, const QDate& date);
    // Steps 11 and 12.
    SaveOutcome write(EntryState& s, SaveSender sender, bool feesChanged, bool confirmationChanged);
    // `written`: a new transaction or an edited one's lines were written.
    SaveOutcome afterSave(EntryState& s, SaveSender sender, SaveResult result, bool written);
    // Back to a new transaction after an edited one (outside scan mode) or a deletion.
    void backToNewTransaction(EntryState& s);
    void setBusy(bool busy);

    // The stored lines of a sequence number: their whole records.
    std::vector<QByteArray> storedLines(const QString& sequenceNumber);
    // Puts back lines of `lines` no longer in the file (same record numbers).
    void restoreLines(const std::vector<QByteArray>& lines);

    TQVWDataMod& m_dm;
    const EntryOptions& m_options;
    const SaveSettings& m_settings;
    const EBFRules& m_billingCodes;
    CaseClientLookup& m_cases;
    FeeConfirmationPrompt& m_confirmation;
    std::function<QString()> m_takeNextSequenceNumber;
    SaveHooks m_hooks;

    QDateTime m_lastSaveAttempt;
    QString m_lastDescription;
    bool m_pauseRequested = false;
    QString m_pausedSequence;
    QDate m_savedTransactionDate; // the date of the new transaction just written
    bool m_busy = false;
};

} // namespace qvw::entry
