// The manual host folder dialog on real widgets.
#include "data/ManHostU.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;

namespace {
// Each test must leave no visible window, so a dialog left open fails the test at teardown.
class ManHostTest : public test::QvwTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(test::visibleWindows(), 0);
        QvwTest::TearDown();
    }
};
} // namespace

// Blanks alone count as no folder: OK shows one error and the dialog stays open. Surrounding
// blanks and a trailing '/' are then stripped, so '  /srv/host/  ' is accepted as '/srv/host'.
TEST_F(ManHostTest, EmptyFolderIsRefusedAndTheDialogStays)
{
    TManHostF dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Specify location of host program folder"));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("folderEdit"));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_TRUE(edit && ok);

    edit->setText(QStringLiteral("   "));
    ok->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Error);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Please enter a valid folder."));

    edit->setText(QStringLiteral("  /srv/host/  "));
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.folder(), QStringLiteral("/srv/host"));
}

// Cancel discards the typed folder: folder() stays empty and no message is shown.
TEST_F(ManHostTest, Cancel)
{
    TManHostF dlg;
    dlg.show();
    dlg.findChild<QLineEdit*>(QStringLiteral("folderEdit"))->setText(QStringLiteral("/srv/host"));
    dlg.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.folder().isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}
