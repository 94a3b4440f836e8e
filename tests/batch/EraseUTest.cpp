// The erase confirmation dialog: its face, what it returns for OK and Cancel, and an edit
// that starts empty at every showing, so a word typed for an earlier erase never
// confirms the next one.
#include "DialogScript.h"
#include "WindowTestSupport.h"

#include "batch/EraseU.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Tests the erase confirmation dialog TEraseF, whose Execute returns an EraseConfirmation holding
// whether OK was chosen and the text typed. Scripted tests pass a DialogScript runner so each
// showing runs the next queued step, and the last test runs the real modal loop through whenShown.
// The dialog reports ok for OK whatever was typed; only the returned text shows whether ERASE was
// entered. The edit is emptied at each showing.
class EraseDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        dialog.reset();
        EXPECT_EQ(visibleWindows(), 0);
    }
    std::unique_ptr<TEraseF> dialog = std::make_unique<TEraseF>();
    DialogScript script;
};

TEST_F(EraseDialogTest, Face)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("EraseF"));
    EXPECT_EQ(dialog->Label1->text(),
              QStringLiteral("You are about to erase the ENTIRE batch.  All transactions in this batch will be "
                             "permanently destroyed. Please confirm that you wish to continue with this operation by "
                             "typing ERASE in all caps and then selecting OK."));
    // Five is exactly the length of ERASE.
    EXPECT_EQ(dialog->Edit1->maxLength(), 5);
    EXPECT_EQ(dialog->OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->CancelBtn->text(), QStringLiteral("Cancel"));
}

TEST_F(EraseDialogTest, ReturnsTheButtonAndTheTypedText)
{
    script.then([this](QDialog&) {
        dialog->Edit1->setText(QStringLiteral("ERASE"));
        dialog->OKBtn->click();
    });
    // The second showing types the right word but cancels, so ok must be false despite the correct
    // text.
    script.then([this](QDialog&) {
        dialog->Edit1->setText(QStringLiteral("ERASE"));
        dialog->CancelBtn->click();
    });
    const EraseConfirmation ok = dialog->Execute(script.runner());
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, QStringLiteral("ERASE"));
    EXPECT_FALSE(dialog->Execute(script.runner()).ok);
}

TEST_F(EraseDialogTest, EarlierWordDoesNotCarryOver)
{
    script.then([this](QDialog&) {
        dialog->Edit1->setText(QStringLiteral("ERASE"));
        dialog->OKBtn->click();
    });
    // OK without typing anything: ok is true, but the text must be empty because the word from the
    // first showing was cleared.
    script.then([this](QDialog&) { dialog->OKBtn->click(); });
    ASSERT_TRUE(dialog->Execute(script.runner()).ok);
    const EraseConfirmation second = dialog->Execute(script.runner());
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.text, QString());
}

TEST_F(EraseDialogTest, RealModalLoop)
{
    // Text set before Execute must already be gone when the dialog appears, which the shown
    // callback checks before typing.
    dialog->Edit1->setText(QStringLiteral("ERASE"));
    whenShown<TEraseF>([](TEraseF* d) {
        EXPECT_TRUE(d->Edit1->text().isEmpty());
        d->Edit1->setText(QStringLiteral("ERASE"));
        d->OKBtn->click();
    });
    const EraseConfirmation answer = dialog->Execute();
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.text, QStringLiteral("ERASE"));
}

} // namespace
