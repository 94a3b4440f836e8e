// Fixed-width rows in one buffer: columns are blank-padded and cut, sorting compares
// letters without regard to case and keeps equal rows in the order they came, and the
// binary search finds the first row of a prefix.
#include "EntryTestSupport.h"

#include "entry/FixedRows.h"

using namespace qvw::entry;

namespace {

constexpr RowColumn kKey{0, 4};
constexpr RowColumn kTag{4, 2};

FixedRows rowsOf(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    FixedRows list(6);
    for (const auto& [key, tag] : rows) {
        char* r = list.appendRow();
        FixedRows::put(r, kKey, QByteArrayView(key));
        FixedRows::put(r, kTag, QByteArrayView(tag));
    }
    return list;
}

QStringList texts(const FixedRows& list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i)
        out << QString(list.rowText(i));
    return out;
}

TEST(FixedRowsTest, ColumnsArePaddedAndCut)
{
    FixedRows list = rowsOf({{"AB", "1"}, {"ABCDEFG", "XYZ"}});
    EXPECT_EQ(texts(list), (QStringList{QStringLiteral("AB  1 "), QStringLiteral("ABCDXY")}));
    EXPECT_EQ(list.trimmed(0, kKey), QStringLiteral("AB"));
    EXPECT_EQ(QString(list.text(1, kTag)), QStringLiteral("XY"));
}

TEST(FixedRowsTest, SortIgnoresLetterCaseAndIsStable)
{
    FixedRows list = rowsOf({{"beta", "1"}, {"Alfa", "2"}, {"BETA", "1"}, {"alfa", "1"}, {"Beta", "0"}});
    list.sortAlphabetically();
    // Rows equal without regard to case stay in the order they were added.
    EXPECT_EQ(texts(list), (QStringList{QStringLiteral("alfa1 "), QStringLiteral("Alfa2 "), QStringLiteral("Beta0 "),
                                        QStringLiteral("beta1 "), QStringLiteral("BETA1 ")}));
}

TEST(FixedRowsTest, LowerBoundFindsTheFirstRowOfAPrefix)
{
    FixedRows list = rowsOf({{"AAA", "1"}, {"ACME", "1"}, {"ACME", "2"}, {"BIG", "1"}});
    list.sortAlphabetically();
    EXPECT_EQ(list.lowerBound("ACME"), 1);
    EXPECT_EQ(list.lowerBound("acme"), 1);
    EXPECT_EQ(list.lowerBound("AB"), 1);
    EXPECT_EQ(list.lowerBound("ZZ"), 4);
    EXPECT_EQ(list.lowerBound(""), 0);
}

} // namespace
