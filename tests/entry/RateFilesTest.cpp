// The rate files: the rate reader (hexadecimal digits of the five bytes, leading zero
// bytes of the first two left out, sign D negative and nothing else), the lookups by key
// with their outcomes, and opening and closing with the closing notes.
#include "EntryTestSupport.h"

#include "entry/RateFiles.h"

using namespace qvw;
using namespace qvw::entry;
using namespace qvw::entry::test;

namespace {

// One readRate case: five raw bytes and the amount in hundredths expected from them, or nullopt
// for bytes the reader must refuse.
struct RateCase {
    const char* name;
    std::array<unsigned char, 5> bytes;
    std::optional<std::int64_t> hundredths;
};

const RateCase kRates[] = {
    {"positive_f", {0x00, 0x00, 0x47, 0x50, 0x0F}, 47500},
    {"thousands", {0x00, 0x01, 0x50, 0x00, 0x0F}, 150000},
    {"negative_d", {0x00, 0x00, 0x12, 0x50, 0x0D}, -12500},
    // Only D is negative here, unlike the packed-decimal field reader.
    {"sign_c_is_positive", {0x00, 0x00, 0x12, 0x50, 0x0C}, 12500},
    {"sign_b_is_positive", {0x00, 0x00, 0x00, 0x12, 0x5B}, 125},
    {"first_byte_in_use", {0x12, 0x34, 0x56, 0x78, 0x9F}, 123456789},
    {"all_zero", {0x00, 0x00, 0x00, 0x00, 0x0F}, 0},
    {"digit_nibble_a_unreadable", {0x00, 0x00, 0x1A, 0x50, 0x0F}, std::nullopt},
    {"leading_nibble_f_unreadable", {0xF0, 0x00, 0x00, 0x00, 0x0F}, std::nullopt},
};

class ReadRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(ReadRateTest, ReadsTheDigits)
{
    const RateCase& c = GetParam();
    // The explicit length keeps zero bytes; without it QByteArray would stop at the first zero
    // byte.
    const QByteArray bytes(reinterpret_cast<const char*>(c.bytes.data()), 5);
    EXPECT_EQ(RateFiles::readRate(bytes), c.hundredths);
}

// The case name becomes the test name, so names must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReadRateTest, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.name); });

class RateFilesTest : public qvw::test::QvwTest {
protected:
    // Writes a fresh master directory before any test opens it. It holds one employee rate, an
    // hourly (H) and a fixed (F) group rate, and one group rate whose bytes readRate rejects.
    void SetUp() override
    {
        QvwTest::SetUp();
        dir = env->mkdir(QStringLiteral("master"));
        MasterFiles files;
        files.employeeRate("JDS", "02", 40000);
        files.groupRate("EJDS GL3  ", 'H', 47500);
        files.groupRate("DCO  GFF  ", 'F', 250000);
        files.groupRateBytes("RBAD      ", 'F', std::string("\x00\x00\x1A\x50\x0F", 5));
        files.write(dir);
    }
    QString dir;
    RateFiles rates;
};

TEST_F(RateFilesTest, FindsByKeyAndTellsOutcomes)
{
    ASSERT_TRUE(rates.open(dir));
    // The employee key joins the code and the rate code with a blank: "JDS 02".
    const RateFiles::Hit employee = rates.employeeRate(QStringLiteral("JDS"), QStringLiteral("02"));
    EXPECT_EQ(employee.outcome, RateFiles::Outcome::Found);
    EXPECT_EQ(employee.hundredths, 40000);
    EXPECT_EQ(employee.key, QByteArray("JDS 02"));

    // A group key matches with or without its trailing blanks: "EJDS GL3" finds the record written
    // as "EJDS GL3  ". Its 47500 hundredths read as 475.0.
    const RateFiles::Hit hourly = rates.groupRate("EJDS GL3");
    EXPECT_EQ(hourly.outcome, RateFiles::Outcome::Found);
    EXPECT_TRUE(hourly.hourly());
    EXPECT_DOUBLE_EQ(hourly.value(), 475.0);

    const RateFiles::Hit fixed = rates.groupRate("DCO  GFF  ");
    EXPECT_FALSE(fixed.hourly());
    EXPECT_EQ(fixed.hundredths, 250000);

    EXPECT_EQ(rates.groupRate("EJDS GL4").outcome, RateFiles::Outcome::NotFound);
    EXPECT_EQ(rates.employeeRate(QStringLiteral("JDS"), QStringLiteral("03")).outcome, RateFiles::Outcome::NotFound);
    EXPECT_EQ(rates.groupRate("RBAD").outcome, RateFiles::Outcome::Unreadable);
}

TEST_F(RateFilesTest, ClosingNotesEachFile)
{
    ASSERT_TRUE(rates.open(dir));
    QStringList notes;
    // Closing reports one note per file, the employee file first. A second close finds nothing
    // open and reports nothing.
    rates.close([&](const QString& n) { notes << n; });
    EXPECT_EQ(notes, (QStringList{QStringLiteral("closed YEMRT"), QStringLiteral("closed YGRATE")}));
    EXPECT_FALSE(rates.isOpen());
    // Closed files find nothing.
    EXPECT_EQ(rates.groupRate("EJDS GL3").outcome, RateFiles::Outcome::NotFound);
    notes.clear();
    rates.close([&](const QString& n) { notes << n; });
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(RateFilesTest, AMissingFileLeavesBothClosed)
{
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/YGrate.LF")));
    // Without the group file, open fails and leaves the employee file closed too, so even an
    // existing employee key is NotFound.
    EXPECT_FALSE(rates.open(dir));
    EXPECT_FALSE(rates.isOpen());
    EXPECT_EQ(rates.employeeRate(QStringLiteral("JDS"), QStringLiteral("02")).outcome, RateFiles::Outcome::NotFound);
}

} // namespace
