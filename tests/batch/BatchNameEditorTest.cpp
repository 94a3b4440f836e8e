// The batch name labels and their in-place editor: clicks that open the editor (filled
// or empty), the narrative-code field keeping the focus, leaving the editor storing the
// name (or reporting a refused store without touching the label), the new-batch prompt
// filling both labels, and the stored name and date shown with the date-order warning.
#include "BatchTestSupport.h"
#include "DialogScript.h"

#include "batch/BatchNameEditor.h"
#include "batch/BatchNameU.h"
#include "shell/Settings.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Expected word for word when ShowStoredBatchIdentity finds the menu's date order and the system
// short-date format disagreeing, so any change in the wording fails the check.
const QString kDateOrderWarning = QStringLiteral(
    "The date format you have indicated on the Options menu does not agreewith the date format you have specified "
    "under Windows Regional Settings.\r\rPlease correct this situation to avoid potential conflicts.");
// Same text that the new-batch form shows for a refused store; here the editor is expected to show
// it as Information, while BatchNameUTest expects the form to show it as Error.
const QString kNameRefused =
    QStringLiteral("Unable to accept a new batch name at this time.\r\rPlease call NVX, Inc. for assistance.");

// Builds the widgets that BatchNameEditor works on, with a narrative-code field and an employee
// field for focus checks, and counts every call of the after-rename focus callback.
class NameEditorTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        window = std::make_unique<QWidget>();
        // The labels show their text with one blank before and two after, as " Renamed  " later in
        // this file shows.
        w.WSIDiS = new QLabel(QStringLiteral(" AB  "), window.get());
        w.LabelBatchName = new QLabel(QStringLiteral("  Batch Name:  "), window.get());
        w.LabelBatchNameIs = new QLabel(window.get());
        w.LabelBatchDateIs = new QLabel(window.get());
        w.EditBatchName = new QLineEdit(window.get());
        narrative = new QLineEdit(window.get());
        employee = new QLineEdit(window.get());
        // Each widget gets a real area because QTest::mouseClick clicks at the widget's centre,
        // and a widget with no size cannot be hit.
        w.WSIDiS->setGeometry(0, 0, 60, 20);
        w.LabelBatchName->setGeometry(70, 0, 100, 20);
        w.LabelBatchNameIs->setGeometry(180, 0, 200, 20);
        // The edit sits on the same rectangle as LabelBatchNameIs, so it opens over the label it
        // stands for.
        w.EditBatchName->setGeometry(180, 0, 200, 20);
        narrative->setGeometry(0, 30, 100, 20);
        employee->setGeometry(110, 30, 100, 20);
        // The editor is built from w only after every pointer in w has been filled.
        editor = std::make_unique<BatchNameEditor>(w);
        // "AB" is the segment key these tests read and write: in "`01Theirs`ABOld`" only the AB
        // segment belongs to this editor.
        editor->setWorkstationId(QStringLiteral("AB"));
        editor->setNarrativeCodesField(narrative);
        // The callback both counts and moves the focus, so a test can check that one exit leads to
        // exactly one move and lands on the employee field.
        editor->setFocusAfterRename([this] {
            ++focusMoves;
            employee->setFocus();
        });
        // Focus and hasFocus only work in an active window; the assert stops a test whose window
        // never becomes active.
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Each test starts with the focus away from both the editor and the narrative-code field.
        employee->setFocus();
    }
    void TearDown() override
    {
        // The editor goes before the window because the window owns the labels and edits the
        // editor points at; after that, no dialog or panel may still be showing.
        editor.reset();
        window.reset();
        EXPECT_EQ(visibleWindows(), 0);
        SettingsFixture::TearDown();
    }

    void click(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

    // Sends a FocusOut straight to the edit with a chosen reason, so a test can pick Tab or a
    // window switch without moving the real focus.
    void leaveEditor(Qt::FocusReason reason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(w.EditBatchName, &out);
    }

    std::unique_ptr<QWidget> window;
    BatchIdentityWidgets w;
    QLineEdit* narrative = nullptr;
    QLineEdit* employee = nullptr;
    std::unique_ptr<BatchNameEditor> editor;
    int focusMoves = 0;
};

// The edit's 33-character cap matches the length that storedName keeps.
TEST_F(NameEditorTest, EditorStartsHiddenWithThirtyThreeCharacters)
{
    EXPECT_FALSE(w.EditBatchName->isVisible());
    EXPECT_EQ(w.EditBatchName->maxLength(), 33);
}

TEST_F(NameEditorTest, NameAndWorkstationLabelsOpenTheEditorFilled)
{
    // Both the name label and the workstation label must open the editor filled with the current
    // name; the state is reset on each round so the second label cannot pass on what the first one
    // left behind.
    for (QLabel* label : {w.LabelBatchNameIs, w.WSIDiS}) {
        editor->setNameLabel(QStringLiteral("March work"));
        w.EditBatchName->hide();
        w.EditBatchName->clear();
        employee->setFocus();
        click(label);
        EXPECT_TRUE(w.EditBatchName->isVisible());
        EXPECT_EQ(w.EditBatchName->text(), QStringLiteral("March work"));
        EXPECT_TRUE(w.EditBatchName->hasFocus());
    }
}

// The caption label shows the editor without refilling it, so text typed earlier ("typed before")
// survives and "March work" is not copied in.
TEST_F(NameEditorTest, CaptionLabelOpensTheEditorAsItIs)
{
    editor->setNameLabel(QStringLiteral("March work"));
    w.EditBatchName->setText(QStringLiteral("typed before"));
    click(w.LabelBatchName);
    EXPECT_TRUE(w.EditBatchName->isVisible());
    EXPECT_EQ(w.EditBatchName->text(), QStringLiteral("typed before"));
}

// While the narrative-code field holds the focus, a click on the name label is ignored: the editor
// stays hidden and the focus does not move.
TEST_F(NameEditorTest, NarrativeCodeFieldKeepsTheFocus)
{
    narrative->setFocus();
    ASSERT_TRUE(narrative->hasFocus());
    click(w.LabelBatchNameIs);
    EXPECT_FALSE(w.EditBatchName->isVisible());
    EXPECT_TRUE(narrative->hasFocus());
}

// Only the AB segment changes: "  Renamed " is stored trimmed as "Renamed", the 01 segment and
// BatchDate stay byte for byte, and the label gets the padded " Renamed  ".
TEST_F(NameEditorTest, LeavingTheEditorStoresTheNameAndKeepsTheDate)
{
    mainKeyWith({{"BatchName", "`01Theirs`ABOld`"}, {"BatchDate", "`AB450101`"}});
    editor->setNameLabel(QStringLiteral("Old"));
    click(w.LabelBatchNameIs);
    w.EditBatchName->setText(QStringLiteral("  Renamed "));
    leaveEditor(Qt::TabFocusReason);
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`01Theirs`ABRenamed`"));
    EXPECT_EQ(stored(QStringLiteral("BatchDate")), QStringLiteral("`AB450101`"));
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" Renamed  "));
    EXPECT_FALSE(w.EditBatchName->isVisible());
    EXPECT_EQ(focusMoves, 1);
    EXPECT_TRUE(employee->hasFocus());
    EXPECT_TRUE(prompts.shown().empty());
}

// Return leaves the editor the same way losing the focus does; starting from an empty settings
// key, the stored value becomes the single segment "`ABTyped`".
TEST_F(NameEditorTest, EnterLeavesTheEditorToo)
{
    mainKeyWith({});
    click(w.LabelBatchName);
    QTest::keyClicks(w.EditBatchName, QStringLiteral("Typed"));
    QTest::keyClick(w.EditBatchName, Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABTyped`"));
    EXPECT_FALSE(w.EditBatchName->isVisible());
    EXPECT_EQ(focusMoves, 1);
}

// Losing the focus to another window does not count as leaving: the editor stays open and
// "<absent>" shows that nothing was written.
TEST_F(NameEditorTest, SwitchingToAnotherWindowIsNoExit)
{
    mainKeyWith({});
    click(w.LabelBatchName);
    leaveEditor(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(w.EditBatchName->isVisible());
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("<absent>"));
}

// EditBatchNameExit is called directly here; even when the store is refused the editor hides and
// the focus moves once, but the label and the stored value keep "Old".
TEST_F(NameEditorTest, RefusedStoreIsReportedAndTheLabelStays)
{
    mainKeyWith({{"BatchName", "`ABOld`"}});
    editor->setNameLabel(QStringLiteral("Old"));
    refuseWrites();
    click(w.LabelBatchNameIs);
    w.EditBatchName->setText(QStringLiteral("New"));
    editor->EditBatchNameExit();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().text, kNameRefused);
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" Old  "));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABOld`"));
    EXPECT_FALSE(w.EditBatchName->isVisible());
    EXPECT_EQ(focusMoves, 1);
}

// While the dialog is up, both labels are already empty (checked inside the step); after OK they
// show the new name and today's date as " 03/02/26  ".
TEST_F(NameEditorTest, PromptFillsBothLabels)
{
    mainKeyWith({});
    TBatchNameForm form;
    DialogScript script;
    editor->setNameLabel(QStringLiteral("Old"));
    editor->setDateLabel(QStringLiteral("01/01/25"));
    script.then([&](QDialog&) {
        EXPECT_TRUE(w.LabelBatchNameIs->text().isEmpty());
        EXPECT_TRUE(w.LabelBatchDateIs->text().isEmpty());
        form.Edit1->setText(QStringLiteral("April"));
        form.SaveBB->click();
    });
    // The runner from the script drives the dialog with the step above in place of a real modal
    // loop.
    EXPECT_EQ(editor->PromptForBatchName(form, script.runner()), QStringLiteral("April"));
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" April  "));
    EXPECT_EQ(w.LabelBatchDateIs->text(), QStringLiteral(" 03/02/26  "));
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABApril`"));
}

// On Cancel the labels are not put back to "Old": they stay empty, as the prompt left them when it
// opened.
TEST_F(NameEditorTest, CancelledPromptLeavesTheLabelsEmpty)
{
    mainKeyWith({});
    TBatchNameForm form;
    DialogScript script;
    editor->setNameLabel(QStringLiteral("Old"));
    script.then([&](QDialog&) { form.CancelBB->click(); });
    EXPECT_EQ(editor->PromptForBatchName(form, script.runner()), QString());
    EXPECT_TRUE(w.LabelBatchNameIs->text().isEmpty());
    EXPECT_TRUE(w.LabelBatchDateIs->text().isEmpty());
}

// systemFormat goes into QVW_SHORT_DATE_FORMAT; menuOrder is the 'M' or 'D' order chosen on the
// menu; warned tells whether the date-order warning is expected.
struct StoredCase {
    const char* name;
    const char* systemFormat;
    char menuOrder;
    const char* dateLabel;
    bool warned;
};

class StoredIdentityTest : public NameEditorTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredIdentityTest, ShowsTheStoredNameAndDate)
{
    const StoredCase& c = GetParam();
    // The format has to be in place before ShowStoredBatchIdentity reads it.
    qputenv("QVW_SHORT_DATE_FORMAT", c.systemFormat);
    // Both values hold a 01 segment ahead of the AB one, so the AB text must be found past it: "My
    // batch" and "460302".
    mainKeyWith({{"BatchName", "`01Theirs`ABMy batch`"}, {"BatchDate", "`01450101`AB460302`"}});
    editor->ShowStoredBatchIdentity(QLatin1Char(c.menuOrder));
    // The warning comes only when the menu order and the system format disagree; in every case the
    // name and date are still shown.
    EXPECT_EQ(prompts.texts(), c.warned ? QStringList{kDateOrderWarning} : QStringList{});
    if (c.warned) {
        EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    }
    EXPECT_EQ(w.LabelBatchNameIs->text(), QStringLiteral(" My batch  "));
    // The date label follows the system format, not the menu: in "menu_disagrees" the system is
    // month-first, so it reads 03/02/26 although the menu says D.
    EXPECT_EQ(w.LabelBatchDateIs->text(), QStringLiteral(" ") + QLatin1String(c.dateLabel) + QStringLiteral("  "));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Cases, StoredIdentityTest,
                         ::testing::Values(StoredCase{"month_first", "M/d/yyyy", 'M', "03/02/26", false},
                                           StoredCase{"day_first", "dd/MM/yyyy", 'D', "02/03/26", false},
                                           StoredCase{"menu_disagrees", "M/d/yyyy", 'D', "03/02/26", true},
                                           StoredCase{"system_disagrees", "dd.MM.yyyy", 'M', "02/03/26", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
