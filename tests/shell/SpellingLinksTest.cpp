// The spell check of the description on a real main window: each of its commands (the
// tool button, the Edit menu and the description's context menu) opens the checking
// dialog on the field and the corrections land in the description; an expanded
// description is refused with the request to unexpand it first.
#include "EntryLinksFixture.h"
#include "text/SpellTestSupport.h"

#include "shell/DescriptionLinks.h"
#include "shell/SpellingLinks.h"

#include <QAction>
#include <QToolButton>

using namespace qvw;
using namespace qvw::test;

namespace {

class SpellingLinksTest : public EntryLinksFixture, public SpellScript {
protected:
    // SetUp asserts that the system dictionary file exists, so a machine without it fails here and
    // not inside a check. The lists are built before the description links are installed. The
    // scripted runner replaces the service's modal runner before setUp(programDir), so every
    // checking dialog the service opens is answered from `answers` and recorded in `asked` rather
    // than waiting on a real modal loop.
    void SetUp() override
    {
        EntryLinksFixture::SetUp();
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"))) << "hunspell-en-us is installed";
        buildLists();
        description = installDescriptionLinks(*w, *links);
        spelling = installSpellingLinks(*w, nullptr, programDir, {});
        spelling->setModalRunner(scriptedRunner());
        ASSERT_TRUE(spelling->setUp(programDir));
    }
    void TearDown() override
    {
        // The system dictionary folder is reset to an empty string before the base teardown, so a
        // folder chosen during one test does not carry into the next.
        text::SpellEngine::setSystemDictionaryFolder(QString());
        EntryLinksFixture::TearDown();
    }

    QString text() const { return w->Description->toPlainText(); }

    DescriptionLinks* description = nullptr;
    text::SpellService* spelling = nullptr;
};

} // namespace

TEST_F(SpellingLinksTest, EachCommandCorrectsTheDescriptionBeingEntered)
{
    // Each entry pairs a trace name with the action that starts the check. The loop resets the
    // text, the asked words, the scripted answers and the prompts before each one, so all three
    // commands start from the same state and must give the same result.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"tool button", [this] { w->SpeedButton5->click(); }},
        {"Edit menu", [this] { w->action(QStringLiteral("SpellCheck1"))->trigger(); }},
        {"description's context menu", [this] { w->action(QStringLiteral("Spellcheck2"))->trigger(); }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        w->Description->setPlainText(QStringLiteral("Reviewd the patent file and drafted a lettr."));
        asked.clear();
        // Each answer gives the misspelt word, the dialog button pressed and its replacement. The
        // words must be asked in text order, and an empty `answers` afterwards shows every
        // scripted reply was used.
        answers = {{QStringLiteral("Reviewd"), "ChangeBtn", QStringLiteral("Reviewed")},
                   {QStringLiteral("lettr"), "ChangeBtn", QStringLiteral("letter")}};
        prompts.clear();
        run();
        EXPECT_EQ(asked, (QStringList{QStringLiteral("Reviewd"), QStringLiteral("lettr")}));
        EXPECT_EQ(text(), QStringLiteral("Reviewed the patent file and drafted a letter."));
        EXPECT_TRUE(answers.empty());
    }
}

TEST_F(SpellingLinksTest, AnExpandedDescriptionIsRefusedUntilContracted)
{
    w->Description->setPlainText(QStringLiteral("Met +CLT abuot the lease"));
    // The first double click expands the description and makes the field read-only. The expanded
    // text is kept so the refused check can be shown to have left it untouched.
    description->DescriptionDblClick();
    ASSERT_TRUE(w->Description->isReadOnly()) << "expanded";
    const QString expanded = text();

    w->action(QStringLiteral("SpellCheck1"))->trigger();
    // A zero dialog count shows the refusal comes before any checking dialog opens. Its only trace
    // is one information prompt.
    EXPECT_EQ(SpellScript::dialogsShown, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Information);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Please 'unexpand' your description\rbefore running the spell checker."));
    EXPECT_EQ(text(), expanded) << "nothing changed";

    // A second double click contracts the field again. The check then runs once and corrects only
    // the word that was answered, while the "+CLT" code stays as typed.
    description->DescriptionDblClick();
    ASSERT_FALSE(w->Description->isReadOnly()) << "contracted";
    answers = {{QStringLiteral("abuot"), "ChangeBtn", QStringLiteral("about")}};
    w->action(QStringLiteral("SpellCheck1"))->trigger();
    EXPECT_EQ(SpellScript::dialogsShown, 1);
    EXPECT_EQ(text(), QStringLiteral("Met +CLT about the lease")) << "the codes are left as typed";
}
