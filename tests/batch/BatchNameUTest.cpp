// The new-batch name dialog: its face, OK storing the trimmed name and today's date in
// this workstation's segments, Cancel and a refused store forgetting the name, and the
// edit emptied at every showing (also through a real modal loop).
#include "BatchTestSupport.h"
#include "DialogScript.h"

#include "batch/BatchNameU.h"
#include "shell/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

// Every test's form writes under the workstation id "AB", and no window may still be showing once
// the form is gone.
class BatchNameFormTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        form = std::make_unique<TBatchNameForm>();
        form->setWorkstationId(QStringLiteral("AB"));
    }
    void TearDown() override
    {
        form.reset();
        EXPECT_EQ(visibleWindows(), 0);
        SettingsFixture::TearDown();
    }

    // A showing that types `text` and presses OK.
    DialogScript::Step typeAndSave(const QString& text)
    {
        // text is captured by value, so the step still holds it when the script runs it after
        // typeAndSave has returned.
        return [this, text](QDialog&) {
            EXPECT_TRUE(form->Edit1->text().isEmpty()) << "the edit was not emptied";
            form->Edit1->setText(text);
            form->SaveBB->click();
        };
    }

    std::unique_ptr<TBatchNameForm> form;
    DialogScript script;
};

// The 33-character cap on Edit1 matches what storedName keeps.
TEST_F(BatchNameFormTest, Face)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvel Remote for Windows"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Enter a name for the new batch:"));
    EXPECT_EQ(form->Edit1->maxLength(), 33);
    EXPECT_EQ(form->SaveBB->text(), QStringLiteral("OK"));
    EXPECT_EQ(form->CancelBB->text(), QStringLiteral("Cancel"));
}

// The name is stored trimmed, and both values get a new AB segment after the untouched 01 one. The
// date goes in as the display form "03/02/2026" with slashes, the form that
// ConvertStoredBatchDates later rewrites to six digits.
TEST_F(BatchNameFormTest, OkStoresTheNameAndTodaysDisplayDate)
{
    mainKeyWith({{"BatchName", "`01Other`"}, {"BatchDate", "`01450101`"}});
    script.then(typeAndSave(QStringLiteral("  March work  ")));
    EXPECT_EQ(form->Execute(script.runner()), QStringLiteral("March work"));
    EXPECT_EQ(form->batchDate(), QDate(2026, 3, 2));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`01Other`ABMarch work`"));
    EXPECT_EQ(stored(QStringLiteral("BatchDate")), QStringLiteral("`01450101`AB03/02/2026`"));
    EXPECT_TRUE(prompts.shown().empty());
}

// The first showing stores "New". The second, cancelled, returns an empty string and clears
// batchName and batchDate, while the stored value keeps "New".
TEST_F(BatchNameFormTest, CancelForgetsTheNameAndStoresNothing)
{
    mainKeyWith({{"BatchName", "`ABOld`"}});
    script.then(typeAndSave(QStringLiteral("New")));
    ASSERT_EQ(form->Execute(script.runner()), QStringLiteral("New"));
    script.then([this](QDialog&) {
        form->Edit1->setText(QStringLiteral("Not wanted"));
        form->CancelBB->click();
    });
    EXPECT_EQ(form->Execute(script.runner()), QString());
    EXPECT_TRUE(form->batchName().isEmpty());
    EXPECT_FALSE(form->batchDate().isValid());
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABNew`"));
}

// A refused store is reported as Error, Execute returns an empty string, and neither value
// changes.
TEST_F(BatchNameFormTest, RefusedStoreIsReportedAndForgetsTheName)
{
    mainKeyWith({{"BatchName", "`ABOld`"}, {"BatchDate", "`AB450101`"}});
    refuseWrites();
    script.then(typeAndSave(QStringLiteral("New")));
    EXPECT_EQ(form->Execute(script.runner()), QString());
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to accept a new batch name at this time.\r\rPlease call NVX, Inc. for assistance."));
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(form->result(), QDialog::Accepted); // the form hides in every case
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABOld`"));
    EXPECT_EQ(stored(QStringLiteral("BatchDate")), QStringLiteral("`AB450101`"));
}

// Execute gets no runner here, so the form runs its own modal loop; whenShown acts on it once it
// is up and checks that "left over" was cleared before showing.
TEST_F(BatchNameFormTest, RealModalLoopStartsWithAnEmptyEdit)
{
    mainKeyWith({});
    form->Edit1->setText(QStringLiteral("left over"));
    whenShown<TBatchNameForm>([](TBatchNameForm* d) {
        EXPECT_TRUE(d->Edit1->text().isEmpty());
        d->Edit1->setText(QStringLiteral("Typed"));
        d->SaveBB->click();
    });
    EXPECT_EQ(form->Execute(), QStringLiteral("Typed"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(QStringLiteral("BatchName")), QStringLiteral("`ABTyped`"));
}

} // namespace
