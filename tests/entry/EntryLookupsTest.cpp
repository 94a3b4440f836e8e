// BuildLookupLists: the start-up checkpoints in order, the diagnostic skip, the messages
// of missing files and missing indexes, the older host format (six case keys), the rate
// files' warning, and building again over handles already open.
#include "EntryTestSupport.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// The missing-file and missing-index messages expected below each end with kTerminate and then
// kSupport, so editing either constant changes all six expected texts at once.
const QString kTerminate = QStringLiteral("\rQuorvel Remote for Windows will terminate.");
const QString kSupport = QStringLiteral("\r\rPlease call NVX, Inc. for assistance.");

// Each test gets its own master folder. It builds lookups from whichever MasterFiles the test
// chooses to write there, and then checks the prompts, the checkpoint trail, the lists and the
// open record slots.
class EntryLookupsTest : public qvw::test::QvwTest {
protected:
    // SetUp only records rows in files: one client, one matter of that client, one employee, two
    // codes and one group rate. Nothing reaches the disk until a test calls files.write, so each
    // test decides which files to leave out or redefine.
    void SetUp() override
    {
        QvwTest::SetUp();
        master = env->mkdir(QStringLiteral("master"));
        files.client("ACME", "Acme Manufacturing, Inc.");
        files.matter({.client = "ACME", .suffix = "1", .description = "Patent case"});
        files.employee("JDS", "John", "Sterling");
        files.code('G', 'F', "L1", "Case assessment");
        files.code('N', 'F', "CLT", "conference with client");
        files.groupRate("EJDS GL1  ", 'H', 47500);
    }
    // The lookup handles and the code table are closed before the base class tears down the test
    // environment that created the master folder.
    void TearDown() override
    {
        lookups.close();
        dm.Codes_.close();
        QvwTest::TearDown();
    }

    // The data module is pointed at master again on every call, so a second build uses the same
    // folder. The checkpoint callback stores each (n, text) as "n:text". For example, (2, "Opened
    // YTABLE;RES     (02)") becomes "2:Opened YTABLE;RES     (02)".
    bool build(bool skip = false)
    {
        dm.setMasterDir(master);
        BuildOptions options;
        options.skipCodeAndCaseLists = skip;
        options.checkpoint = [this](int n, const QString& text) { checkpoints << QString::number(n) + QLatin1Char(':') + text; };
        return lookups.BuildLookupLists(dm, options);
    }

    // A definition of `name` with only the keys below `keyCount`.
    static recman::FileDefinition withKeys(const char* name, int keyCount)
    {
        // The segments of keys numbered keyCount and above are dropped. For example,
        // withKeys(name, 3) keeps only the segments of keys 0, 1 and 2, which makes the file look
        // as if its later indexes were never built.
        recman::FileDefinition def = layout::fileDefinition(*layout::masterFile(QLatin1String(name)));
        std::erase_if(def.segments, [keyCount](const recman::KeySegment& s) { return s.keyNumber >= keyCount; });
        return def;
    }

    QString master;
    MasterFiles files;
    TQVWDataMod dm;
    EntryLookups lookups;
    QStringList checkpoints;
};

TEST_F(EntryLookupsTest, CheckpointsComeInOrder)
{
    files.write(master);
    ASSERT_TRUE(build());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(checkpoints, (QStringList{
                               QStringLiteral("1:About to create grouping code list     (01)"),
                               QStringLiteral("2:Opened YTABLE;RES     (02)"),
                               QStringLiteral("3:Checked YTABLE supplemental index     (03)"),
                               QStringLiteral("4:Finished reading YTABLE     (04)"),
                               QStringLiteral("5:Finished grouping code lists subroutine: no errors     (05)"),
                               QStringLiteral("6:About to create narrative code list     (06)"),
                               QStringLiteral("7:About to create case list     (07)"),
                               QStringLiteral("8:Able to create YCASE object     (08)"),
                               QStringLiteral("9:About to create client list     (09)"),
                               QStringLiteral("10:Finished sorting client name list     (10)"),
                               QStringLiteral("11:Finished client indexing     (11)"),
                               QStringLiteral("12:About to open employee file     (12)"),
                               QStringLiteral("13:End of subroutine: no errors     (13)"),
                           }));
    // SetUp wrote two codes, one matter and one client, so each list holds exactly one entry.
    EXPECT_EQ(lookups.lists.GroupingCodeList.size(), 1);
    EXPECT_EQ(lookups.lists.NarrativeCodeList.size(), 1);
    EXPECT_EQ(lookups.lists.CaseListByClient.size(), 1);
    EXPECT_EQ(lookups.lists.ClientNameList.size(), 1);
    EXPECT_TRUE(IsRecordFileOpen(ValidationFiles::ClientSlot));
    EXPECT_TRUE(IsRecordFileOpen(ValidationFiles::CaseSlot));
    EXPECT_TRUE(IsRecordFileOpen(ValidationFiles::EmployeeSlot));
    EXPECT_TRUE(lookups.rates.isOpen());
    EXPECT_FALSE(lookups.olderHostFormat());
    // With the full case layout, the client and case slots are read along key 1. Compare
    // SixCaseKeysAreTheOlderHostFormat, where the client slot moves to key 3.
    EXPECT_EQ(RecordKey(ValidationFiles::ClientSlot), 1);
    EXPECT_EQ(RecordKey(ValidationFiles::CaseSlot), 1);
}

// With the skip set, no checkpoint before 9 is recorded, so the code lists and case list stay
// empty. The client list is still built.
TEST_F(EntryLookupsTest, DiagnosticSkipLeavesOutCodeAndCaseLists)
{
    files.write(master);
    ASSERT_TRUE(build(true));
    ASSERT_FALSE(checkpoints.isEmpty());
    EXPECT_TRUE(checkpoints.first().startsWith(QStringLiteral("9:")));
    EXPECT_EQ(lookups.lists.GroupingCodeList.size(), 0);
    EXPECT_EQ(lookups.lists.CaseListByClient.size(), 0);
    EXPECT_EQ(lookups.lists.ClientNameList.size(), 1);
}

TEST_F(EntryLookupsTest, MissingFilesEndTheBuildWithTheirMessage)
{
    struct Case {
        const char* file;
        QString message;
    };
    const Case cases[] = {
        {"YCase.LF", QStringLiteral("Unable to open case file:  status = 12.") + kTerminate + kSupport},
        {"YClient.LF", QStringLiteral("Unable to open client file:  status = 12.") + kTerminate + kSupport},
        {"YEmpl.LF", QStringLiteral("Unable to open Employee file:  status = 12.") + kTerminate + kSupport},
    };
    // Each round starts from an empty folder and writes every file except c.file. Prompts are
    // cleared first, so exactly one error box from this build is expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QDir(master).removeRecursively();
        files.write(master, {c.file});
        prompts.clear();
        EXPECT_FALSE(build());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().kind, MsgKind::Error);
        EXPECT_EQ(prompts.last().text, c.message);
        // The handles are closed inside the loop because the next round removes the folder and
        // builds over freshly written files.
        lookups.close();
        dm.Codes_.close();
    }
}

TEST_F(EntryLookupsTest, MissingIndexesEndTheBuild)
{
    struct Case {
        const char* file;
        int keys;
        QString message;
    };
    const Case cases[] = {
        {"YCase.LF", 5, QStringLiteral("A needed index is missing for the \"Case\" file.") + kTerminate + kSupport},
        {"YClient.LF", 3, QStringLiteral("A needed index is missing for the \"Client\" file.") + kTerminate + kSupport},
        {"YEmpl.LF", 3, QStringLiteral("A needed index is missing for the \"Employee\" file.") + kTerminate + kSupport},
    };
    // Each row writes its file with keys from c.keys upward removed. The build must then stop with
    // that file's own index message rather than a generic one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QDir(master).removeRecursively();
        files.write(master, {}, {{c.file, withKeys(c.file, c.keys)}});
        prompts.clear();
        EXPECT_FALSE(build());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().text, c.message);
        lookups.close();
        dm.Codes_.close();
    }
}

// With YTable cut to keys below 3, only checkpoints 1 and 2 are recorded. The build stops after
// opening the table and before checkpoint 3 reports the supplemental index as checked.
TEST_F(EntryLookupsTest, CodeTableWithoutIndexThreeEndsTheBuild)
{
    files.write(master, {}, {{"YTable.LF", withKeys("YTable.LF", 3)}});
    EXPECT_FALSE(build());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, kCodeTableIndexMissing);
    EXPECT_EQ(checkpoints.size(), 2);
}

// A case file with six keys is not an error here. The build succeeds and switches to the older
// host format.
TEST_F(EntryLookupsTest, SixCaseKeysAreTheOlderHostFormat)
{
    files.write(master, {}, {{"YCase.LF", withKeys("YCase.LF", 6)}});
    ASSERT_TRUE(build());
    EXPECT_TRUE(lookups.olderHostFormat());
    // The client file is then read and looked up along key 3.
    EXPECT_EQ(RecordKey(ValidationFiles::ClientSlot), 3);
}

// A missing rate file only raises a warning. The build still succeeds and reaches checkpoint 13,
// while rates stays closed.
TEST_F(EntryLookupsTest, MissingRateFilesAreShownAndTheBuildGoesOn)
{
    files.write(master, {"YEmrt.LF"});
    ASSERT_TRUE(build());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().kind, MsgKind::Warning);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to open file(s) needed to do rate calculations.\r"
                                                  "Please call NVX,Inc. for assistance"));
    EXPECT_FALSE(lookups.rates.isOpen());
    EXPECT_EQ(checkpoints.last(), QStringLiteral("13:End of subroutine: no errors     (13)"));
}

// The second build runs over handles the first one left open, with only the code table closed in
// between. Its lists still hold one entry each, so nothing is added twice. After close, the case
// slot is shut and the client list is emptied.
TEST_F(EntryLookupsTest, BuildingAgainReopensEverything)
{
    files.write(master);
    ASSERT_TRUE(build());
    dm.Codes_.close();
    ASSERT_TRUE(build());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(lookups.lists.CaseListByClient.size(), 1);
    EXPECT_EQ(lookups.lists.GroupingCodeList.size(), 1);
    lookups.close();
    EXPECT_FALSE(IsRecordFileOpen(ValidationFiles::CaseSlot));
    EXPECT_EQ(lookups.lists.ClientNameList.size(), 0);
}

} // namespace
