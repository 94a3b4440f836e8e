/*
 * Tests the message prompts in two ways. The scripted test prompter records each request and
 * answers from its queue, falling back to a default answer and counting the call as unexpected.
 * QtPrompter shows a real QMessageBox, turns "\r" into line breaks and maps the clicked button
 * back to a Btn value. firstButton picks one button from a set in a fixed order.
 */
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qvw;

TEST(Prompter, TestPrompterRecordsAndAnswersFromScript)
{
    ScopedTestPrompter p;
    p->answer(BtnNo);
    EXPECT_FALSE(askYesNo(QStringLiteral("Exit Quorvel Remote?")));
    // No scripted answer is left, so the test prompter returns Ok for kOkCancel and counts the
    // call in unexpected().
    EXPECT_EQ(showMessage(MsgKind::Error, QStringLiteral("x\ry"), kOkCancel), BtnOk); // unscripted
    ASSERT_EQ(p->shown().size(), 2u);
    EXPECT_EQ(p->shown()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(p->shown()[0].buttons, kYesNo);
    EXPECT_EQ(p->shown()[1].text, QStringLiteral("x\ry")); // text kept as written
    EXPECT_EQ(p->unexpected(), 1);
}

TEST(Prompter, FirstButtonOrder)
{
    EXPECT_EQ(firstButton(kYesNoCancel), BtnYes);
    // The order comes from firstButton, not from how the set is written: Cancel wins for
    // kRetryCancel, and Ok wins over Help.
    EXPECT_EQ(firstButton(kRetryCancel), BtnCancel);
    EXPECT_EQ(firstButton(BtnHelp | BtnOk), BtnOk);
}

// The real box shows "\r" as a line break and maps the pressed button back.
TEST(Prompter, QtPrompterShowsLineBreaksAndReturnsPressedButton)
{
    QtPrompter qp;
    QString seen;
    // ask() runs the box modally and does not return until a button is pressed. A zero timer
    // queues the click, and it fires inside the box's own event loop once the box is visible.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                seen = box->text();
                box->button(QMessageBox::No)->click();
            }
        }
    });
    MessageRequest r;
    r.kind = MsgKind::Confirmation;
    r.text = QStringLiteral("first\r\rsecond");
    r.buttons = kYesNo;
    EXPECT_EQ(qp.ask(r), BtnNo);
    EXPECT_EQ(seen, QStringLiteral("first\n\nsecond"));
}
