// The dump command and the layout catalog behind it: known files field by field, other
// files in hexadecimal, and a message with a failure status for anything that is not a
// readable record file.
#include "LayoutCatalog.h"
#include "QvwhostTestSupport.h"
#include "RecordDump.h"

#include "data/BatchLayouts.h"
#include "data/ValidationLayouts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

using namespace qvw;
using namespace qvw::qvwhost;
using namespace qvw::qvwhost::test;
namespace L = qvw::layout;

namespace {

struct Dump {
    int status = -1;
    QString out;
    QString err;
};

Dump dump(const QString& path)
{
    Dump d;
    QTextStream out(&d.out);
    QTextStream err(&d.err);
    d.status = dumpFile(path, out, err);
    out.flush();
    err.flush();
    return d;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A record file of `length`-byte records with a key 0 only, holding `records`.
void makeRecordFile(const QString& path, int length, const std::vector<std::string>& records)
{
    recman::FileDefinition def;
    def.recordLength = length;
    def.segments = {{0, 1, 4, false, false, true}};
    ASSERT_EQ(recman::engine().create(path.toStdString(), def, false), recman::Ok);
    std::unique_ptr<recman::RecordFile> file;
    ASSERT_EQ(recman::engine().open(path.toStdString(), file), recman::Ok);
    for (std::string r : records) {
        r.resize(static_cast<std::size_t>(length), ' ');
        r.replace(0, 4, std::string(4, '\0'));
        ASSERT_EQ(file->insert(r), recman::Ok);
    }
}

} // namespace

class RecordDumpTest : public qvw::test::QvwTest {};

// A known file: one block per record, each field named and shown by its kind.
TEST_F(RecordDumpTest, ShowsAKnownFileFieldByField)
{
    const Dump d = dump(demoFile("YEmpl.LF"));
    EXPECT_EQ(d.status, 0);
    EXPECT_TRUE(d.err.isEmpty()) << d.err.toStdString();
    EXPECT_TRUE(d.out.contains(QLatin1String("Layout: YEmpl.lf (employees)")));
    EXPECT_TRUE(d.out.contains(QLatin1String("Records: 30 of 74 bytes")));
    EXPECT_EQ(d.out.count(QLatin1String("\nRecord ")), 30);
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("Employee Code +\"JDS \""))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("String Hire Date +\"\\d{6}\"  \\d{4}-\\d\\d-\\d\\d"))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("Budget Hours +1800  \\[01 80 0F\\]"))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("Btrieve Hire Date +\\d{4}-\\d\\d-\\d\\d  \\["))));
}

// Fields that share a structure name are shown by their resource names; a blank date
// reads as no date; the name is found without regard to case.
TEST_F(RecordDumpTest, CaseFileLabelsAndBlankDates)
{
    const QString lower = sharedDemoDir() + QStringLiteral("/ycase.lf");
    const Dump d = dump(lower);
    EXPECT_EQ(d.status, 0) << d.err.toStdString();
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("CTD act fees +\\d+\\.\\d\\d  \\["))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("CTDRetPmts +0\\.00"))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("DateClosed +\"      \"  \\(no date\\)"))));
    EXPECT_TRUE(d.out.contains(QRegularExpression(QStringLiteral("CaseSuffix +\"      1\""))));
}

// A file of unknown name, or of a known name with another record length, is shown as
// bytes in hexadecimal with their printable characters.
TEST_F(RecordDumpTest, UnknownLayoutInHexadecimal)
{
    const QString other = env->file(QStringLiteral("rates.dat"));
    ASSERT_TRUE(QFile::copy(demoFile("YEmrt.LF"), other));
    Dump d = dump(other);
    EXPECT_EQ(d.status, 0);
    EXPECT_TRUE(d.out.contains(QLatin1String("Layout: unknown; bytes in hexadecimal")));
    EXPECT_TRUE(d.out.contains(QLatin1String("  0000  01 00 00 00 4A 44 53 20 30 31")));
    EXPECT_TRUE(d.out.contains(QLatin1String("....JDS 01")));

    const QString misnamed = env->file(QStringLiteral("YClient.LF"));
    ASSERT_TRUE(QFile::copy(demoFile("YEmrt.LF"), misnamed));
    d = dump(misnamed);
    EXPECT_EQ(d.status, 0);
    EXPECT_TRUE(d.out.contains(QLatin1String("Layout: unknown (YClient.lf has 393-byte records)")));
}

// Records that break their layout (letters in a date, bad nibbles in a packed field, a
// record-manager date of 31 February) are shown as stored, never trusted.
TEST_F(RecordDumpTest, DamagedFieldsAreShownAsStored)
{
    std::string rec(74, ' ');
    rec.replace(L::YEmpl::EmployeeCode.offset(), 4, "ZZ\x01\"");
    rec.replace(L::YEmpl::StringHireDate.offset(), 6, "AB12CD");
    rec.replace(L::YEmpl::BudgetHours.offset(), 3, "\xAB\xCD\xEF");
    rec.replace(L::YEmpl::BtrieveHireDate.offset(), 4, std::string("\x1F\x02\xE9\x07", 4));
    const QString path = env->file(QStringLiteral("YEmpl.LF"));
    makeRecordFile(path, 74, {rec});
    const Dump d = dump(path);
    EXPECT_EQ(d.status, 0) << d.err.toStdString();
    EXPECT_TRUE(d.out.contains(QLatin1String("\"ZZ\\x01\\\"\""))) << d.out.toStdString();
    EXPECT_TRUE(d.out.contains(QLatin1String("\"AB12CD\"  (not a date)")));
    EXPECT_TRUE(d.out.contains(QLatin1String("[AB CD EF]")));
    EXPECT_TRUE(d.out.contains(QLatin1String("(not a date)  [1F 02 E9 07]")));
}

// Missing, foreign and damaged files give a message on the error stream and status 1.
TEST_F(RecordDumpTest, ProblemsGiveAMessageAndFailure)
{
    QByteArray noise(5000, '\0');
    QRandomGenerator gen(7);
    for (char& c : noise)
        c = static_cast<char>(gen.bounded(256));
    writeFile(env->file(QStringLiteral("noise.lf")), noise);
    writeFile(env->file(QStringLiteral("empty.lf")), QByteArray());
    const QByteArray whole = readFile(demoFile("HFee.lf"));
    writeFile(env->file(QStringLiteral("HFee.lf")), whole.left(whole.size() / 3));

    struct Row {
        const char* name;
        QString path;
        const char* says;
    };
    const Row rows[] = {
        {"missing", env->file(QStringLiteral("nothing.lf")), "no such file"},
        {"folder", env->path(), "is a folder"},
        {"random bytes", env->file(QStringLiteral("noise.lf")), "record file"},
        {"empty file", env->file(QStringLiteral("empty.lf")), "record file"},
        {"truncated record file", env->file(QStringLiteral("HFee.lf")), "HFee.lf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Dump d = dump(row.path);
        EXPECT_EQ(d.status, 1);
        EXPECT_TRUE(d.err.startsWith(QLatin1String("qvwhost: "))) << d.err.toStdString();
        EXPECT_TRUE(d.err.contains(QLatin1String(row.says))) << d.err.toStdString();
        // The message names the file; a record file that opened shows what it read so far.
        EXPECT_TRUE(d.err.contains(QFileInfo(row.path).fileName())) << d.err.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// The catalog: name (any case, wildcards for the batch files) and record length together
// choose the layout.
TEST(LayoutCatalog, ChoosesByNameAndRecordLength)
{
    struct Row {
        const char* name;
        int length;
        const L::FileLayout* expected;
    };
    const Row rows[] = {
        {"YClient.LF", 393, &L::YClient::file},   {"yclient.lf", 393, &L::YClient::file},
        {"YClient.LF", 392, nullptr},              {"YCase.LF", 411, nullptr},
        {"YEmrt.LF", 24, &L::YEmrt::file},         {"YGrate.LF", 24, &L::YGrate::file},
        {"BPHASES.LF", 33, &L::BPhases::file},     {"note.lf", 97, &L::Note::file},
        {"Fee.lf", 80, &L::Fee::file},             {"HFee.lf", 80, &L::HFee::file},
        {"hbill.lf", 86, &L::HBill::file},         {"Cal.lf", 779, &L::Cal::file},
        {"TrinAB.rm", 127, &L::RemBatch::file},    {"trinAB.rme", 127, &L::RemBatch::file},
        {"trinAB.00F", 127, &L::RemBatch::file},   {"DescAB.rm", 91, &L::RemBatchD::file},
        {"Trin.rm", 127, &L::RemBatch::file},      {"trinAB.rm", 91, nullptr},
        {"xYClient.LF", 393, nullptr},             {"YClient.LF.bak", 393, nullptr},
        {"other.lf", 24, nullptr},
    };
    for (const Row& row : rows) {
        const CatalogEntry* e = findLayout(QString::fromLatin1(row.name), row.length);
        EXPECT_EQ(e ? e->layout : nullptr, row.expected) << row.name << " " << row.length;
    }
    // Every file demo writes has a row.
    for (const L::MasterFile& m : L::masterFiles)
        EXPECT_NE(findLayout(QString::fromLatin1(m.fileName), m.layout->recordLength), nullptr) << m.fileName;
}
