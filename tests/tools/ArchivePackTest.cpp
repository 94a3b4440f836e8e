// The zip command: the six validation files at the archive's top level, byte for byte;
// the whole master directory with --all; and refusals that leave any earlier archive as
// it was.
#include "ArchivePack.h"
#include "QvwhostTestSupport.h"

#include "data/ValidationLayouts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <zip.h>

using namespace qvw;
using namespace qvw::qvwhost;
using namespace qvw::qvwhost::test;

namespace {

// The entries of a zip archive with their contents; empty when it cannot be read.
std::vector<std::pair<QString, QByteArray>> entries(const QString& archive)
{
    std::vector<std::pair<QString, QByteArray>> out;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (f) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        out.emplace_back(QString::fromUtf8(st.name), data);
    }
    zip_close(za);
    return out;
}

QStringList names(const std::vector<std::pair<QString, QByteArray>>& list)
{
    QStringList out;
    for (const auto& e : list)
        out << e.first;
    return out;
}

// A copy of the demo directory the test may change.
QString copyOfDemo(const qvw::test::ScratchEnv& env)
{
    const QString dir = env.mkdir(QStringLiteral("master"));
    for (const QString& name : QDir(sharedDemoDir()).entryList(QDir::Files))
        QFile::copy(sharedDemoDir() + QLatin1Char('/') + name, dir + QLatin1Char('/') + name);
    return dir;
}

} // namespace

class ArchivePackTest : public qvw::test::QvwTest {};

TEST_F(ArchivePackTest, PacksTheSixValidationFiles)
{
    const QString archive = env->file(QStringLiteral("Remmast.zip"));
    const PackResult result = packValidationSet(sharedDemoDir(), archive, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QStringList six{QStringLiteral("YClient.LF"), QStringLiteral("YCase.LF"), QStringLiteral("YTable.LF"),
                          QStringLiteral("YEmpl.LF"),   QStringLiteral("YEmrt.LF"), QStringLiteral("YGrate.LF")};
    EXPECT_EQ(result.files, six);
    const auto list = entries(archive);
    EXPECT_EQ(names(list), six);
    for (const auto& [name, data] : list)
        EXPECT_EQ(data, readFile(sharedDemoDir() + QLatin1Char('/') + name)) << name.toStdString();
}

TEST_F(ArchivePackTest, AllPacksTheWholeMasterDirectory)
{
    const QString archive = env->file(QStringLiteral("full.zip"));
    const PackResult result = packValidationSet(sharedDemoDir(), archive, true);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    const QStringList packed = names(entries(archive));
    EXPECT_EQ(packed.size(), static_cast<qsizetype>(layout::masterFiles.size()));
    EXPECT_TRUE(packed.contains(QStringLiteral("BPhases.lf")));
    EXPECT_TRUE(packed.contains(QStringLiteral("HFee.lf")));
}

// Entries keep the names the files have in the folder, whatever their letter case.
TEST_F(ArchivePackTest, FindsFilesWithoutRegardToCase)
{
    const QString dir = copyOfDemo(*env);
    ASSERT_TRUE(QFile::rename(dir + QStringLiteral("/YEmrt.LF"), dir + QStringLiteral("/yemrt.lf")));
    const QString archive = env->file(QStringLiteral("a.zip"));
    const PackResult result = packValidationSet(dir, archive, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(names(entries(archive)).contains(QStringLiteral("yemrt.lf")));
}

// A set that lacks a file, holds one that is no record file or one of another layout is
// refused with a message naming it; an archive already there is left as it was.
TEST_F(ArchivePackTest, RefusesAnIncompleteOrForeignSet)
{
    struct Row {
        const char* name;
        std::function<void(const QString& dir)> spoil;
        const char* says;
    };
    const Row rows[] = {
        {"missing file", [](const QString& dir) { QFile::remove(dir + QStringLiteral("/YGrate.LF")); }, "lacks YGrate.LF"},
        {"not a record file",
         [](const QString& dir) {
             QFile f(dir + QStringLiteral("/YTable.LF"));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(3000, 'x'));
         },
         "YTable.LF is not a record file"},
        {"other record length",
         [](const QString& dir) {
             QFile::remove(dir + QStringLiteral("/YEmrt.LF"));
             QFile::copy(dir + QStringLiteral("/YEmpl.LF"), dir + QStringLiteral("/YEmrt.LF"));
         },
         "has 74-byte records"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString dir = copyOfDemo(*env);
        row.spoil(dir);
        const QString archive = env->file(QStringLiteral("Remmast.zip"));
        QFile old(archive);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("earlier archive");
        old.close();

        const PackResult result = packValidationSet(dir, archive, false);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QLatin1String(row.says))) << result.message.toStdString();
        EXPECT_EQ(readFile(archive), QByteArray("earlier archive"));
        QDir(dir).removeRecursively();
    }

    const PackResult none = packValidationSet(env->file(QStringLiteral("nowhere")), env->file(QStringLiteral("x.zip")), false);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.message.contains(QLatin1String("no such folder")));
    EXPECT_FALSE(QFile::exists(env->file(QStringLiteral("x.zip"))));
}
