// Electronic billing codes: loading the boxes from a real code table along key 3, which
// boxes show for each requirement digit and transaction type, the box events with their
// messages and the 500-millisecond pause on the injected clock, and what the save takes
// from the boxes (the required-code checks and the first description line's codes).
#include "../data/BatchTableSupport.h"
#include "NarrativeTestSupport.h"
#include "TestSupport.h"

#include "data/BFilesU2.h"
#include "data/HostLayouts.h"
#include "data/ValidationLayouts.h"
#include "entry/CodeRules.h"
#include "entry/DescriptionLines.h"
#include "entry/EBFRules.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::test;

namespace {

// Short aliases keep the table rows and loops readable.
constexpr BillingBox Task = BillingBox::Task;
constexpr BillingBox Activity = BillingBox::Activity;
constexpr BillingBox Expense = BillingBox::Expense;

// Fixture that adds code records straight to the rules, without a file. Of the records it adds,
// 'T' records fill the task list, 'K' the activity list and 'E' the expense list, while the 'N'
// record appears in none of them.
class EBFRulesTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // The optional fifth character is placed between the code and the description in the item,
        // as "L110ACase Assessment" shows; when it is left out, a blank goes there.
        rules.addCodeRecord(codeRecord('T', 'F', QStringLiteral("L110"), QStringLiteral("Case Assessment"), 'A'));
        rules.addCodeRecord(codeRecord('T', 'F', QStringLiteral("L120"), QStringLiteral("Pre-Trial Pleadings")));
        rules.addCodeRecord(codeRecord('K', 'F', QStringLiteral("A101"), QStringLiteral("Plan and prepare for")));
        // A code with an empty description produces an item of just "A1".
        rules.addCodeRecord(codeRecord('K', 'F', QStringLiteral("A1"), QStringLiteral("")));
        rules.addCodeRecord(codeRecord('E', 'D', QStringLiteral("E104"), QStringLiteral("Binding")));
        rules.addCodeRecord(codeRecord('N', 'F', QStringLiteral("CLT"), QStringLiteral("not a billing code")));
    }

    EBFRules rules;
};

// ---------------------------------------------------------------------------------------
// Which boxes show

TEST_F(EBFRulesTest, BoxesShownForEachRequirementAndType)
{
    // Each row gives the expected layout for one requirement and transaction type. Fees with 1, 6,
    // 7 or 15 show task and activity; fees with 4, 5 or 12 show the task only; fees with 2 or 11
    // show the activity in the task's place; costs show the expense box for 3 or 5 but not for 2.
    // Trust types show nothing.
    const struct {
        const char* name;
        int requirement;
        TransactionType type;
        bool task, activity, expense; // shown
        bool required;
        bool activityAtTask;
        int requirementAfter;
    } rows[] = {
        {"6 fee: task and activity", 6, TransactionType::Fee, true, true, false, true, false, 6},
        {"1 fee: task and activity", 1, TransactionType::Fee, true, true, false, true, false, 1},
        {"7 fee: task and activity", 7, TransactionType::Fee, true, true, false, true, false, 7},
        {"15 fee: as 7", 15, TransactionType::Fee, true, true, false, true, false, 15},
        {"4 fee: task only", 4, TransactionType::Fee, true, false, false, true, false, 4},
        {"5 fee: task only", 5, TransactionType::Fee, true, false, false, true, false, 5},
        {"12 fee: as 4", 12, TransactionType::Fee, true, false, false, true, false, 12},
        {"2 fee: activity in task's place", 2, TransactionType::Fee, false, true, false, true, true, 2},
        {"11 fee: as 3", 11, TransactionType::Fee, false, true, false, true, true, 11},
        {"3 direct cost: expense", 3, TransactionType::DirectCost, false, false, true, true, false, 3},
        {"5 indirect cost: expense", 5, TransactionType::IndirectCost, false, false, true, true, false, 5},
        {"2 direct cost: no box", 2, TransactionType::DirectCost, false, false, false, true, false, 2},
        {"7 trust credit: none, requirement dropped", 7, TransactionType::TrustCredit, false, false, false, false,
         false, 0},
        {"1 trust debit: none", 1, TransactionType::TrustDebit, false, false, false, false, false, 0},
    };
    for (const auto& row : rows) {
        // The fourth argument is false here; the next test passes true. The last argument is 400
        // in every call in this file.
        const ElectronicBillingLayout& l = rules.setup(row.requirement, row.type, false, false, 400);
        EXPECT_EQ(l.box(Task).visible, row.task) << row.name;
        EXPECT_EQ(l.box(Activity).visible, row.activity) << row.name;
        EXPECT_EQ(l.box(Expense).visible, row.expense) << row.name;
        for (BillingBox b : {Task, Activity, Expense}) {
            // Shown boxes are tab stops and show their labels; nothing is emptied.
            EXPECT_EQ(l.box(b).tabStop, l.box(b).visible) << row.name;
            EXPECT_EQ(l.box(b).labelVisible, l.box(b).visible) << row.name;
            // In these rows no shown box is marked to be emptied; the next test's rows mark every
            // shown box that way.
            EXPECT_FALSE(l.box(b).clear) << row.name;
        }
        EXPECT_EQ(l.codesRequired, row.required) << row.name;
        EXPECT_EQ(l.labelEBFVisible, row.required) << row.name;
        EXPECT_EQ(l.activityAtTaskPosition, row.activityAtTask) << row.name;
        // For trust rows the layout's requirement drops to 0 whatever digit was passed in, while
        // the other rows keep their digit.
        EXPECT_EQ(l.requirement, row.requirementAfter) << row.name;
        // The narrative buttons show in every row, including those with no boxes.
        EXPECT_TRUE(l.narrativeButtonsVisible) << row.name;
    }
}

TEST_F(EBFRulesTest, WithoutRequirementTheTypesBoxesAreOfferedEmptyAndOptional)
{
    // Requirement 8 behaves like 0 here. Each type still shows its own boxes, but every box is
    // emptied and skipped in tab order, and no codes are required.
    const struct {
        const char* name;
        int requirement;
        TransactionType type;
        bool task, activity, expense;
    } rows[] = {
        {"fee", 0, TransactionType::Fee, true, true, false},
        {"fee with 8 (as 0)", 8, TransactionType::Fee, true, true, false},
        {"direct cost", 0, TransactionType::DirectCost, false, false, true},
        {"indirect cost", 0, TransactionType::IndirectCost, false, false, true},
        {"trust", 0, TransactionType::TrustCredit, false, false, false},
    };
    for (const auto& row : rows) {
        const ElectronicBillingLayout& l = rules.setup(row.requirement, row.type, false, true, 400);
        EXPECT_EQ(l.box(Task).visible, row.task) << row.name;
        EXPECT_EQ(l.box(Activity).visible, row.activity) << row.name;
        EXPECT_EQ(l.box(Expense).visible, row.expense) << row.name;
        for (BillingBox b : {Task, Activity, Expense}) {
            EXPECT_FALSE(l.box(b).tabStop) << row.name;
            EXPECT_EQ(l.box(b).clear, l.box(b).visible) << row.name;
            EXPECT_EQ(l.box(b).labelVisible, l.box(b).visible) << row.name;
        }
        EXPECT_FALSE(l.codesRequired) << row.name;
        EXPECT_FALSE(l.labelEBFVisible) << row.name;
        EXPECT_FALSE(l.activityAtTaskPosition) << row.name;
    }
}

TEST_F(EBFRulesTest, TheCaseDecidesWhenTheClientSays8)
{
    QByteArray client(layout::YClient::file.recordLength, ' ');
    QByteArray caseRecord(layout::YCase::file.recordLength, ' ');
    // The client's Active field holds "8", so electronicBillingRequirement takes the digit from
    // the case's FinanceCharge field instead.
    layout::setFieldText(client, layout::YClient::Active, QStringLiteral("8"));

    layout::setFieldText(caseRecord, layout::YCase::FinanceCharge, QStringLiteral("4"));
    int requirement = CodeRules::electronicBillingRequirement(client, caseRecord);
    EXPECT_EQ(requirement, 4);
    // setup returns a reference to the layout, so a pointer is kept and pointed at each new
    // result.
    const ElectronicBillingLayout* l = &rules.setup(requirement, TransactionType::Fee, false, false, 400);
    EXPECT_TRUE(l->box(Task).visible);
    EXPECT_FALSE(l->box(Activity).visible);
    EXPECT_FALSE(l->box(Activity).labelVisible);

    // Changing the case digit to 2 switches the layout to an activity box in the task's position.
    layout::setFieldText(caseRecord, layout::YCase::FinanceCharge, QStringLiteral("2"));
    requirement = CodeRules::electronicBillingRequirement(client, caseRecord);
    l = &rules.setup(requirement, TransactionType::Fee, false, false, 400);
    EXPECT_FALSE(l->box(Task).visible);
    EXPECT_TRUE(l->box(Activity).visible);
    EXPECT_TRUE(l->activityAtTaskPosition);
}

TEST_F(EBFRulesTest, NarrativeTabFollowsTheEditingStateAndResolution)
{
    // The caption with fourth argument true and the one with false differ only in their spacing.
    EXPECT_EQ(rules.setup(0, TransactionType::Fee, false, true, 400).tabCaption,
              QStringLiteral("&Narr. code    Narr. description   "));
    EXPECT_EQ(rules.setup(0, TransactionType::Fee, false, false, 400).tabCaption,
              QStringLiteral("&Narr. code Narr. description        "));
    // With the third argument true and requirement 6, the accelerator moves to the "r", the tab
    // width becomes 166, and the boxes are still set up.
    const ElectronicBillingLayout& editing = rules.setup(6, TransactionType::Fee, true, true, 400);
    EXPECT_EQ(editing.tabCaption, QStringLiteral("Nar&r. code      Narr. description            "));
    EXPECT_EQ(editing.tabWidth, 166);
    EXPECT_TRUE(editing.box(Task).visible); // the boxes are set up while editing too
}

// ---------------------------------------------------------------------------------------
// Box events

TEST_F(EBFRulesTest, ItemsCarryCodeStatementGroupAndDescription)
{
    // Every list starts with "<blank>"; each item is the code, the group character and the
    // description.
    EXPECT_EQ(rules.items(Task), (QStringList{QStringLiteral("<blank>"), QStringLiteral("L110ACase Assessment"),
                                              QStringLiteral("L120 Pre-Trial Pleadings")}));
    EXPECT_EQ(rules.items(Activity),
              (QStringList{QStringLiteral("<blank>"), QStringLiteral("A101 Plan and prepare for"), QStringLiteral("A1")}));
    EXPECT_EQ(rules.items(Expense), (QStringList{QStringLiteral("<blank>"), QStringLiteral("E104 Binding")}));
    // itemDescription removes the code and group character, leaving "Case Assessment".
    EXPECT_EQ(EBFRules::itemDescription(rules.items(Task)[1]), QStringLiteral("Case Assessment"));
    // The code alone selects an item, so text after it is ignored; "<blank>" gives -1 and is never
    // matched as a code.
    EXPECT_EQ(rules.dropDownIndex(Task, QStringLiteral("L120")), 2);
    EXPECT_EQ(rules.dropDownIndex(Task, QStringLiteral("L120 extra")), 2);
    EXPECT_EQ(rules.dropDownIndex(Task, QStringLiteral("<blank>")), -1);
    EXPECT_EQ(rules.dropDownIndex(Activity, QStringLiteral("A1")), 2);
}

TEST_F(EBFRulesTest, LeavingABoxAcceptsListedCodesAndRefusesOthers)
{
    // Each row starts from the text in a task box and the control that takes the focus next, and
    // gives the expected focus result, the single error message (if any) and the box's text and
    // hint afterwards.
    const struct {
        const char* name;
        int requirement; // 6: task and activity required; 0: optional
        const char* text;
        EntryControl next;
        BoxFocus focus;
        const char* message; // null: none
        const char* textAfter;
        const char* hintAfter;
    } rows[] = {
        {"listed code gets its description as hint", 6, "L110", EntryControl::Hours, BoxFocus::Unchanged, nullptr,
         "L110", "Case Assessment"},
        {"task code not in the table", 6, "L999", EntryControl::Hours, BoxFocus::Stay,
         "The code L999 is not in the table. Please make a different selection.", "L999", ""},
        {"unlisted code refused when optional too", 0, "ZZ", EntryControl::Hours, BoxFocus::Stay,
         "The code ZZ is not in the table. Please make a different selection.", "ZZ", ""},
        {"required box left blank", 6, "", EntryControl::Hours, BoxFocus::Stay,
         "You must select a code from the table.", "", ""},
        {"required box left with <blank>", 6, "<blank>", EntryControl::Hours, BoxFocus::Stay,
         "You must select a code from the table.", "", ""},
        {"optional box left blank", 0, "", EntryControl::Hours, BoxFocus::Unchanged, nullptr, "", ""},
        {"optional box left with <blank> is emptied", 0, "<blank>", EntryControl::Hours, BoxFocus::Unchanged,
         nullptr, "", ""},
        {"towards Clear nothing is checked", 6, "L999", EntryControl::ClearBitBtn, BoxFocus::Unchanged, nullptr,
         "L999", ""},
        {"towards Exit nothing is checked", 6, "", EntryControl::ExitBitBtn, BoxFocus::Unchanged, nullptr, "", ""},
    };
    for (const auto& row : rows) {
        // Each row works on a copy of rules that has shown no message. Shared rules would remember
        // the previous row's message, and since the fake clock does not move, the 500 ms pause
        // would skip the next row's check.
        EBFRules r = rules;
        r.setup(row.requirement, TransactionType::Fee, false, false, 400);
        prompts.clear();
        // The fields are the box text, its hint and a caret at 3, so the reset to 0 can be seen.
        BillingBoxState box{QString::fromLatin1(row.text), QString(), 3};
        EXPECT_EQ(r.exitBox(Task, box, row.next), row.focus) << row.name;
        EXPECT_EQ(box.text, QString::fromLatin1(row.textAfter)) << row.name;
        EXPECT_EQ(box.hint, QString::fromLatin1(row.hintAfter)) << row.name;
        if (row.message) {
            ASSERT_EQ(prompts.shown().size(), 1u) << row.name;
            EXPECT_EQ(prompts.last().kind, MsgKind::Error) << row.name;
            EXPECT_EQ(prompts.last().text, QString::fromLatin1(row.message)) << row.name;
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << row.name;
        }
        // The caret is checked only when the focus goes to Hours; rows heading for Clear or Exit
        // skip every check.
        if (row.next == EntryControl::Hours) {
            EXPECT_EQ(box.caret, 0) << row.name;
        }
    }
}

TEST_F(EBFRulesTest, ChoosingFromTheList)
{
    rules.setup(6, TransactionType::Fee, false, false, 400);
    // Requirement 6 makes the task box required, which the "<blank>" choice below depends on.
    BillingBoxState box{QStringLiteral("L1"), QStringLiteral("old hint"), 2};

    // An item: only its code stays, and the focus moves on.
    EXPECT_EQ(rules.closeUp(Task, 2, box), BoxFocus::Next);
    // Choosing an item keeps only its code, drops the group and description, and moves the caret
    // to 0.
    EXPECT_EQ(box.text, QStringLiteral("L120"));
    EXPECT_EQ(box.caret, 0);
    // A short code keeps its 4 characters.
    BillingBoxState activity;
    EXPECT_EQ(rules.closeUp(Activity, 2, activity), BoxFocus::Next);
    // "A1" is padded to its 4 characters, so the code always fills the same width.
    EXPECT_EQ(activity.text, QStringLiteral("A1  "));
    // Closed without a choice.
    EXPECT_EQ(rules.closeUp(Task, -1, box), BoxFocus::Unchanged);
    // Index -1, the list closed with no choice, leaves the text unchanged and shows nothing.
    EXPECT_EQ(box.text, QStringLiteral("L120"));
    EXPECT_TRUE(prompts.shown().empty());

    // "<blank>" from a required box.
    EXPECT_EQ(rules.closeUp(Task, 0, box), BoxFocus::Stay);
    // Choosing "<blank>" in a required box empties both text and hint, keeps the focus there and
    // shows one error.
    EXPECT_EQ(box.text, QString());
    EXPECT_EQ(box.hint, QString());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("You must select a code from the table."));

    // "<blank>" from an optional box just empties it.
    rules.setup(0, TransactionType::Fee, false, false, 400);
    box = BillingBoxState{QStringLiteral("L110"), QStringLiteral("Case Assessment"), 0};
    EXPECT_EQ(rules.closeUp(Task, 0, box), BoxFocus::Unchanged);
    EXPECT_EQ(box.text, QString());
    // The count is still 1, so emptying an optional box added no message.
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(EBFRulesTest, LeavingWithin500MillisecondsOfAMessageIsNotChecked)
{
    rules.setup(6, TransactionType::Fee, false, false, 400);
    BillingBoxState box{QStringLiteral("L999"), QString(), 0};
    // A refused code shows a message and records the time on the injected clock.
    EXPECT_EQ(rules.exitBox(Task, box, EntryControl::Hours), BoxFocus::Stay);
    ASSERT_EQ(prompts.shown().size(), 1u);

    // Closing the message moves the focus about; that is not the user leaving the box.
    fakeClock.advance(499);
    // At 499 ms the exit is not checked and no second message appears.
    EXPECT_EQ(rules.exitBox(Task, box, EntryControl::Hours), BoxFocus::Unchanged);
    EXPECT_EQ(prompts.shown().size(), 1u);

    fakeClock.advance(1);
    // At exactly 500 ms the check runs again and shows a second message.
    EXPECT_EQ(rules.exitBox(Task, box, EntryControl::Hours), BoxFocus::Stay);
    EXPECT_EQ(prompts.shown().size(), 2u);

    // A message from closing the list starts the pause too.
    fakeClock.advance(10000);
    // closeUp's error message restarts the pause, so an exit 100 ms later is again not checked.
    rules.closeUp(Task, 0, box);
    EXPECT_EQ(prompts.shown().size(), 3u);
    fakeClock.advance(100);
    EXPECT_EQ(rules.exitBox(Task, box, EntryControl::Hours), BoxFocus::Unchanged);
    EXPECT_EQ(prompts.shown().size(), 3u);
}

// ---------------------------------------------------------------------------------------
// What the save takes

TEST_F(EBFRulesTest, SaveRefusesARequiredCodeLeftBlank)
{
    const struct {
        const char* name;
        int requirement;
        TransactionType type;
        const char* task;
        const char* activity;
        const char* expense;
        // An empty message means nothing is missing, so the expected box in those rows is only a
        // placeholder.
        const char* message; // empty: nothing missing
        BillingBox box;
    } rows[] = {
        {"6 fee without activity", 6, TransactionType::Fee, "L110", "", "", "An activity code is required.", Activity},
        {"6 fee without either: task first", 6, TransactionType::Fee, " ", "", "", "A task code is required.", Task},
        {"6 fee with both", 6, TransactionType::Fee, "L110", "A101", "", "", Task},
        {"4 fee needs no activity", 4, TransactionType::Fee, "L110", "", "", "", Task},
        {"2 fee needs no task", 2, TransactionType::Fee, "", "A101", "", "", Task},
        {"3 direct cost without expense", 3, TransactionType::DirectCost, "", "", "",
         "An expense code is required.", Expense},
        {"2 direct cost: no check", 2, TransactionType::DirectCost, "", "", "", "", Task},
        {"no requirement", 0, TransactionType::Fee, "", "", "", "", Task},
        {"trust", 7, TransactionType::TrustCredit, "", "", "", "", Task},
    };
    for (const auto& row : rows) {
        // setup must come first because the checks follow the layout it produces, not only the
        // type passed here.
        rules.setup(row.requirement, row.type, false, false, 400);
        // Task is checked before activity: in the second row both are missing, and the task
        // message wins; a task of only blanks counts as missing.
        const EBFRules::MissingCode m = rules.requiredCodeMessage(
            row.type, QString::fromLatin1(row.task), QString::fromLatin1(row.activity), QString::fromLatin1(row.expense));
        EXPECT_EQ(m.message, QString::fromLatin1(row.message)) << row.name;
        // The box is compared only when a message is expected.
        if (*row.message) {
            EXPECT_EQ(m.box, row.box) << row.name;
        }
    }
}

TEST_F(EBFRulesTest, CodesInFrontOfTheFirstDescriptionLine)
{
    // Each code in the prefix fills 4 places and is followed by a blank, and the order is task,
    // then activity. With requirement 2 the hidden task box's code is left out; cost types take
    // only the expense code, even when a task is given; a blank-only code is skipped; trust types
    // get no prefix at all.
    const struct {
        const char* name;
        int requirement;
        TransactionType type;
        const char* task;
        const char* activity;
        const char* expense;
        const char* prefix;
    } rows[] = {
        {"required fee: task then activity", 6, TransactionType::Fee, "L110", "A101", "", "L110 A101 "},
        {"required activity only: the task box is hidden", 2, TransactionType::Fee, "L110", "A101", "", "A101 "},
        {"optional fee: only the codes given", 0, TransactionType::Fee, "L110", "", "", "L110 "},
        {"optional activity alone", 0, TransactionType::Fee, "    ", "A101", "", "A101 "},
        {"short code written in its 4 characters", 0, TransactionType::Fee, "", "A1", "", "A1   "},
        {"required cost", 1, TransactionType::IndirectCost, "", "", "E104", "E104 "},
        {"optional cost", 0, TransactionType::DirectCost, "L110", "", "E104", "E104 "},
        {"cost without code", 0, TransactionType::DirectCost, "", "", "", ""},
        {"trust gets none", 7, TransactionType::TrustDebit, "L110", "A101", "E104", ""},
    };
    for (const auto& row : rows) {
        rules.setup(row.requirement, row.type, false, false, 400);
        EXPECT_EQ(rules.codePrefix(row.type, QString::fromLatin1(row.task), QString::fromLatin1(row.activity),
                                   QString::fromLatin1(row.expense)),
                  QString::fromLatin1(row.prefix))
            << row.name;
    }
}

TEST_F(EBFRulesTest, FeeFirstLineBeginsWithTaskAndActivityAndKeepsTheNarrative)
{
    // With requirement 6 both codes go into the prefix "L110 A101 ", which is 10 characters.
    rules.setup(6, TransactionType::Fee, false, false, 400);
    const QString narrative = QStringLiteral("Reviewed the client's file and prepared a memorandum on the ") +
                              QStringLiteral("limitation issue raised by opposing counsel.");
    const auto lines =
        descriptionLines(narrative, 36, rules.codePrefix(TransactionType::Fee, QStringLiteral("L110"),
                                                         QStringLiteral("A101"), QString()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("L110 A101 Reviewed")));
    // Skipping those 10 characters and trimming the padding of the two lines gives back the
    // narrative unchanged.
    EXPECT_EQ((lines[0].text + lines[1].text).mid(10).trimmed(), narrative);
}

// ---------------------------------------------------------------------------------------
// Loading the items from the code table

class EBFSetupTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // Each test gets its own master directory, and EBFSetup looks for YTable.LF there.
        master = env->mkdir(QStringLiteral("master"));
    }
    void TearDown() override
    {
        // The code table is closed if a test left it open, so the next test starts with it closed.
        if (IsRecordFileOpen(layout::HfTable))
            CloseRecordFile(layout::HfTable);
        QvwTest::TearDown();
    }
    // Creates YTable.LF with the master file definition for that name and fills it with the given
    // records.
    void makeTable(const std::vector<QByteArray>& records)
    {
        const QString path = master + QStringLiteral("/YTable.LF");
        createFile(path, layout::fileDefinition(*layout::masterFile(QStringLiteral("YTable.LF"))));
        insertRecords(path, records);
    }

    QString master;
    EBFRules rules;
};

TEST_F(EBFSetupTest, LoadsEachTypeAlongKeyThreeAndClosesTheFileAgain)
{
    // Records are written out of order on purpose. The 'G', 'N' and 'U' records must not appear in
    // any list, and L200's 'X' transaction type does not keep it out of the task list.
    makeTable({
        codeRecord('T', 'X', QStringLiteral("L200"), QStringLiteral("Discovery")),
        codeRecord('N', 'F', QStringLiteral("CLT"), QStringLiteral("conference with client")),
        codeRecord('T', 'F', QStringLiteral("L120"), QStringLiteral("Pre-Trial Pleadings")),
        codeRecord('E', 'D', QStringLiteral("E104"), QStringLiteral("Binding")),
        codeRecord('K', 'F', QStringLiteral("A102"), QStringLiteral("Research")),
        codeRecord('G', 'F', QStringLiteral("LT"), QStringLiteral("Litigation")),
        codeRecord('T', 'F', QStringLiteral("L110"), QStringLiteral("Case Assessment"), 'A'),
        codeRecord('U', 'F', QStringLiteral("U100"), QStringLiteral("after the expenses")),
    });
    // A successful load returns true and shows no message.
    ASSERT_TRUE(rules.EBFSetup(master));
    EXPECT_TRUE(prompts.shown().empty());
    // Key 3 orders by type code, transaction type, code.
    EXPECT_EQ(rules.items(Task), (QStringList{QStringLiteral("<blank>"), QStringLiteral("L110ACase Assessment"),
                                              QStringLiteral("L120 Pre-Trial Pleadings"),
                                              QStringLiteral("L200 Discovery")}));
    // L200 sorts after L110 and L120 because its transaction type 'X' comes after 'F' in the key
    // order.
    EXPECT_EQ(rules.items(Activity), (QStringList{QStringLiteral("<blank>"), QStringLiteral("A102 Research")}));
    EXPECT_EQ(rules.items(Expense), (QStringList{QStringLiteral("<blank>"), QStringLiteral("E104 Binding")}));
    // EBFSetup closes the table again because the table was not open when it started.
    EXPECT_FALSE(IsRecordFileOpen(layout::HfTable));

    // Loading again replaces the items rather than adding to them.
    ASSERT_TRUE(rules.EBFSetup(master));
    // Two expense items rather than three: loading again replaces the lists.
    EXPECT_EQ(rules.items(Expense).size(), 2);
}

TEST_F(EBFSetupTest, AnOpenCodeTableStaysOpen)
{
    makeTable({codeRecord('E', 'D', QStringLiteral("E104"), QStringLiteral("Binding"))});
    // The test opens the table first, so EBFSetup finds it already open.
    OpenRecordFile(layout::HfTable, master + QStringLiteral("/YTable.LF;TB"));
    ASSERT_TRUE(rules.EBFSetup(master));
    EXPECT_EQ(rules.items(Expense).size(), 2);
    // A table that was already open is left open after loading.
    EXPECT_TRUE(IsRecordFileOpen(layout::HfTable));
}

TEST_F(EBFSetupTest, MissingTableLeavesBlankItemsOnly)
{
    // With no table file the load returns false, shows one error, and leaves every list holding
    // only "<blank>".
    EXPECT_FALSE(rules.EBFSetup(master));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to open the Table file. Please contact NVX, Inc. for assistance."));
    // Each list still holds the "<blank>" item, so the boxes keep a first entry.
    for (BillingBox b : {Task, Activity, Expense})
        EXPECT_EQ(rules.items(b), QStringList{QStringLiteral("<blank>")});
    EXPECT_FALSE(IsRecordFileOpen(layout::HfTable));

    // A file that is not a record file is reported the same way.
    QFile junk(master + QStringLiteral("/YTable.LF"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a record file");
    junk.close();
    prompts.clear();
    // A file whose contents are not a record file fails the same way, with the same message, and
    // the table is left closed.
    EXPECT_FALSE(rules.EBFSetup(master));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to open the Table file. Please contact NVX, Inc. for assistance."));
    EXPECT_FALSE(IsRecordFileOpen(layout::HfTable));
}

} // namespace
