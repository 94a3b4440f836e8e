// The missing validation files dialog on real widgets: its texts, OK enabled only after a
// choice, and the three entries, the copy one through a scripted folder browser.
#include "data/FolderBrowserSeam.h"
#include "data/MissingValFilesU.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qvw;

namespace {

class MissingValFilesTest : public test::QvwTest {
protected:
    // The folder browser seam is reset so the scripted copy below does not reach other tests, and
    // no dialog may stay visible.
    void TearDown() override
    {
        resetFolderBrowser();
        EXPECT_EQ(test::visibleWindows(), 0);
        QvwTest::TearDown();
    }

    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value; a missing child is reported by its name and comes back null.
    template <class W>
    static W* child(QWidget* dialog, const char* name)
    {
        auto* w = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

TEST_F(MissingValFilesTest, ShowsTheDirectoryAndWaitsForAChoice)
{
    // The directory follows two blanks in the label, and OK stays disabled until one of the three
    // radio buttons is chosen.
    TMissingValFilesForm dlg(QStringLiteral("/srv/master"));
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quorvel Windows Remote"));
    EXPECT_EQ(child<QLabel>(&dlg, "dirLabel")->text(), QStringLiteral("The directory  /srv/master"));
    EXPECT_EQ(child<QLabel>(&dlg, "msgLabel")->text(), QStringLiteral("doesn't contain master validation files."));
    EXPECT_EQ(child<QGroupBox>(&dlg, "choiceGroup")->title(), QStringLiteral(" What do you want to do? "));
    EXPECT_EQ(child<QRadioButton>(&dlg, "reEnterRB")->text(), QStringLiteral("Re-enter the location of the validation files"));
    EXPECT_EQ(child<QRadioButton>(&dlg, "copyRB")->text(),
              QStringLiteral("Copy the validation files from . . .                       (you will be prompted)"));
    EXPECT_EQ(child<QRadioButton>(&dlg, "validationOffRB")->text(), QStringLiteral("Turn validation off for now"));

    auto* ok = child<QPushButton>(&dlg, "okButton");
    EXPECT_FALSE(ok->isEnabled());
    // Choosing validation off enables OK, and accepting reports that choice without any message.
    child<QRadioButton>(&dlg, "validationOffRB")->click();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.choice(), MissingValChoice::ValidationOff);
    EXPECT_TRUE(prompts.shown().empty());
}

// ReEnter is reported both after choosing it and when the dialog is closed by reject without any
// choice.
TEST_F(MissingValFilesTest, ReEnterAndClosing)
{
    TMissingValFilesForm dlg(QStringLiteral("/srv/master"));
    dlg.show();
    child<QRadioButton>(&dlg, "reEnterRB")->click();
    child<QPushButton>(&dlg, "okButton")->click();
    EXPECT_EQ(dlg.choice(), MissingValChoice::ReEnter);
    EXPECT_FALSE(dlg.isVisible());

    TMissingValFilesForm closed(QStringLiteral("/srv/master"));
    closed.show();
    closed.reject();
    EXPECT_EQ(closed.choice(), MissingValChoice::ReEnter);
}

TEST_F(MissingValFilesTest, CopyThroughTheFolderBrowser)
{
    // The scripted copy fails on its first call and succeeds on its second, recording each request
    // and target; the test expects exactly two calls.
    std::vector<bool> outcomes = {false, true};
    std::vector<std::pair<FolderRequest, QString>> calls;
    FolderBrowser browser;
    browser.fetchValidationFiles = [&](const FolderRequest& r, const QString& target) {
        calls.emplace_back(r, target);
        const bool ok = outcomes.front();
        outcomes.erase(outcomes.begin());
        return ok;
    };
    setFolderBrowser(browser);

    TMissingValFilesForm dlg(QStringLiteral("/srv/master"));
    dlg.move(200, 100);
    dlg.show();
    child<QRadioButton>(&dlg, "copyRB")->click();
    child<QPushButton>(&dlg, "okButton")->click();
    EXPECT_TRUE(dlg.isVisible()); // the choice stays open after a failed copy
    // A failed copy shows this message, with carriage returns between its lines, and leaves the
    // dialog open for another choice.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("The validation files could not be copied.\rPlease select another option.")});

    // Pressing OK again with the copy choice still selected retries the copy; this time it
    // succeeds, so the dialog accepts with FilesCopied and shows the success message.
    child<QPushButton>(&dlg, "okButton")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.choice(), MissingValChoice::FilesCopied);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("The validation files were sucessfully copied"));

    ASSERT_EQ(calls.size(), 2u);
    // The target is the directory the dialog was built with, and the browser is parented to the
    // dialog and placed at its position plus (56, 130), the same offset the host folder browser
    // uses.
    EXPECT_EQ(calls[0].second, QStringLiteral("/srv/master"));
    EXPECT_EQ(calls[0].first.parent, &dlg);
    EXPECT_EQ(calls[0].first.topLeft, dlg.pos() + QPoint(56, 130));
}
