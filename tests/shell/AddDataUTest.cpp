// TAddDataF on real widgets: captions, the Save rules (description, folder that must
// exist, path already in the list) and the folder list.
#include "shell/AddDataU.h"

#include "SettingsDialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvw;
using test::SettingsDialogFixture;

namespace {

// Fixture for every test here: two existing folders, "one" and "two", are already listed as the
// rows "One" and "Two", and the dialog starts in "one".
class AddDataUTest : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since env, folder() and prompts come from it.
        SettingsDialogFixture::SetUp();
        one = folder(QStringLiteral("one"));
        two = folder(QStringLiteral("two"));
        // The row order matters: the tests below set selected = 1 to pick "Two".
        request.rows.load({{QStringLiteral("One"), one}, {QStringLiteral("Two"), two}});
        request.startDir = one;
        // Relative paths are resolved against baseDir, so "three" becomes the same path that
        // folder("three") returns in SaveRules.
        request.baseDir = env->path(); // stands for the program folder
    }
    // Prepared and shown, as the settings dialog opens it.
    void open(TAddDataF& dialog)
    {
        // prepare() fills the title, the fields and the folder list from the request; showing and
        // activating the window afterwards lets focus changes reach it, and the focus checks below
        // rely on that.
        dialog.prepare(request);
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
    }

    QString one, two;
    AddDataRequest request;
};

} // namespace

TEST_F(AddDataUTest, CaptionsAndFields)
{
    // Before prepare() the dialog shows its built-in captions; prepare() replaces the title
    // according to request.list and request.edit.
    TAddDataF dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add data directory to Remote data list "));
    EXPECT_EQ(dialog.DescriptionEB->maxLength(), 20);
    EXPECT_EQ(dialog.SaveBB->text(), QStringLiteral("Save"));
    EXPECT_EQ(dialog.CancelBB->text(), QStringLiteral("Cancel"));

    dialog.prepare(request);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Data Directory to Remote Data Directory List"));
    EXPECT_EQ(dialog.DescriptionEB->text(), QString());
    // With no description given, the path field starts at request.startDir.
    EXPECT_EQ(dialog.PathEB->text(), one) << "the path follows the folder list";

    request.list = DirectoryList::Master;
    request.edit = true;
    request.description = QStringLiteral("Two");
    // The edit opens on row 1 ("Two"), the row whose path the edit may keep.
    request.rows.selected = 1;
    dialog.prepare(request);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Remote Master Directory List"));
    EXPECT_EQ(dialog.DescriptionEB->text(), QStringLiteral("Two"));
}

TEST_F(AddDataUTest, SaveRules)
{
    // Each case types a description and a path, then presses Save. boxes lists the message texts
    // expected, and closed says whether the dialog hid.
    struct Case {
        const char* name;
        bool edit;
        const char* description;
        QString path;
        AddDataOutcome outcome;
        bool closed;
        QStringList boxes;
        QString saved; // the path taken, when it is not the one typed
    };
    // A third folder that exists but is not listed, so saving it is expected to succeed.
    const QString three = folder(QStringLiteral("three"));
    const std::vector<Case> cases = {
        {"new folder", false, "Three", three, AddDataOutcome::Saved, true, {}, {}},
        {"empty description only returns the focus", false, "  ", three, AddDataOutcome::Cancelled, false, {}, {}},
        {"a second entry with a path in the list", false, "Again", two, AddDataOutcome::Cancelled, false,
         {QStringLiteral("Directory path already exists")}, {}},
        {"editing a row keeps its own path", true, "Second", two + QStringLiteral("/"), AddDataOutcome::Saved, true,
         {}, {}},
        // A relative path meant whatever the current folder was when the list was read.
        {"a relative path is taken from the program folder", false, "Three", QStringLiteral("three"),
         AddDataOutcome::Saved, true, {}, three},
        {"a relative path of a row already listed", false, "Again", QStringLiteral("two/"), AddDataOutcome::Cancelled,
         false, {QStringLiteral("Directory path already exists")}, two},
    };
    // Each case gets a fresh dialog and cleared prompts, so neither a result nor the focus carries
    // over from an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        request.edit = c.edit;
        // Row 1 holds "two". In the edit case "two/" matches that row's own path and passes. The
        // last case shows that a trailing slash does not hide a match with another row.
        request.rows.selected = 1;
        TAddDataF dialog;
        open(dialog);
        dialog.DescriptionEB->setText(QLatin1String(c.description));
        dialog.PathEB->setText(c.path);
        dialog.SaveBB->click();
        EXPECT_EQ(prompts.texts(), c.boxes);
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        EXPECT_EQ(dialog.result().outcome, c.outcome);
        if (c.outcome == AddDataOutcome::Saved) {
            // The description is trimmed before it is saved, which is why "  " counts as empty.
            EXPECT_EQ(dialog.result().entry.description, QString::fromLatin1(c.description).trimmed());
            EXPECT_EQ(dialog.result().entry.path, c.saved.isEmpty() ? c.path : c.saved);
        }
        // A relative entry is rewritten in the field to the absolute path, even when the save is
        // refused.
        EXPECT_EQ(dialog.PathEB->text(), c.saved.isEmpty() ? c.path : c.saved) << "the path shown is the one taken";
        // Only the empty-description case shows no box and stays open, and focus goes back to the
        // description field.
        if (!c.closed && c.boxes.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), dialog.DescriptionEB);
        }
        // Hidden so that the next case's dialog can take focus.
        dialog.hide();
    }
}

TEST_F(AddDataUTest, PathThatDoesNotExist)
{
    // answers are the buttons queued for the prompts, in the order the prompts appear.
    struct Case {
        const char* name;
        std::vector<MsgButton> answers;
        AddDataOutcome outcome;
        bool closed;
    };
    // The first box offers to create the folder. A No leads to a second question about choosing
    // another path and then to a third about exiting. Yes on the third ends the program, and three
    // Noes cancel and close.
    const std::vector<Case> cases = {
        {"created, then saved", {BtnYes}, AddDataOutcome::Saved, true},
        {"choose another: the path field again", {BtnNo, BtnYes}, AddDataOutcome::Cancelled, false},
        {"neither another nor exit: nothing added", {BtnNo, BtnNo, BtnNo}, AddDataOutcome::Cancelled, true},
        {"exit QUORVEL remote", {BtnNo, BtnNo, BtnYes}, AddDataOutcome::EndProgram, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Each case uses its own path under "new/", so no case finds a folder that an earlier case
        // created.
        const QString path = env->file(QStringLiteral("new/") + QLatin1String(c.name));
        TAddDataF dialog;
        open(dialog);
        dialog.DescriptionEB->setText(QStringLiteral("New"));
        // Focus must be in the path field first, so that moving it away counts as leaving the
        // field.
        dialog.PathEB->setFocus(Qt::MouseFocusReason);
        dialog.PathEB->setText(path);
        for (MsgButton b : c.answers)
            prompts.answer(b);
        // Leaving the path field runs the check.
        dialog.DescriptionEB->setFocus(Qt::TabFocusReason);
        // One box appears per queued answer, and the Saved case shows one more after the folder is
        // created. That box is answered without a queued button.
        EXPECT_EQ(prompts.texts().size(), static_cast<int>(c.answers.size()) + (c.outcome == AddDataOutcome::Saved));
        EXPECT_EQ(prompts.texts().first(),
                  QStringLiteral("The data directory ") + path + QStringLiteral(" does not exist!\r\rDo you wish to create it?"));
        if (c.outcome == AddDataOutcome::Saved) {
            EXPECT_TRUE(QFileInfo(path).isDir());
            dialog.SaveBB->click();
            // Save does not repeat the existence check on a path the user has already accepted.
            EXPECT_EQ(prompts.texts().size(), 2) << "an accepted path is not checked again";
        }
        EXPECT_EQ(dialog.isVisible(), !c.closed);
        EXPECT_EQ(dialog.result().outcome, c.outcome);
        // Choosing another path puts the focus back into the path field.
        if (!c.closed) {
            EXPECT_EQ(QApplication::focusWidget(), dialog.PathEB);
        }
        dialog.hide();
    }
}

TEST_F(AddDataUTest, FolderListFollowsTheFolders)
{
    // Two subfolders of the start folder: the list shows ".." first, then the subfolders in name
    // order.
    folder(QStringLiteral("one/alpha"));
    folder(QStringLiteral("one/beta"));
    TAddDataF dialog;
    open(dialog);
    QStringList items;
    for (int i = 0; i < dialog.DirectoryLB->count(); ++i)
        items << dialog.DirectoryLB->item(i)->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral(".."), QStringLiteral("alpha"), QStringLiteral("beta")}));
    // At least one drive or root is always offered.
    EXPECT_GE(dialog.DriveCB->count(), 1);

    // A double click on a subfolder moves into it and writes its path into PathEB; ".." at index 0
    // goes back up.
    dialog.DirectoryLBDblClick(dialog.DirectoryLB->item(2));
    EXPECT_EQ(dialog.PathEB->text(), one + QStringLiteral("/beta"));
    dialog.DirectoryLBDblClick(dialog.DirectoryLB->item(0));
    EXPECT_EQ(dialog.PathEB->text(), one);

    // A start folder that is gone shows its nearest existing parent.
    dialog.showFolder(one + QStringLiteral("/missing/deeper"));
    // Worked trace: ".../missing/deeper" does not exist, nor does ".../missing", so the folder
    // shown is one.
    EXPECT_EQ(dialog.folderShown(), one);
    dialog.hide();
}

TEST_F(AddDataUTest, CancelAndCloseAddNothing)
{
    TAddDataF dialog;
    open(dialog);
    dialog.DescriptionEB->setText(QStringLiteral("Three"));
    dialog.CancelBB->click();
    EXPECT_EQ(dialog.result().outcome, AddDataOutcome::Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    // The same dialog is reopened; a close through the window also counts as Cancelled, and
    // neither way shows a box.
    open(dialog);
    dialog.close();
    EXPECT_EQ(dialog.result().outcome, AddDataOutcome::Cancelled);
    EXPECT_TRUE(prompts.texts().isEmpty());
}
