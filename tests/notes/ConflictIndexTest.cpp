// The conflicts check: names found in any word order, without regard to case or accents,
// in client names, case descriptions, case addresses and the host's conflict file.
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "notes/ConflictIndex.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::notes;
using namespace qvw::notes::test;
using qvw::test::QvwTest;

namespace {

// Seeds the master client, case and address files and a host conflict file, so one index sees all
// four sources.
class ConflictIndexTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        host = env->mkdir(QStringLiteral("host"));
        // ACME has no first name, and LONE has no matters, so its client-name match carries an
        // empty suffix.
        writeHostFile(master, "YClient.LF",
                      {client("SMITH", QStringLiteral("John"), QStringLiteral("Smith")),
                       client("NUNEZ", QStringLiteral("Jos\u00e9"), QStringLiteral("N\u00fa\u00f1ez")),
                       client("ACME", {}, QStringLiteral("Acme Manufacturing, Inc.")),
                       client("LONE", QStringLiteral("Lone"), QStringLiteral("Ranger"))});
        // The trailing true closes SMITH-2, which search reports as "Closed"; the other matters
        // read "Open".
        writeHostFile(master, "YCase.LF",
                      {matter("SMITH", "1", QStringLiteral("Smith estate plan")),
                       matter("SMITH", "2", QStringLiteral("Smith v. Jones"), true),
                       matter("NUNEZ", "1", QStringLiteral("Immigration matter")),
                       matter("ACME", "1", QStringLiteral("Acme - supply dispute with M\u00fcller GmbH"))});
        writeHostFile(master, "CaseAddr.lf", {address("ACME", "1", QStringLiteral("Fran\u00e7oise L\u00e9vesque"))});
        // Latin-1 has no code for U+0159, so it is replaced with a plain r before the record is
        // written as Latin-1. A query typed with that accent must still match the stored plain
        // letter.
        writeHostFile(host, "Conflict.lc",
                      {conflictRecord(QStringLiteral("ADVERSE  Dvo\u0159\u00e1k, Anton\u00edn   Parkside")
                                          .replace(QChar(0x0159), QLatin1Char('r'))),
                       conflictRecord(QStringLiteral("RELATED  Smith, Jane   Acme supply dispute"))});
    }
    // When withHost is false, an empty host folder is passed, and the index is built from master
    // files only. A failed build is reported with its error text.
    ConflictIndex built(bool withHost = true)
    {
        ConflictIndex index;
        QString error;
        EXPECT_TRUE(index.build({master, withHost ? host : QString()}, error)) << error.toStdString();
        return index;
    }
    // Each match becomes "code-suffix", or "-" when no client is named, then its status if it has
    // one, then the source's text.
    static QStringList rows(const std::vector<ConflictMatch>& matches)
    {
        QStringList out;
        for (const ConflictMatch& m : matches) {
            QStringList parts{m.clientCode.isEmpty() ? QStringLiteral("-") : m.clientCode + QLatin1Char('-') + m.caseSuffix};
            if (!m.status.isEmpty())
                parts << m.status;
            out << (parts << sourceText(m.source)).join(QLatin1Char(' '));
        }
        return out;
    }
    QString master, host;
};

} // namespace

TEST_F(ConflictIndexTest, FindsNamesReorderedAndAccentedWherever)
{
    const ConflictIndex index = built();
    struct Case {
        const char* name;
        QString query;
        QStringList rows;
    };
    // "smi jo" matches by word beginnings, which also catches SMITH-2's description "Smith v.
    // Jones". "john jones" finds nothing because every word must match within one entry. "Jane
    // Smith" finds only the conflict record, since no client is named Jane.
    const Case cases[] = {
        {"client name reordered, every matter with its status", QStringLiteral("JOHN smith"),
         {"SMITH-1 Open Client name", "SMITH-2 Closed Client name"}},
        {"word beginnings", QStringLiteral("smi jo"),
         {"SMITH-1 Open Client name", "SMITH-2 Closed Client name", "SMITH-2 Closed Case description"}},
        {"accents typed plainly", QStringLiteral("Nunez Jose"), {"NUNEZ-1 Open Client name"}},
        {"accents typed, stored with other accents", QStringLiteral("Dvo\u0159\u00e1k"), {"- Conflict file"}},
        {"accented in the conflict file, typed plainly", QStringLiteral("antonin dvorak"), {"- Conflict file"}},
        {"case description", QStringLiteral("muller"), {"ACME-1 Open Case description"}},
        {"case address", QStringLiteral("levesque francoise"), {"ACME-1 Open Case address"}},
        {"conflict file names no client", QStringLiteral("Jane Smith"), {"- Conflict file"}},
        {"every word must match", QStringLiteral("john jones"), {}},
        {"punctuation is no word", QStringLiteral("Smith, John."), {"SMITH-1 Open Client name", "SMITH-2 Closed Client name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList got = rows(index.search(c.query));
        EXPECT_EQ(got, c.rows) << got.join(QStringLiteral(" | ")).toStdString();
    }
    // Punctuation alone gives no words, and no words means no matches.
    EXPECT_TRUE(index.search(QStringLiteral(" , ")).empty()) << "no words, no search";
}

TEST_F(ConflictIndexTest, WithoutAHostFolderTheConflictFileIsLeftOut)
{
    const ConflictIndex index = built(false);
    EXPECT_TRUE(index.search(QStringLiteral("dvorak")).empty());
    // LONE has no matters, yet its client name still matches.
    EXPECT_FALSE(index.search(QStringLiteral("ranger")).empty()) << "a client without matters still shows";
    EXPECT_EQ(index.search(QStringLiteral("ranger")).front().caseSuffix, QString());
}

TEST_F(ConflictIndexTest, SeesANewValidationSetAndKeepsTheOldIndexOnFailure)
{
    ConflictIndex index = built();
    const ConflictIndex::Sources sources{master, host};
    // upToDate compares the sources given with those the index was built from, and also notices
    // when one of their files is removed.
    EXPECT_TRUE(index.upToDate(sources));
    EXPECT_FALSE(index.upToDate({master, QString()})) << "another host folder";

    QFile::remove(host + QStringLiteral("/Conflict.lc"));
    EXPECT_FALSE(index.upToDate(sources)) << "the conflict file went away";

    QFile::remove(master + QStringLiteral("/YClient.LF"));
    QString error;
    // The failed build reports that the client and case files are missing, and the index built
    // earlier keeps answering searches.
    EXPECT_FALSE(index.build(sources, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The client and case files were not found in "))) << error.toStdString();
    EXPECT_FALSE(index.search(QStringLiteral("john smith")).empty()) << "the old index answers until a new one is built";
}

TEST(ConflictReportTest, ListsTheSearchAndEveryMatch)
{
    ConflictMatch m;
    m.clientCode = QStringLiteral("SMITH");
    m.clientName = QStringLiteral("Smith, John");
    m.caseSuffix = QStringLiteral("2");
    m.status = QStringLiteral("Closed");
    m.source = MatchSource::ClientName;
    m.matched = QStringLiteral("John / Smith");
    // The query in the report heading has its runs of spaces collapsed and its ends trimmed.
    const QStringList lines = conflictReport(QStringLiteral("  john   smith "), {m}).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Conflicts check for \"john smith\""));
    EXPECT_EQ(lines.value(1), QStringLiteral("1 match"));
    EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("SMITH   Smith, John"))) << lines.value(4).toStdString();
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral("Closed Client name      John / Smith")));
}
