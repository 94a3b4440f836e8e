// The entry screen's focus flow on the shown window: Enter moving on by the fields' tags,
// the requests keys leave pending until the button (or the field keeping the focus) is
// entered, Alt+S and the Save accelerator, the employee offered first, entering the date
// and the numeric fields, the typing key of the lookup lists, and DispatchFocus.
#include "EntryLinksFixture.h"

#include "entry/EntryTypes.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;
using qvw::entry::EntryControl;
using FocusMove = qvw::EntryLinks::FocusMove;
using PendingRequest = qvw::EntryLinks::PendingRequest;

namespace {

class EntryFocusTest : public EntryLinksFixture {
protected:
    void TearDown() override
    {
        if (w)
            w->hide();
        EntryLinksFixture::TearDown();
    }

    // The window shown and active, so the controls see the focus come and go.
    void showWindow()
    {
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void setMode(int mode)
    {
        const QString item = QStringLiteral("Select%1").arg(mode);
        w->setCommandEnabled(item, true);
        w->action(item)->trigger();
        ASSERT_EQ(w->entryMode(), mode);
    }

    QString focusName() const { return w->focusWidget() ? w->focusWidget()->objectName() : QStringLiteral("none"); }

    std::string shown() const { return prompts.texts().join(QStringLiteral(" | ")).toStdString(); }
};

void releaseKey(QWidget* field, int key, const QString& text = {})
{
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

} // namespace

// ---- Enter without "Enter Key Saves Record" -------------------------------------------------

TEST_F(EntryFocusTest, EnterMovesFromTheAmountToTheDescriptionToSaveAndThroughTheBillableBox)
{
    setOption(*w, "EnterSaves", false);
    showWindow();
    w->Amount->setFocus();
    links->state().LastLeftControl = EntryControl::Rate;
    pressEnter(w->Amount);
    EXPECT_EQ(w->focusWidget(), w->Description) << focusName().toStdString();

    // Enter in the description goes to Save instead of starting a new line.
    w->Description->setPlainText(QStringLiteral("Reviewed the file."));
    w->Description->moveCursor(QTextCursor::End);
    pressEnter(w->Description);
    EXPECT_EQ(w->focusWidget(), w->SaveBitBtn) << focusName().toStdString();
    EXPECT_EQ(w->Description->toPlainText(), QStringLiteral("Reviewed the file."));
    EXPECT_EQ(links->state().LastLeftControl, EntryControl::Description);

    // In the billable box: the billable employee to the first enabled billable value,
    // then value by value to the box's "Save", which saves nothing by being entered.
    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F5);
    ASSERT_TRUE(links->state().billableBoxShowing);
    ASSERT_EQ(w->focusWidget(), w->BillEmpCode) << focusName().toStdString();
    for (QWidget* next : std::initializer_list<QWidget*>{w->BillableHours, w->BillableRate, w->BillableAmount,
                                                         w->SaveOptFieldsBitBtn}) {
        pressEnter(w->focusWidget());
        EXPECT_EQ(w->focusWidget(), next) << focusName().toStdString();
    }
    EXPECT_TRUE(links->state().billableBoxShowing);
    EXPECT_EQ(links->pendingRequest(), PendingRequest::None);
    EXPECT_TRUE(prompts.shown().empty()) << shown();
}

TEST_F(EntryFocusTest, TheDescriptionTakesNoTabOrLineBreakFromTheKeyboard)
{
    // Tab typed a tab character into the description and Shift+Enter a line break, and
    // both were saved with the transaction.
    setOption(*w, "EnterSaves", false);
    showWindow();
    const QString text = QStringLiteral("Reviewed the file.");
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* next;
    } rows[] = {
        {"Tab moves on in the tab order", Qt::Key_Tab, Qt::NoModifier, w->SaveBitBtn},
        {"Shift+Tab moves back", Qt::Key_Backtab, Qt::ShiftModifier, w->Amount},
        {"Shift+Enter is Enter", Qt::Key_Return, Qt::ShiftModifier, w->SaveBitBtn},
        {"Ctrl+Enter is Enter", Qt::Key_Return, Qt::ControlModifier, w->SaveBitBtn},
        {"keypad Enter with Shift", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, w->SaveBitBtn},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        w->Description->setPlainText(text);
        w->Description->setFocus();
        w->Description->moveCursor(QTextCursor::End);
        links->state().LastLeftControl = EntryControl::Amount;
        QTest::keyClick(w->Description, Qt::Key(row.key), row.modifiers);
        EXPECT_EQ(w->Description->toPlainText(), text);
        EXPECT_EQ(w->focusWidget(), row.next) << focusName().toStdString();
    }
    // Ctrl+Tab, where a text field would take a tab, leaves the text alone too.
    w->Description->setFocus();
    w->Description->moveCursor(QTextCursor::End);
    QTest::keyClick(w->Description, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->Description->toPlainText(), text);
    // With "Enter Key Saves Record" Shift+Enter saves as Enter does.
    buildLists();
    openBatch();
    setOption(*w, "EnterSaves", true);
    typeFee();
    w->Description->setFocus();
    w->Description->moveCursor(QTextCursor::End);
    QTest::keyClick(w->Description, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(readRecords(trin).size(), 1u) << shown();
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
}

TEST_F(EntryFocusTest, TheFirstEnterAfterStartUpGoesToTheEmployeeCode)
{
    setOption(*w, "EnterSaves", false);
    showWindow();
    w->ClientCode->setFocus();
    // Nothing left since start-up: the main window counts as left last.
    links->state().LastLeftControl = EntryControl::MainWindow;
    pressEnter(w->ClientCode);
    EXPECT_EQ(w->focusWidget(), w->EmpCode) << focusName().toStdString();

    // From the employee code itself Enter moves on as usual.
    links->state().LastLeftControl = EntryControl::MainWindow;
    pressEnter(w->EmpCode);
    EXPECT_EQ(w->focusWidget(), w->DateEdit) << focusName().toStdString();

    // Nothing left since a save attempt: Enter moves on only from the employee offered
    // first, so here it stays.
    w->ClientCode->setFocus();
    links->state().LastLeftControl = EntryControl::None;
    pressEnter(w->ClientCode);
    EXPECT_EQ(w->focusWidget(), w->ClientCode) << focusName().toStdString();
}

// ---- pending requests ---------------------------------------------------------------------

TEST_F(EntryFocusTest, F9FromAFieldThatKeepsTheFocusStillRunsTheSavesOwnChecks)
{
    buildLists();
    openBatch();
    showWindow();
    w->ClientCode->setFocus();
    w->ClientCode->setText(QStringLiteral("NOPE"));
    prompts.answer(BtnNo); // "No such Client!  Continue?": the field keeps the focus
    pressKey(w->ClientCode, Qt::Key_F9);

    EXPECT_EQ(w->focusWidget(), w->ClientCode) << focusName().toStdString();
    EXPECT_EQ(links->pendingRequest(), PendingRequest::None);
    // The field's exit question first, then the save's own refusal: never written, as
    // Save never became the active control.
    ASSERT_GE(prompts.shown().size(), 2u) << shown();
    EXPECT_TRUE(prompts.texts().front().startsWith(QStringLiteral("No such Client"))) << shown();
    EXPECT_EQ(prompts.texts().back(), QStringLiteral(" Case information is required.")) << shown();
    EXPECT_TRUE(readRecords(trin).empty());
}

TEST_F(EntryFocusTest, F9StraightFromTheCaseSuffixStillRunsTheCaseChecks)
{
    // The case suffix's exit does not run towards Save, and the save only checked that
    // the case exists: F9 from the field saved a case closed to fees or frozen unasked.
    buildLists([](MasterFiles& f) {
        f.matter({.client = "ACME", .suffix = "5", .description = "Closed to fees", .status1 = 'P'});
        f.matter({.client = "ACME", .suffix = "6", .description = "Frozen", .status2 = 'F'});
    });
    openBatch();
    cases.known << QStringLiteral("ACME/5") << QStringLiteral("ACME/6");
    showWindow();
    const QString frozen =
        QStringLiteral("This case is frozen for all transaction entry.\r\rDo you wish to enter it anyway?");
    const struct {
        const char* name;
        const char* suffix;
        MsgButton answer;
        QString message;
        bool written;
    } rows[] = {
        {"closed to fees", "5", BtnOk, QStringLiteral("This case is closed to fee and cost entry"), false},
        {"frozen, not entered", "6", BtnNo, frozen, false},
        {"frozen, entered anyway", "6", BtnYes, frozen, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        links->ClearAllFields();
        prompts.clear();
        fakeClock.advance(4000); // no repeated save
        const std::size_t before = readRecords(trin).size();
        w->DateEdit->setDate(QDate(2026, 3, 2));
        w->EmpCode->setText(QStringLiteral("JDS"));
        emit w->EmpCode->exited();
        w->ClientCode->setText(QStringLiteral("ACME"));
        emit w->ClientCode->exited();
        w->CaseSuffix->setFocus();
        w->CaseSuffix->setText(QLatin1String(r.suffix));
        prompts.answer(r.answer);
        pressKey(w->CaseSuffix, Qt::Key_F9);

        ASSERT_FALSE(prompts.shown().empty()) << shown();
        EXPECT_EQ(prompts.texts().front(), r.message) << shown();
        EXPECT_EQ(readRecords(trin).size(), before + (r.written ? 1 : 0)) << shown();
        if (!r.written) {
            EXPECT_EQ(prompts.shown().size(), 1u) << shown();
            EXPECT_TRUE(w->CaseSuffix->text().isEmpty());
            EXPECT_EQ(w->focusWidget(), w->ClientCode) << focusName().toStdString();
        }
    }
}

TEST_F(EntryFocusTest, ABlankHoursOrRateAsksForAValueAndHoursStopAt99999)
{
    buildLists();
    showWindow();
    links->ClearAllFields();
    for (TQVNumericSpinEdit* field : {w->Hours, w->Rate}) {
        SCOPED_TRACE(field->objectName().toStdString());
        prompts.clear();
        field->setFocus(Qt::TabFocusReason);
        field->setText(QString());
        QTest::keyClick(field, Qt::Key_Tab);
        // It said " is not valid." before: the control refused the blank itself.
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Please enter a value here.")});
        EXPECT_EQ(w->focusWidget(), field) << focusName().toStdString();
        field->setText(QStringLiteral("1.00"));
    }

    // 123456 hours used to be taken and fail only at the save ("Value exceeds allowable
    // range."): the sixth whole digit is refused as it is typed.
    prompts.clear();
    w->Hours->setFocus(Qt::TabFocusReason);
    w->Hours->selectAll();
    QTest::keyClicks(w->Hours, QStringLiteral("123456"));
    EXPECT_EQ(w->Hours->text(), QStringLiteral("   12345"));
    QTest::keyClick(w->Hours, Qt::Key_Tab);
    EXPECT_EQ(w->Hours->text(), QStringLiteral("12345.00"));
    EXPECT_TRUE(prompts.shown().empty()) << shown();
}

TEST_F(EntryFocusTest, F5OpensTheBillableBoxThroughTheButtonsEntry)
{
    showWindow();
    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F5);
    EXPECT_TRUE(links->state().billableBoxShowing);
    EXPECT_EQ(w->focusWidget(), w->BillEmpCode) << focusName().toStdString();
    EXPECT_EQ(links->pendingRequest(), PendingRequest::None);
    links->closeBillableBox(false);
    ASSERT_FALSE(links->state().billableBoxShowing);

    // Entering the button without a request opens nothing.
    w->OptFieldsBitBtn->setFocus();
    EXPECT_FALSE(links->state().billableBoxShowing);

    // Trust transactions have no billable fields: nothing is requested.
    for (int i = 0; i < 3; ++i)
        links->TRTypeSpeedBtnClick();
    ASSERT_EQ(links->type(), entry::TransactionType::TrustCredit);
    w->Amount->setFocus();
    pressKey(w->Amount, Qt::Key_F5);
    EXPECT_FALSE(links->state().billableBoxShowing);
    EXPECT_EQ(links->pendingRequest(), PendingRequest::None);
    EXPECT_EQ(w->focusWidget(), w->Amount);
}

TEST_F(EntryFocusTest, AltSLeavesTheFieldAndSavesWithoutClickingSave)
{
    buildLists();
    openBatch();
    showWindow();
    typeFee();
    QSignalSpy clicks(w->SaveBitBtn, &QAbstractButton::clicked);
    w->Description->setFocus();
    // Through the shortcut machinery, as a real key: the accelerator must not fire too.
    QTest::keyClick(w->Description, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(readRecords(trin).size(), 1u) << shown();
    EXPECT_TRUE(w->Description->toPlainText().isEmpty());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(links->pendingRequest(), PendingRequest::None);
}

TEST_F(EntryFocusTest, WithEnterKeySavesEnterSavesFromTheFieldsTheDescriptionAndSave)
{
    buildLists();
    openBatch();
    setOption(*w, "EnterSaves", true);
    showWindow();
    struct Row {
        const char* name;
        QWidget* from;
    };
    const Row table[] = {
        {"a field", w->Amount},
        {"the description, which starts no new line", w->Description},
        {"the Save button itself, the default button", w->SaveBitBtn},
    };
    std::size_t saved = 0;
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        typeFee();
        fakeClock.advance(4000); // past the repeat guard
        r.from->setFocus();
        pressEnter(r.from);
        EXPECT_EQ(readRecords(trin).size(), ++saved) << shown();
        EXPECT_TRUE(w->Description->toPlainText().isEmpty());
    }

    // With the billable box open Enter saves the box, not the transaction.
    typeFee();
    w->Hours->setFocus();
    pressKey(w->Hours, Qt::Key_F5);
    ASSERT_TRUE(links->state().billableBoxShowing);
    w->BillableHours->setFocus();
    w->BillableHours->setText(QStringLiteral("    2.00"));
    pressEnter(w->BillableHours);
    EXPECT_FALSE(links->state().billableBoxShowing);
    EXPECT_TRUE(links->state().billableSavedSeparately);
    EXPECT_EQ(readRecords(trin).size(), saved);
}

TEST_F(EntryFocusTest, SavesAcceleratorCannotSaveBeforeTheFieldsExitRulesRan)
{
    buildLists();
    openBatch();
    showWindow();
    typeFee();
    w->ClientCode->setFocus();
    w->ClientCode->setText(QStringLiteral("NOPE"));
    prompts.answer(BtnNo);
    // The accelerator clicks the button without giving it the focus.
    w->SaveBitBtn->click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.texts().front().startsWith(QStringLiteral("No such Client"))) << shown();
    EXPECT_EQ(w->focusWidget(), w->ClientCode) << focusName().toStdString();
    EXPECT_TRUE(readRecords(trin).empty());
    EXPECT_FALSE(w->Description->toPlainText().isEmpty());
}

// ---- the employee offered first -----------------------------------------------------------

TEST_F(EntryFocusTest, SwitchingToFeeOffersTheDefaultEmployee)
{
    struct Row {
        const char* name;
        const char* defaultCode;
        const char* code;    // EmpCode after the switch
        const char* billing; // BillEmpCode after the switch
        const char* focus;
    };
    const Row table[] = {
        {"with a default employee", "JDS", "JDS", "JDS", "DateEdit"},
        {"without one", "", "", "", "EmpCode"},
    };
    buildListsAndEmployees();
    w->BatchConnected = true;
    showWindow();
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // The employee a new fee starts with.
        links->state().newSet.EmpCode = QStringLiteral("ABE");
        links->state().newSet.EmpName = QStringLiteral("Abel, Mary");
        links->state().newSet.BillEmpCode = QStringLiteral("ABE");
        links->TRTypeSpeedBtnClick(static_cast<int>(entry::TransactionType::DirectCost));
        EXPECT_FALSE(links->employeeFirst());
        // Set once the blank employee code was left (which stores a blank default).
        w->DefaultEmpCode = QLatin1String(r.defaultCode);
        links->TRTypeSpeedBtnClick(static_cast<int>(entry::TransactionType::Fee));
        EXPECT_EQ(w->EmpCode->text(), QLatin1String(r.code));
        EXPECT_EQ(w->BillEmpCode->text(), QLatin1String(r.billing));
        EXPECT_EQ(focusName(), QLatin1String(r.focus));
        // Leaving the employee code ends the offer; Clear does too.
        const bool left = w->focusWidget() != w->EmpCode;
        EXPECT_EQ(links->employeeFirst(), !left);
        links->ClearBitBtnClick();
        EXPECT_FALSE(links->employeeFirst());
    }
    EXPECT_TRUE(prompts.shown().empty()) << shown();
}

// ---- typing into the fields ---------------------------------------------------------------

TEST_F(EntryFocusTest, LettersAreUpperCasedAndTheAlternateIdOnlyWithCapitalizeAlternateId)
{
    struct Row {
        const char* name;
        TComboBoxPlus* field;
        bool capAltId;
        const char* typed;
        const char* expected;
    };
    const Row table[] = {
        {"alternate id, option off", w->AltId, false, "z-est", "z-est"},
        {"alternate id, option on", w->AltId, true, "z-est", "Z-EST"},
        {"employee code", w->EmpCode, false, "jds", "JDS"},
        {"employee name", w->EmpName, false, "abel", "ABEL"},
        {"client code", w->ClientCode, false, "acme", "ACME"},
        {"client name", w->ClientName, false, "acme", "ACME"},
        {"case suffix", w->CaseSuffix, false, "ab", "AB"},
        {"billable employee code", w->BillEmpCode, false, "jds", "JDS"},
        {"billable employee name", w->BillEmpName, false, "abel", "ABEL"},
        {"group code keeps its case", w->GroupCode, true, "l1", "l1"},
    };
    setOption(*w, "AutoExit", false);
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        setOption(*w, "CapAltID", r.capAltId);
        r.field->clear();
        r.field->setFocus();
        typeKeys(r.field, QLatin1String(r.typed));
        EXPECT_EQ(r.field->text(), QLatin1String(r.expected));
    }
}

TEST_F(EntryFocusTest, EveryKeyRefreshesTheLastActivityTickAndHoursKeysStopTheTimer)
{
    int stops = 0;
    links->stopRunningTimer = [&stops] { ++stops; };
    w->LastActivityTick = 0;
    fakeClock.advance(5000);
    const std::uint32_t now = fakeClock.tickCount();
    typeKeys(w->Rate, QStringLiteral("1"));
    EXPECT_GE(w->LastActivityTick, now);
    EXPECT_EQ(stops, 0) << "only keys typed into the hours";
    typeKeys(w->Hours, QStringLiteral("1"));
    EXPECT_EQ(stops, 1);
    pressKey(w->Hours, Qt::Key_F6, Qt::ShiftModifier); // no character typed
    EXPECT_EQ(stops, 1);
}

TEST_F(EntryFocusTest, AListOpenedOtherThanByTypingStartsABlankFieldAtTheFirstEntry)
{
    buildLists();
    emit w->ClientCode->entered();
    w->ClientCode->setFocus();
    pressKey(w->ClientCode, Qt::Key_F6);
    ASSERT_TRUE(w->ClientCode->ListVisible());
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("ACME"));
    EXPECT_EQ(w->ClientCode->selectedText(), QStringLiteral("ACME"));
    // Enter takes that entry, and the field moves on as for any choice.
    pressKey(w->ClientCode, Qt::Key_Return);
    EXPECT_FALSE(w->ClientCode->ListVisible());
    EXPECT_EQ(w->ClientCode->chosenRow(), 0);
    w->ClientCode->setFocus();

    // Typing into the blank field opens the list for what is typed.
    w->ClientCode->clear();
    typeKeys(w->ClientCode, QStringLiteral("Z"));
    EXPECT_TRUE(links->typingKey());
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("Z"));
    releaseKey(w->ClientCode, Qt::Key_Z, QStringLiteral("Z"));
    EXPECT_FALSE(links->typingKey());
    w->ClientCode->closeUp();

    // A field that holds a code keeps it.
    w->ClientCode->setText(QStringLiteral("MID"));
    pressKey(w->ClientCode, Qt::Key_F6);
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("MID"));
    w->ClientCode->closeUp();
}

// ---- entering the date and the numbers ---------------------------------------------------

TEST_F(EntryFocusTest, AnEmptyDateFieldEnteredGetsTheWorkingDate)
{
    setOption(*w, "AutoSelect", true);
    showWindow();
    w->DateEdit->clear();
    w->LabelDayOfWeek->clear();
    w->DateEdit->setFocus();
    EXPECT_EQ(w->DateEdit->date(), QDate(2026, 3, 2));
    EXPECT_EQ(w->DateEdit->selectedText(), w->DateEdit->text());
    EXPECT_EQ(w->LabelDayOfWeek->text(), QStringLiteral("Monday"));

    // A date already there stays; leaving stores it and makes the date the control
    // left last.
    w->Hours->setFocus();
    EXPECT_EQ(links->state().LastLeftControl, EntryControl::DateEdit);
    EXPECT_EQ(links->state().DateEdit, w->DateEdit->text());
    w->DateEdit->setDate(QDate(2026, 2, 27));
    setOption(*w, "AutoSelect", false);
    w->DateEdit->setFocus();
    EXPECT_EQ(w->DateEdit->date(), QDate(2026, 2, 27));
    EXPECT_TRUE(w->DateEdit->selectedText().isEmpty());
    EXPECT_EQ(w->LabelDayOfWeek->text(), QStringLiteral("Friday"));
}

TEST_F(EntryFocusTest, AfterASaveAttemptTheControlLeftLastIsForgottenOnEnteringTheDate)
{
    buildLists();
    openBatch();
    showWindow();
    typeFee();
    // Saves from anywhere but the Save button run their checks and write nothing.
    w->Hours->setFocus();
    w->Rate->setFocus();
    ASSERT_EQ(links->state().LastLeftControl, EntryControl::Hours);
    links->SaveBitBtnClick(entry::SaveSender::MainWindow);
    ASSERT_TRUE(readRecords(trin).empty());
    ASSERT_TRUE(prompts.shown().empty()) << shown();
    w->DateEdit->setFocus();
    EXPECT_EQ(links->state().LastLeftControl, EntryControl::None);

    // A lookup field entered straight from the description forgets it too.
    fakeClock.advance(4000);
    w->Description->setFocus();
    links->SaveBitBtnClick(entry::SaveSender::MainWindow);
    w->ClientCode->setFocus();
    EXPECT_EQ(links->state().LastLeftControl, EntryControl::None);

    // A second attempt within 3 seconds puts the focus back into the field of the control
    // left last.
    w->Amount->setFocus();
    ASSERT_EQ(links->state().LastLeftControl, EntryControl::ClientCode);
    links->SaveBitBtnClick(entry::SaveSender::MainWindow);
    EXPECT_EQ(w->focusWidget(), w->ClientCode) << focusName().toStdString();
    EXPECT_TRUE(readRecords(trin).empty());
}

TEST_F(EntryFocusTest, EnteringANumericFieldReformatsItAndAClickSelectsIt)
{
    setOption(*w, "AutoSelect", true);
    showWindow();
    w->Rate->setText(QStringLiteral("12.5"));
    w->Rate->setFocus();
    EXPECT_EQ(w->Rate->text(), QStringLiteral("       12.50"));
    EXPECT_EQ(w->Rate->selectedText(), w->Rate->text());

    // A click selects the whole text.
    w->Hours->setText(QStringLiteral("    1.50"));
    QTest::mouseClick(w->Hours, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->Hours->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Hours->selectedText(), w->Hours->text());
}

TEST_F(EntryFocusTest, ClickingPastTheCaseReadsTheClientsElectronicBillingRequirement)
{
    buildLists([](MasterFiles& files) {
        files.client("EBA", "Ebill", "Activity", '2'); // activity codes required
    });
    saveParts.billingCodes = &billing;
    showWindow();
    w->ClientCode->setFocus();
    w->ClientCode->setText(QStringLiteral("EBA"));
    w->Hours->setFocus();
    ASSERT_EQ(links->state().LastLeftControl, EntryControl::ClientCode);
    // As if the client had been taken without its requirement.
    links->state().ebRequirement = 0;
    w->LabelEBF->hide();

    QTest::mouseClick(w->Hours, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->Hours->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(links->state().ebRequirement, 2);
    EXPECT_FALSE(w->LabelEBF->isHidden());

    // Entering a group field past the client does the same before its list is filled.
    links->state().ebRequirement = 0;
    links->state().LastLeftControl = EntryControl::ClientCode;
    emit w->GroupCode->entered();
    EXPECT_EQ(links->state().ebRequirement, 2);
    EXPECT_GT(w->GroupCode->listModel()->rows(), 0);
    // From any other control it is left alone.
    links->state().ebRequirement = 0;
    links->state().LastLeftControl = EntryControl::CaseSuffix;
    emit w->GroupDescription->entered();
    EXPECT_EQ(links->state().ebRequirement, 0);
}

// ---- DispatchFocus ------------------------------------------------------------------------

TEST_F(EntryFocusTest, DispatchFocusSamePutsTheFocusBackIntoTheFieldOfTheTag)
{
    struct Row {
        const char* name;
        QWidget* control;
        int mode;
        bool validate;
        bool hoursEnabled;
        bool rateEnabled;
        bool empCodeEnabled;
        QWidget* expected;
    };
    const Row table[] = {
        {"employee code", w->EmpCode, 1, true, true, true, true, w->EmpCode},
        {"employee code disabled", w->EmpCode, 1, true, true, true, false, w->DateEdit},
        {"employee name with validation", w->EmpName, 1, true, true, true, true, w->EmpName},
        {"employee name without", w->EmpName, 1, false, true, true, true, w->DateEdit},
        {"date", w->DateEdit, 1, true, true, true, true, w->DateEdit},
        {"client code, mode 1", w->ClientCode, 1, true, true, true, true, w->ClientCode},
        {"client name, mode 2", w->ClientName, 2, true, true, true, true, w->ClientName},
        {"case suffix", w->CaseSuffix, 1, true, true, true, true, w->CaseSuffix},
        {"case suffix, mode 4", w->CaseSuffix, 4, true, true, true, true, w->AltId},
        {"alternate id, mode 4", w->AltId, 4, true, true, true, true, w->AltId},
        {"alternate id, mode 1", w->AltId, 1, true, true, true, true, w->GroupCode},
        {"group code", w->GroupCode, 1, true, true, true, true, w->GroupCode},
        {"group description with validation", w->GroupDescription, 1, true, true, true, true, w->GroupDescription},
        {"group description without", w->GroupDescription, 1, false, true, true, true, w->Hours},
        {"group description, hours disabled", w->GroupDescription, 1, false, false, true, true, w->Amount},
        {"hours", w->Hours, 1, true, true, true, true, w->Hours},
        {"hours disabled", w->Hours, 1, true, false, true, true, w->Amount},
        {"rate", w->Rate, 1, true, true, true, true, w->Rate},
        {"rate disabled", w->Rate, 1, true, true, false, true, w->Amount},
        {"amount", w->Amount, 1, true, true, true, true, w->Amount},
        {"description", w->Description, 1, true, true, true, true, w->Description},
        {"billable hours", w->BillableHours, 1, true, true, true, true, w->ClientCode},
        {"no control, mode 3", nullptr, 3, true, true, true, true, w->CaseSuffix},
        {"the Save button, mode 4", w->SaveBitBtn, 4, true, true, true, true, w->AltId},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        setMode(r.mode);
        w->action(QStringLiteral("Validate1"))->setChecked(r.validate);
        w->Hours->setEnabled(r.hoursEnabled);
        w->Rate->setEnabled(r.rateEnabled);
        w->EmpCode->setEnabled(r.empCodeEnabled);
        EXPECT_EQ(links->dispatchTarget(r.control, FocusMove::Same), r.expected);
    }
    // And the focus goes there.
    setMode(1);
    w->EmpCode->setEnabled(true);
    w->Hours->setEnabled(true);
    showWindow();
    w->Amount->setFocus();
    links->DispatchFocus(w->Hours, FocusMove::Same);
    EXPECT_EQ(w->focusWidget(), w->Hours);
}

TEST_F(EntryFocusTest, DispatchFocusNextFollowsTheOptionsAndTheMode)
{
    struct Row {
        const char* name;
        QWidget* control;
        int mode;
        bool groupTabStop;
        bool skipHours;
        bool skipRateAmt;
        bool rateEnabled;
        QWidget* expected;
    };
    const Row table[] = {
        {"employee name", w->EmpName, 1, true, false, false, true, w->DateEdit},
        {"date, mode 2", w->DateEdit, 2, true, false, false, true, w->ClientName},
        {"client code", w->ClientCode, 1, true, false, false, true, w->CaseSuffix},
        {"client name, mode 4", w->ClientName, 4, true, false, false, true, w->AltId},
        {"case suffix", w->CaseSuffix, 1, true, false, false, true, w->GroupCode},
        {"case suffix, group skipped", w->CaseSuffix, 1, false, false, false, true, w->Hours},
        {"group, hours skipped", w->GroupCode, 1, true, true, false, true, w->Rate},
        {"group, hours, rate and amount skipped", w->GroupDescription, 1, true, true, true, true, w->Description},
        {"hours", w->Hours, 1, true, false, false, true, w->Rate},
        {"hours, rate and amount skipped", w->Hours, 1, true, false, true, true, w->Description},
        {"hours, rate disabled", w->Hours, 1, true, false, false, false, w->Amount},
        {"rate", w->Rate, 1, true, false, false, true, w->Amount},
        {"amount", w->Amount, 1, true, false, false, true, w->Description},
        {"description", w->Description, 1, true, false, false, true, w->SaveBitBtn},
        {"billable employee name", w->BillEmpName, 1, true, false, false, true, w->BillableHours},
        {"billable amount", w->BillableAmount, 1, true, false, false, true, w->SaveOptFieldsBitBtn},
        {"task has no tag", w->Task, 1, true, false, false, true, nullptr},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        setMode(r.mode);
        w->GroupCode->setFocusPolicy(r.groupTabStop ? Qt::StrongFocus : Qt::ClickFocus);
        setOption(*w, "SkipHours", r.skipHours);
        setOption(*w, "SkipRateAmt", r.skipRateAmt);
        w->Rate->setEnabled(r.rateEnabled);
        EXPECT_EQ(links->dispatchTarget(r.control, FocusMove::Next), r.expected);
    }
}
