// The checking dialog over an edit control with the real dictionary: Ignore, Ignore All,
// Change, Change All, Add and Cancel on the control's text, and the options dialog.
#include "SpellTestSupport.h"

#include "text/SpellOptionsDialog.h"
#include "text/SpellWorkList.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTextEdit>

namespace qvw::test {
namespace {

// Checks the text of a single QTextEdit, reused by every case, through a service set up on the
// program folder. The scripted runner answers each checking dialog.
class SpellCheckDialogTest : public SpellFixture {
protected:
    void SetUp() override
    {
        SpellFixture::SetUp();
        writeHelpFile();
        ASSERT_TRUE(service.setUp(programDir));
        service.setModalRunner(scriptedRunner());
    }
    // An empty file is enough: setUp looks for it and would otherwise warn of missing files.
    void writeHelpFile()
    {
        QFile help(programDir + QStringLiteral("/SSCE.hlp"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    }
    text::SpellService service;
    QTextEdit edit;
};

TEST_F(SpellCheckDialogTest, ChoicesCorrectTheControlsText)
{
    // result is what checkControl returns: 0 when the check ran to the end, kSpellCancelled when
    // Cancel was pressed.
    struct Case {
        const char* name;
        const char* text;
        std::vector<SpellAnswer> answers;
        const char* expected;
        int result;
    } cases[] = {
        {"change to the first suggestion", "Recieve the file.", {{"Recieve", "ChangeBtn"}}, "Receive the file.", 0},
        {"change to a typed word", "Call re docment +CLT.", {{"docment", "ChangeBtn", "documents"}},
         "Call re documents +CLT.", 0},
        {"ignore leaves one occurrence", "teh cat and teh dog",
         {{"teh", "IgnoreBtn"}, {"teh", "ChangeBtn", "the"}}, "teh cat and the dog", 0},
        {"ignore all passes every occurrence", "Zorbly met Zorbly.", {{"Zorbly", "IgnoreAllBtn"}}, "Zorbly met Zorbly.", 0},
        {"change all changes the later ones unasked", "wrk on wrk and wrk", {{"wrk", "ChangeAllBtn", "work"}},
         "work on work and work", 0},
        {"cancel keeps what was changed", "Recieve the docment and teh memo",
         {{"Recieve", "ChangeBtn"}, {"docment", "CancelBtn"}}, "Receive the docment and teh memo", text::kSpellCancelled},
        {"clean text opens no dialog", "Draft the settlement agreement.", {}, "Draft the settlement agreement.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ignore All and Change All last for the whole run, so the session is cleared to keep one
        // case's choices out of the next case.
        service.engine().clearSession();
        answers.assign(c.answers.begin(), c.answers.end());
        dialogsShown = 0;
        edit.setPlainText(QLatin1String(c.text));
        EXPECT_EQ(service.checkControl(nullptr, &edit), c.result);
        EXPECT_EQ(edit.toPlainText(), QLatin1String(c.expected));
        EXPECT_TRUE(answers.empty());
        // A whole text is checked in one dialog that moves from word to word. So one dialog opens
        // when any word is asked about, and none for clean text.
        EXPECT_EQ(dialogsShown, c.answers.empty() ? 0 : 1);
    }
}

TEST_F(SpellCheckDialogTest, IgnoreAllAndChangeAllLastForTheRunAddLastForGood)
{
    // Each of the three words gets a different answer, to show how long each kind of answer lasts.
    answers = {{"Zorbly", "IgnoreAllBtn"}, {"wrk", "ChangeAllBtn", "work"}, {"Quorvelli", "AddBtn"}};
    edit.setPlainText(QStringLiteral("Zorbly wrk Quorvelli"));
    ASSERT_EQ(service.checkControl(nullptr, &edit), 0);
    // A later check in the same run: nothing to ask, "wrk" changed unasked.
    edit.setPlainText(QStringLiteral("Quorvelli and Zorbly wrk"));
    // Same service again: all three words are now ignored, changed or known for the run, so no
    // second dialog opens.
    EXPECT_EQ(service.checkControl(nullptr, &edit), 0);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Quorvelli and Zorbly work"));
    EXPECT_EQ(dialogsShown, 1);

    // The next run knows only the added word.
    text::SpellService next;
    next.setUp(programDir);
    next.setModalRunner(scriptedRunner());
    answers = {{"Zorbly", "IgnoreBtn"}, {"wrk", "IgnoreBtn"}};
    edit.setPlainText(QStringLiteral("Quorvelli Zorbly wrk"));
    EXPECT_EQ(next.checkControl(nullptr, &edit), 0);
    EXPECT_TRUE(answers.empty());
}

TEST_F(SpellCheckDialogTest, OptionsAreStoredAndApplyToTheCheckUnderWay)
{
    // One runner for both dialogs. The options dialog unticks Ignore capitals and is accepted; the
    // checking dialog opens it while at Zorbly.
    service.setModalRunner([this](QDialog& d) {
        if (auto* o = qobject_cast<text::SpellOptionsDialog*>(&d)) {
            o->IgnoreCapitalsCB->setChecked(false);
            o->OkBtn->click();
            return o->result();
        }
        auto* check = qobject_cast<text::SpellCheckDialog*>(&d);
        EXPECT_EQ(check->currentWord(), QStringLiteral("Zorbly"));
        check->OptionsBtn->click(); // capitals are checked from now on
        EXPECT_EQ(check->currentWord(), QStringLiteral("Zorbly"));
        check->IgnoreBtn->click();
        // XQZZY, all capitals, is asked about only because the option changed while the check was
        // under way.
        EXPECT_EQ(check->currentWord(), QStringLiteral("XQZZY"));
        check->IgnoreBtn->click();
        return check->result();
    });
    edit.setPlainText(QStringLiteral("Zorbly XQZZY"));
    EXPECT_EQ(service.checkControl(nullptr, &edit), 0);
    // The option is written under the spelling key as "N" and read back as off.
    EXPECT_EQ(stored(QStringLiteral("IgnoreCapitalWords"), spellingSettingsKey()), QStringLiteral("N"));
    EXPECT_FALSE(text::readSpellOptions().ignoreCapitals);
}

} // namespace
} // namespace qvw::test
