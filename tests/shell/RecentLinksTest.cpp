// The recently used list on a real entry screen: the list read at the first activation and
// written back at the end, a saved new fee adding its matter while an edited one does not,
// the tool bar's button and the chosen matter filled into the screen, and the window
// showing itself as a new transaction's case selection begins in Case Suffix only mode.
#include "EntryLinksFixture.h"

#include "shell/RecentLinks.h"
#include "time/RecentList.h"
#include "time/RecentU.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qvw::test {
namespace {

using timeaids::RecentList;
using timeaids::RecentMatter;
using timeaids::TRecentF;

class RecentLinksTest : public EntryLinksFixture {
protected:
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        shellState().DataDir = dataDir;
        shellState().WorkstationId = QStringLiteral("AB");
        window = std::make_unique<TRecentF>(link.list);
        installRecentLinks(*w, *links, link, *window);
    }
    void TearDown() override
    {
        window.reset();
        if (w)
            w->hide();
        EntryLinksFixture::TearDown();
    }

    void showWindow()
    {
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void clickSave()
    {
        fakeClock.advance(5000);
        w->SaveBitBtn->setFocus(Qt::MouseFocusReason);
        w->SaveBitBtn->click();
    }

    RecentLink link;
    std::unique_ptr<TRecentF> window;
};

TEST_F(RecentLinksTest, ListIsReadAtTheFirstActivationAndWrittenBackWhole)
{
    RecentList stored;
    stored.update({QStringLiteral("ZEN"), QStringLiteral("Zenith"), QStringLiteral("      7"), QStringLiteral("Estate plan"),
                   QStringLiteral("Z-EST"), QString()});
    ASSERT_TRUE(stored.save(dataDir + QStringLiteral("/RecentAB")));
    EXPECT_FALSE(w->SpeedButtonRecent->isEnabled());
    loadRecentList(link, *w);
    w->setCommandEnabled(QStringLiteral("SpeedButtonRecent"), true);
    EXPECT_TRUE(w->SpeedButtonRecent->isEnabled());
    EXPECT_EQ(link.list.entries(), stored.entries());

    link.list.update({QStringLiteral("ACME"), QStringLiteral("Acme"), QStringLiteral("      1"), QStringLiteral("Patent case"),
                      QString(), QString()});
    saveRecentList(link);
    RecentList back;
    back.load(dataDir + QStringLiteral("/RecentAB"));
    EXPECT_EQ(back.entries(), link.list.entries());
    EXPECT_EQ(back.size(), 2);
}

TEST_F(RecentLinksTest, SavedNewFeeAddsItsMatterOnceAndTheButtonFillsTheScreen)
{
    buildListsAndEmployees();
    openBatch();
    loadRecentList(link, *w);
    typeFee();
    clickSave();
    ASSERT_EQ(link.list.size(), 1) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    const RecentMatter m = RecentList::matterOf(link.list.entries()[0]);
    EXPECT_EQ(m.ClientCode.trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(m.CaseSuffix.trimmed(), QStringLiteral("1"));
    EXPECT_EQ(m.LabelCaseDesc.trimmed(), QStringLiteral("Patent case"));
    // The same matter again adds nothing.
    w->Hours->setText(QStringLiteral("    2.00"));
    links->state().entryClean = false;
    clickSave();
    EXPECT_EQ(link.list.size(), 1);

    // The button shows the list; OK clears the screen and fills the matter in.
    links->ClearBitBtnClick(false);
    EXPECT_TRUE(w->ClientCode->text().trimmed().isEmpty());
    w->SpeedButtonRecent->setEnabled(true);
    w->SpeedButtonRecent->click();
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(window->ListBox1->count(), 1);
    window->BitBtnOK->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(w->ClientCode->text().trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(w->CaseSuffix->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(w->LabelCaseDesc->text().trimmed(), QStringLiteral("Patent case"));
}

TEST_F(RecentLinksTest, CaseSuffixOnlyModeOffersTheListForANewTransactionOnly)
{
    buildListsAndEmployees();
    openBatch();
    loadRecentList(link, *w);
    link.list.update({QStringLiteral("ACME"), QStringLiteral("Acme"), QStringLiteral("      1"), QStringLiteral("Patent case"),
                      QString(), QString()});
    w->setCommandEnabled(QStringLiteral("Select3"), true);
    w->action(QStringLiteral("Select3"))->trigger();
    ASSERT_EQ(w->entryMode(), 3);
    setOption(*w, "DisplayRecent", true);
    ASSERT_NO_FATAL_FAILURE(showWindow());

    w->DateEdit->setFocus(Qt::TabFocusReason);
    w->CaseSuffix->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(window->isVisible());
    // The list stands in for the case list.
    EXPECT_EQ(w->CaseSuffix->listModel()->rows(), 0);
    window->BitBtnExit->click();
    EXPECT_FALSE(window->isVisible());

    // Not while the batch table is not inserting (a stored transaction on the screen).
    dm.Batch_.cancel();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    w->DateEdit->setFocus(Qt::TabFocusReason);
    w->CaseSuffix->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(window->isVisible());
    dm.Batch_.insert();

    // With the option off nothing shows itself.
    setOption(*w, "DisplayRecent", false);
    w->DateEdit->setFocus(Qt::TabFocusReason);
    w->CaseSuffix->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace qvw::test
