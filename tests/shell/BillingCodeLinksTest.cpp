// The electronic-billing boxes on a shown main window: which boxes the requirement of the
// client or case brings and what the save then demands, entering a box, opening its list,
// choosing from it, leaving it with listed, unlisted and blank codes (the 500-millisecond
// pause on the fake clock), and the codes in front of a saved fee's first description line.
#include "EntryLinksFixture.h"

#include "data/BatchLayouts.h"
#include "entry/EBFRules.h"
#include "platform/Prompter.h"
#include "shell/BillingCodeLinks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;
using qvw::entry::TransactionType;

namespace {

const QString kMustSelect = QStringLiteral("You must select a code from the table.");

// Counts the focus arriving at a widget.
class EnterCounter : public QObject {
public:
    explicit EnterCounter(QWidget* w) { w->installEventFilter(this); }
    int entered = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            ++entered;
        return false;
    }
};

// Answers through the fixture's TestPrompter and notes where the focus was while each
// message was shown: a real message box gives the focus back to that control.
class FocusNotingPrompter : public Prompter {
public:
    explicit FocusNotingPrompter(TestPrompter& answers) : m_answers(answers) { setPrompter(this); }
    ~FocusNotingPrompter() override { setPrompter(&m_answers); }
    MsgButton ask(const MessageRequest& request) override
    {
        focusUnderMessages << QApplication::focusWidget();
        return m_answers.ask(request);
    }
    QList<QWidget*> focusUnderMessages;

private:
    TestPrompter& m_answers;
};

class BillingCodeLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        installBillingCodeLinks(*w, *links);
        buildScreen();
    }

    void TearDown() override
    {
        if (w)
            w->hide();
        EntryLinksFixture::TearDown();
    }

    // Clients by requirement digit, the code lists, a batch to save into, the window
    // shown and active, and a clear fee screen.
    void buildScreen()
    {
        buildLists([](MasterFiles& files) {
            files.client("SIX", "Task and activity", {}, '6');
            files.client("EIGHT", "Case decides", {}, '8');
            files.client("THREE", "Expense and activity", {}, '3');
            files.client("TWO", "Activity", {}, '2');
            files.client("FREE", "No codes", {}, '0');
            for (const char* client : {"SIX", "THREE", "TWO", "FREE"})
                files.matter({.client = client, .suffix = "1", .description = "Matter"});
            files.matter({.client = "EIGHT", .suffix = "4", .description = "Tasks", .finance = '4'});
            files.matter({.client = "EIGHT", .suffix = "2", .description = "Activities", .finance = '2'});
            files.code('T', 'F', "L110", "Case Assessment");
            files.code('T', 'F', "L120", "Pre-Trial Pleadings");
            files.code('K', 'F', "A101", "Plan and prepare for");
            files.code('K', 'F', "A102", "Research");
            files.code('E', 'D', "E104", "Binding");
        });
        ASSERT_TRUE(built);
        ASSERT_TRUE(billing.EBFSetup(dm.masterDir())) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        dm.OpenEmpTable();
        openBatch();
        for (const char* c : {"SIX/1", "THREE/1", "TWO/1", "FREE/1", "EIGHT/4", "EIGHT/2"})
            cases.known << QLatin1String(c);

        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        links->ClearAllFields();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // A transaction of `type` for the client and case, typed field by field (the fields'
    // exits run as the user leaving them would run them).
    void typeTransaction(TransactionType type, const char* client, const char* matter)
    {
        if (type != links->type())
            links->TRTypeSpeedBtnClick(static_cast<int>(type));
        ASSERT_EQ(links->type(), type) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        w->DateEdit->setDate(QDate(2026, 3, 2));
        if (type == TransactionType::Fee)
            typeAndLeave(w->EmpCode, "JDS");
        typeAndLeave(w->ClientCode, client);
        typeAndLeave(w->CaseSuffix, matter);
        if (type == TransactionType::Fee) {
            typeAndLeave(w->Hours, "    1.50");
            typeAndLeave(w->Rate, "      200.00");
        } else {
            typeAndLeave(w->Amount, "       25.00");
        }
        w->Description->setPlainText(QStringLiteral("Reviewed the file."));
        links->state().entryClean = false;
        ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    }

    // A fee of client SIX (task and activity required) with the focus in `box`.
    void enterFeeBox(QComboBox* box, const QString& text)
    {
        typeTransaction(TransactionType::Fee, "SIX", "1");
        box->setEditText(text);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
    }

    void save()
    {
        fakeClock.advance(4000); // not a repeated click
        // Clicking Save gives it the focus first.
        w->SaveBitBtn->setFocus(Qt::MouseFocusReason);
        w->SaveBitBtn->click();
    }

    // Chooses `row` of the open list of `box` with the Enter key.
    static void choose(QComboBox* box, int row)
    {
        box->showPopup();
        QAbstractItemView* view = box->view();
        view->setCurrentIndex(box->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }

    static int caret(const QComboBox* box) { return box->lineEdit()->cursorPosition(); }
};

} // namespace

// ---- what the requirement shows and the save demands ---------------------------------

TEST_F(BillingCodeLinksTest, TheRequirementShowsTheBoxesAndTheSaveDemandsTheirCodes)
{
    struct Row {
        const char* name;
        TransactionType type;
        const char* client;
        const char* matter;
        bool task, activity, expense; // shown
        bool activityInTaskPlace;
        const char* taskCode; // typed before the first save
        const char* message;  // of the first save ("" when it saves)
        QComboBox* TForm1::*focus;
        const char* missingCode; // typed for the second save
    };
    const Row rows[] = {
        {"6: a fee needs task and activity", TransactionType::Fee, "SIX", "1", true, true, false, false, "L110",
         "An activity code is required.", &TForm1::Activity, "A101"},
        {"8 on the client, 4 on the case: task only", TransactionType::Fee, "EIGHT", "4", true, false, false, false, "",
         "A task code is required.", &TForm1::Task, "L120"},
        {"8 on the client, 2 on the case: activity in task's place", TransactionType::Fee, "EIGHT", "2", false, true,
         false, true, "", "An activity code is required.", &TForm1::Activity, "A102"},
        {"3: a direct cost needs an expense code", TransactionType::DirectCost, "THREE", "1", false, false, true, false,
         "", "An expense code is required.", &TForm1::Expense, "E104"},
        {"2: a direct cost has no box and no check", TransactionType::DirectCost, "TWO", "1", false, false, false, false,
         "", "", nullptr, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        links->ClearAllFields();
        prompts.clear();
        const std::size_t before = readRecords(trin).size();
        typeTransaction(r.type, r.client, r.matter);
        EXPECT_EQ(!w->Task->isHidden(), r.task);
        EXPECT_EQ(!w->Activity->isHidden(), r.activity);
        EXPECT_EQ(!w->Expense->isHidden(), r.expense);
        EXPECT_FALSE(w->LabelEBF->isHidden()) << "Electronic bill code(s) required";
        if (r.activity) {
            EXPECT_EQ(w->Activity->geometry() == w->Task->geometry(), r.activityInTaskPlace);
        }
        w->Task->setEditText(QLatin1String(r.taskCode));

        save();
        if (!r.focus) {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(readRecords(trin).size(), before + 1);
            continue;
        }
        EXPECT_EQ(prompts.texts(), QStringList{QLatin1String(r.message)});
        EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        EXPECT_EQ(QApplication::focusWidget(), w.get()->*r.focus);
        EXPECT_EQ(readRecords(trin).size(), before) << "nothing written";

        // With the code given the same screen saves.
        prompts.clear();
        (w.get()->*r.focus)->setEditText(QLatin1String(r.missingCode));
        save();
        EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(readRecords(trin).size(), before + 1);
    }
}

TEST_F(BillingCodeLinksTest, ASavedFeeBeginsItsFirstLineWithTheTaskAndTheActivityCode)
{
    typeTransaction(TransactionType::Fee, "SIX", "1");
    // Chosen from the lists, as the user does.
    w->Task->setFocus(Qt::TabFocusReason);
    choose(w->Task, 1);
    ASSERT_EQ(QApplication::focusWidget(), w->Activity);
    choose(w->Activity, 2);
    ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    save();
    ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    const std::vector<QByteArray> lines = readRecords(desc);
    ASSERT_EQ(lines.size(), 1u);
    namespace D = qvw::layout::RemBatchD;
    const QByteArray first = lines[0].mid(D::Description.offset(), D::Description.length);
    EXPECT_TRUE(first.startsWith("L110 A102 Reviewed the file.")) << first.toStdString();
    EXPECT_EQ(lines[0].mid(D::SequenceSuffix.offset(), 1), QByteArray("0"));
}

// ---- the box events ------------------------------------------------------------------

TEST_F(BillingCodeLinksTest, EnteringABoxPutsTheCaretAtTheStart)
{
    typeTransaction(TransactionType::Fee, "SIX", "1");
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        w->Description->setFocus(Qt::TabFocusReason);
        w->Task->setEditText(QStringLiteral("L110"));
        ASSERT_EQ(caret(w->Task), 4);
        w->Task->setFocus(reason);
        ASSERT_EQ(QApplication::focusWidget(), w->Task);
        EXPECT_EQ(caret(w->Task), 0) << reason;
        EXPECT_FALSE(w->Task->lineEdit()->hasSelectedText()) << reason;
    }
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(BillingCodeLinksTest, OpeningTheListSelectsTheItemOfTheBoxsCode)
{
    struct Row {
        const char* name;
        const char* text;
        int selected; // -1: none
    };
    const Row rows[] = {
        {"the code", "A102", 2},
        {"the code and more", "A101 Plan", 1},
        {"a code not listed", "ZZZZ", -1},
        {"blank", "", -1},
    };
    typeTransaction(TransactionType::Fee, "SIX", "1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w->Activity->setEditText(QLatin1String(r.text));
        w->Activity->showPopup();
        const QModelIndexList selected = w->Activity->view()->selectionModel()->selectedIndexes();
        if (r.selected < 0) {
            EXPECT_TRUE(selected.isEmpty());
        } else {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0].row(), r.selected);
            EXPECT_EQ(w->Activity->view()->currentIndex().row(), r.selected);
        }
        EXPECT_EQ(w->Activity->currentText(), QLatin1String(r.text)) << "opening keeps the text";
        w->Activity->hidePopup();
    }
}

TEST_F(BillingCodeLinksTest, ChoosingACodeKeepsItsFourCharactersAndMovesOn)
{
    enterFeeBox(w->Task, QString());
    choose(w->Task, 2);
    EXPECT_EQ(w->Task->currentText(), QStringLiteral("L120"));
    EXPECT_EQ(caret(w->Task), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->Activity) << "on as with Tab";
    EXPECT_EQ(w->Task->toolTip(), QStringLiteral("Pre-Trial Pleadings")) << "accepted on leaving";
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(BillingCodeLinksTest, ChoosingBlankEmptiesTheBoxAndIsRefusedWhileCodesAreRequired)
{
    struct Row {
        const char* name;
        const char* client;
        bool refused;
    };
    for (const Row& r : {Row{"required", "SIX", true}, Row{"optional", "FREE", false}}) {
        SCOPED_TRACE(r.name);
        links->ClearAllFields();
        prompts.clear();
        typeTransaction(TransactionType::Fee, r.client, "1");
        w->Task->setEditText(QStringLiteral("L110"));
        w->Task->setToolTip(QStringLiteral("Case Assessment"));
        w->Task->setFocus(Qt::MouseFocusReason);
        choose(w->Task, 0);
        EXPECT_TRUE(w->Task->currentText().isEmpty());
        EXPECT_TRUE(w->Task->toolTip().isEmpty()) << "hint cleared";
        EXPECT_EQ(QApplication::focusWidget(), w->Task);
        if (r.refused) {
            EXPECT_EQ(prompts.texts(), QStringList{kMustSelect});
            EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
        }
    }
}

TEST_F(BillingCodeLinksTest, LeavingABoxAcceptsAListedCodeAndRefusesTheRest)
{
    struct Row {
        const char* name;
        const char* client;
        const char* text;
        QPushButton* TForm1::*towards; // nullptr: Tab
        const char* message;           // "" for none
        const char* focusAfter;        // the control holding the focus afterwards
        const char* textAfter;
        const char* hint;
    };
    const QString unlisted = QStringLiteral("The code ZZZZ is not in the table. Please make a different selection.");
    // With codes required (SIX) Activity follows Task in the tab order; without them
    // (FREE) the boxes are no tab stops and Tab goes on to Hours.
    const Row rows[] = {
        {"a listed code", "SIX", "L110", nullptr, "", "Activity", "L110", "Case Assessment"},
        {"a listed code and more", "SIX", "L120 Pleadings", nullptr, "", "Activity", "L120 Pleadings",
         "Pre-Trial Pleadings"},
        // The box itself reports such a text as an item activated; that is no choice from
        // the list, which would move the focus on a second time.
        {"an item's whole text", "SIX", "L110 Case Assessment", nullptr, "", "Activity", "L110 Case Assessment",
         "Case Assessment"},
        {"a code not listed", "SIX", "ZZZZ", nullptr, "unlisted", "Task", "ZZZZ", ""},
        {"a required code left blank", "SIX", "", nullptr, "must", "Task", "", ""},
        {"\"<blank>\" typed into a required box", "SIX", "<blank>", nullptr, "must", "Task", "", ""},
        {"an optional box left blank", "FREE", "", nullptr, "", "Hours", "", ""},
        {"\"<blank>\" typed into an optional box", "FREE", "<blank>", nullptr, "", "Hours", "", ""},
        {"a code not listed in an optional box", "FREE", "ZZZZ", nullptr, "unlisted", "Task", "ZZZZ", ""},
        {"towards Clear", "SIX", "ZZZZ", &TForm1::ClearBitBtn, "", "ClearBitBtn", "ZZZZ", ""},
        {"towards Exit", "SIX", "ZZZZ", &TForm1::ExitBitBtn, "", "ExitBitBtn", "ZZZZ", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clear, as its button does (leaving a box for it is not checked).
        w->ClearBitBtn->setFocus(Qt::MouseFocusReason);
        links->ClearAllFields();
        prompts.clear();
        fakeClock.advance(1000); // well after the last message
        typeTransaction(TransactionType::Fee, r.client, "1");
        w->Task->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w->Task);
        QTest::keyClicks(w->Task, QLatin1String(r.text));
        w->Task->setEditText(QLatin1String(r.text)); // whatever the completer made of it
        w->Task->lineEdit()->end(false);
        EnterCounter activity(w->Activity);
        EnterCounter hours(w->Hours);
        FocusNotingPrompter noting(prompts);

        if (r.towards)
            (w.get()->*r.towards)->setFocus(Qt::MouseFocusReason);
        else
            QTest::keyClick(w->Task, Qt::Key_Tab);

        const QString message = QLatin1String(r.message) == QLatin1String("unlisted") ? unlisted
                                : QLatin1String(r.message) == QLatin1String("must") ? kMustSelect
                                                                                     : QString();
        EXPECT_EQ(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            EXPECT_EQ(prompts.last().kind, MsgKind::Error);
            // The box holds the focus while it is checked, so the message box returns it
            // there rather than to the control the user was heading for.
            EXPECT_EQ(noting.focusUnderMessages, QList<QWidget*>{w->Task});
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(r.focusAfter));
        if (QApplication::focusWidget() == w->Task) {
            EXPECT_EQ(activity.entered + hours.entered, 0) << "the next control is never entered";
            EXPECT_EQ(caret(w->Task), 0);
        }
        EXPECT_EQ(w->Task->currentText(), QLatin1String(r.textAfter));
        EXPECT_EQ(w->Task->toolTip(), QLatin1String(r.hint));
    }
}

TEST_F(BillingCodeLinksTest, AfterARefusalTheBoxIsCheckedAgainOnlyAfterHalfASecond)
{
    enterFeeBox(w->Task, QStringLiteral("ZZZZ"));
    QTest::keyClick(w->Task, Qt::Key_Tab);
    ASSERT_EQ(prompts.shown().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), w->Task);

    // Half a second on, the code is refused again; a moment after that message, leaving
    // is not checked.
    fakeClock.advance(500);
    QTest::keyClick(w->Task, Qt::Key_Tab);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), w->Task);
    fakeClock.advance(499);
    QTest::keyClick(w->Task, Qt::Key_Tab);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), w->Activity);

    // Once the pause is over a listed code is accepted.
    fakeClock.advance(1);
    w->Activity->setEditText(QStringLiteral("A101"));
    w->Task->setFocus(Qt::BacktabFocusReason);
    w->Task->setEditText(QStringLiteral("L110"));
    QTest::keyClick(w->Task, Qt::Key_Tab);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), w->Activity);
    EXPECT_EQ(w->Task->toolTip(), QStringLiteral("Case Assessment"));
}

TEST_F(BillingCodeLinksTest, ASaveKeyInABoxThatRefusesItsCodeSavesNothing)
{
    // Without a requirement the box is optional, so the save itself would not look at
    // the code: the box's refusal has to stop the save.
    typeTransaction(TransactionType::Fee, "FREE", "1");
    fakeClock.advance(4000);
    w->Task->setFocus(Qt::MouseFocusReason);
    w->Task->setEditText(QStringLiteral("ZZZZ"));
    const std::size_t before = readRecords(trin).size();
    pressKey(w->Task, Qt::Key_F9);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The code ZZZZ is not in the table. Please make a different selection.")});
    EXPECT_EQ(QApplication::focusWidget(), w->Task);
    EXPECT_EQ(readRecords(trin).size(), before) << "nothing written";

    // With a listed code the same key saves.
    prompts.clear();
    fakeClock.advance(1000);
    w->Task->setEditText(QStringLiteral("L110"));
    pressKey(w->Task, Qt::Key_F9);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(readRecords(trin).size(), before + 1);
}

TEST_F(BillingCodeLinksTest, LettersTypedIntoABoxAreMadeUpperCase)
{
    enterFeeBox(w->Task, QString());
    QTest::keyClicks(w->Task, QStringLiteral("l110"));
    EXPECT_EQ(w->Task->currentText().left(4), QStringLiteral("L110"));
    fakeClock.advance(1000);
    QTest::keyClick(w->Task, Qt::Key_Tab);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(w->Task->toolTip(), QStringLiteral("Case Assessment"));
}

TEST_F(BillingCodeLinksTest, EnterWithoutEnterKeySavesMovesOnFromABoxAsTab)
{
    setOption(*w, "EnterSaves", false);
    enterFeeBox(w->Task, QString());
    QTest::keyClicks(w->Task, QStringLiteral("L110"));
    fakeClock.advance(1000);
    QTest::keyClick(w->Task, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Activity);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();

    // An unlisted code is refused as on Tab.
    QTest::keyClicks(w->Activity, QStringLiteral("ZZZZ"));
    fakeClock.advance(1000);
    QTest::keyClick(w->Activity, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Activity);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The code ZZZZ is not in the table. Please make a different selection.")});
}

TEST_F(BillingCodeLinksTest, ACaseNotInTheFilesTakenAnywayKeepsTheClientsOwnRequirement)
{
    // Answering Yes to "No such Case" used to drop the requirement of client SIX itself,
    // so its fee saved without the codes it requires.
    typeTransaction(TransactionType::Fee, "SIX", "1");
    ASSERT_TRUE(billing.codesRequired());
    prompts.answer(BtnYes);
    w->CaseSuffix->setText(QStringLiteral("9"));
    emit w->CaseSuffix->exited();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No such Case!  Continue?")});
    EXPECT_TRUE(billing.codesRequired());
    EXPECT_FALSE(w->LabelEBF->isHidden());
    EXPECT_FALSE(w->Task->isHidden());
    EXPECT_FALSE(w->Activity->isHidden());

    prompts.clear();
    cases.known << QStringLiteral("SIX/9");
    const std::size_t before = readRecords(trin).size();
    save();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("A task code is required.")});
    EXPECT_EQ(readRecords(trin).size(), before) << "nothing written";

    // A client whose cases decide: a case not in the files requires nothing.
    links->ClearAllFields();
    prompts.clear();
    typeTransaction(TransactionType::Fee, "EIGHT", "4");
    ASSERT_TRUE(billing.codesRequired());
    prompts.clear();
    prompts.answer(BtnYes);
    w->CaseSuffix->setText(QStringLiteral("9"));
    emit w->CaseSuffix->exited();
    EXPECT_FALSE(billing.codesRequired());
    EXPECT_TRUE(w->LabelEBF->isHidden());
    prompts.clear();
    cases.known << QStringLiteral("EIGHT/9");
    save();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(readRecords(trin).size(), before + 1);
}

TEST_F(BillingCodeLinksTest, TheListShowsCodeAndDescriptionApartAndTheBoxHoldsTheCode)
{
    // The list showed each item as the code table holds it, code and description run
    // together ("L1101Fact Investigation"), and stepping through the items put that whole
    // text into the narrow box; F6 said no list was available.
    enterFeeBox(w->Task, QString());
    QStringList shown;
    for (int i = 0; i < w->Task->count(); ++i)
        shown << w->Task->model()->index(i, 0).data(Qt::DisplayRole).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("<blank>"), QStringLiteral("L110  Case Assessment"),
                                  QStringLiteral("L120  Pre-Trial Pleadings")}));

    QTest::keyClick(w->Task, Qt::Key_Down);
    QTest::keyClick(w->Task, Qt::Key_Down);
    EXPECT_EQ(w->Task->currentText(), QStringLiteral("L110"));
    QTest::keyClick(w->Task, Qt::Key_Down);
    EXPECT_EQ(w->Task->currentText(), QStringLiteral("L120"));

    pressKey(w->Task, Qt::Key_F6);
    EXPECT_TRUE(w->Task->view()->isVisible());
    w->Task->hidePopup();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    // Chosen from the list, the box still keeps the code alone.
    choose(w->Task, 1);
    EXPECT_EQ(w->Task->currentText(), QStringLiteral("L110"));
}

TEST_F(BillingCodeLinksTest, CodesChosenForOneClientAreNotCarriedToTheNext)
{
    // A fee's task code stayed on the screen for the next fee of another client that
    // requires codes, and was saved with it.
    typeTransaction(TransactionType::Fee, "SIX", "1");
    w->Task->setEditText(QStringLiteral("L110"));
    w->Activity->setEditText(QStringLiteral("A101"));
    save();
    ASSERT_TRUE(prompts.shown().empty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(readRecords(trin).size(), 1u);
    // Client and case stay after the save, and with them the codes.
    EXPECT_EQ(w->ClientCode->text(), QStringLiteral("SIX"));
    EXPECT_EQ(w->Task->currentText(), QStringLiteral("L110"));

    // Another client (its case requires a task code): the boxes start empty, and the save
    // asks for the code rather than writing the last client's.
    typeTransaction(TransactionType::Fee, "EIGHT", "4");
    EXPECT_TRUE(w->Task->currentText().isEmpty());
    EXPECT_TRUE(w->Activity->currentText().isEmpty());
    EXPECT_TRUE(w->Task->toolTip().isEmpty());
    save();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("A task code is required.")});
    EXPECT_EQ(readRecords(trin).size(), 1u);

    // Another case of the same client empties them too.
    prompts.clear();
    w->Task->setEditText(QStringLiteral("L120"));
    w->CaseSuffix->setText(QStringLiteral("2"));
    emit w->CaseSuffix->exited();
    EXPECT_TRUE(w->Task->currentText().isEmpty());
}

TEST_F(BillingCodeLinksTest, AGroupChosenForACostWithoutAnExpenseBoxMovesOnToTheAmount)
{
    // Client SIX requires task and activity codes, so a direct cost has no expense code
    // to fill and its box is hidden. Choosing a group from the list aimed the focus at
    // that hidden box: the code was filled but not its description, and the focus stayed.
    typeTransaction(TransactionType::DirectCost, "SIX", "1");
    ASSERT_TRUE(w->Expense->isHidden());
    w->GroupCode->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w->GroupCode);
    pressKey(w->GroupCode, Qt::Key_F6);
    ASSERT_TRUE(w->GroupCode->ListVisible());
    ASSERT_EQ(w->GroupCode->currentRow(), 0) << "the first row highlighted";
    pressKey(w->GroupCode, Qt::Key_Return);
    EXPECT_EQ(w->GroupCode->text(), QStringLiteral("AA"));
    EXPECT_EQ(w->GroupDescription->text(), QStringLiteral("Any type"));
    EXPECT_EQ(QApplication::focusWidget(), w->Amount);

    // With an expense code to fill the focus goes to its box.
    links->ClearAllFields();
    typeTransaction(TransactionType::DirectCost, "THREE", "1");
    ASSERT_FALSE(w->Expense->isHidden());
    w->GroupCode->setFocus(Qt::TabFocusReason);
    pressKey(w->GroupCode, Qt::Key_F6);
    pressKey(w->GroupCode, Qt::Key_Return);
    EXPECT_EQ(w->GroupDescription->text(), QStringLiteral("Any type"));
    EXPECT_EQ(QApplication::focusWidget(), w->Expense);
}
