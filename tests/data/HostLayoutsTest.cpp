// The host layouts: file list, structure codes, key texts and the field readers.
#include "data/HostLayouts.h"

#include "platform/Abort.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::layout;

// The table must hold exactly these 29 codes in exactly this order; the size is checked first so
// the index loop below cannot read past the expected list.
TEST(HostLayouts, StructureCodesInTheirComparisonOrder)
{
    const char* order[] = {"CL", "FE", "MC", "MT", "MR", "CA", "EM", "FS", "CD", "TB", "AD", "SC", "SO", "BI", "MO",
                           "M2", "DC", "DI", "TA", "TD", "HF", "RD", "LI", "TF", "TI", "YE", "NT", "YG", "CF"};
    ASSERT_EQ(std::size(order), structureCodes.size());
    for (std::size_t i = 0; i < structureCodes.size(); ++i)
        EXPECT_STREQ(structureCodes[i].code, order[i]);

    // Lookup by code gives null for an unknown code, so the ASSERT stops the test before the
    // dereferences that follow.
    const StructureCode* tb = structureCode("TB");
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->recordLength, 144);
    EXPECT_TRUE(tb->bare);
    EXPECT_FALSE(tb->named);
    EXPECT_EQ(structureCode("tb"), nullptr); // codes compare with case
    // The HF entry is tied to the fee layout object itself, compared by address, and unlike TB it
    // is not bare.
    EXPECT_EQ(structureCode("HF")->layout, &Fee::file);
    EXPECT_FALSE(structureCode("HF")->bare);
    // MC is listed with a record length of 0, unlike TB with 144.
    EXPECT_EQ(structureCode("MC")->recordLength, 0);
}

// Each host file number maps to an entry text, a file name optionally followed by ';' and a
// structure code, plus a key number; Conflict carries key -1 and HFee has no code.
TEST(HostLayouts, HostFileListAndKeys)
{
    struct Row {
        int number;
        const char* entry;
        int key;
    };
    const Row rows[] = {{1, "YClient.lf;CL", 1}, {6, "YTable.lf;TB", 3}, {9, "Sysop.lc;SO", 0},
                        {12, "HFee.lf", 1},      {14, "Cal.lf;DC", 2},   {21, "Conflict.lc;CF", -1}};
    for (const Row& r : rows) {
        const HostFile* h = hostFile(r.number);
        // Streaming the number names the failing row, and ASSERT stops the loop before h is
        // dereferenced.
        ASSERT_NE(h, nullptr) << r.number;
        EXPECT_STREQ(h->entry, r.entry);
        EXPECT_EQ(h->key, r.key);
    }
    // 16 lies inside the listed range yet has no entry, and 0 lies below it; both give null.
    EXPECT_EQ(hostFile(16), nullptr);
    EXPECT_EQ(hostFile(0), nullptr);
}

TEST(HostLayouts, CaseToDateTotalsAndResourceViews)
{
    // The case layout holds 73 fields, written as the sum of its three groups of 33, 35 and 5.
    EXPECT_EQ(YCase::fields.size(), 33u + 35u + 5u);
    EXPECT_STREQ(YCase::CTDRetPmts.name, "CTDRetPmts");
    EXPECT_STREQ(YCase::CTDRetPmts.resourceName, "CTD Ret Payments");
    // A field carries a structure name, a resource name that may differ from it, and a position;
    // the CTD entries can also be reached by index through YCase::CTD.
    EXPECT_EQ(YCase::CTDRetTrans.position, 379);
    EXPECT_STREQ(YCase::CTD[YCase::CtdTrustCredits].resourceName, "CTD Trust Credits");
    EXPECT_EQ(YCase::CTD[YCase::CtdTrustCredits].position, 391);

    // The client resource sees 385-390 as one field; the structure splits off Active.
    const Field& last = YClient::resourceFields[YClient::resourceFields.size() - 2];
    EXPECT_STREQ(last.resourceName, "Unassigned");
    EXPECT_EQ(last.position, 385);
    EXPECT_EQ(last.length, 6);
    // Field lookup by name returns the index in the file's field list, matching the named index
    // constants, and -1 for an unknown name.
    EXPECT_EQ(fieldIndex(YClient::file, "Active"), 20);
    EXPECT_EQ(fieldIndex(Fee::file, "BilAmt"), Fee::IxBilAmt);
    EXPECT_EQ(fieldIndex(Fee::file, "Nope"), -1);
    // The file name is given in upper case and still maps to the case layout.
    EXPECT_EQ(layoutForFile(QStringLiteral("YCASE.LF")), &YCase::file);
    // The doubled backslash is C++ escaping; the resource name holds a single backslash.
    EXPECT_STREQ(Bill::SysCutDate.resourceName, "Sys\\Cut Date");
}

TEST(HostLayouts, KeyTextsAlignCodes)
{
    // Client codes are trimmed and padded to seven characters: ' JONES ' becomes 'JONES' plus two
    // blanks.
    EXPECT_EQ(clientKey(QStringLiteral(" JONES ")), QByteArray("JONES  "));
    // A case key is the seven-character client code followed by the suffix right-justified in
    // seven: 'JONES  ' plus '      1', 14 characters in all.
    EXPECT_EQ(caseKey(QStringLiteral("JONES"), QStringLiteral("1")), QByteArray("JONES        1"));
    // The fee key trims and re-justifies the suffix ' 1' the same way and appends the type letter,
    // giving 15 characters.
    EXPECT_EQ(feeKey(QStringLiteral("JONES"), QStringLiteral(" 1"), QLatin1Char('F')), QByteArray("JONES        1F"));
    // A code longer than its place is kept whole, so it cannot match another code.
    EXPECT_EQ(clientKey(QStringLiteral("ABCDEFGH")), QByteArray("ABCDEFGH"));
}

// The QvwTest fixture supplies `prompts`, which records the message boxes shown during the test.
class HostRecordTest : public test::QvwTest {};

TEST_F(HostRecordTest, ReadsFieldsOfARecordBuffer)
{
    // A blank record of the case layout's full length, 439 bytes as checked at the end; the
    // writers fill fields in place and leave the size alone.
    QByteArray rec(YCase::file.recordLength, ' ');
    setFieldText(rec, YCase::ClientCode, QStringLiteral("JONES"));
    setFieldText(rec, YCase::CaseSuffix, QStringLiteral("      1"));
    setFieldText(rec, YCase::Status1, QStringLiteral("AX")); // cut to its one byte
    setFieldText(rec, YCase::DateOpened, QStringLiteral("250325"));
    // FeeBudget and CTDFeeHours are packed numeric fields; the readers below recover 1500.25 and
    // -3.5 from them.
    setFieldPacked(rec, YCase::FeeBudget, 1500.25);
    setFieldPacked(rec, YCase::CTDFeeHours, -3.5);

    EXPECT_EQ(fieldText(rec, YCase::ClientCode), QStringLiteral("JONES  "));
    EXPECT_EQ(fieldTrimmed(rec, YCase::CaseSuffix), QStringLiteral("1"));
    EXPECT_EQ(fieldText(rec, YCase::Status1), QStringLiteral("A"));
    // Status2 was never written, so it reads back as the one blank the buffer was filled with.
    EXPECT_EQ(fieldText(rec, YCase::Status2), QStringLiteral(" "));
    EXPECT_EQ(fieldDate(rec, YCase::DateOpened), QDate(2005, 3, 25));
    EXPECT_FALSE(fieldDate(rec, YCase::DateClosed).isValid()); // blank: no date
    EXPECT_DOUBLE_EQ(fieldPacked(rec, YCase::FeeBudget), 1500.25);
    // The integer reader returns the packed value scaled by 100, so -3.5 comes back as -350.
    EXPECT_EQ(fieldPackedInteger(rec, YCase::CTDFeeHours), -350);
    EXPECT_EQ(rec.size(), 439);
    EXPECT_TRUE(prompts.shown().empty());
}

// A 100-byte buffer is shorter than the case record; fields lying past its end read as blank text
// and zero, and writing to them leaves the buffer untouched.
TEST_F(HostRecordTest, ShortOrDamagedBuffersReadAsBlankAndAreNotWritten)
{
    QByteArray shortRec(100, 'x');
    EXPECT_EQ(fieldText(shortRec, YCase::Status1), QStringLiteral(" "));
    EXPECT_DOUBLE_EQ(fieldPacked(shortRec, YCase::FeeBudget), 0.0);
    setFieldText(shortRec, YCase::Status1, QStringLiteral("A"));
    EXPECT_EQ(shortRec, QByteArray(100, 'x'));

    QByteArray rec(YCase::file.recordLength, ' ');
    // '251399' has six digits but is not a valid date, so the reader returns an invalid QDate
    // instead of showing a message.
    setFieldText(rec, YCase::DateOpened, QStringLiteral("251399"));
    EXPECT_FALSE(fieldDate(rec, YCase::DateOpened).isValid());
    EXPECT_TRUE(prompts.shown().empty()); // field readers are quiet

    // A value too large leaves the record as it was.
    const QByteArray before = rec;
    // The writer throws Abort rather than store a value that does not fit, and the comparison
    // below confirms no byte changed.
    EXPECT_THROW(setFieldPacked(rec, YCase::Threshhold, 100000), Abort);
    EXPECT_EQ(rec, before);
}

TEST(HostLayouts, RecordNumberIsLittleEndian)
{
    // The first four bytes are read little-endian: 01 02 00 00 gives 0x0201, that is 513; the
    // bytes after them are ignored.
    EXPECT_EQ(recordNumber(QByteArray::fromHex("01020000") + "rest"), 0x0201u);
    // A buffer of fewer than four bytes yields 0.
    EXPECT_EQ(recordNumber(QByteArray("ab")), 0u);
}
