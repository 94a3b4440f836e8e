// Entering and leaving the entry controls: exit checks that keep the focus, handlers that
// refuse the move, window activation that is neither, message boxes placed by MsgPos,
// and the control the user was heading for entered once (or never) when a message box
// churns the focus in between.
#include "ControlTestSupport.h"

#include "entry/EntryLineEdit.h"
#include "platform/Abort.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// A control whose exit checks the test decides: refuse, or ask a question first.
class ProbeEdit : public EntryLineEdit {
public:
    bool allow = true;
    int checks = 0;
    QString question; // asked (Yes/No) before allowing; No refuses
    bool fail = false; // the checks fail with an abort

protected:
    bool exitChecks() override
    {
        ++checks;
        if (fail)
            throw Abort(QStringLiteral("Lookup failed"));
        if (!question.isEmpty() && ask(MsgKind::Information, question, kYesNo) != BtnYes)
            return false;
        return allow;
    }
};

// A prompter that behaves like a real modal box towards the focus: the window loses its
// activation while the box is up and gets it back when it closes.
class ChurningPrompter final : public Prompter {
public:
    ChurningPrompter(TestPrompter& answers, QWidget* home, QWidget* other)
        : m_answers(answers), m_home(home), m_other(other)
    {
    }
    MsgButton ask(const MessageRequest& r) override
    {
        QApplication::setActiveWindow(m_other);
        const MsgButton b = m_answers.ask(r);
        QApplication::setActiveWindow(m_home);
        return b;
    }

private:
    TestPrompter& m_answers;
    QWidget* m_home;
    QWidget* m_other;
};

class EntryLineEditTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        a = add(new ProbeEdit);
        a->setObjectName(QStringLiteral("a"));
        b = add(new ProbeEdit);
        b->setObjectName(QStringLiteral("b"));
        show();
    }

    ProbeEdit* a = nullptr;
    ProbeEdit* b = nullptr;
};

} // namespace

TEST_F(EntryLineEditTest, TabEntersAndLeaves)
{
    QSignalSpy aEntered(a, &EntryLineEdit::entered);
    QSignalSpy aExited(a, &EntryLineEdit::exited);
    a->setText(QStringLiteral("abc"));
    focus(before);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(aEntered.count(), 1);
    EXPECT_EQ(a->selectedText(), QStringLiteral("abc")); // AutoSelect
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(aExited.count(), 1);
    EXPECT_EQ(a->checks, 1);

    // Without AutoSelect the caret goes to the end.
    b->setAutoSelect(false);
    b->setText(QStringLiteral("xyz"));
    focus(a);
    QTest::keyClick(a, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus());
    EXPECT_FALSE(b->hasSelectedText());
    EXPECT_EQ(b->cursorPosition(), 3);
}

TEST_F(EntryLineEditTest, RefusedExitKeepsTheFocusAndNeverEntersTheTarget)
{
    QSignalSpy aEntered(a, &EntryLineEdit::entered);
    QSignalSpy aExited(a, &EntryLineEdit::exited);
    QSignalSpy bEntered(b, &EntryLineEdit::entered);
    focus(a);
    a->setText(QStringLiteral("bad"));
    a->allow = false;
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->selectedText(), QStringLiteral("bad"));
    EXPECT_EQ(aEntered.count(), 1); // not entered again
    EXPECT_EQ(aExited.count(), 0);
    EXPECT_EQ(bEntered.count(), 0);
    EXPECT_EQ(b->checks, 0); // b's exit never ran for the focus passing through it

    // A click elsewhere is refused the same way.
    focus(after, Qt::MouseFocusReason);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->checks, 2);

    a->allow = true;
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(bEntered.count(), 1);
    EXPECT_EQ(aExited.count(), 1);
}

TEST_F(EntryLineEditTest, ExitedHandlerCanKeepTheFocus)
{
    int handled = 0;
    QObject::connect(a, &EntryLineEdit::exited, a, [&] {
        ++handled;
        EXPECT_EQ(QApplication::focusWidget(), b); // the control receiving the focus
        if (handled == 1)
            a->keepFocus();
    });
    QSignalSpy bEntered(b, &EntryLineEdit::entered);
    focus(a);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(bEntered.count(), 0);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(bEntered.count(), 1);
    EXPECT_EQ(handled, 2);
}

TEST_F(EntryLineEditTest, ExitedHandlerCanSendTheFocusElsewhere)
{
    QObject::connect(a, &EntryLineEdit::exited, a, [&] { after->setFocus(Qt::OtherFocusReason); });
    QSignalSpy bEntered(b, &EntryLineEdit::entered);
    focus(a);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(bEntered.count(), 0);
    EXPECT_EQ(b->checks, 0);
}

TEST_F(EntryLineEditTest, WindowActivationIsNeitherLeavingNorEntering)
{
    QSignalSpy aEntered(a, &EntryLineEdit::entered);
    QWidget other;
    other.show();
    focus(a);
    a->allow = false;
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(a->checks, 0);
    EXPECT_EQ(aEntered.count(), 1);
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(EntryLineEditTest, DisabledOrHiddenFieldIsNotChecked)
{
    focus(a);
    a->allow = false;
    a->setEnabled(false);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(a->checks, 0);
    a->setEnabled(true);
    focus(a);
    a->hide();
    EXPECT_EQ(a->checks, 0);
}

TEST_F(EntryLineEditTest, MessageBoxesArePlacedByMsgPos)
{
    const struct {
        const char* name;
        MsgPlacement placement;
        QPoint offset;
    } rows[] = {
        {"down right", MsgPlacement::DownRight, {99, 25}},
        {"down left", MsgPlacement::DownLeft, {-199, 25}},
        {"up right", MsgPlacement::UpRight, {99, -140}},
        {"up left", MsgPlacement::UpLeft, {-199, -140}},
    };
    EXPECT_EQ(a->MsgPos(), MsgPlacement::DownRight);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        a->setMsgPos(row.placement);
        prompts.answer(BtnNo);
        EXPECT_EQ(a->ask(MsgKind::Information, QStringLiteral("Q"), kYesNo), BtnNo);
        ASSERT_TRUE(prompts.last().position.has_value());
        EXPECT_EQ(*prompts.last().position, a->mapToGlobal(QPoint(0, 0)) + row.offset);
        EXPECT_EQ(prompts.last().buttons, kYesNo);
    }
}

TEST_F(EntryLineEditTest, TargetEnteredOnceAfterABoxChurnedTheFocus)
{
    QWidget other;
    other.show();
    ChurningPrompter churn(prompts, window.get(), &other);
    setPrompter(&churn);
    QSignalSpy bEntered(b, &EntryLineEdit::entered);
    QSignalSpy aEntered(a, &EntryLineEdit::entered);
    a->question = QStringLiteral("Continue?");
    focus(a);

    // Refused under the box: b was handed the focus meanwhile, but is never entered and
    // its exit never runs when the focus comes back.
    prompts.answer(BtnNo);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(bEntered.count(), 0);
    EXPECT_EQ(b->checks, 0);
    EXPECT_EQ(aEntered.count(), 1);

    // Accepted under the box: b is entered exactly once.
    prompts.answer(BtnYes);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(bEntered.count(), 1);
    EXPECT_EQ(b->checks, 0);
    EXPECT_EQ(prompts.shown().size(), 2u);

    // And b is left normally afterwards.
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(b->checks, 1);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(EntryLineEditTest, FailingExitChecksKeepTheFieldAndAreShown)
{
    QSignalSpy aExited(a, &EntryLineEdit::exited);
    a->fail = true;
    focus(a);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(a->hasFocus());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Lookup failed"));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(aExited.count(), 0);
    EXPECT_FALSE(EntryLineEdit::exitCheckRunning());
    // The next move is checked again.
    a->fail = false;
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
}
