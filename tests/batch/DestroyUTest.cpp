// The overwrite warning: its face, true only for exactly DESTROY when OK is pressed or
// Enter hit in the edit, and a result (and edit) that start afresh at every showing.
#include "DialogScript.h"
#include "WindowTestSupport.h"

#include "batch/DestroyU.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Tests the overwrite-warning dialog TDestroyF, which reports true only when OK is pressed while
// the edit holds exactly DESTROY. Most tests pass a DialogScript runner to Execute, so each
// showing runs the next queued step instead of a modal loop, and a showing without a step is
// rejected. One test instead drives the real modal loop with keystrokes through whenShown.
// TearDown destroys the dialog first and then checks that no window is left visible.
class DestroyDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        dialog.reset();
        EXPECT_EQ(visibleWindows(), 0);
    }
    // Builds a step that types the text and clicks OK. The lambda keeps the raw pointer, so it
    // relies on the string outliving the step, which string literals do.
    DialogScript::Step type(const char* text)
    {
        return [this, text](QDialog&) {
            dialog->Edit1->setText(QLatin1String(text));
            dialog->OKBtn->click();
        };
    }
    std::unique_ptr<TDestroyF> dialog = std::make_unique<TDestroyF>();
    DialogScript script;
};

TEST_F(DestroyDialogTest, Face)
{
    dialog->setFirstLine(QStringLiteral("The last batch you exported has not yet been imported."));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("OVERWRITE WARNING"));
    EXPECT_EQ(dialog->FirstLine->text(), QStringLiteral("The last batch you exported has not yet been imported."));
    EXPECT_TRUE(dialog->FirstLine->wordWrap());
    EXPECT_TRUE(dialog->FirstLine->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(dialog->Label2->text(), QStringLiteral("You just told Quorvel to replace that batch with this one."));
    EXPECT_EQ(dialog->Label3->text(),
              QStringLiteral("So that you fully appreciate the enormity of this decision, if you really want to "
                             "replace your previous batch with this one, please type the word DESTROY (in all caps) "
                             "in the box below and hit Enter."));
    EXPECT_EQ(dialog->Label4->text(), QStringLiteral("Leave the box empty and just hit Enter if you've changed your mind."));
    // Seven is exactly the length of DESTROY, so nothing longer can be held by the box.
    EXPECT_EQ(dialog->Edit1->maxLength(), 7);
    EXPECT_EQ(dialog->OKBtn->text(), QStringLiteral("OK"));
}

struct WordCase {
    const char* name;
    const char* typed;
    bool confirmed;
};

class DestroyWordTest : public DestroyDialogTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(DestroyWordTest, OnlyTheExactWordConfirms)
{
    script.then(type(GetParam().typed));
    EXPECT_EQ(dialog->Execute(script.runner()), GetParam().confirmed);
    EXPECT_EQ(dialog->destroyConfirmed(), GetParam().confirmed);
}

// Each case's name becomes the test-name suffix. leading_blank is the seven characters a box
// limited to 7 would keep after a blank and DESTROY, so it can never match.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyWordTest,
                         ::testing::Values(WordCase{"exact", "DESTROY", true}, WordCase{"empty", "", false},
                                           WordCase{"lower_case", "destroy", false},
                                           WordCase{"leading_blank", " DESTRO", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyDialogTest, ResultStartsFalseAtEveryShowing)
{
    // The three steps are used one per showing in order: type and OK, OK on the box as it comes,
    // then reject.
    script.then(type("DESTROY"));
    script.then([this](QDialog&) { dialog->OKBtn->click(); }); // Enter on the box as it comes
    script.then([](QDialog& d) { d.reject(); });               // closed without OK
    ASSERT_TRUE(dialog->Execute(script.runner()));
    // The second step only clicks OK, so false here proves the edit was emptied when the dialog
    // was shown again.
    EXPECT_FALSE(dialog->Execute(script.runner()));
    dialog->Edit1->setText(QStringLiteral("DESTROY"));
    // Calling the slot directly sets the result outside any showing, to test that Execute resets
    // it.
    dialog->OKBtnClick();
    ASSERT_TRUE(dialog->destroyConfirmed());
    // The third showing ends in reject, so the true left by the direct OKBtnClick must not survive
    // into this result.
    EXPECT_FALSE(dialog->Execute(script.runner()));
}

TEST_F(DestroyDialogTest, EnterInTheFocusedBoxPressesOk)
{
    // The callback runs once the real dialog is shown. Focus must already be on the edit for the
    // typed keys to land there, and Return must act as OK and close the dialog.
    whenShown<TDestroyF>([](TDestroyF* d) {
        EXPECT_EQ(d->focusWidget(), d->Edit1);
        QTest::keyClicks(d->Edit1, QStringLiteral("DESTROY"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
