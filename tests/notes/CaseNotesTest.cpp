// The case notes read for a case: the client's own notes first, then the matter's.
#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "data/BFilesU2.h"
#include "notes/CaseNotes.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::notes;
using namespace qvw::notes::test;
using qvw::test::QvwTest;

namespace {

// Each test gets a fresh master folder. TearDown closes all record files even though each run is
// expected to close slot 199 itself.
class CaseNotesTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
    }
    void TearDown() override
    {
        CloseAllRecordFiles();
        QvwTest::TearDown();
    }
    // Renders each line as "client" or "case", then "/D" if it is delinquent, then its text.
    static QStringList texts(const CaseNotes& n)
    {
        QStringList out;
        for (const NoteLine& l : n.lines)
            out << QStringLiteral("%1%2 %3").arg(l.clientWide ? "client" : "case", l.delinquent ? "/D" : "", l.text);
        return out;
    }
    QString master;
};

} // namespace

TEST_F(CaseNotesTest, ClientNotesThenTheMattersOwnInLineOrder)
{
    // The records are stored out of order. An empty suffix marks a client-wide note and type D
    // marks it delinquent. Matter 2 and the ACMEX and ACM notes must be left out, so the code is
    // matched exactly, not by prefix.
    writeHostFile(master, "note.lf",
                  {note("ACME", "1", 2, 'N', "Second line"), note("ACME", "", 1, 'D', "Account 120 days overdue"),
                   note("ACME", "1", 1, 'N', "First line"), note("ACME", "2", 1, 'N', "Other matter"),
                   note("ACMEX", "1", 1, 'N', "Other client, longer code"), note("ACM", "", 1, 'N', "Shorter code")});
    // A lower-case client code and a suffix with a leading space still find ACME-1.
    const CaseNotes n = readCaseNotes(master, QStringLiteral("acme"), QStringLiteral(" 1"));
    ASSERT_TRUE(n.ok) << n.error.toStdString();
    EXPECT_EQ(texts(n), (QStringList{"client/D Account 120 days overdue", "case First line", "case Second line"}));
    const QString shown = notesText(n);
    // Delinquent lines are marked in the shown text, and the client section comes before the case
    // section.
    EXPECT_TRUE(shown.contains(QStringLiteral("[Delinquent account] Account 120 days overdue"))) << shown.toStdString();
    EXPECT_LT(shown.indexOf(QStringLiteral("Client ACME:")), shown.indexOf(QStringLiteral("Case ACME-1:")));
    EXPECT_FALSE(IsRecordFileOpen(199)) << "slot 199 is for short-lived files";
}

TEST_F(CaseNotesTest, NoNotesFileOrNoNotesIsAnEmptyList)
{
    // A missing notes file is not an error: the result is ok and empty, unlike the calendar's
    // missing file.
    const CaseNotes none = readCaseNotes(master, QStringLiteral("ACME"), QStringLiteral("1"));
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(notesText(none), QStringLiteral("There are no notes for this case."));

    // A file that holds only other clients' notes also gives an empty list.
    writeHostFile(master, "note.lf", {note("ZEN", "7", 1, 'N', "Someone else")});
    EXPECT_TRUE(readCaseNotes(master, QStringLiteral("ACME"), QStringLiteral("1")).empty());
}

TEST_F(CaseNotesTest, ADamagedNotesFileGivesAReason)
{
    QFile damaged(master + QStringLiteral("/note.lf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("garbage");
    damaged.close();
    // A file that is not a record file gives ok false with a reason, and slot 199 is closed again
    // afterward.
    const CaseNotes n = readCaseNotes(master, QStringLiteral("ACME"), QStringLiteral("1"));
    EXPECT_FALSE(n.ok);
    EXPECT_TRUE(n.error.startsWith(QStringLiteral("The case notes could not be read.")));
    EXPECT_FALSE(IsRecordFileOpen(199));
}
