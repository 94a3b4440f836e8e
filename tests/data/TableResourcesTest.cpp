// The table-definition resources: their bytes checked entry by entry against the layout
// tables, every carried resource read back, names without regard to case, and damaged
// definitions refused.
#include "data/BatchLayouts.h"
#include "data/TableResources.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::titan;

namespace {

// An independent reader of the format, so the check does not lean on the code it checks.
struct Cursor {
    // The bytes being read. The cursor keeps only a reference, so the array must outlive it.
    const QByteArray& b;
    int pos = 0;
    // Reads one byte as 0 to 255 and advances. The cast through unsigned char stops bytes at or
    // above 0x80 from turning negative.
    int byte() { return static_cast<unsigned char>(b.at(pos++)); }
    int word()
    {
        // Words are little-endian, so the first byte read is the low one and "2f00" reads as 47.
        // The low byte is read in its own statement so that its read happens before the high
        // byte's.
        const int lo = byte();
        return lo | (byte() << 8);
    }
    QByteArray text()
    {
        // A text is one length byte followed by that many bytes, for example 0x07 then "AutoInc".
        // The position moves by the stated length even if fewer bytes remain.
        const int n = byte();
        const QByteArray t = b.mid(pos, n);
        pos += n;
        return t;
    }
    QByteArray chars(int n)
    {
        // A fixed run of n bytes with no length prefix. It is used for the "0002" version and the
        // "ABCD" end mark.
        const QByteArray t = b.mid(pos, n);
        pos += n;
        return t;
    }
};

// What the format demands of each kind: logical type, subtype, units 1, units 2 and
// record-manager type (units 1 and 2 of text and packed fields come from the field).
void expectEntry(Cursor& c, int number, const layout::Field& f)
{
    SCOPED_TRACE(f.resourceName);
    // An entry is a number word, a length-prefixed name and eight words, read in this order. A
    // misread word shifts every later check.
    EXPECT_EQ(c.word(), number);
    EXPECT_EQ(c.text(), QByteArray(f.resourceName));
    const int logical = c.word(), subtype = c.word(), units1 = c.word(), units2 = c.word();
    const int offset = c.word(), length = c.word(), storage = c.word(), storageLength = c.word();
    // Layout positions count from 1 and resource offsets from 0, so a field at position 5 must be
    // stored as offset 4.
    EXPECT_EQ(offset, f.position - 1);
    EXPECT_EQ(length, f.length);
    // For every kind, the storage length must equal the field's length.
    EXPECT_EQ(storageLength, f.length);
    switch (f.kind) {
    // Only the autoincrement field is pinned to offset 0 and 4 bytes.
    case layout::Kind::AutoInc:
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(length, 4);
        EXPECT_EQ(logical, 6);
        EXPECT_EQ(subtype, 29);
        EXPECT_EQ(units1, 4);
        EXPECT_EQ(units2, 0);
        EXPECT_EQ(storage, 15);
        break;
    case layout::Kind::Text:
    case layout::Kind::Date: // QV file dates are text to the table layer
        EXPECT_EQ(logical, 1);
        EXPECT_EQ(subtype, 0);
        EXPECT_EQ(units1, f.length);
        EXPECT_EQ(units2, 0);
        EXPECT_EQ(storage, 0);
        break;
    case layout::Kind::Packed:
        EXPECT_EQ(logical, 7);
        EXPECT_EQ(subtype, 0);
        EXPECT_EQ(units1, f.length);
        EXPECT_EQ(units2, f.decimals);
        EXPECT_EQ(storage, 5);
        break;
    case layout::Kind::BtrDate:
        EXPECT_EQ(logical, 2);
        EXPECT_EQ(subtype, 0);
        EXPECT_EQ(units1, 4);
        EXPECT_EQ(units2, 0);
        EXPECT_EQ(storage, 3);
        break;
    }
}

void expectResource(const QByteArray& bytes, const char* name, std::span<const layout::Field> fields)
{
    // A resource is the table name as text, the version "0002", a zero byte, the numbered entries,
    // and then "ABCD" and a zero byte.
    Cursor c{bytes};
    EXPECT_EQ(c.text(), QByteArray(name));
    EXPECT_EQ(c.chars(4), QByteArray("0002"));
    EXPECT_EQ(c.byte(), 0);
    // Entries are numbered from 1, in the order of the layout's fields.
    int number = 1;
    for (const auto& f : fields)
        expectEntry(c, number++, f);
    EXPECT_EQ(c.chars(4), QByteArray("ABCD"));
    EXPECT_EQ(c.byte(), 0);
    // A resource that passes every check but has bytes left over still fails, because the cursor
    // must stop exactly at the end.
    EXPECT_EQ(c.pos, bytes.size()) << "bytes after the end mark";
}

} // namespace

TEST(TableResources, RembatchMatchesTheTransactionLayout)
{
    const QByteArray bytes = tableResource(QStringLiteral("REMBATCH"));
    // An empty result means the name was not found. Stopping here keeps the cursor from reading an
    // empty array.
    ASSERT_FALSE(bytes.isEmpty());
    expectResource(bytes, "REMBATCH", layout::RemBatch::fields);

    // The layout table itself, against the record as the batch files hold it.
    const struct {
        const char* name;
        int offset;
        int length;
    } expected[] = {
        {"AutoInc", 0, 4},           {"ClientCode", 4, 7},        {"CaseSuffix", 11, 7},
        {"Type", 18, 1},             {"StringTransDate", 19, 6},  {"SubType", 25, 1},
        {"StringEntryDate", 26, 6},  {"HNDR", 32, 1},             {"GroupingCode", 33, 4},
        {"Unassigned", 37, 2},       {"EmployeeCode", 39, 4},     {"ActualHours", 43, 4},
        {"ActualAmount", 47, 6},     {"BillableEmpCode", 53, 4},  {"BillableHours", 57, 4},
        {"BillableAmount", 61, 6},   {"Fees", 67, 6},             {"DirectCosts", 73, 6},
        {"IndirectCosts", 79, 6},    {"FinanceCharges", 85, 6},   {"SalesTaxes", 91, 6},
        {"Retainers", 97, 6},        {"SequenceNumber", 103, 8},  {"FixedBillingRate", 111, 1},
        {"SubGroup", 112, 4},        {"TransactionDate", 116, 4}, {"Unassigned2", 120, 7},
    };
    // The counts must match so that the index loop below stays inside both arrays.
    ASSERT_EQ(std::size(expected), layout::RemBatch::fields.size());
    // `end` holds the previous field's end, so each field must start exactly where the one before
    // stopped. For example, ClientCode at 4 follows AutoInc at 0 with length 4.
    int end = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& f = layout::RemBatch::fields[i];
        EXPECT_STREQ(f.resourceName, expected[i].name);
        EXPECT_EQ(f.offset(), expected[i].offset) << expected[i].name;
        EXPECT_EQ(f.length, expected[i].length) << expected[i].name;
        EXPECT_EQ(f.offset(), end) << "gap or overlap before " << expected[i].name;
        end = f.offset() + f.length;
    }
    // The last field, Unassigned2 at 120 with 7 bytes, ends at 127, which is the record length the
    // batch file holds.
    EXPECT_EQ(end, 127);

    // Two entries spelled out byte for byte: the autoincrement field and a packed amount.
    const QByteArray autoInc = QByteArray::fromHex("0100" "07") + "AutoInc"
                               + QByteArray::fromHex("0600" "1d00" "0400" "0000" "0000" "0400" "0f00" "0400");
    // The first entry begins at byte 14: the length byte and the eight letters of REMBATCH take 9
    // bytes, the version 4 more, and the zero byte 1. Its words read as number 1, logical 6,
    // subtype 0x1d (29), units 4 and 0, offset 0, length 4, storage 15 and storage length 4.
    EXPECT_EQ(bytes.mid(14, autoInc.size()), autoInc);
    const QByteArray amount = QByteArray::fromHex("0d00" "0c") + "ActualAmount"
                              + QByteArray::fromHex("0700" "0000" "0600" "0200" "2f00" "0600" "0500" "0600");
    // Later entries are searched for rather than placed, since their positions depend on every
    // earlier name length. Here 0x0d makes it entry 13, offset 0x2f is 47, units 6 and 2 are the
    // length and decimals, and storage 5 is the packed pattern.
    EXPECT_TRUE(bytes.contains(amount));
    const QByteArray date = QByteArray::fromHex("1a00" "0f") + "TransactionDate"
                            + QByteArray::fromHex("0200" "0000" "0400" "0000" "7400" "0400" "0300" "0400");
    // Entry 0x1a (26) sits at offset 0x74 (116), with logical 2, units 4 and storage 3. This is
    // the pattern expectEntry requires for a record-manager date.
    EXPECT_TRUE(bytes.contains(date));
}

TEST(TableResources, RembatchdMatchesTheDescriptionLayout)
{
    const QByteArray bytes = tableResource(QStringLiteral("REMBATCHD"));
    ASSERT_FALSE(bytes.isEmpty());
    expectResource(bytes, "REMBATCHD", layout::TrDesc::fields);
    const struct {
        const char* name;
        int offset;
        int length;
    } expected[] = {{"AutoIncr", 0, 4}, {"SequenceNumber", 4, 8}, {"SequenceSuffix", 12, 1}, {"Description", 13, 78}};
    TableResource res;
    QString error;
    // Besides the byte-level check, the resource's own parser must report the same names, offsets
    // and lengths.
    ASSERT_TRUE(parseTableResource(bytes, res, error)) << error.toStdString();
    ASSERT_EQ(res.fields.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(res.fields[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(res.fields[i].offset, expected[i].offset);
        EXPECT_EQ(res.fields[i].length, expected[i].length);
    }
    // The record length follows from the last field: Description at 13 plus 78 bytes gives 91.
    EXPECT_EQ(res.recordLength(), 91);
}

TEST(TableResources, EveryCarriedResourceReadsBackAsItsLayout)
{
    const struct {
        const char* name;
        const layout::FileLayout* file;
        int recordLength;
    } rows[] = {
        {"REMBATCH", &layout::RemBatch::file, 127}, {"REMBATCHD", &layout::RemBatchD::file, 91},
        {"YCLIENT", &layout::YClient::file, 393},   {"YCASE", &layout::YCase::file, 439},
        {"EMP", &layout::YEmpl::file, 74},          {"SIMPLE", &layout::YTable::file, 144},
        {"CASEDESC", &layout::Cdesc::file, 70},     {"BILLS", &layout::Bill::file, 86},
    };
    // The name count must equal the number of rows, so a resource added without a row here makes
    // the test fail.
    EXPECT_EQ(tableResourceNames().size(), static_cast<qsizetype>(std::size(rows)));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = tableResource(QLatin1String(row.name));
        expectResource(bytes, row.name, row.file->resourceFields);
        TableResource res;
        QString error;
        ASSERT_TRUE(parseTableResource(bytes, res, error)) << error.toStdString();
        EXPECT_EQ(res.name, QLatin1String(row.name));
        EXPECT_EQ(res.recordLength(), row.recordLength);
        ASSERT_EQ(res.fields.size(), row.file->resourceFields.size());
        // A Date field is written with the text pattern, so the parser can only report it as Text.
        // Every other kind must survive the round trip unchanged.
        for (size_t i = 0; i < res.fields.size(); ++i)
            EXPECT_EQ(res.fields[i].kind(), row.file->resourceFields[i].kind == layout::Kind::Date
                                                ? layout::Kind::Text
                                                : row.file->resourceFields[i].kind);
    }
}

TEST(TableResources, HostResourcesUseTheResourceFieldNames)
{
    TableResource client, bills, caseRes;
    QString error;
    ASSERT_TRUE(parseTableResource(tableResource(QStringLiteral("YCLIENT")), client, error));
    ASSERT_TRUE(parseTableResource(tableResource(QStringLiteral("BILLS")), bills, error));
    ASSERT_TRUE(parseTableResource(tableResource(QStringLiteral("YCASE")), caseRes, error));
    // The client resource sees 385-390 as one field, where the structure splits off Active.
    const auto& unassigned = client.fields[client.fields.size() - 2];
    EXPECT_EQ(unassigned.name, QStringLiteral("Unassigned"));
    EXPECT_EQ(unassigned.offset, 384);
    EXPECT_EQ(unassigned.length, 6);
    // Resource field names can hold a backslash and spaces, and they are kept exactly as written.
    EXPECT_EQ(bills.fields[5].name, QStringLiteral("Sys\\Cut Date"));
    EXPECT_EQ(caseRes.fields.size(), 73u); // 33 head fields, 35 totals, 5 tail fields
    EXPECT_EQ(caseRes.fields[3].name, QStringLiteral("Alternate ID"));
    EXPECT_EQ(caseRes.fields[3].offset, 18);
}

TEST(TableResources, NamesAreMatchedWithoutRegardToCase)
{
    EXPECT_EQ(tableResource(QStringLiteral("Rembatch")), tableResource(QStringLiteral("REMBATCH")));
    EXPECT_EQ(tableResource(QStringLiteral("RembatchD")), tableResource(QStringLiteral("REMBATCHD")));
    EXPECT_EQ(tableResource(QStringLiteral("simple")), tableResource(QStringLiteral("SIMPLE")));
    // Lookup matches the whole name, so "rembatch" does not find REMBATCHD by its prefix.
    EXPECT_NE(tableResource(QStringLiteral("rembatchd")), tableResource(QStringLiteral("rembatch")));
    // A name one letter short finds nothing, and neither does an empty name. Both give empty bytes
    // rather than an error.
    EXPECT_TRUE(tableResource(QStringLiteral("REMBATC")).isEmpty());
    EXPECT_TRUE(tableResource(QString()).isEmpty());
}

TEST(TableResources, DamagedDefinitionsAreRefused)
{
    const QByteArray good = tableResource(QStringLiteral("REMBATCHD"));
    // In REMBATCHD the version text starts at byte 10, right after the length byte and the nine
    // letters.
    QByteArray badVersion = good;
    badVersion[10] = '3'; // "0003"
    // The first entry starts after the name (10 bytes), the version and the reserved byte.
    const int entry = 15;
    // The changed byte is 15 + 2 + 1 + 8 + 12 = 38, the low byte of the first entry's storage
    // word.
    QByteArray badKind = good;
    // Its record-manager type (15, after number, name "AutoIncr" and six words) made a
    // packed decimal (5).
    badKind[entry + 2 + 1 + 8 + 2 * 6] = 5;
    QByteArray badNumber = good;
    // Byte 15 is the low byte of the first entry's number word.
    badNumber[entry] = 2; // the first field numbered 2
    // Each row cuts or alters the good bytes once. Keeping 40 bytes ends inside the first entry,
    // which runs from 15 to 42 (2 + 1 + 8 + 16 bytes). Dropping 5 bytes removes "ABCD" and its
    // zero, and dropping 1 leaves the mark without its zero. A leading 0xff claims a 255-byte name
    // where only 9 bytes follow.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty", QByteArray()},
        {"name only", good.left(10)},
        {"cut inside a field", good.left(40)},
        {"no end mark", good.left(good.size() - 5)},
        {"end mark without its zero", good.left(good.size() - 1)},
        {"wrong version", badVersion},
        {"wrong kind pattern", badKind},
        {"fields out of order", badNumber},
        {"name length past the end", QByteArray("\xff" "REMBATCHD", 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TableResource res;
        QString error;
        // Every refusal must also come with a non-empty error text.
        EXPECT_FALSE(parseTableResource(row.bytes, res, error));
        EXPECT_FALSE(error.isEmpty());
    }
    TableResource res;
    QString error;
    // The undamaged bytes still parse, so each refusal above comes from its own change alone.
    EXPECT_TRUE(parseTableResource(good, res, error)) << error.toStdString();
}
