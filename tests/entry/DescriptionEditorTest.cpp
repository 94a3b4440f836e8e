// The description tools of the entry screen: Insert (refused while expanded), Expand and
// Contract in their two forms, the length check on leaving for both host formats, the
// keys ("=", Enter, the capital first letter), the copy of the previous description, the
// narrative boxes and their lists, the large editor and the captions.
#include "NarrativeTestSupport.h"
#include "TestSupport.h"

#include "entry/DescriptionEditor.h"
#include "entry/LookupLists.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::entry;
using qvw::test::codeRecord;

namespace {

// Three codes are added, two of letter F and one of D. The lists are sorted before the editor
// receives them, and the boxes then list AB, CLT, RES by code. The limits start with the newer
// host format, whose maximum is 2808.
class DescriptionEditorTest : public test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        lists.addCode(codeRecord('N', 'F', QStringLiteral("RES"), QStringLiteral("research regarding")));
        lists.addCode(codeRecord('N', 'F', QStringLiteral("CLT"), QStringLiteral("conference with client")));
        lists.addCode(codeRecord('N', 'D', QStringLiteral("AB"), QStringLiteral("attended briefing")));
        lists.sortCodeLists();
        editor.setNarrativeCodeList(&lists.NarrativeCodeList);
        editor.setLimits(descriptionLimits(false));
    }

    // AskNoSuch as the code fields ask it.
    bool askNoSuch(const QString& what)
    {
        asked << what;
        return showMessage(MsgKind::Confirmation, QStringLiteral("No such ") + what + QStringLiteral("!  Continue?"),
                           BtnYes | BtnNo | BtnHelp) == BtnYes;
    }

    // A negative caret puts the caret at the end of the text.
    static DescriptionField field(const QString& text, int caret = -1)
    {
        DescriptionField f;
        f.text = text;
        f.caret = caret < 0 ? static_cast<int>(text.size()) : caret;
        return f;
    }

    LookupLists lists;
    QStringList asked;
    // The callback captures this. lists and asked are declared earlier, so they exist before the
    // editor is built and are destroyed after it.
    DescriptionEditor editor{[this](const QString& what) { return askNoSuch(what); }};
};

// ---------------------------------------------------------------------------------------
// Insert

TEST_F(DescriptionEditorTest, InsertPutsTheCodeAtTheCaretWithABlankAfterALetter)
{
    const struct {
        const char* name;
        const char* text;
        int caret;
        const char* code;
        const char* after;
        int caretAfter;
    } rows[] = {
        {"directly after a letter", "Met", 3, "CLT", "Met +CLT", 8},
        {"at the start of the field", "about x", 0, "CLT", "+CLTabout x", 4},
        {"after a blank", "Met ", 4, "CLT", "Met +CLT", 8},
        {"in the middle after a letter", "Met today", 3, "RES", "Met +RES today", 8},
        {"two-letter code padded to three", "", 0, "AB", "+AB ", 4},
        {"empty code box inserts nothing", "Met", 3, "", "Met", 3},
    };
    for (const auto& row : rows) {
        DescriptionField f = field(QString::fromLatin1(row.text), row.caret);
        const DescriptionOutcome out = editor.insertCode(f, QString::fromLatin1(row.code));
        EXPECT_EQ(f.text, QString::fromLatin1(row.after)) << row.name;
        EXPECT_EQ(f.caret, row.caretAfter) << row.name;
        EXPECT_EQ(out.focus, DescriptionFocus::Description) << row.name;
        if (*row.code) {
            EXPECT_EQ(editor.ContractedDescription, f.text) << row.name;
        }
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// While the field is expanded, Insert shows an information prompt and leaves both the shown
// expansion and ContractedDescription alone. Expanding again then returns the user's own text.
TEST_F(DescriptionEditorTest, InsertIsRefusedWhileExpanded)
{
    DescriptionField f = field(QStringLiteral("Met +CLT"));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    const QString expanded = f.text;

    f.caret = 0;
    editor.insertCode(f, QStringLiteral("RES"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to insert a narrative code\rwhen the narrative description is expanded."));
    // Neither the shown text nor the user's text took the code.
    EXPECT_EQ(f.text, expanded);
    EXPECT_EQ(editor.ContractedDescription, QStringLiteral("Met +CLT"));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    EXPECT_EQ(f.text, QStringLiteral("Met +CLT"));
}

// ---------------------------------------------------------------------------------------
// Expand and Contract

TEST_F(DescriptionEditorTest, ExpandShowsTheExpansionReadOnlyAndContractRestoresTheCodes)
{
    DescriptionField f = field(QStringLiteral("+CLT re: deal.\n   +RES tax"));
    DescriptionOutcome out = editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);

    EXPECT_TRUE(editor.DescriptionExpanded);
    // Every line loses its leading blanks; a line break is no blank, so it ends the
    // sentence start of the full stop before it.
    EXPECT_EQ(f.text, QStringLiteral("Conference with client re: deal.\nresearch regarding tax"));
    EXPECT_TRUE(f.readOnly);
    EXPECT_FALSE(editor.insertEnabled);
    EXPECT_EQ(editor.expandCaption, QStringLiteral("Contract"));
    EXPECT_TRUE(editor.labelDescLenVisible);
    EXPECT_EQ(editor.labelDescLen, QString::number(f.text.size()) + QStringLiteral(" chars"));
    EXPECT_EQ(out.focus, DescriptionFocus::Description);

    out = editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_EQ(f.text, QStringLiteral("+CLT re: deal.\n   +RES tax"));
    EXPECT_FALSE(f.readOnly);
    EXPECT_TRUE(editor.insertEnabled);
    EXPECT_EQ(editor.expandCaption, QStringLiteral("&Expand"));
    EXPECT_FALSE(editor.labelDescLenVisible);
    EXPECT_EQ(out.focus, DescriptionFocus::Description);
    EXPECT_TRUE(prompts.shown().empty());
}

// On a read-only screen, expanding leaves the focus alone and Insert stays off. The second call
// toggles the state back to contracted.
TEST_F(DescriptionEditorTest, ReadOnlyScreenExpandsWithoutFocusAndKeepsInsertOff)
{
    DescriptionField f = field(QStringLiteral("+CLT"));
    EXPECT_EQ(editor.expand(f, DescriptionEditor::ExpandSource::Button, true, true).focus,
              DescriptionFocus::Unchanged);
    EXPECT_EQ(editor.expand(f, DescriptionEditor::ExpandSource::Button, true, true).focus,
              DescriptionFocus::Unchanged);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_FALSE(editor.insertEnabled);
}

// A blank expansion still counts as expanded but shows no length label.
TEST_F(DescriptionEditorTest, BlankExpansionShowsNoLength)
{
    DescriptionField f = field(QStringLiteral("   "));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    EXPECT_TRUE(editor.DescriptionExpanded);
    EXPECT_FALSE(editor.labelDescLenVisible);
}

// The third argument switches validation on. Without it, a double-click only beeps, yet the button
// toggles either way. With it, a double-click expands, and on an expanded field it contracts by
// running the leave step.
TEST_F(DescriptionEditorTest, DoubleClickBeepsWithoutValidationAndContractsThroughLeaving)
{
    DescriptionField f = field(QStringLiteral("+CLT"));
    DescriptionOutcome out = editor.expand(f, DescriptionEditor::ExpandSource::DoubleClick, false, false);
    EXPECT_TRUE(out.beep);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_EQ(f.text, QStringLiteral("+CLT"));

    // The buttons still work without validation.
    editor.expand(f, DescriptionEditor::ExpandSource::Button, false, false);
    EXPECT_TRUE(editor.DescriptionExpanded);
    editor.expand(f, DescriptionEditor::ExpandSource::Button, false, false);

    // A double-click on an expanded field contracts through the leaving step: a text
    // over the limit is reported there, and the focus stays in the field.
    f = field(QStringLiteral("+CLT ") + QString(2808, QLatin1Char('x')));
    // The text is already over the 2808 limit, yet expanding warns of nothing; only the
    // contracting double-click reports it.
    editor.expand(f, DescriptionEditor::ExpandSource::DoubleClick, true, false);
    ASSERT_TRUE(editor.DescriptionExpanded);
    EXPECT_TRUE(prompts.shown().empty());
    out = editor.expand(f, DescriptionEditor::ExpandSource::DoubleClick, true, false);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_TRUE(f.text.startsWith(QStringLiteral("+CLT ")));
    EXPECT_EQ(out.focus, DescriptionFocus::Description);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
}

// loadStored drops the expanded state and the read-only look but keeps the newly loaded text; it
// does not bring back the earlier contracted text.
TEST_F(DescriptionEditorTest, LoadingAStoredTransactionLeavesTheExpandedState)
{
    DescriptionField f = field(QStringLiteral("+CLT"));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    f.text = QStringLiteral("stored +RES");
    editor.loadStored(f);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_FALSE(f.readOnly);
    EXPECT_TRUE(editor.insertEnabled);
    EXPECT_EQ(editor.expandCaption, QStringLiteral("&Expand"));
    EXPECT_EQ(f.text, QStringLiteral("stored +RES"));
}

TEST_F(DescriptionEditorTest, EditMenuCaptionFollowsTheState)
{
    // With false there is no caption at all. With true, the caption follows the expanded state.
    EXPECT_FALSE(editor.editMenuExpandCaption(false).has_value());
    EXPECT_EQ(editor.editMenuExpandCaption(true), QStringLiteral("Expand Narrative Codes"));
    DescriptionField f = field(QStringLiteral("x"));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    EXPECT_EQ(editor.editMenuExpandCaption(true), QStringLiteral("Contract Narrative Codes"));
}

// ---------------------------------------------------------------------------------------
// Leaving the field

TEST_F(DescriptionEditorTest, LeavingTowardsTheExpandButtonStaysExpanded)
{
    DescriptionField f = field(QStringLiteral("+RES"));
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    editor.leave(f, true, false);
    EXPECT_TRUE(editor.DescriptionExpanded);
    EXPECT_EQ(f.text, QStringLiteral("Research regarding "));

    editor.leave(f, false, false);
    EXPECT_FALSE(editor.DescriptionExpanded);
    EXPECT_EQ(f.text, QStringLiteral("+RES"));
    EXPECT_FALSE(f.readOnly);
}

// Leaving checks the length against DescriptionMaxChars, which is 2808 for the newer host format
// and 780 for the older one. Over the limit, the text stays, a warning names the limit, the focus
// returns to the field and the first character past the limit is selected. Within the limit, the
// focus is left alone.
TEST_F(DescriptionEditorTest, LengthIsCheckedAgainstTheLimitOfEachHostFormat)
{
    const struct {
        const char* name;
        bool older;
        int length;
        bool warned;
    } rows[] = {
        {"2808 allowed", false, 2808, false},
        {"2809 refused", false, 2809, true},
        {"780 allowed in the older format", true, 780, false},
        {"781 refused in the older format", true, 781, true},
        {"2808 refused in the older format", true, 2808, true},
    };
    for (const auto& row : rows) {
        prompts.clear();
        editor.setLimits(descriptionLimits(row.older));
        const int max = editor.DescriptionMaxChars();
        DescriptionField f = field(QString(row.length, QLatin1Char('w')));
        const DescriptionOutcome out = editor.leave(f, false, false);
        EXPECT_EQ(f.text.size(), row.length) << row.name; // the text stays
        if (!row.warned) {
            EXPECT_TRUE(prompts.shown().empty()) << row.name;
            EXPECT_EQ(out.focus, DescriptionFocus::Unchanged) << row.name;
            continue;
        }
        ASSERT_EQ(prompts.shown().size(), 1u) << row.name;
        EXPECT_EQ(prompts.last().kind, MsgKind::Warning) << row.name;
        // The limit appears twice in the message, so it is built once as n.
        const QString n = QString::number(max);
        EXPECT_EQ(prompts.last().text,
                  QStringLiteral("This transaction description exceeds a length of ") + n +
                      QStringLiteral(" characters.\rThis is not permissible.  Please edit the description and try "
                                     "again.\rUse narrative codes whenever possible to create descriptions that "
                                     "will\rexpand to lengths far greater than you are likely to need.  The "
                                     "caret\rwill appear at the maximum length of ") +
                      n + QStringLiteral(".\r\rPlease call NVX, Inc. if you need assistance."))
            << row.name;
        EXPECT_EQ(out.focus, DescriptionFocus::Description) << row.name;
        // The character after the first N is selected.
        EXPECT_EQ(f.selectionStart, max) << row.name;
        EXPECT_EQ(f.selectionLength, 1) << row.name;
    }
}

// The first argument is the tool button and the second the large-editor option. The option opens a
// closed editor, and the button toggles it. The hint puts a non-blank identifier in brackets
// before the name and leaves a blank one out. A leave closes an open large editor once; a second
// leave has nothing to close.
TEST_F(DescriptionEditorTest, LargeEditorOpensWithTheCaseInItsHintAndClosesOnLeaving)
{
    // Without the option and without the button nothing changes.
    EXPECT_EQ(editor.enter(false, false, QString(), QStringLiteral("Smith v Jones")).largeEditor,
              LargeEditorAction::None);

    DescriptionOutcome out = editor.enter(false, true, QStringLiteral("A-77"), QStringLiteral("Smith v Jones"));
    EXPECT_EQ(out.largeEditor, LargeEditorAction::Open);
    EXPECT_EQ(out.hint, QStringLiteral("Entering transaction for (A-77) Smith v Jones"));
    EXPECT_TRUE(editor.largeEditorOpen);

    // The tool button on a large field closes it.
    out = editor.enter(true, false, QString(), QStringLiteral("Smith v Jones"));
    EXPECT_EQ(out.largeEditor, LargeEditorAction::Close);
    EXPECT_EQ(out.hint, QString());

    out = editor.enter(true, false, QStringLiteral("  "), QStringLiteral("Smith v Jones"));
    EXPECT_EQ(out.hint, QStringLiteral("Entering transaction for Smith v Jones"));
    DescriptionField f = field(QStringLiteral("x"));
    out = editor.leave(f, false, false);
    EXPECT_EQ(out.largeEditor, LargeEditorAction::Close);
    EXPECT_FALSE(editor.largeEditorOpen);
    EXPECT_EQ(editor.leave(f, false, false).largeEditor, LargeEditorAction::None);
}

// ---------------------------------------------------------------------------------------
// Keys and the previous description

TEST_F(DescriptionEditorTest, KeysTypedIntoTheDescription)
{
    const QString last = QStringLiteral("Drafted reply to +CLT");
    const struct {
        const char* name;
        const char* text;
        char key;
        bool enterSaves;
        bool autoCap;
        char received; // 0: dropped
        bool save;
        const char* after;
    } rows[] = {
        {"= in an empty field copies the previous description", "", '=', false, true, 0, false,
         "Drafted reply to +CLT"},
        {"= in a blank field copies it too", "   ", '=', false, true, 0, false, "Drafted reply to +CLT"},
        {"= in a field with text is typed", "a", '=', false, true, '=', false, "a"},
        {"Enter saves when the option is on", "x", '\r', true, true, 0, true, "x"},
        {"Enter is dropped otherwise", "x", '\r', false, true, 0, false, "x"},
        {"line feed never reaches the field", "x", '\n', true, true, 0, false, "x"},
        {"first letter capitalised", "", 'm', false, true, 'M', false, ""},
        {"not when the option is off", "", 'm', false, false, 'm', false, ""},
        {"not after the first character", "M", 'e', false, true, 'e', false, "M"},
        {"not in a field of blanks", " ", 'm', false, true, 'm', false, " "},
        {"only letters a to z", "", '1', false, true, '1', false, ""},
    };
    for (const auto& row : rows) {
        DescriptionField f = field(QString::fromLatin1(row.text));
        const KeyPressOutcome out = editor.keyPress(f, QLatin1Char(row.key), row.enterSaves, row.autoCap, last);
        if (row.received)
            EXPECT_EQ(out.key, QLatin1Char(row.received)) << row.name;
        else
            EXPECT_TRUE(out.key.isNull()) << row.name;
        EXPECT_EQ(out.runSave, row.save) << row.name;
        EXPECT_EQ(f.text, QString::fromLatin1(row.after)) << row.name;
    }
}

// The copy happens only when the field is blank, and the caret moves to the end of the copied
// text: 13 for "Reviewed file".
TEST_F(DescriptionEditorTest, CopyPreviousFillsOnlyABlankField)
{
    const QString last = QStringLiteral("Reviewed file");
    DescriptionField blankField = field(QStringLiteral("  "));
    editor.copyPrevious(blankField, last);
    EXPECT_EQ(blankField.text, QStringLiteral("Reviewed file"));
    EXPECT_EQ(blankField.caret, 13);

    DescriptionField typed = field(QStringLiteral("Own words"));
    editor.copyPrevious(typed, last);
    EXPECT_EQ(typed.text, QStringLiteral("Own words"));
}

// A blank expansion (of a blank description) is shown read-only; copying into it, by the
// command or by "=", would be thrown away by Contract, so nothing is copied.
TEST_F(DescriptionEditorTest, CopyPreviousLeavesAnExpandedFieldAlone)
{
    const QString last = QStringLiteral("Reviewed file");
    DescriptionField f = field(QString());
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    ASSERT_TRUE(editor.DescriptionExpanded);
    editor.copyPrevious(f, last);
    EXPECT_TRUE(f.text.isEmpty());
    const KeyPressOutcome out = editor.keyPress(f, QLatin1Char('='), false, true, last);
    EXPECT_TRUE(f.text.isEmpty());
    EXPECT_TRUE(out.key.isNull());

    // Contracting makes the field editable again, so the copy now goes through.
    editor.expand(f, DescriptionEditor::ExpandSource::Button, true, false);
    EXPECT_TRUE(f.text.isEmpty());
    editor.copyPrevious(f, last);
    EXPECT_EQ(f.text, last);
}

// ---------------------------------------------------------------------------------------
// The narrative boxes

TEST_F(DescriptionEditorTest, CodeBoxListsEveryCodeAndShowsTheFirstWhenEmpty)
{
    NarrativeBoxFill fill = editor.enterCodeBox(TransactionType::Fee, QString(), true);
    ASSERT_TRUE(fill.filled);
    ASSERT_EQ(fill.rows.size(), 3u);
    EXPECT_EQ(fill.rows[0], (QStringList{QStringLiteral("  "), QStringLiteral("AB "),
                                         QStringLiteral("attended briefing")}));
    EXPECT_EQ(fill.rows[1][1], QStringLiteral("CLT"));
    EXPECT_EQ(fill.currentRow, 0);
    EXPECT_EQ(fill.boxText, QStringLiteral("AB "));
    EXPECT_EQ(fill.otherBoxText, QStringLiteral("attended briefing"));

    // A typed code finds its row; the letter of the entry does not limit it.
    fill = editor.enterCodeBox(TransactionType::DirectCost, QStringLiteral("RES"), true);
    EXPECT_EQ(fill.rows.size(), 3u);
    EXPECT_EQ(fill.currentRow, 2);
    EXPECT_EQ(fill.boxText, QStringLiteral("RES"));
    EXPECT_EQ(fill.otherBoxText, QStringLiteral("research regarding"));

    fill = editor.enterCodeBox(TransactionType::Fee, QStringLiteral("ZZ"), true);
    EXPECT_EQ(fill.currentRow, -1);
    EXPECT_FALSE(fill.otherBoxText.has_value());

    EXPECT_FALSE(editor.enterCodeBox(TransactionType::Fee, QString(), false).filled);
}

// The description box swaps the columns. Unlike the code box, it selects no row and keeps its
// empty text when entered empty. A typed description finds its row and gives the code for the
// other box.
TEST_F(DescriptionEditorTest, DescriptionBoxListsByDescriptionAndKeepsItsText)
{
    const NarrativeBoxFill fill = editor.enterDescBox(TransactionType::Fee, QString(), true);
    ASSERT_TRUE(fill.filled);
    ASSERT_EQ(fill.rows.size(), 3u);
    EXPECT_EQ(fill.rows[1], (QStringList{QStringLiteral("  "), QStringLiteral("conference with client"),
                                         QStringLiteral("CLT")}));
    EXPECT_EQ(fill.boxText, QString());
    EXPECT_EQ(fill.currentRow, -1);

    const NarrativeBoxFill typed = editor.enterDescBox(TransactionType::Fee, QStringLiteral("research regarding"), true);
    EXPECT_EQ(typed.currentRow, 2);
    EXPECT_EQ(typed.otherBoxText, QStringLiteral("RES"));
}

// Trust credits and debits list no codes, so a code typed for them is questioned as unknown. A No
// sends the focus back to the code box and clears the description.
TEST_F(DescriptionEditorTest, TrustTransactionsOfferNoCodesAndQuestionATypedOne)
{
    const NarrativeBoxFill fill = editor.enterCodeBox(TransactionType::TrustCredit, QString(), true);
    EXPECT_TRUE(fill.filled);
    EXPECT_TRUE(fill.rows.empty());
    EXPECT_EQ(fill.boxText, QString());
    EXPECT_TRUE(editor.enterDescBox(TransactionType::TrustDebit, QString(), true).rows.empty());

    prompts.answer(BtnNo);
    const NarrativeBoxExit out = editor.leaveCodeBox(TransactionType::TrustDebit, QStringLiteral("CLT"), true, false);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Code")});
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("No such Code!  Continue?"));
    EXPECT_EQ(out.focus, DescriptionFocus::CodeBox);
    EXPECT_EQ(out.otherBoxText, QString());
}

// A found entry fills the other box, and a blank code clears it. An unknown entry is questioned
// through askNoSuch as "Code" or "Narrative". Yes keeps the text and the focus, while No returns
// the focus to the box being left. Moving towards Clear, Exit or Save, or leaving without
// validation, gives nullopt, and the other box is not touched.
TEST_F(DescriptionEditorTest, LeavingTheBoxesLooksTheOtherOneUp)
{
    const struct {
        const char* name;
        bool codeBox;
        const char* text;
        bool validating;
        bool skip;
        MsgButton answer; // BtnNone: no question expected
        std::optional<QString> other;
        DescriptionFocus focus;
    } rows[] = {
        {"code found", true, "CLT", true, false, BtnNone, QStringLiteral("conference with client"),
         DescriptionFocus::Unchanged},
        {"two-letter code found", true, "AB", true, false, BtnNone, QStringLiteral("attended briefing"),
         DescriptionFocus::Unchanged},
        {"blank code clears the description", true, "  ", true, false, BtnNone, QString(),
         DescriptionFocus::Unchanged},
        {"unknown code kept on Yes", true, "XYZ", true, false, BtnYes, QString(), DescriptionFocus::Unchanged},
        {"unknown code refused on No", true, "XYZ", true, false, BtnNo, QString(), DescriptionFocus::CodeBox},
        {"towards Clear, Exit or Save nothing happens", true, "XYZ", true, true, BtnNone, std::nullopt,
         DescriptionFocus::Unchanged},
        {"without validation nothing happens", true, "XYZ", false, false, BtnNone, std::nullopt,
         DescriptionFocus::Unchanged},
        {"description found", false, "research regarding", true, false, BtnNone, QStringLiteral("RES"),
         DescriptionFocus::Unchanged},
        {"unknown description refused on No", false, "research", true, false, BtnNo, QString(),
         DescriptionFocus::DescBox},
    };
    for (const auto& row : rows) {
        // Prompts and recorded questions are cleared per row, so each row's checks see only its
        // own question.
        prompts.clear();
        asked.clear();
        if (row.answer != BtnNone)
            prompts.answer(row.answer);
        const QString text = QString::fromLatin1(row.text);
        const NarrativeBoxExit out =
            row.codeBox ? editor.leaveCodeBox(TransactionType::Fee, text, row.validating, row.skip)
                        : editor.leaveDescBox(TransactionType::Fee, text, row.validating, row.skip);
        EXPECT_EQ(out.otherBoxText, row.other) << row.name;
        EXPECT_EQ(out.focus, row.focus) << row.name;
        if (row.answer == BtnNone) {
            EXPECT_TRUE(prompts.shown().empty()) << row.name;
        } else {
            EXPECT_EQ(asked, QStringList{row.codeBox ? QStringLiteral("Code") : QStringLiteral("Narrative")})
                << row.name;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Captions and sizes

TEST(DescriptionCaptions, NarrativeTabCaptionsAndSizes)
{
    // A true first argument moves the accelerator from the N to the r and widens the blanks. The
    // second argument picks between two blank widths after the description.
    EXPECT_EQ(narrativeTabCaption(false, true), QStringLiteral("&Narr. code    Narr. description   "));
    EXPECT_EQ(narrativeTabCaption(false, false), QStringLiteral("&Narr. code Narr. description        "));
    EXPECT_EQ(narrativeTabCaption(true, true), QStringLiteral("Nar&r. code      Narr. description            "));
    EXPECT_EQ(narrativeTabWidth(417), 170); // (417 div 10) * 4 + 6
    // The font toggles: a size equal to the base becomes 12, and 12 goes back to the base.
    EXPECT_EQ(toggledDescriptionFontSize(10, 10), 12);
    EXPECT_EQ(toggledDescriptionFontSize(12, 10), 10);
}

} // namespace
