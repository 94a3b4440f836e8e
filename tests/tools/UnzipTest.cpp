// The unzip program's extraction: files land in the target folder and nowhere else;
// unsafe entries, damaged and truncated archives and archives past the limits are refused
// by code before anything is written; existing files are replaced only when asked, and
// never through a link.
#include "Unzip.h"
#include "ZipFixtures.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sstream>

using namespace qvw;
using namespace qvw::test;
namespace pk = qvw::pkunzip;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Every name in a folder, hidden ones included.
QStringList listing(const QString& dir)
{
    // NoDotAndDotDot leaves an empty folder with an empty list, and Hidden and System also list
    // dot files, links and pipes, so a stray temporary or link shows up. Name sorting is
    // case-sensitive, so "YCase.LF" comes before "YClient.LF" ('a' before 'l'), and both come
    // before "plain.txt" because capitals sort first.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Each test starts from a fresh QvwTest environment. The archive path is only named here, so it
// does not exist until a test writes it.
class UnzipTest : public QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        // The target sits two levels down, so a climbing entry would land in folders
        // the test watches.
        outside = env->mkdir(QStringLiteral("outside"));
        target = env->mkdir(QStringLiteral("outside/target"));
        archive = env->file(QStringLiteral("a.zip"));
    }

    // Each call replaces the captured errors and output, so checks after a second call see only
    // that call's messages. The returned exit code is compared against the pk codes.
    int extract(pk::Options options = {})
    {
        std::ostringstream out;
        std::ostringstream err;
        const int code = pk::extract(archive.toStdString(), target.toStdString(), options, out, err);
        errors = QString::fromStdString(err.str());
        output = QString::fromStdString(out.str());
        return code;
    }

    QString outside;
    QString target;
    QString archive;
    QString errors;
    QString output;
};

using Kind = ZipEntry::Kind;

} // namespace

// Only the last name part is kept: "sub/dir/YCase.LF" lands as target/YCase.LF, and the folder
// entry "sub/" creates nothing, so exactly three names appear. The compressed entry is reported as
// inflated, and the stored one as extracted.
TEST_F(UnzipTest, ExtractsEveryFileIntoTheTargetUnderItsLastNamePart)
{
    ASSERT_TRUE(writeZip(archive, {{"YClient.LF", "clients"},
                                   {"sub/dir/YCase.LF", QByteArray(100000, 'c')},
                                   {"sub/", {}, Kind::Folder},
                                   {"plain.txt", "stored", Kind::File, true}}));
    EXPECT_EQ(extract(), pk::Done) << errors.toStdString();
    EXPECT_EQ(listing(target), (QStringList{"YCase.LF", "YClient.LF", "plain.txt"}));
    EXPECT_EQ(readAll(target + "/YClient.LF"), QByteArray("clients"));
    EXPECT_EQ(readAll(target + "/YCase.LF"), QByteArray(100000, 'c'));
    EXPECT_TRUE(output.contains("Inflating: sub/dir/YCase.LF")) << output.toStdString();
    EXPECT_TRUE(output.contains("Extracting: plain.txt"));
}

// With keepFolders the archive path is rebuilt below the target, so sub/dir is created on the way
// to x.lf.
TEST_F(UnzipTest, FoldersAreRecreatedOnlyWhenAsked)
{
    ASSERT_TRUE(writeZip(archive, {{"sub/dir/x.lf", "x"}, {"y.lf", "y"}}));
    pk::Options options;
    options.keepFolders = true;
    EXPECT_EQ(extract(options), pk::Done) << errors.toStdString();
    EXPECT_EQ(readAll(target + "/sub/dir/x.lf"), QByteArray("x"));
    EXPECT_EQ(readAll(target + "/y.lf"), QByteArray("y"));
}

TEST_F(UnzipTest, UnsafeEntriesRefuseTheWholeArchive)
{
    struct Row {
        const char* name;
        ZipEntry bad;
        const char* why;
    };
    const Row rows[] = {
        {"parent folder", {"../evil", "x"}, "leads out of the target folder"},
        {"climbing after a folder", {"a/../../evil", "x"}, "leads out of the target folder"},
        {"backslash parent", {"..\\evil", "x"}, "leads out of the target folder"},
        {"absolute", {QString(outside + "/evil").toStdString(), "x"}, "is an absolute name"},
        {"drive", {"C:\\evil", "x"}, "names a drive"},
        {"symbolic link", {"link", QFile::encodeName(outside + "/evil"), Kind::Link}, "is a symbolic link"},
        {"named pipe", {"pipe", {}, Kind::Fifo}, "is not a plain file"},
    };
    // writeZip truncates, so each row replaces the archive. If a row wrongly writes a file, the
    // leftover also fails the empty-listing checks of the rows after it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A good entry first: the refusal comes before anything is written.
        ASSERT_TRUE(writeZip(archive, {{"good.lf", "good"}, row.bad}));
        EXPECT_EQ(extract(), pk::SevereZipError);
        EXPECT_TRUE(errors.contains(QLatin1String(row.why))) << errors.toStdString();
        EXPECT_TRUE(errors.contains("nothing was extracted")) << errors.toStdString();
        EXPECT_TRUE(listing(target).isEmpty()) << listing(target).join(' ').toStdString();
        // Outside must still hold only target, so no "evil" file appeared beside it through a
        // climbing name, an absolute name or a link.
        EXPECT_EQ(listing(outside), QStringList{"target"});
    }
}

TEST_F(UnzipTest, DamagedArchivesGiveACodeAndWriteNothing)
{
    // Two 200000-byte entries make the archive large enough that halving it cuts into entry data,
    // not just the headers.
    const QByteArray data(200000, 'd');
    struct Row {
        const char* name;
        std::function<void()> damage;
        int code;
    };
    const Row rows[] = {
        {"truncated", [&] { truncateFile(archive, QFileInfo(archive).size() / 2); }, pk::UnexpectedEof},
        {"cut before its end record", [&] { truncateFile(archive, QFileInfo(archive).size() - 10); }, pk::UnexpectedEof},
        {"not a zip archive", [&] { writeAll(archive, "just some text, no archive at all"); }, pk::SevereZipError},
        {"empty file", [&] { writeAll(archive, QByteArray()); }, pk::SevereZipError},
    };
    // The archive is rebuilt on every row because each damage destroys it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(writeZip(archive, {{"a.lf", data}, {"b.lf", data}}));
        row.damage();
        EXPECT_EQ(extract(), row.code) << errors.toStdString();
        EXPECT_FALSE(errors.isEmpty());
        EXPECT_TRUE(listing(target).isEmpty());
    }
}

TEST_F(UnzipTest, AFileFailingItsCheckIsLeftOutWithAWarning)
{
    // Stored, so the byte to spoil can be found in the archive.
    ASSERT_TRUE(writeZip(archive, {{"bad.lf", "AAAAAAAAAAAAAAAAAAAAAAAA", Kind::File, true}, {"good.lf", "good"}}));
    QByteArray bytes = readAll(archive);
    // The stored contents appear verbatim, so the run of A's is found directly. Changing one byte
    // keeps the size but breaks the entry's CRC. The match cannot be at offset 0, because a local
    // header comes first.
    const qsizetype at = bytes.indexOf("AAAAAAAAAAAA");
    ASSERT_GT(at, 0);
    bytes[at + 3] = 'B';
    writeAll(archive, bytes);

    // A failed check does not stop the run: bad.lf is dropped with a message, good.lf is written,
    // and the code is Warning rather than Done.
    EXPECT_EQ(extract(), pk::Warning);
    EXPECT_EQ(listing(target), QStringList{"good.lf"});
    EXPECT_TRUE(errors.contains("bad.lf")) << errors.toStdString();
}

TEST_F(UnzipTest, ArchivesBeyondTheLimitsAreRefused)
{
    // 8 MB of zeros packs into a few kilobytes: a small zip bomb against a 1 MB limit.
    ASSERT_TRUE(writeZip(archive, {{"zeros.lf", QByteArray(8 << 20, '\0')}, {"small.lf", "s"}}));
    // Keeping the archive itself small shows the refusal comes from the expanded size, not the
    // archive's size.
    ASSERT_LT(QFileInfo(archive).size(), 64 * 1024);
    pk::Options options;
    // 1 << 20 is 1048576, the number the message must quote. The expansion is 8 << 20 = 8388608
    // bytes plus one byte.
    options.maxTotalBytes = 1 << 20;
    EXPECT_EQ(extract(options), pk::SevereZipError);
    EXPECT_TRUE(errors.contains("expands to more than 1048576 bytes")) << errors.toStdString();
    EXPECT_TRUE(listing(target).isEmpty());

    // Within the limit the same archive is fine.
    options.maxTotalBytes = 16 << 20;
    EXPECT_EQ(extract(options), pk::Done);

    // The successful run left files behind. Emptying the target lets the entry-count check prove
    // again that nothing is written.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    // maxTotalBytes stays at 16 << 20 from above, so only the count fails: the archive holds 2
    // entries against a limit of 1.
    options.maxEntries = 1;
    EXPECT_EQ(extract(options), pk::SevereZipError);
    EXPECT_TRUE(errors.contains("2 entries")) << errors.toStdString();
    EXPECT_TRUE(listing(target).isEmpty());
}

TEST_F(UnzipTest, ExistingFilesAreReplacedOnlyWithOverwrite)
{
    writeAll(target + "/YClient.LF", "old");
    ASSERT_TRUE(writeZip(archive, {{"YClient.LF", "new"}, {"YCase.LF", "case"}}));

    // Without overwrite the existing file keeps "old" and is reported as skipped, while the new
    // name is still written.
    EXPECT_EQ(extract(), pk::Done);
    EXPECT_EQ(readAll(target + "/YClient.LF"), QByteArray("old"));
    EXPECT_EQ(readAll(target + "/YCase.LF"), QByteArray("case"));
    EXPECT_TRUE(output.contains("Skipping: YClient.LF")) << output.toStdString();

    pk::Options options;
    options.overwrite = true;
    EXPECT_EQ(extract(options), pk::Done);
    EXPECT_EQ(readAll(target + "/YClient.LF"), QByteArray("new"));
    EXPECT_EQ(listing(target), (QStringList{"YCase.LF", "YClient.LF"})); // no temporary left
}

TEST_F(UnzipTest, LinksInTheTargetNeverLeadOutside)
{
    // A link where a file goes is replaced itself; the file it points at is untouched.
    writeAll(outside + "/precious", "precious");
    // QFile::link makes a symbolic link here. That puts a link at the very place the extracted
    // file goes.
    ASSERT_TRUE(QFile::link(outside + "/precious", target + "/YClient.LF"));
    // A link where a folder goes is not followed.
    ASSERT_TRUE(QFile::link(outside, target + "/sub"));
    ASSERT_TRUE(writeZip(archive, {{"YClient.LF", "new"}, {"sub/precious", "overwritten"}}));

    pk::Options options;
    options.overwrite = true;
    EXPECT_EQ(extract(options), pk::Done);
    // The link itself was replaced by a regular file rather than written through.
    EXPECT_FALSE(QFileInfo(target + "/YClient.LF").isSymLink());
    EXPECT_EQ(readAll(target + "/YClient.LF"), QByteArray("new"));
    EXPECT_EQ(readAll(outside + "/precious"), QByteArray("precious"));

    // With keepFolders, "sub/precious" needs target/sub to be a folder, but it is a link to
    // outside. The entry is refused with ZipError, and outside/precious stays untouched.
    options.keepFolders = true;
    EXPECT_EQ(extract(options), pk::ZipError);
    EXPECT_TRUE(errors.contains("is not a folder")) << errors.toStdString();
    EXPECT_EQ(readAll(outside + "/precious"), QByteArray("precious"));
}

TEST_F(UnzipTest, FileSpecificationsChooseEntries)
{
    ASSERT_TRUE(writeZip(archive, {{"YClient.LF", "c"}, {"dir/YCase.LF", "k"}, {"notes.txt", "n"}}));
    pk::Options options;
    // "*.lf" matches both ".LF" names regardless of letter case, including the one inside dir, but
    // not notes.txt.
    options.patterns = {"*.lf"};
    EXPECT_EQ(extract(options), pk::Done);
    EXPECT_EQ(listing(target), (QStringList{"YCase.LF", "YClient.LF"}));

    options.patterns = {"*.doc"};
    // When no entry matches, the result is NothingToExtract rather than Done.
    EXPECT_EQ(extract(options), pk::NothingToExtract);
}

TEST_F(UnzipTest, MissingArchiveOrTargetAndEmptyArchives)
{
    EXPECT_EQ(extract(), pk::ArchiveNotFound);
    ASSERT_TRUE(writeZip(archive, {{"a.lf", "a"}}));
    const QString goodTarget = target;
    // The target is pointed at a path that does not exist, then restored, because the later check
    // uses the fixture's target.
    target = env->file(QStringLiteral("no such folder"));
    EXPECT_EQ(extract(), pk::BadParameters);
    target = goodTarget;

    // An archive holding only a folder entry has no file to write.
    ASSERT_TRUE(writeZip(archive, {{"only/", {}, Kind::Folder}}));
    EXPECT_EQ(extract(), pk::NothingToExtract);
}

TEST_F(UnzipTest, AStopRequestDropsTheFileBeingWritten)
{
    ASSERT_TRUE(writeZip(archive, {{"a.lf", QByteArray(100000, 'a')}}));
    // The flag is set before the call, so extraction stops at its first check. A volatile
    // sig_atomic_t is the type a signal handler may set.
    const volatile std::sig_atomic_t stop = 1;
    pk::Options options;
    options.stop = &stop;
    EXPECT_EQ(extract(options), pk::Interrupted);
    EXPECT_TRUE(listing(target).isEmpty());
}

// An empty reason means the name is accepted. "./file", "..file" and "file.." pass because only a
// whole ".." part climbs, yet "a/..", which ends at the target itself, is refused. Backslashes
// count as separators, so "\\windows\\x" is absolute and "a\\..\\..\\b" climbs.
TEST(UnzipNames, UnsafeNameReasons)
{
    struct Row {
        const char* name;
        const char* why;
    };
    const Row rows[] = {
        {"YClient.LF", ""},          {"dir/file", ""},        {"./file", ""},
        {"..file", ""},              {"file..", ""},           {"", "has no name"},
        {"/etc/passwd", "is an absolute name"},              {"\\windows\\x", "is an absolute name"},
        {"c:x", "names a drive"},    {"..", "leads out of the target folder"},
        {"a/..", "leads out of the target folder"},          {"a\\..\\..\\b", "leads out of the target folder"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(pk::unsafeNameReason(row.name), row.why) << row.name;
}
