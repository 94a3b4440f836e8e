// The number field on real widgets: entering with the number selected, typing from the
// right with auto exit, refused keys, the form on leaving and the not-valid message,
// increments by key and button, the caret kept out of the blanks, Del, and paste.
#include "ControlTestSupport.h"

#include "entry/QVNumericSpinEditU.h"
#include "entry/SpinButtons.h"

#include <QClipboard>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// The fixture adds one numeric field showing "    0.00", eight characters with the number pushed
// right, between the base fixture's before and after widgets, so Tab moves into and out of it as
// on a form.
class QVNumericSpinEditTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        hours = add(new TQVNumericSpinEdit);
        hours->setText(QStringLiteral("    0.00"));
        show();
    }
    // Enters by tabbing from the before widget so the field's own selection and caret handling
    // runs; a failed ASSERT here ends only this helper, and the caller's checks still run.
    void enter()
    {
        focus(before);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(hours->hasFocus());
    }

    TQVNumericSpinEdit* hours = nullptr;
};

} // namespace

// "   12.50" has three leading blanks, so the selection covers only the five characters of the
// number and the caret sits at 3, before the first digit.
TEST_F(QVNumericSpinEditTest, EnteringSelectsTheNumberWithTheCaretBeforeIt)
{
    hours->setText(QStringLiteral("   12.50"));
    enter();
    EXPECT_EQ(hours->selectedText(), QStringLiteral("12.50"));
    EXPECT_EQ(hours->cursorPosition(), 3);

    QTest::keyClick(hours, Qt::Key_Tab);
    hours->setAutoSelect(false);
    enter();
    EXPECT_FALSE(hours->hasSelectedText());
    EXPECT_EQ(hours->cursorPosition(), 3);
}

TEST_F(QVNumericSpinEditTest, TypingFromTheRightMovesOnAfterTheLastDecimal)
{
    QSignalSpy exited(hours, &EntryLineEdit::exited);
    enter();
    // Typed text replaces the selected number and stays right-aligned in eight characters, so
    // "12.5" shows as "    12.5". The field keeps the focus while a decimal place is still open;
    // the second decimal makes it leave by itself, show "   12.50" and emit exited once.
    QTest::keyClicks(hours, QStringLiteral("12.5"));
    EXPECT_EQ(hours->text(), QStringLiteral("    12.5"));
    EXPECT_TRUE(hours->hasFocus());
    QTest::keyClick(hours, '0');
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(hours->text(), QStringLiteral("   12.50"));
    EXPECT_EQ(exited.count(), 1);

    // Without AutoExit the field keeps the focus.
    hours->setAutoExit(false);
    enter();
    QTest::keyClicks(hours, QStringLiteral("3.25"));
    EXPECT_TRUE(hours->hasFocus());
    EXPECT_EQ(hours->text(), QStringLiteral("    3.25"));
}

TEST_F(QVNumericSpinEditTest, RefusedKeysChangeNothing)
{
    hours->setAutoExit(false);
    const struct {
        const char* name;
        const char* keys;
        const char* text;
    } rows[] = {
        {"second point", "1.2.", "     1.2"},
        {"third decimal", "1.234", "    1.23"},
        {"second minus", "-1-", "      -1"},
        {"whole digits past 99999", "123456", "   12345"},
        {"other characters as a point", "7,5", "     7.5"},
    };
    // Each row types into an emptied field and expects only the refused key to drop out. In
    // "1.234" the 4 would be a third decimal, so "1.23" stays, padded as "    1.23"; in "7,5" the
    // comma is taken as the point.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        enter();
        hours->clear();
        QTest::keyClicks(hours, QLatin1String(row.keys));
        EXPECT_EQ(hours->text(), QLatin1String(row.text));
        hours->setText(QStringLiteral("    0.00"));
        QTest::keyClick(hours, Qt::Key_Tab);
    }
}

// On leaving, the text gets two decimals and a trailing minus wherever the minus was typed: "5-"
// and "-5" both become "   5.00-", and ".5" shows as "     .50" with no leading zero.
TEST_F(QVNumericSpinEditTest, LeavingShowsTheNumberInItsForm)
{
    hours->setAutoExit(false);
    const struct {
        const char* typed;
        const char* shown;
    } rows[] = {
        {"12", "   12.00"},
        {"12.5", "   12.50"},
        {"5-", "   5.00-"},
        {"-5", "   5.00-"},
        {".5", "     .50"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        enter();
        QTest::keyClicks(hours, QLatin1String(row.typed));
        QTest::keyClick(hours, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());
        EXPECT_EQ(hours->text(), QLatin1String(row.shown));
    }
    EXPECT_TRUE(prompts.shown().empty());
}

// A minus between digits is no number, so Tab is refused and exited is not emitted. One Error
// message with only Retry names the text without its blanks.
TEST_F(QVNumericSpinEditTest, TextThatIsNoNumberKeepsTheField)
{
    QSignalSpy exited(hours, &EntryLineEdit::exited);
    enter();
    hours->setText(QStringLiteral("   1-2"));
    QTest::keyClick(hours, Qt::Key_Tab);
    EXPECT_TRUE(hours->hasFocus());
    EXPECT_EQ(exited.count(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("1-2 is not valid."));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().buttons, MsgButtons(BtnRetry));
    ASSERT_TRUE(prompts.last().position.has_value());
    EXPECT_EQ(*prompts.last().position, hours->mapToGlobal(QPoint(0, 0)) + QPoint(99, 25)); // DownRight

    // An emptied field is no number either ...
    hours->clear();
    QTest::keyClick(hours, Qt::Key_Tab);
    EXPECT_TRUE(hours->hasFocus());
    EXPECT_EQ(prompts.last().text, QStringLiteral(" is not valid."));

    // ... unless the field's own exit rule asks for the value: then the blank passes.
    prompts.clear();
    // With the blank exit rule, an all-blank text leaves to the after widget. This is the first
    // exited signal, since both refused attempts emitted none.
    hours->setBlankToExitRule(true);
    hours->setText(QStringLiteral("        "));
    QTest::keyClick(hours, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(exited.count(), 1);
    EXPECT_TRUE(prompts.shown().empty());
    // Text that is no number is still the control's to refuse.
    enter();
    hours->setText(QStringLiteral("   1-2"));
    QTest::keyClick(hours, Qt::Key_Tab);
    EXPECT_TRUE(hours->hasFocus());
    EXPECT_EQ(prompts.last().text, QStringLiteral("1-2 is not valid."));
}

// Each row starts from the previous result: Up adds 0.10, PageUp 1.00, and Down from 0.00 gives "
// -0.10" with the minus in front. After each step the caret is at 8, the end of the text.
TEST_F(QVNumericSpinEditTest, IncrementsByKeyAndButton)
{
    enter();
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
    } rows[] = {
        {"up adds the small increment", Qt::Key_Up, "    0.10"},
        {"page up the large one", Qt::Key_PageUp, "    1.10"},
        {"down", Qt::Key_Down, "    1.00"},
        {"page down", Qt::Key_PageDown, "    0.00"},
        {"below zero", Qt::Key_Down, "   -0.10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(hours, row.key);
        EXPECT_EQ(hours->text(), QLatin1String(row.text));
        EXPECT_EQ(hours->cursorPosition(), 8);
    }

    // The rounding limit's steps, and a result too long for the field refused.
    hours->setSmallIncrement(2500);
    // Increments are in ten-thousandths, so 2500 is a step of 0.25. Up from 99999.75 would give
    // 100000.00, nine characters for an eight-character field, so the text stays; Down gives
    // 99999.50.
    hours->setText(QStringLiteral("99999.75"));
    QTest::keyClick(hours, Qt::Key_Up);
    EXPECT_EQ(hours->text(), QStringLiteral("99999.75"));
    QTest::keyClick(hours, Qt::Key_Down);
    EXPECT_EQ(hours->text(), QStringLiteral("99999.50"));

    // A click near the top of the buttons adds the small step (1.00 to 1.25). A Shift click near
    // the bottom takes away the large step of 1.00 (1.25 to 0.25).
    auto* buttons = hours->findChild<SpinButtons*>();
    ASSERT_NE(buttons, nullptr);
    hours->setText(QStringLiteral("    1.00"));
    QTest::mouseClick(buttons, Qt::LeftButton, Qt::NoModifier, QPoint(buttons->width() / 2, 1));
    EXPECT_EQ(hours->text(), QStringLiteral("    1.25"));
    QTest::mouseClick(buttons, Qt::LeftButton, Qt::ShiftModifier, QPoint(buttons->width() / 2, buttons->height() - 2));
    EXPECT_EQ(hours->text(), QStringLiteral("    0.25"));
}

TEST_F(QVNumericSpinEditTest, CaretStaysOutOfTheBlanks)
{
    hours->setAutoSelect(false);
    hours->setText(QStringLiteral("   12.50"));
    enter();
    EXPECT_EQ(hours->cursorPosition(), 3);
    QTest::keyClick(hours, Qt::Key_Left);
    EXPECT_EQ(hours->cursorPosition(), 3);
    QTest::keyClick(hours, Qt::Key_End);
    QTest::keyClick(hours, Qt::Key_Home);
    EXPECT_EQ(hours->cursorPosition(), 3);
    QTest::keyClick(hours, Qt::Key_Right);
    QTest::keyClick(hours, Qt::Key_Left);
    EXPECT_EQ(hours->cursorPosition(), 3);

    // Del takes the character after the caret and the number stays right.
    QTest::keyClick(hours, Qt::Key_Delete);
    // Del at 3 removes the "1" of "   12.50", and the rest is pushed right again, so "2.50" gets
    // four blanks.
    EXPECT_EQ(hours->text(), QStringLiteral("    2.50"));
    QTest::keyClick(hours, Qt::Key_End);
    QTest::keyClick(hours, Qt::Key_Backspace);
    EXPECT_EQ(hours->text(), QStringLiteral("     2.5"));
}

TEST_F(QVNumericSpinEditTest, PasteGoesThroughTheTypingRules)
{
    hours->setAutoExit(false);
    enter();
    // The paste is typed key by key. "x" is taken as the point and "25" fills the decimals; "y"
    // would be a second point, so the "9" never arrives.
    QApplication::clipboard()->setText(QStringLiteral("4x25y9"));
    QTest::keyClick(hours, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hours->text(), QStringLiteral("    4.25")); // stops at the second point
    hours->selectAll();
    QTest::keyClick(hours, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("    4.25"));
    EXPECT_EQ(hours->text(), QStringLiteral("        "));
}

TEST_F(QVNumericSpinEditTest, ShapeOfARateField)
{
    hours->setMaxNumLength(12);
    hours->setSmallIncrement(2500);
    hours->setLargeIncrement(100000);
    hours->setText(QStringLiteral("        0.00"));
    enter();
    QTest::keyClick(hours, Qt::Key_PageUp);
    EXPECT_EQ(hours->text(), QStringLiteral("       10.00"));
    hours->setAutoExit(false);
    hours->selectAll();
    // Nine whole digits and the decimals fill it (999999999.99 is the largest amount).
    QTest::keyClicks(hours, QStringLiteral("1234567890"));
    EXPECT_EQ(hours->text(), QStringLiteral("   123456789"));
    QTest::keyClicks(hours, QStringLiteral(".99"));
    EXPECT_EQ(hours->text(), QStringLiteral("123456789.99"));
}
