// The words a check flags on the real en_US dictionary: codes and billing prefixes never,
// the options' classes of words, suggestions; the user's word lists across runs.
#include "SpellTestSupport.h"

#include "text/SpellText.h"
#include "text/UserDictionaryDialog.h"

namespace qvw::test {
namespace {

// Each test opens its own engine on the installed en_US lists, with the user word lists in the
// scratch program folder.
class SpellTextTest : public SpellFixture {
protected:
    void SetUp() override
    {
        SpellFixture::SetUp();
        ASSERT_TRUE(engine.open(userListsIn(programDir)));
    }
    // Keeps only the flagged words, in text order. prefixCodes tells how many billing codes may
    // lead the text.
    QStringList flagged(const QString& text, int prefixCodes = 0) const
    {
        text::SkipRules rules;
        rules.prefixCodes = prefixCodes;
        QStringList out;
        for (const text::FlaggedWord& w : text::flaggedWords(text, engine, rules))
            out << w.word;
        return out;
    }
    text::SpellEngine engine;
};

TEST_F(SpellTextTest, FlagsMisspellingsButNeverCodesPrefixesOrSkippedClasses)
{
    struct Case {
        const char* name;
        const char* text;
        int prefixCodes;
        QStringList expected;
    } cases[] = {
        {"clean text", "Telephone conference with client regarding settlement.", 0, {}},
        {"misspellings in order", "Recieve the docment from opposing counsel.", 0, {"Recieve", "docment"}},
        {"narrative codes untouched", "+CLT and +xqz then +Zz9 with clinet", 0, {"clinet"}},
        {"code at the very end", "Review +ab", 0, {}},
        {"fee prefix of two codes", "L110 A101 Draftt motion", 2, {"Draftt"}},
        {"cost prefix of one code", "E101 Copiess", 1, {"Copiess"}},
        {"no prefix for trust: codes are words", "L110 Retaner", 0, {"Retaner"}},
        {"prefix only at the start", "Draftt L110 A101 ", 2, {"Draftt"}},
        {"capitals and digits skipped", "ACME LLC filed 2nd amended complaint", 0, {}},
        {"apostrophes inside words", "client's counsel's doesn't", 0, {}},
        {"addresses skipped", "Email to jsmth@exmple.com and www.exmple.org", 0, {}},
        {"hyphens separate words", "follow-up cross-examinn", 0, {"examinn"}},
    };
    // The prefix count does not skip words blindly: in "prefix only at the start" Draftt is the
    // first word and is still flagged. A hyphen splits "cross-examinn", so only "examinn" is
    // flagged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flagged(QLatin1String(c.text), c.prefixCodes), c.expected);
    }
    // With the option off, the mixed case and capitals are checked too.
    engine.options.ignoreCapitals = false;
    // XQZZY is skipped while the option is on, as the capitals-and-digits case shows.
    EXPECT_EQ(flagged(QStringLiteral("XQZZY filed")), QStringList{QStringLiteral("XQZZY")});
}

TEST_F(SpellTextTest, SuggestionsAndWholeWordReplacementKeepCodes)
{
    EXPECT_TRUE(engine.suggestions(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
    EXPECT_TRUE(engine.suggestions(QStringLiteral("docment")).contains(QStringLiteral("document")));

    text::SkipRules fee;
    fee.prefixCodes = 2;
    QString text = QStringLiteral("L110 A101 teh memo; +teh code; teh end; tehran");
    // Two replacements, after the prefix and before "end". "+teh" is a narrative code and "tehran"
    // only holds the letters inside a longer word.
    EXPECT_EQ(text::replaceWholeWord(text, QStringLiteral("teh"), QStringLiteral("the"), fee), 2);
    EXPECT_EQ(text, QStringLiteral("L110 A101 the memo; +teh code; the end; tehran"));
}

TEST_F(SpellTextTest, AddedWordsAndChangesPersistAcrossRunsIgnoredWordsOnlyForTheRun)
{
    const QString text = QStringLiteral("Meeting with Quorvelli about the Zanthrop matter; teh file.");
    // Each word is handled differently: the added word and the change are saved to the user word
    // lists, while Ignore All lasts only for this engine.
    EXPECT_EQ(flagged(text), (QStringList{"Quorvelli", "Zanthrop", "teh"}));
    ASSERT_TRUE(engine.addWord(QStringLiteral("Quorvelli")));
    engine.ignoreAll(QStringLiteral("Zanthrop"));
    ASSERT_TRUE(engine.addChange(QStringLiteral("teh"), QStringLiteral("the")));
    EXPECT_EQ(flagged(text), QStringList{QStringLiteral("teh")}) << "a change is flagged to be applied";
    // nextFlaggedWord from position 0 returns the first flagged word with its stored replacement
    // attached.
    EXPECT_EQ(text::nextFlaggedWord(text, 0, engine, {})->change, QStringLiteral("the"));

    // The next run: the added word and the change are read back, the ignored word is not.
    text::SpellEngine next;
    // A second engine opened on the same folder stands for the next run.
    ASSERT_TRUE(next.open(userListsIn(programDir)));
    EXPECT_TRUE(next.known(QStringLiteral("Quorvelli")));
    EXPECT_FALSE(next.known(QStringLiteral("Zanthrop")));
    EXPECT_EQ(next.changeFor(QStringLiteral("teh")), QStringLiteral("the"));
    // userWords lists only added words; the change is not among them.
    EXPECT_EQ(next.userWords(), QStringList{QStringLiteral("Quorvelli")});

    // Removing is saved too.
    ASSERT_TRUE(next.removeWord(QStringLiteral("Quorvelli")));
    text::SpellEngine third;
    ASSERT_TRUE(third.open(userListsIn(programDir)));
    EXPECT_FALSE(third.known(QStringLiteral("Quorvelli")));
}

TEST_F(SpellTextTest, AWordListThatCannotBeWrittenIsReportedAndTheWordStillAccepted)
{
    text::SpellConfig c = userListsIn(programDir);
    // A user folder that does not exist still opens; only the write on Add fails.
    c.userPath = programDir + QStringLiteral("/no/such/folder");
    ASSERT_TRUE(engine.open(c));
    QString error;
    EXPECT_FALSE(engine.addWord(QStringLiteral("Quorvelli"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The word is accepted for this engine even though saving it failed.
    EXPECT_TRUE(engine.known(QStringLiteral("Quorvelli")));
}

TEST_F(SpellTextTest, ClientNamesGiveTheWordsTheDictionaryLacks)
{
    const QStringList names = {QStringLiteral("ZANTHROPOULOS, GEORGE"), QStringLiteral("Smith & Jones"),
                               QStringLiteral("O'Quorvelli Holdings"), QStringLiteral("ZANTHROPOULOS, MARIA")};
    // Only the two surnames the dictionary lacks come back. The one in capitals, which appears
    // twice, comes back once with an initial capital, and O'Quorvelli keeps its apostrophe. The
    // given names, Smith, Jones, Holdings and '&' add nothing.
    EXPECT_EQ(text::UserDictionaryDialog::wordsToAdd(names, engine),
              (QStringList{"Zanthropoulos", "O'Quorvelli"}));
}

} // namespace
} // namespace qvw::test
