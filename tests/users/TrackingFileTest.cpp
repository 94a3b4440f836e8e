// The tracking file: the record formats both programs write, reading stamps, creating
// and opening the file, and deleting it only when no station has it open.
#include "TrackingTestSupport.h"

#include "recman/RecordManager.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::test;

namespace {

const QByteArray kBlanks40(40, ' ');

// Pads to 40 and cuts anything longer, because the third argument truncates.
QByteArray name40(const char* name) { return QByteArray(name).leftJustified(40, ' ', true); }

struct FormatCase {
    const char* name;
    QByteArray actual;
    QByteArray expected;
};

} // namespace

TEST(TrackingFormats, BuildTheFiftyBytesEachWriterWrites)
{
    // Each writer builds the 50 bytes after the four the record manager numbers: a header is "!!",
    // an eight-character stamp and 40 blanks; a station is its ID, 40 name bytes and an
    // eight-character stamp.
    const FormatCase cases[] = {
        {"new header", tracking::newHeader(), "!!       1" + kBlanks40},
        {"new header, other format", tracking::formatData("%-50s", {QStringLiteral("!!       1")}), "!!       1" + kBlanks40},
        {"advanced header", tracking::advancedHeader(2), "!!       2" + kBlanks40},
        {"advanced header, eight digits", tracking::advancedHeader(12345678), "!!12345678" + kBlanks40},
        {"entry station, header's stamp",
         tracking::formatData(tracking::kEntryStationFormat, {"AB", "John Smith", "       1"}),
         stationBytes("AB", name40("John Smith"), "       1")},
        {"entry station, first stamp", tracking::formatData(tracking::kEntryFirstFormat, {"AB", "John Smith", "1"}),
         stationBytes("AB", name40("John Smith"), "       1")},
        {"registration copies the stamp as it is",
         tracking::formatData(tracking::kRegistrationFormat, {"AB", "", "4"}), stationBytes("AB", kBlanks40, "4       ")},
        {"refresh stamps right-aligned", tracking::formatData(tracking::kRefreshFormat, {"C1", "Ann", "12"}),
         stationBytes("C1", name40("Ann"), "      12")},
        {"a name longer than 40 is cut",
         tracking::formatData(tracking::kRefreshFormat, {"AB", QString(45, QLatin1Char('x')), "3"}),
         stationBytes("AB", QByteArray(40, 'x'), "       3")},
        {"a right-aligned users-file name keeps its blanks",
         tracking::formatData(tracking::kRefreshFormat, {"AB", QStringLiteral("%1").arg(QStringLiteral("Bo"), 39), "3"}),
         stationBytes("AB", QByteArray(37, ' ') + "Bo ", "       3")},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is checked first so that a length error shows even where the content differs
        // only at the end.
        EXPECT_EQ(c.actual.size(), 50);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(TrackingFormats, ReadersTrimStampsEitherWayAndTakeBlankAsZero)
{
    struct Case {
        const char* name;
        QByteArray field;
        std::optional<long long> value;
    } const cases[] = {
        {"right-aligned", "      12", 12},
        {"left-aligned", "7       ", 7},
        {"blank", "        ", 0},
        {"not a number", "  1x    ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tracking::readNumber(c.field), c.value);
        // The four leading zero bytes stand where the record manager's number goes, so the stamp
        // is read at the same offset as in a stored record.
        const QByteArray record = QByteArray(4, '\0') + stationBytes("AB", kBlanks40, c.field);
        EXPECT_EQ(tracking::stationStamp(record), c.value);
    }
    const QByteArray header = QByteArray(4, '\0') + tracking::advancedHeader(31);
    EXPECT_TRUE(tracking::isHeader(header));
    EXPECT_EQ(tracking::headerCycle(header), 31);
    // headerStamp returns the raw eight bytes, right-aligned, while headerCycle parses them to 31.
    EXPECT_EQ(tracking::headerStamp(header), QByteArray("      31"));
    // A short record reads as blanks past its end rather than past the buffer.
    EXPECT_EQ(tracking::stationStamp(QByteArray(4, '\0') + "AB"), 0);
}

class TrackingFileTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->mkdir(QStringLiteral("program"));
    }
    void TearDown() override
    {
        // Closing the slot here keeps a test that failed while the file was open from holding it
        // into the next test.
        tracking::closeTrackingFile();
        QvwTest::TearDown();
    }

    // Hidden files are listed too, so any side file left by the record manager would show.
    QStringList entries() const { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

    QString dir;
};

TEST_F(TrackingFileTest, CreatedWith54ByteRecordsAndTheThreeKeys)
{
    QString error;
    ASSERT_TRUE(tracking::createTrackingFile(dir, error)) << error.toStdString();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("WSUsers.Trk")});

    std::unique_ptr<recman::RecordFile> file;
    ASSERT_EQ(recman::engine().open(QFile::encodeName(dir + QStringLiteral("/WSUsers.Trk")).toStdString(), file), 0);
    const recman::FileDefinition& def = file->definition();
    EXPECT_EQ(def.recordLength, 54);
    ASSERT_EQ(def.segments.size(), 3u);
    EXPECT_TRUE(def.segments[0].autoincrement);
    // Key segment 1 is the two-byte station ID, held unique; segment 2 is the 40-byte name, which
    // may repeat and may change.
    EXPECT_EQ(def.segments[1].position, 5);
    EXPECT_EQ(def.segments[1].length, 2);
    EXPECT_FALSE(def.segments[1].duplicates);
    EXPECT_EQ(def.segments[2].position, 7);
    EXPECT_EQ(def.segments[2].length, 40);
    EXPECT_TRUE(def.segments[2].duplicates);
    EXPECT_TRUE(def.segments[2].modifiable);
    file.reset();

    tracking::openTrackingFile(dir);
    // Key 1 is current after opening, which is why the lookup below can search by the two-byte ID
    // "!!".
    EXPECT_EQ(RecordKey(tracking::kSlot), 1);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    TDynCharArr record;
    ASSERT_TRUE(FindEqualRecord(tracking::kSlot, "!!", record));
    EXPECT_EQ(record.size(), 54);
    EXPECT_NE(record.left(4), QByteArray(4, '\0')); // the record manager numbered it
}

TEST_F(TrackingFileTest, CreatingKeepsAFileThatAppearedMeanwhile)
{
    QString error;
    ASSERT_TRUE(tracking::createTrackingFile(dir, error));
    tracking::openTrackingFile(dir);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    InsertRecord(tracking::kSlot, tracking::formatData(tracking::kRefreshFormat, {"AB", "Ann", "1"}));
    tracking::closeTrackingFile();

    // A second station that saw no file a moment ago must not wipe the first one's entry.
    EXPECT_TRUE(tracking::createTrackingFile(dir, error));
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_EQ(s.headers, 1);
    EXPECT_TRUE(s.has(QStringLiteral("AB")));
}

TEST_F(TrackingFileTest, AnExistingFileIsFoundWhateverItsLetterCase)
{
    QString error;
    ASSERT_TRUE(CreateRecordFile(dir + QStringLiteral("/WSUSERS.TRK"), 54, 3, error, true, tracking::keySegments()));
    EXPECT_TRUE(tracking::trackingFileExists(dir));
    // The existing upper-case file counts as the tracking file, and creating adds no second file
    // in another case.
    EXPECT_TRUE(tracking::createTrackingFile(dir, error));
    tracking::openTrackingFile(dir);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    tracking::closeTrackingFile();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("WSUSERS.TRK")});
    // Deleting finds the file under its upper-case name.
    EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::Deleted);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(TrackingFileTest, ADamagedFileIsReportedAndLeftAlone)
{
    QFile f(dir + QStringLiteral("/WSUsers.Trk"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a record file");
    f.close();

    try {
        tracking::openTrackingFile(dir);
        FAIL() << "opened a damaged file";
    } catch (const Abort& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("The file "))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral(" could not be opened.\r\rBtrieve status "))) << e.what();
    }
    // A failed open leaves the tracking slot closed.
    EXPECT_FALSE(tracking::trackingFileOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The damaged content is left exactly as written.
    EXPECT_EQ(f.readAll(), QByteArray("this is not a record file"));
    f.close();
    // The failed open kept nothing that would count as a user of the file.
    EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::Deleted);
}

TEST_F(TrackingFileTest, AnExistingFileIsExaminedAndADamagedOneReplacedByAnEmptyOne)
{
    const QString path = dir + QStringLiteral("/WSUsers.Trk");
    struct Case {
        const char* name;
        std::function<void()> make;
        tracking::FileCondition condition;
    } const cases[] = {
        {"no file", [] {}, tracking::FileCondition::Missing},
        {"a tracking file",
         [&] {
             QString error;
             ASSERT_TRUE(tracking::createTrackingFile(dir, error));
         },
         tracking::FileCondition::Usable},
        {"no record file",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is not a record file");
         },
         tracking::FileCondition::Damaged},
        {"an empty file",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         tracking::FileCondition::Damaged},
        {"a record file of another layout",
         [&] {
             QString error;
             // A record file of the right length, but made with 2 where a real tracking file is
             // made with 3.
             ASSERT_TRUE(CreateRecordFile(path, 54, 2, error, true, tracking::keySegments()));
         },
         tracking::FileCondition::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        c.make();
        QString error;
        EXPECT_EQ(tracking::examineTrackingFile(dir, &error), c.condition);
        // Only a damaged file comes with an explanation.
        EXPECT_EQ(error.isEmpty(), c.condition != tracking::FileCondition::Damaged) << error.toStdString();
        if (c.condition != tracking::FileCondition::Damaged)
            continue;
        EXPECT_FALSE(tracking::trackingFileInUse(dir));
        // A damaged file no one has open is replaced by an empty, usable tracking file with no
        // header and no stations.
        ASSERT_EQ(tracking::replaceTrackingFile(dir, error), tracking::Replacement::Replaced) << error.toStdString();
        EXPECT_EQ(tracking::examineTrackingFile(dir), tracking::FileCondition::Usable);
        const TrackingSnapshot s = readTracking(dir);
        EXPECT_TRUE(s.exists);
        EXPECT_EQ(s.headers, 0);
        EXPECT_TRUE(s.records.empty());
    }
}

TEST_F(TrackingFileTest, AFileInUseIsNotReplaced)
{
    QString error;
    ASSERT_TRUE(tracking::createTrackingFile(dir, error));
    tracking::openTrackingFile(dir);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    // This program's own open counts as use, just as another station's does.
    EXPECT_TRUE(tracking::trackingFileInUse(dir)) << "this program's own use";
    EXPECT_EQ(tracking::replaceTrackingFile(dir, error), tracking::Replacement::InUse);
    tracking::closeTrackingFile();
    {
        Peer other(QStringLiteral("holdTrackingFile"), {dir});
        ASSERT_EQ(other.readLine(), QStringLiteral("open"));
        EXPECT_TRUE(tracking::trackingFileInUse(dir)) << "another station's use";
        EXPECT_EQ(tracking::replaceTrackingFile(dir, error), tracking::Replacement::InUse);
        EXPECT_EQ(other.quit(), 0);
    }
    // Neither refused replace touched the file: its one header is still there.
    EXPECT_EQ(readTracking(dir).headers, 1) << "the file is unchanged";
    EXPECT_FALSE(tracking::trackingFileInUse(dir));
}

TEST_F(TrackingFileTest, DeletingFailsWhileAnyStationHasTheFileOpen)
{
    // A file that is not there reports Missing rather than Deleted.
    EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::Missing);

    QString error;
    ASSERT_TRUE(tracking::createTrackingFile(dir, error));
    tracking::openTrackingFile(dir);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::InUse) << "this program's own use";
    tracking::closeTrackingFile();

    {
        Peer other(QStringLiteral("holdTrackingFile"), {dir});
        ASSERT_EQ(other.readLine(), QStringLiteral("open"));
        EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::InUse) << "another station's use";
        // The refused delete left the file and its header in place.
        EXPECT_EQ(readTracking(dir).headers, 1) << "the file is unchanged";
        EXPECT_EQ(other.quit(), 0);
    }
    EXPECT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::Deleted);
    EXPECT_FALSE(tracking::trackingFileExists(dir));
    // No side file is left after deletion either.
    EXPECT_TRUE(entries().isEmpty()) << entries().join(QLatin1Char(' ')).toStdString();
}

TEST_F(TrackingFileTest, AFileDeletedAndMadeAgainIsANewEmptyFile)
{
    QString error;
    ASSERT_TRUE(tracking::createTrackingFile(dir, error));
    tracking::openTrackingFile(dir);
    InsertRecord(tracking::kSlot, tracking::newHeader());
    tracking::closeTrackingFile();
    ASSERT_EQ(tracking::deleteTrackingFile(dir), tracking::Removal::Deleted);

    // Creating after a delete starts a fresh file; the old header does not come back.
    ASSERT_TRUE(tracking::createTrackingFile(dir, error));
    const TrackingSnapshot s = readTracking(dir);
    EXPECT_TRUE(s.exists);
    EXPECT_EQ(s.headers, 0);
    EXPECT_TRUE(s.records.empty());
}
