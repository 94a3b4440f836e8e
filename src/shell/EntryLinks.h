// The links between the main window's entry controls and the entry rules: the lookup
// combos' drop-down lists filled from the lists built at start-up (the employees from the
// employee table), the transaction-type selector with what each type shows, the field
// exits, the billable box, the description tools, the electronic-billing code boxes, the
// save, the clearing of the screen, the fields moving on by themselves and the keyboard
// commands. The window keeps one EntryState for its screen; these links copy the controls
// into it before a rule and show what the rule left in it afterwards.
#pragma once

#include "entry/EntryHooks.h"
#include "entry/EntryState.h"
#include "entry/TransactionSaver.h"
#include "entry/EntryTypes.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace qvw {

class CaseClientLookup;
class TComboBoxPlus;
class TForm1;

class TQVNumericSpinEdit;

namespace entry {
class CaseListRows;
class CodeRules;
class DescriptionEditor;
struct DescriptionField;
struct DescriptionOutcome;
class EBFRules;
class EntryLookups;
class RateRules;
class TransactionSaver;
class TWUWDFPrompt;
}

// Where the links find the lookup lists built at start-up; nullptr (or an empty source)
// while none are built, and the drop-downs stay as they are.
using EntryLookupsSource = std::function<entry::EntryLookups*()>;

// What the save needs of the parts around the screen: the electronic-billing codes, the
// case lookup of the validation files, the batch's numbering and its list. Without the
// first three there is nothing to save into yet, and Save does nothing.
struct EntrySaveParts {
    // Also lays out the task, activity and expense boxes of the screen.
    entry::EBFRules* billingCodes = nullptr;
    CaseClientLookup* cases = nullptr;
    std::function<QString()> takeNextSequenceNumber;
    std::function<void(bool keepPosition)> refreshBatchList;
};
using EntrySaveSource = std::function<EntrySaveParts()>;

// What a transaction type looks like on the screen.
struct TypeAppearance {
    QString caption; // the type button's caption
    QColor colour;   // the frames' and the command captions' colour
};
TypeAppearance typeAppearance(entry::TransactionType type);
// The type after `type` in the selector's cycle (fee, direct cost, indirect cost, trust
// credit, trust debit, fee).
entry::TransactionType nextTransactionType(entry::TransactionType type);

class EntryLinks : public QObject {
    Q_OBJECT
public:
    EntryLinks(TForm1& main, EntryLookupsSource lookups, EntrySaveSource saveParts = {});
    ~EntryLinks() override;

    entry::EntryState& state() { return m_state; }
    entry::TransactionType type() const;

    // TRTypeSpeedBtnClick: `tag` 1-5 chooses a type (the type menus), 0 the next one in
    // the cycle (the button). Refused on an edited or pending transaction.
    void TRTypeSpeedBtnClick(int tag = 0);
    // ApplyTransactionType: fields enabled, captions and tab stops of the current type.
    void ApplyTransactionType();
    // ClearBitBtnClick: nothing before the batch is connected. `fromButton`: the "&Clear"
    // button (another user's batch then asks to return to the own one), not the menu.
    void ClearBitBtnClick(bool fromButton = true);
    void ClearAllFields();

    // ---- a stored transaction in the screen (EntryEditLinks.cpp)
    // EnableEditing's filling: Batch_'s current record goes into edit state and fills
    // every field (StoredTransaction.h), the date field bound to the record, the
    // description as stored and out of its expanded state, the billing-code boxes hidden
    // (the stored description carries the codes); the opened snapshot is taken and
    // "&Delete Transaction" enabled. False when there is no record to take.
    bool loadStoredTransaction();
    // The stored transaction leaves the screen: its edit cancelled, new records begun in
    // the batch and description tables, the date field no longer bound, the boxes of the
    // type shown again; then the interrupted entry is put back, or the screen cleared.
    void leaveStoredTransaction();
    // The read-only state of scan mode: every entry field and the commands that change
    // the transaction disabled (on), or usable again as the type has them (off).
    void setReadOnlyBrowsing(bool on);
    // The screen as it now stands differs from the transaction opened, or its timing
    // was declined (the values typed are read first).
    bool screenHasUnsavedChanges();
    bool readOnlyBrowsing() const { return m_state.viewOnly; }
    // The whole screen, remembered before another task takes it over and put back after.
    struct HeldScreen {
        entry::EntryState state;
        QString task, activity, expense;
        bool valid = false;
    };
    HeldScreen holdScreen();
    void putBackScreen(const HeldScreen& held);
    // What Clear asks of later parts (each may be empty).
    struct ClearHooks {
        // Another user's batch is viewed and the user wants the own one back.
        std::function<void()> returnToOwnBatch;
        // Scan mode is showing: its navigator, Modify and counter go, the export panel
        // comes back.
        std::function<void()> leaveScanDisplay;
        std::function<void()> refreshDayPicture;
        // ReinstateAllFields: puts back an interrupted entry; false when none is held.
        std::function<bool()> reinstateEntry;
    };
    void setClearHooks(ClearHooks hooks) { m_clearHooks = std::move(hooks); }
    const ClearHooks& clearHooks() const { return m_clearHooks; }

    // "&Delete Transaction": the transaction being edited removed (after the question),
    // the screen back to a new one.
    void DeleteTransaction1Click();
    // What the save calls into the parts around the screen that come later (the timer
    // and its segments, the day picture, the recent list, scan mode, the phase
    // statistics): their hooks, taken when the saver is next built. The screen's own
    // hooks (batch list, clearing, write-up/down label, billing boxes, cursor) stay its.
    void setLaterSaveHooks(entry::SaveHooks hooks);
    const entry::SaveHooks& laterSaveHooks() const { return m_laterSaveHooks; }
    // The hooks the code and rate rules call into later parts (timer, phase and budget,
    // receivables, case notes); the rules read them when they run.
    entry::EntryHooks& ruleHooks() { return m_ruleHooks; }
    // SaveBitBtnClick through the transaction saver, then the outcome's focus. Returns how
    // the save ended (NotOpen while nothing is linked to save into).
    entry::SaveResult SaveBitBtnClick(entry::SaveSender sender);
    // "&Billable fields": opens the billable box (not for trust transactions).
    void OptFieldsBitBtnClick();
    // The box's "Sa&ve" (`save`) or "Cancel": closes it.
    void closeBillableBox(bool save);
    // Hold or No Bill clicked (the box already shows the new state).
    void markClicked(QCheckBox* mark);
    // Billable hours or rate left, or the billable amount entered: the billable amount
    // is recalculated.
    void billableValueLeft();

    // "Inse&rt": the code of NarrativeCodes into the description at the caret.
    void NarrInsBitBtnClick();
    // "Expan&d" (and the expand button of the toolbar): expands the narrative codes of
    // the description, or contracts it again.
    void NarrExpBitBtnClick();
    // The description was left: contracted and its length checked.
    void descriptionLeft();
    // A narrative box was left: the other box names the same code.
    void narrativeBoxLeft(TComboBoxPlus* box);

    // Enter in an entry field: with "Enter Key Saves" the save request, otherwise the
    // next field (nothing left since start-up: EmpCode first).
    void enterKey(QWidget* field);
    // The screen's keyboard commands (Alt+S, F5, F6, F9) for a key pressed with the focus
    // in `focus`; true when the key was a command and is used up.
    bool FormKeyDown(QWidget* focus, const QKeyEvent& key);

    // What a key asked for. The key only focuses the command's button, so the field is
    // left first and its exit rules run; the request is carried out by whatever is
    // entered next: the button, or the field when its exit rules kept the focus.
    enum class PendingRequest {
        None,           // nothing asked
        BillableFields, // F5: open the billable box
        Save,           // F9, Enter with "Enter Key Saves", Alt+S: save the transaction
        BillableSave,   // F9 or Enter with the billable box open: save the box
    };
    PendingRequest pendingRequest() const { return m_pending; }
    // EnterField, the first step of entering any entry field: a lookup combo's text
    // trimmed, a numeric field reformatted (selected with "Auto Select"), then the pending
    // request carried out (cleared first).
    void EnterField(QWidget* control);
    // The enter handler of the command buttons: carries out the pending request.
    void SaveOptFieldsBitBtnEnter();

    // DispatchFocus: `Next` moves on from `control` as Enter does; `Same` puts the focus
    // back into the field of the control's tag (the first case-selection field of the
    // mode for any other control, or none).
    enum class FocusMove {
        Next, // the field after the control
        Same, // the control's own field
    };
    void DispatchFocus(QWidget* control, FocusMove move);
    // Where DispatchFocus goes (nullptr: nowhere).
    QWidget* dispatchTarget(const QWidget* control, FocusMove move) const;

    // Set on switching to fee, cleared when an employee or client field is left and by
    // Clear: entering EmpCode then offers the default employee.
    bool employeeFirst() const { return m_employeeFirst; }
    // A character key is held down in a lookup combo (a list it opens is not pre-filled).
    bool typingKey() const { return m_typingKey; }
    // HoursKeyPress: any key typed into Hours stops a running timer. The timer lives
    // with the time fields, which set this to their stop (empty while there is none).
    std::function<void()> stopRunningTimer;
    // ClearAllFields empties the start and stop times and the segment list (set by the
    // timer links).
    std::function<void()> resetTimeFields;
    // The timer's access to the screen: the controls read into the state, the state shown
    // in the controls, the rate rules (made when needed) and the sequence number of the
    // transaction the last save paused (empty when it did not pause).
    entry::EntryState& readState();
    void showState();
    entry::RateRules* rateRules();
    QString pausedSequenceNumber() const;
    // Entering EmpCode runs the calendar reminders when they are due; ClearAllFields
    // empties the notes window. Set by the notes links (empty while they are absent).
    std::function<void()> employeeEntered;
    std::function<void()> notesCleared;
    // A case-selection field was entered (the recently used list shows itself there);
    // true when that list is offered in place of the field's own drop-down list. Set by
    // the recent list's links (empty while they are absent).
    std::function<bool(QWidget* field)> caseSelectionEntered;
    // A matter chosen from the recently used list: the screen cleared as "&Clear" clears
    // it, then the client, case, alternate identifier and the case's labels filled in as
    // given, without validation (RecentLinks.cpp).
    void takeRecentMatter(const QString& clientCode, const QString& clientName, const QString& caseSuffix,
                          const QString& caseDescription, const QString& altId, const QString& caseMark);

    // With "Auto Exit" on: the text of `field` has reached its maximum length with the
    // caret at the end.
    bool AutoExitReached(const QLineEdit* field) const;
    // A lookup combo's text changed by the user (`chosen`: an entry was chosen from its
    // list): the focus moves on when the field's rule says so.
    void comboChanged(TComboBoxPlus* combo, bool chosen);

    // Fills the drop-down of an entry combo from the lists (on entering it); nothing
    // without validation or lists.
    void fillList(TComboBoxPlus* combo);
    // The narrative code or description box entered: its list by the description rules.
    void fillNarrativeBox(TComboBoxPlus* combo);

    // A field was left: the code or amount rule of `field` runs on the screen, with the
    // control receiving the focus as the next one; the screen then shows its result.
    void fieldExit(entry::EntryControl field);

    // The entry control of a widget of the screen (Other for any other, None for none),
    // and the widget of an entry control.
    entry::EntryControl controlOf(const QWidget* w) const;
    QWidget* widgetOf(entry::EntryControl c) const;

    // The description editor over the current narrative codes.
    entry::DescriptionEditor& description();
    entry::DescriptionField descriptionField() const;
    // The field and the editor's state (captions, Insert, LabelDescLen) on the screen,
    // then the outcome's focus, beep and hint.
    void showDescription(const entry::DescriptionField& f, const entry::DescriptionOutcome& outcome);
    // The "Validate" switch is on.
    bool validating() const;
    // The rate rules (nullptr until the first rule has run) and the description of the
    // last save that reached the writing stage.
    const entry::RateRules* rates() const { return m_rates.get(); }
    QString lastDescription() const;
    // Before another task takes the screen over: true when the screen holds nothing
    // unsaved or the user agrees to drop it ("Cancel changes to the current record?").
    bool confirmDiscardChanges();
    // The task, activity and expense boxes for the type and the electronic-billing
    // requirement (by type alone while the billing codes are not linked).
    void showBillingCodeBoxes();
    // The parts the save writes through (all empty while none are linked).
    EntrySaveParts saveParts() const { return m_saveParts ? m_saveParts() : EntrySaveParts{}; }

signals:
    // The description and the editor's state were just put on the screen (before the
    // focus moves): the large editor follows the editor's state.
    void descriptionShown();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The rules over the current lists. False while validation is on and no lists are
    // built: the lookups have nothing to look in. Validation off builds no lists, and the
    // rules that need none (billable employee, case reset, amounts) run over empty ones.
    bool ensureRules();
    void readOptions();
    void clearAllFieldsSteps();
    // The transaction saver over the linked batch parts; false while none are linked.
    bool ensureSaver();
    // The state's values into the controls.
    void showScreen();
    void colourScreen(const QColor& colour);
    void applyBillingLayout(const entry::EBFRules& codes);
    void setEmployeeFieldsEnabled(bool on);
    // The controls' texts into the state.
    void readScreen();
    // The exit rule of `field` with `next` as the control receiving the focus; when the
    // rule leaves the focus alone it goes to `moveTo` (if any).
    void runFieldExit(entry::EntryControl field, entry::EntryControl next, QWidget* moveTo);
    // A row chosen from the list of EmpName or BillEmpName: its employee code is taken.
    void employeeNameChosen(TComboBoxPlus* nameField, int row);
    // Ends an expansion shown in the description, which then holds `text`.
    void leaveExpandedDescription(const QString& text);
    // Where the focus goes after a clear or a type change.
    void focusStart();
    // The field a combo moves on to when it is full or an entry was chosen (nullptr: it
    // stays).
    QWidget* moveOnTarget(TComboBoxPlus* combo, bool chosen);
    // ---- entering and leaving (EntryFocus.cpp)
    void connectFocus();
    // The save request (or, with the billable box open, the billable save) from a key.
    void saveFromKey(entry::SaveSender sender = entry::SaveSender::MainWindow);
    // Sets `request` and focuses `button`; whatever is entered carries it out.
    void requestThrough(PendingRequest request, QWidget* button,
                        entry::SaveSender sender = entry::SaveSender::MainWindow);
    // Carries out the pending request, if any (cleared first).
    void carryOutPending();
    // A command button's own command: from its entry when the focus is elsewhere (its
    // accelerator), so the field is left first.
    void commandFromButton(QPushButton* button, PendingRequest request, const std::function<void()>& act);
    // The enter handler of each entry field (EnterField first).
    void fieldEntered(QWidget* field);
    void EmpCodeEnter();
    void DateEditEnter();
    // The amount rules' part of entering Hours, Rate or Amount.
    void amountFieldEntered(QWidget* field);
    // The exit handler's share of every entry field: the last control left, and the
    // employee offered no longer once an employee or client field is left.
    void fieldLeft(QWidget* field);
    void descriptionEntered();
    // A click into a numeric field.
    void HoursClick(QLineEdit* field);
    // Clicking past the case (the control left last is ClientCode): the electronic-
    // billing requirement of the client, else of the case.
    void billingRequirementPastClient();
    void EmpCodeDropDown(TComboBoxPlus* combo);
    // "Auto Select", "Auto Exit" and "Capitalize Alternate ID" onto the control.
    void applyControlOptions(QWidget* control);
    // Keys and focus of the entry controls; true when the event is used up.
    bool focusEvent(QObject* watched, QEvent* e);

    TForm1& m_main;
    EntryLookupsSource m_lookups;
    entry::EntryState m_state;
    entry::EntryOptions m_options;
    entry::EntryHooks m_ruleHooks;
    entry::EntryLookups* m_rulesLookups = nullptr;
    std::unique_ptr<entry::EntryLookups> m_noLists;
    std::unique_ptr<entry::RateRules> m_rates;
    std::unique_ptr<entry::CodeRules> m_codes;
    bool m_employeeFirst = false;
    EntrySaveSource m_saveParts;
    entry::SaveSettings m_saveSettings;
    std::unique_ptr<entry::TWUWDFPrompt> m_confirmation;
    std::unique_ptr<entry::TransactionSaver> m_saver;
    entry::SaveHooks m_laterSaveHooks;
    const entry::EBFRules* m_saverCodes = nullptr;
    CaseClientLookup* m_saverCases = nullptr;
    std::unique_ptr<entry::DescriptionEditor> m_description;
    const entry::EntryLookups* m_descriptionLookups = nullptr;
    PendingRequest m_pending = PendingRequest::None;
    entry::SaveSender m_pendingSender = entry::SaveSender::MainWindow;
    bool m_typingKey = false;
    // The command button a mouse press went to: its click was preceded by its entry.
    QObject* m_pressedButton = nullptr;
    // A save was attempted and no entry field entered since.
    bool m_afterSaveAttempt = false;
    // Where Activity and its label stand when Task is shown.
    QRect m_activityHome, m_activityLabelHome;
    // The case field's rows over the current lookup lists, made once for them.
    std::shared_ptr<entry::CaseListRows> m_caseRows;
    ClearHooks m_clearHooks;
    // The commands the read-only state of scan mode took away.
    QStringList m_disabledForBrowsing;
    // Unbinds the date field from the record of a stored transaction (it keeps its text).
    void releaseDateField();
};

// Connects the entry controls and commands of `main` to the entry rules. The links live
// as long as the window.
EntryLinks* installEntryLinks(TForm1& main, EntryLookupsSource lookups = {}, EntrySaveSource saveParts = {});

} // namespace qvw
