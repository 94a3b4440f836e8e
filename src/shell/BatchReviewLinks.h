// The main window's side of the batch review and of scan mode:
//
// - ShowBatchBitBtnClick ("&View Batch", File "&View Batch"): the review window TBVF
//   opened over the batch, and what it asked for carried out once it has closed (the
//   dates rebuilt, the transaction taken for altering, the batch list refreshed and the
//   entry screen put back, printing, the export of selected transactions);
// - EnableEditing: Batch_'s current record taken into the entry screen for altering;
// - scan mode ("Scan &Mode", Scanning "Scan &Mode     (Alt-M)"): the batch navigator
//   steps through the batch inside the entry screen, read-only until "Mo&dify" is
//   pressed, saving changes on the way as "&Get next record on save" and "&Prompt for save
//   on record change" say.
//
// Scan mode states: 1. off; 2. browsing (the fields read-only); 3. modifying (the fields
// enabled). Leaving scan mode always returns to entering a new transaction.
//
// Parts of the program this reaches but that are not in every build (the timer, the day
// picture, printing, the export, other users' batches, the case panels) come in through
// BatchReviewParts; an empty one means that part is not there: its command stays
// disabled, its question is not asked.
#pragma once

#include "batch/BVU.h"
#include "shell/EntryLinks.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace qvw {

class TForm1;

struct BatchReviewParts {
    // ---- the batch
    std::function<void()> refreshBatchList;
    // A transaction was taken into editing: the start-up repair no longer applies.
    std::function<void()> noteEditingStarted;
    // Edit menu "&Erase Batch" of the main window.
    std::function<void()> eraseBatch;
    // The batch name and date shown on the main window.
    std::function<QString()> batchName;
    std::function<QString()> batchDate;

    // ---- later parts
    std::function<void()> printBatch;                              // the batch print
    std::function<void()> exportBatch;                             // ExportBatch1Click
    std::function<bool(const QStringList&)> prepareSelectedExport; // the review's preparation
    std::function<void(const QDate&)> dayPicture;                  // the day picture of a date
    std::function<bool()> dayPictureShowing;
    // The transaction timer: running with its start time filled; stopping it; the clock
    // icon's restart of a timed transaction; the question whether to go on timing a
    // stored fee whose seconds are above 0 (its answer No clears them and marks the
    // transaction changed); showing a transaction's time segments with the question
    // about a new one.
    std::function<bool()> timedEntryRunning;
    std::function<void()> stopTimer;
    std::function<void()> restartTimer;
    std::function<void(entry::EntryState&)> offerContinueTiming;
    std::function<void(entry::EntryState&)> showTimeSegments;
    // The interrupted entry: a new transaction set aside while the review is open (false:
    // refused, the review does not open), put back when the review closes without a
    // transaction chosen, dropped when the batch was erased. While a stored transaction
    // leaves the screen for the review, the entry set aside stays aside (`keepEntryAside`).
    // None set: the review keeps the screen itself while it is open.
    std::function<bool()> setEntryAside;
    std::function<bool()> reinstateEntry;
    std::function<void()> dropEntryAside;
    std::function<void(bool keep)> keepEntryAside;
    // The receivables and the phase and budget panels of the case on the screen.
    std::function<void()> refreshCasePanels;
    // Another user's batch: whose description goes into the caption, and the way back.
    std::function<QString()> otherUserDescription;
    std::function<void()> returnToOwnBatch;
    // The automatic shutdown is armed (the review's idle close).
    std::function<bool()> shutdownArmed;
};

class BatchReviewLinks : public QObject {
    Q_OBJECT
public:
    BatchReviewLinks(TForm1& main, EntryLinks& entry, BatchReviewParts parts);

    // `fromDayPicture`: opened by the main window's Day Picture button.
    void ShowBatchBitBtnClick(bool fromDayPicture = false);
    void EnableEditing();

    // ---- scan mode
    void SpeedButtonScanClick();
    // The four navigator buttons by their tags: 0 first, 1 prior, 2 next, 3 last.
    void BatchNavigatorFirstClick(int tag);
    // "Mo&dify" pressed or released by the user.
    void SBScanEditClick();
    bool scanning() const { return m_scanning; }
    bool modifying() const;
    // The counter's position (1 to the record count).
    int scanPosition() const { return m_position; }

    // The export joins once it is linked: the main window's export command and the
    // review's preparation of selected transactions.
    void setExportParts(std::function<void()> exportBatch, std::function<bool(const QStringList&)> prepare)
    {
        m_parts.exportBatch = std::move(exportBatch);
        m_parts.prepareSelectedExport = std::move(prepare);
    }

    // The result of the last review (for the callers of ShowBatchBitBtnClick).
    const TBVF::Result& lastResult() const { return m_lastResult; }
    // Tests and the program's modal runner reach the review window while it is open.
    TBVF* openReview() const { return m_review; }

private:
    void enterScanMode();
    void leaveScanMode();
    // The scan display taken down (navigator, Modify, counter), the export panel back.
    void hideScanDisplay();
    void showCounter();
    // Saves the changes of the transaction on the screen when the prompt is off or the
    // user says Yes; returns whether it was saved (`asked` tells whether the question
    // was answered No).
    bool saveChanges(entry::SaveSender sender, bool* declined = nullptr);
    // Moves Batch_ by a navigator tag; the counter follows.
    void move(int tag);
    // Modify released: the fields read-only again.
    void releaseModify();
    bool optionOn(const char* setting) const;
    QString rememberedDateText() const;

    TForm1& m_main;
    EntryLinks& m_entry;
    BatchReviewParts m_parts;
    TBVF::Result m_lastResult;
    TBVF* m_review = nullptr;
    bool m_scanning = false;
    int m_position = 0;
    int m_pendingTag = -1; // the navigator button whose move a save carries out
};

// Connects the review and scan commands of `main`; the links live as long as the window.
BatchReviewLinks* installBatchReviewLinks(TForm1& main, EntryLinks& entry, BatchReviewParts parts);

} // namespace qvw
