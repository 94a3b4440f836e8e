// The main window's batch review and scan mode; see BatchReviewLinks.h.
#include "shell/BatchReviewLinks.h"

#include "batch/ReviewChanges.h"
#include "batch/ReviewGrid.h"
#include "data/DataLocations.h"
#include "data/DateFmtu.h"
#include "data/QVWDataModU.h"
#include "entry/EntryState.h"
#include "entry/ComboBoxPlusU.h"
#include "entry/NarrativeCodes.h"
#include "entry/QVDateSpinEditU.h"
#include "platform/Abort.h"
#include "platform/Environment.h"
#include "platform/Prompter.h"
#include "shell/ProgramEnd.h"
#include "shell/QVWREMU.h"
#include "text/SearchU.h"

#include <QAction>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <memory>

namespace qvw {

using entry::SaveResult;
using entry::SaveSender;

namespace {

// An Abort carries its own message. Any other exception uses what(), decoded from the local 8-bit
// encoding.
QString failureText(const std::exception& e)
{
    if (const auto* abort = dynamic_cast<const Abort*>(&e))
        return abort->message();
    return QString::fromLocal8Bit(e.what());
}

// Reads the stored DefaultDisplay choice after trimming it: "2" gives the alternate id, "3" the
// client name, and anything else, empty text included, gives client and case.
review::Identify identifyOf(const QString& stored)
{
    const QString s = stored.trimmed();
    if (s == QLatin1String("2"))
        return review::Identify::AlternateId;
    if (s == QLatin1String("3"))
        return review::Identify::ClientName;
    return review::Identify::ClientCase;
}

} // namespace

// The object is parented to the main window, so Qt deletes it with that window. The button and its
// menu item share one handler each (ShowBatch and ViewBatch, the scan button and ScanMode1). The
// hooks handed to the entry links let a save made in scan mode move, release or reload the record.
BatchReviewLinks::BatchReviewLinks(TForm1& main, EntryLinks& entry, BatchReviewParts parts)
    : QObject(&main), m_main(main), m_entry(entry), m_parts(std::move(parts))
{
    main.connectCommand(QStringLiteral("ShowBatchBitBtn"), [this] { ShowBatchBitBtnClick(); });
    main.connectCommand(QStringLiteral("ViewBatch1"), [this] { ShowBatchBitBtnClick(); });
    main.connectCommand(QStringLiteral("SpeedButtonScan"), [this] { SpeedButtonScanClick(); });
    main.connectCommand(QStringLiteral("ScanMode1"), [this] { SpeedButtonScanClick(); });
    if (QAction* item = main.action(QStringLiteral("ScanMode1")))
        item->setCheckable(true);
    // The array order gives tags 0 to 3 (first, prior, next, last), which must match the cases in
    // move.
    const QToolButton* navigator[] = {main.BatchNavigatorFirst, main.BatchNavigatorPrior, main.BatchNavigatorNext,
                                      main.BatchNavigatorLast};
    for (int tag = 0; tag < 4; ++tag)
        main.connectCommand(navigator[tag]->objectName(), [this, tag] { BatchNavigatorFirstClick(tag); });
    main.connectCommand(QStringLiteral("SBScanEdit"), [this] { SBScanEditClick(); });

    // The save goes on in scan mode through these.
    entry::SaveHooks later;
    later.SBScanEditClick = [this](entry::EntryState&) { releaseModify(); };
    // Tag 2 is next: after a save with "get next on save", the scan goes forward one record.
    later.nextRecord = [this](entry::EntryState&) { move(2); };
    // Carries out the navigator move that BatchNavigatorFirstClick put aside in m_pendingTag
    // before it started the save. A value of -1 means no button is waiting.
    later.navigatorButton = [this](entry::EntryState&) {
        if (m_pendingTag >= 0)
            move(m_pendingTag);
    };
    // The reloaded record stays read-only unless the modify button is down.
    later.EnableEditing = [this](entry::EntryState&) {
        EnableEditing();
        m_entry.setReadOnlyBrowsing(!modifying());
    };
    entry.setLaterSaveHooks(std::move(later));

    EntryLinks::ClearHooks clear;
    clear.returnToOwnBatch = m_parts.returnToOwnBatch;
    // Leaves scan mode without any save question; the clear path has already dealt with the
    // screen.
    clear.leaveScanDisplay = [this] {
        hideScanDisplay();
        m_scanning = false;
        m_entry.state().scanMode = false;
        m_entry.state().modifyDown = false;
    };
    entry.setClearHooks(std::move(clear));

    // The screen size commands cancel the transaction being altered and open it again.
    auto reopen = std::make_shared<std::uint32_t>(0);
    // Returns false only when the user will not discard changes, which stops the screen size
    // command. Otherwise it remembers the edited record's number in the shared counter, where 0
    // means nothing to reopen, and cancels the edit.
    main.hooks().releaseEditedRecord = [this, reopen] {
        *reopen = 0;
        if (!m_entry.state().editing)
            return true;
        if (!m_entry.confirmDiscardChanges())
            return false;
        TQVWDataMod* dm = m_main.dataModule();
        if (dm && dm->Batch_.active() && !dm->Batch_.isEmpty()) {
            *reopen = dm->Batch_.current().recordNumber();
            dm->Batch_.cancel();
        }
        return true;
    };
    main.hooks().reopenEditedRecord = [this, reopen] {
        TQVWDataMod* dm = m_main.dataModule();
        // Locates the remembered record and loads it again. The counter is reset to 0 afterwards,
        // so a second call does nothing. A failure is shown to the user and not thrown on.
        if (*reopen == 0 || !dm || !dm->Batch_.active())
            return;
        try {
            if (dm->Batch_.locateRecordNumber(*reopen))
                EnableEditing();
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
        *reopen = 0;
    };
}

// The setting name is wrapped as Latin-1 text and checked against the main window's options.
bool BatchReviewLinks::optionOn(const char* setting) const { return m_main.optionOn(QLatin1String(setting)); }

// Modify mode is simply the checked state of SBScanEdit; no separate flag is kept for it.
bool BatchReviewLinks::modifying() const { return m_main.SBScanEdit->isChecked(); }

// ---- the review ------------------------------------------------------------------------

QString BatchReviewLinks::rememberedDateText() const
{
    // An unreadable date box falls back to WorkingDate. If neither date is valid, the result is
    // empty.
    QDate date = parseDisplayDate(m_main.DateEdit->text().trimmed());
    if (!date.isValid())
        date = m_main.WorkingDate;
    if (!date.isValid())
        return {};
    // The cell uses a four-digit year only when the system's short date format contains yyyy.
    return review::dateCell(DateToQVFileDate(date, true), env::shortDateFormat().contains(QLatin1String("yyyy")));
}

// Serves both the batch button and the day picture, marked by fromDayPicture. It checks the batch,
// takes over the screen, runs the review modally with the timer stopped, then carries out what the
// review asked for and restores the screen.
void BatchReviewLinks::ShowBatchBitBtnClick(bool fromDayPicture)
{
    TQVWDataMod* dm = m_main.dataModule();
    // Returns without a message when there is no data module, the batch is inactive or the batch
    // is not connected.
    if (!dm || !dm->Batch_.active() || !m_main.BatchConnected)
        return;
    entry::EntryState& s = m_entry.state();
    try {
        // 1. An empty batch.
        if (dm->Batch_.recordCount() == 0) {
            showInformation(QStringLiteral("There are no records in the batch."));
            return;
        }
    } catch (const std::exception& e) {
        showError(failureText(e));
        return;
    }
    // 2. The date the day picture looks for.
    const QString remembered = rememberedDateText();

    // 3. The screen is taken over.
    EntryLinks::HeldScreen held;
    // There are three ways to take the screen. A stored transaction being edited is left, after a
    // discard check unless it belongs to another user's batch. The setEntryAside hook sets the
    // entry aside and may refuse. Otherwise the screen is kept in held to be put back later, which
    // is refused while a timed entry runs.
    if (s.editing) {
        if (!s.viewingOtherBatch && !m_entry.confirmDiscardChanges())
            return;
        if (m_scanning) {
            hideScanDisplay();
            m_scanning = false;
            s.scanMode = false;
            s.modifyDown = false;
        }
        // keepEntryAside brackets leaveStoredTransaction, switched on before it and off after it.
        if (m_parts.keepEntryAside)
            m_parts.keepEntryAside(true);
        m_entry.leaveStoredTransaction();
        if (m_parts.keepEntryAside)
            m_parts.keepEntryAside(false);
    } else if (m_parts.setEntryAside) {
        if (!m_parts.setEntryAside())
            return;
    } else {
        if (m_parts.timedEntryRunning && m_parts.timedEntryRunning()) {
            showInformation(QStringLiteral("Please save or discard this timed transaction first."));
            return;
        }
        held = m_entry.holdScreen();
        if (m_parts.stopTimer)
            m_parts.stopTimer();
    }

    // 4. The entry buffer goes; the window opens on the last record.
    TBVF::Context context;
    context.dataDir = shellState().DataDir;
    context.workstationId = shellState().WorkstationId;
    context.viewingOtherBatch = s.viewingOtherBatch;
    if (s.viewingOtherBatch && m_parts.otherUserDescription)
        context.otherUserDescription = m_parts.otherUserDescription();
    context.batchName = m_parts.batchName ? m_parts.batchName() : QString();
    context.batchDate = m_parts.batchDate ? m_parts.batchDate() : QString();
    context.identify = identifyOf(m_main.choice(QStringLiteral("DefaultDisplay")).current());
    context.screenSizeLevel = m_main.ScreenSizeLevel;
    // An empty WorkingDateQV is built from WorkingDate when that date is valid; otherwise the
    // stored text, possibly empty, is passed on.
    context.workingDateQV = m_main.WorkingDateQV.isEmpty() && m_main.WorkingDate.isValid()
                                ? DateToQVFileDate(m_main.WorkingDate, true)
                                : m_main.WorkingDateQV;
    context.forDayPicture = fromDayPicture;
    context.rememberedDateText = remembered;
    context.mainWindowFrame = m_main.frameGeometry();

    TBVF::Hooks hooks;
    hooks.expand = [](const QString& text) { return entry::ExpandNarrativeCodes(text); };
    hooks.runner = [](QDialog& d) { return execModal(d); };
    hooks.eraseBatch = m_parts.eraseBatch;
    hooks.dayPicture = m_parts.dayPicture;
    hooks.dayPictureShowing = m_parts.dayPictureShowing;
    // Print is offered only when a printBatch hook exists.
    hooks.printAvailable = static_cast<bool>(m_parts.printBatch);
    // The preparation reduces the batch to the selection; without the export that gives
    // the rest back, it must not run.
    if (m_parts.exportBatch)
        hooks.prepareSelectedExport = m_parts.prepareSelectedExport;
    hooks.shutdownArmed = m_parts.shutdownArmed;
    // The run's one search dialog.
    static QPointer<text::TForm3> searchDialog;
    // A static QPointer gives one dialog for the whole run, parented to the main window. A new one
    // is made only if the old one has been deleted.
    if (!searchDialog)
        searchDialog = new text::TForm3(&m_main);
    hooks.searchDialog = searchDialog;

    TBVF::Result result;
    // The timer's state is recorded so that it is restarted afterwards only if it was running.
    const bool timerWasActive = m_main.Timer->isActive();
    try {
        // An unsaved insert or edit is cancelled, then the cursor goes to the last record, where
        // the review opens.
        if (dm->Batch_.state() == TableState::Insert || dm->Batch_.state() == TableState::Edit)
            dm->Batch_.cancel();
        dm->Batch_.last();
        // 5. The main window's timer rests while the review is open.
        m_main.Timer->stop();
        TBVF review(*dm, context, std::move(hooks), &m_main);
        // m_review points at this stack object only while the dialog runs. It is reset on the
        // normal path and in the catch block, so it never outlives the dialog.
        m_review = &review;
        execModal(review);
        m_review = nullptr;
        result = review.result();
    } catch (const std::exception& e) {
        m_review = nullptr;
        showError(failureText(e));
    }
    // After an exception, result is still default-constructed, and the steps below act on it.
    m_lastResult = result;

    // 7. Dates changed: the record-manager dates follow the new file dates.
    if (result.datesChanged) {
        try {
            review::applyChangedDates(dm->Batch_);
        } catch (const std::exception& e) {
            const QString text = failureText(e);
            if (!text.isEmpty())
                showError(text);
        }
    }
    // The timer restarts only after the changed dates have been applied.
    if (timerWasActive)
        m_main.Timer->start();

    // 8. What was asked for.
    if (result.edit) {
        // The clock icon: the opening goes on timing without asking.
        if (result.restartTimer && m_parts.restartTimer)
            m_parts.restartTimer();
        // Edit means the record chosen in the review is loaded onto the screen.
        EnableEditing();
    } else {
        if (m_parts.refreshBatchList)
            m_parts.refreshBatchList();
        try {
            if (dm->Batch_.active() && dm->Batch_.state() != TableState::Insert) {
                if (dm->Batch_.state() == TableState::Edit)
                    dm->Batch_.cancel();
                // With no edit asked for, the table goes into insert mode so the screen is ready
                // for a new transaction.
                dm->Batch_.insert();
            }
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
        // An erase has emptied the screen with the batch; nothing half-typed comes back.
        if (m_parts.reinstateEntry) {
            if (!result.erased)
                m_parts.reinstateEntry();
            else if (m_parts.dropEntryAside)
                m_parts.dropEntryAside();
        } else if (!result.erased) {
            m_entry.putBackScreen(held);
        }
        if (result.print && m_parts.printBatch) {
            m_parts.printBatch();
        } else if (!result.erased) {
            // Focus goes to EmpCode when it is enabled, otherwise to the date box. After an erase,
            // focus is not moved.
            QWidget* target = m_main.EmpCode->isEnabled() ? static_cast<QWidget*>(m_main.EmpCode) : m_main.DateEdit;
            target->setFocus(Qt::OtherFocusReason);
        }
    }
    // Another user's batch stays read-only: a transaction chosen is there to read, and
    // without one the screen goes back to that batch's first transaction, as after a print.
    if (s.viewingOtherBatch) {
        try {
            if (!result.edit && dm->Batch_.active()) {
                if (dm->Batch_.state() != TableState::Browse)
                    dm->Batch_.cancel();
                // Browsing restarts at the first record, and the label reads "1 of N", for example
                // "1 of 12".
                if (const int count = dm->Batch_.recordCount(); count > 0) {
                    dm->Batch_.first();
                    m_main.Label2->setText(QStringLiteral("1 of ") + QString::number(count));
                    EnableEditing();
                }
            }
        } catch (const std::exception& e) {
            showError(failureText(e));
        }
        m_entry.setReadOnlyBrowsing(true);
    }
    // The case panels are refreshed after an edit, or after the review deleted a row.
    if ((s.editing || result.rowDeleted) && m_parts.refreshCasePanels)
        m_parts.refreshCasePanels();
    if (result.exportSelected && m_parts.exportBatch)
        m_parts.exportBatch();
    if (!result.nothingToDoDate.isEmpty())
        showInformation(QStringLiteral("Nothing to do for ") + result.nothingToDoDate + QStringLiteral("."));
}

// Stops the timer and loads the current batch record onto the screen. When the load returns false
// or throws, the editing-started, time-segment and continue-timing hooks do not run. A failure
// with empty text is not shown.
void BatchReviewLinks::EnableEditing()
{
    if (m_parts.stopTimer)
        m_parts.stopTimer();
    try {
        if (!m_entry.loadStoredTransaction())
            return;
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
        return;
    }
    if (m_parts.noteEditingStarted)
        m_parts.noteEditingStarted();
    entry::EntryState& s = m_entry.state();
    if (m_parts.showTimeSegments)
        m_parts.showTimeSegments(s);
    if (m_parts.offerContinueTiming)
        m_parts.offerContinueTiming(s);
}

// ---- scan mode -------------------------------------------------------------------------

void BatchReviewLinks::showCounter()
{
    int count = 0;
    if (TQVWDataMod* dm = m_main.dataModule(); dm && dm->Batch_.active()) {
        try {
            count = dm->Batch_.recordCount();
        } catch (const std::exception&) {
        }
    }
    // With records, the position is kept between 1 and the count; with none, it is 0. For example,
    // position 7 after the batch shrinks to 5 records shows "5 of 5". If recordCount throws, the
    // count stays 0.
    m_position = std::clamp(m_position, count > 0 ? 1 : 0, count);
    m_main.Label2->setText(QString::number(m_position) + QStringLiteral(" of ") + QString::number(count));
}

void BatchReviewLinks::hideScanDisplay()
{
    m_main.BatchNavigator->hide();
    m_main.SBScanEdit->hide();
    // The modify button, the scan button and the menu item are all unchecked, so a later
    // enterScanMode starts with modify up. The export panel is shown again.
    m_main.SBScanEdit->setChecked(false);
    m_main.Label1->hide();
    m_main.Label2->hide();
    m_main.SpeedButtonScan->setChecked(false);
    if (QAction* item = m_main.action(QStringLiteral("ScanMode1")))
        item->setChecked(false);
    if (auto* panel = m_main.findChild<QWidget*>(QStringLiteral("exportPanel")))
        panel->show();
}

void BatchReviewLinks::SpeedButtonScanClick()
{
    if (m_scanning)
        leaveScanMode();
    else
        enterScanMode();
}

// Returns true only when the save wrote the record or found nothing changed. It returns false with
// *declined set when the user answers No to the PromptOnSave question. It also returns false,
// without declined, when there are no unsaved changes or the save is refused.
bool BatchReviewLinks::saveChanges(SaveSender sender, bool* declined)
{
    if (declined)
        *declined = false;
    if (!m_entry.screenHasUnsavedChanges())
        return false;
    if (optionOn("PromptOnSave") && !askYesNo(QStringLiteral("Save changes to the current record?"))) {
        if (declined)
            *declined = true;
        return false;
    }
    m_main.SaveBitBtn->setFocus(Qt::OtherFocusReason);
    const SaveResult r = m_entry.SaveBitBtnClick(sender);
    return r == SaveResult::Written || r == SaveResult::Unchanged;
}

void BatchReviewLinks::enterScanMode()
{
    TQVWDataMod* dm = m_main.dataModule();
    entry::EntryState& s = m_entry.state();
    // The scan button is unchecked first, so any early return leaves it up. It is checked again
    // further down only when scan mode really starts.
    m_main.SpeedButtonScan->setChecked(false);
    if (!dm || !dm->Batch_.active() || !m_main.BatchConnected)
        return;
    try {
        if (dm->Batch_.recordCount() == 0) {
            showInformation(QStringLiteral("Nothing to scan!"));
            return;
        }
    } catch (const std::exception& e) {
        showError(failureText(e));
        return;
    }
    if (auto* panel = m_main.findChild<QWidget*>(QStringLiteral("exportPanel")))
        panel->hide();
    m_main.BatchNavigator->show();
    m_main.SBScanEdit->show();
    m_main.SBScanEdit->setChecked(false);
    // Modify is unavailable on another user's batch, which stays read-only.
    m_main.SBScanEdit->setEnabled(!s.viewingOtherBatch);
    m_main.Label1->show();
    m_main.Label2->show();
    m_main.SpeedButtonScan->setChecked(true);
    if (QAction* item = m_main.action(QStringLiteral("ScanMode1")))
        item->setChecked(true);
    m_scanning = true;
    s.scanMode = true;
    s.modifyDown = false;
    s.getNextOnSave = optionOn("NextOnSave");

    try {
        // A new or read-only screen starts the scan at record 1. A stored transaction being
        // altered is saved first and the scan continues from it.
        if (!s.editing || s.viewingOtherBatch) {
            // A new transaction is dropped; the scan starts at the first record.
            m_entry.ClearAllFields();
            if (dm->Batch_.state() == TableState::Insert || dm->Batch_.state() == TableState::Edit)
                dm->Batch_.cancel();
            dm->Batch_.first();
            m_position = 1;
        } else {
            // The transaction being altered is saved first when it has changes; the scan
            // goes on from it.
            const std::uint32_t current = dm->Batch_.current().recordNumber();
            saveChanges(SaveSender::Application);
            if (dm->Batch_.state() == TableState::Edit)
                dm->Batch_.cancel();
            // The record is located again by number when the save has moved the cursor or left the
            // table empty.
            if (dm->Batch_.isEmpty() || dm->Batch_.current().recordNumber() != current)
                dm->Batch_.locateRecordNumber(current);
            // The counter position is found by scanning every record for the saved record number.
            // It stays 1 if the number is not found; for example, the third record gives 3.
            m_position = 1;
            const std::vector<TableRecord> all = dm->Batch_.readAll();
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].recordNumber() == current)
                    m_position = static_cast<int>(i) + 1;
        }
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
    }
    showCounter();
    EnableEditing();
    m_entry.setReadOnlyBrowsing(true);
}

void BatchReviewLinks::move(int tag)
{
    TQVWDataMod* dm = m_main.dataModule();
    if (!dm || !dm->Batch_.active())
        return;
    try {
        if (dm->Batch_.state() == TableState::Edit || dm->Batch_.state() == TableState::Insert)
            dm->Batch_.cancel();
        int count = dm->Batch_.recordCount();
        // The position is kept here rather than read from the table. Prior at 1 stays 1, and next
        // at the last record stays at the count. An unknown tag returns without refreshing the
        // counter.
        switch (tag) {
        case 0:
            dm->Batch_.first();
            m_position = 1;
            break;
        case 1:
            dm->Batch_.prior();
            m_position = std::max(1, m_position - 1);
            break;
        case 2:
            dm->Batch_.next();
            m_position = std::min(count, m_position + 1);
            break;
        case 3:
            dm->Batch_.last();
            m_position = count;
            break;
        default:
            return;
        }
    } catch (const std::exception& e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            showError(text);
    }
    showCounter();
    EnableEditing();
    // After the move, the record is read-only unless the modify button is down.
    m_entry.setReadOnlyBrowsing(!modifying());
}

void BatchReviewLinks::BatchNavigatorFirstClick(int tag)
{
    if (!m_scanning)
        return;
    entry::EntryState& s = m_entry.state();
    s.getNextOnSave = optionOn("NextOnSave");
    // modifyDown is set before any save, so the save and its hooks see the current modify state.
    s.modifyDown = modifying();
    if (modifying() && m_entry.screenHasUnsavedChanges()) {
        bool declined = false;
        // The tag is set only while the save runs, so the save's navigatorButton hook can carry
        // out this move. It goes back to -1 afterwards.
        m_pendingTag = tag;
        const bool saved = saveChanges(SaveSender::NavigatorButton, &declined);
        m_pendingTag = -1;
        // With "Get next record on save" the save has carried out this button itself.
        if (saved && s.getNextOnSave)
            return;
        // When the save is declined, modify is released and the move goes ahead, so the typed
        // changes leave the screen.
        if (declined) {
            m_main.SBScanEdit->setChecked(false);
            s.modifyDown = false;
        } else if (!saved) {
            return; // the save was refused: the record stays, with what was typed
        }
    }
    move(tag);
}

void BatchReviewLinks::releaseModify()
{
    m_main.SBScanEdit->setChecked(false);
    m_entry.state().modifyDown = false;
    m_entry.setReadOnlyBrowsing(true);
}

void BatchReviewLinks::SBScanEditClick()
{
    if (!m_scanning)
        return;
    entry::EntryState& s = m_entry.state();
    // Checked means the user has just pressed the button down; unchecked means they released it.
    if (m_main.SBScanEdit->isChecked()) {
        // Pressed down: the transaction may be changed.
        s.modifyDown = true;
        m_entry.setReadOnlyBrowsing(false);
        if (m_parts.offerContinueTiming)
            m_parts.offerContinueTiming(s);
        if (m_parts.showTimeSegments)
            m_parts.showTimeSegments(s);
        return;
    }
    // Released by the user.
    if (m_entry.screenHasUnsavedChanges()) {
        // Answering No keeps the changes and puts the button back down.
        if (!askYesNo(QStringLiteral("Cancel any changes you have made?"))) {
            showInformation(QStringLiteral("Continue with making changes, then press Save when you are satisfied.\r\r"
                                           "Exit Scan Mode or press Clear to abandon changes."));
            m_main.SBScanEdit->setChecked(true);
            return;
        }
        showInformation(QStringLiteral("Any changes made to this record will not be saved to file."));
        // The stored values come back on the screen.
        s.modifyDown = false;
        if (TQVWDataMod* dm = m_main.dataModule(); dm && dm->Batch_.state() == TableState::Edit)
            dm->Batch_.cancel();
        EnableEditing();
    }
    releaseModify();
}

void BatchReviewLinks::leaveScanMode()
{
    entry::EntryState& s = m_entry.state();
    // The modify state is recorded before scan mode ends, because hideScanDisplay unchecks the
    // button.
    const bool wasModifying = modifying();
    s.modifyDown = wasModifying;
    if (wasModifying && s.editing && m_entry.screenHasUnsavedChanges()) {
        bool declined = false;
        // Saved as a transaction outside scan mode: the screen then returns to a new one.
        s.scanMode = false;
        const bool saved = saveChanges(SaveSender::Application, &declined);
        if (!saved && !declined) {
            // The save was refused and has said why: the changes stay on the screen, in
            // scan mode, to be put right.
            s.scanMode = true;
            m_main.SpeedButtonScan->setChecked(true);
            return;
        }
    }
    hideScanDisplay();
    m_scanning = false;
    s.scanMode = false;
    s.modifyDown = false;
    // A stored transaction being viewed is left. Otherwise the screen simply becomes editable
    // again.
    if (s.editing)
        m_entry.leaveStoredTransaction();
    else
        m_entry.setReadOnlyBrowsing(false);
    // The position is 0 until the next enterScanMode sets it.
    m_position = 0;
}

BatchReviewLinks* installBatchReviewLinks(TForm1& main, EntryLinks& entry, BatchReviewParts parts)
{
    // The main window owns the object as its Qt parent; the caller receives a pointer but does not
    // delete it.
    return new BatchReviewLinks(main, entry, std::move(parts));
}

} // namespace qvw
