// The set-up at the first activation: the missing-files warning of a first start, the six
// values under the spelling key, and a later start that keeps them and says nothing.
#include "SpellTestSupport.h"

#include "platform/Registry.h"

namespace qvw::test {
namespace {

using SpellSetupTest = SpellFixture;

TEST_F(SpellSetupTest, FirstStartWarnsOnlyWhenFilesAreMissingAndWritesTheValues)
{
    struct Case {
        const char* name;
        bool dictionaryInstalled;
        bool helpFile;
        bool warns;
    } cases[] = {
        {"dictionary and help present", true, true, false},
        {"no dictionary anywhere", false, true, true},
        {"no help file", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RegEdit wipe;
            wipe.deleteKey(spellingSettingsKey());
            Registry().apply(wipe);
        }
        prompts.clear();
        const QString empty = env->mkdir(QStringLiteral("nodict"));
        text::SpellEngine::setSystemDictionaryFolder(c.dictionaryInstalled ? QString() : empty);
        QFile::remove(programDir + QStringLiteral("/SSCE.hlp"));
        if (c.helpFile) {
            QFile help(programDir + QStringLiteral("/SSCE.hlp"));
            ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        }

        text::SpellService service;
        const bool ready = service.setUp(programDir);
        EXPECT_EQ(ready, c.dictionaryInstalled);
        if (c.warns) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
            EXPECT_EQ(prompts.last().text, text::missingFilesMessage(programDir));
            EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("program folder: ") + programDir + QStringLiteral(".\r\r")));
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        }
        const QString key = spellingSettingsKey();
        EXPECT_EQ(stored(QStringLiteral("MainLexPath"), key), programDir);
        EXPECT_EQ(stored(QStringLiteral("MainLexFiles"), key), QStringLiteral("en_US.aff,en_US.dic"));
        EXPECT_EQ(stored(QStringLiteral("UserLexPath"), key), programDir);
        EXPECT_EQ(stored(QStringLiteral("UserLexFiles"), key), QStringLiteral("correct.tlx,userdic.tlx"));
        EXPECT_EQ(stored(QStringLiteral("HelpFile"), key), programDir + QStringLiteral("/SSCE.hlp"));
        quint32 budget = 0;
        EXPECT_EQ(Registry().readDword(key, QStringLiteral("MemBudget"), &budget), RegStatus::Ok);
        EXPECT_EQ(budget, 0xFFFFFFFFu);

        // The next start keeps the values and says nothing, files or not.
        prompts.clear();
        text::SpellService next;
        EXPECT_EQ(next.setUp(programDir), c.dictionaryInstalled);
        EXPECT_TRUE(prompts.shown().empty());

        // Without word lists a check gives the warning and the cancel result, never a crash.
        if (!c.dictionaryInstalled) {
            EXPECT_FALSE(next.ensureReady());
            EXPECT_EQ(prompts.texts(), QStringList{text::missingFilesMessage(programDir)});
        }
    }
}

TEST_F(SpellSetupTest, AFailedWriteStopsTheFirstStartsWrites)
{
    {
        RegEdit key;
        key.createKey(spellingSettingsKey());
        ASSERT_EQ(Registry().apply(key), RegStatus::Ok);
    }
    QFile help(programDir + QStringLiteral("/SSCE.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    refuseWrites();
    text::SpellService service;
    service.setUp(programDir);
    // The first refused write is reported once; nothing after it is tried.
    EXPECT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QLatin1Char('|')).toStdString();
    for (const char* name : {"MainLexPath", "MainLexFiles", "HelpFile"})
        EXPECT_EQ(stored(QLatin1String(name), spellingSettingsKey()), QStringLiteral("<absent>")) << name;
}

} // namespace
} // namespace qvw::test
