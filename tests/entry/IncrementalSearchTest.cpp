// Incremental search: the first row starting with the typed text, ignoring case, found
// alike by halving a sorted column and by scanning an unsorted one.
#include "entry/IncrementalSearch.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace qvw;

namespace {

SearchHit find(const QStringList& rows, const char* prefix, bool sorted)
{
    const QString p = QString::fromLatin1(prefix);
    return findPrefix(static_cast<int>(rows.size()), [&](int r) { return QStringView(rows[r]); }, QStringView(p),
                      sorted);
}

bool sorted(const QStringList& rows)
{
    return isSortedIgnoringCase(static_cast<int>(rows.size()), [&](int r) { return QStringView(rows[r]); });
}

} // namespace

TEST(IncrementalSearchTest, SortedAndScannedAgree)
{
    // Sorted ignoring case, with duplicates and a prefix shared by several rows.
    const QStringList names = {"ABBOTT", "adams", "ADAMSON", "Baker", "BAKER", "bakersfield", "CLARK", "Zed"};
    ASSERT_TRUE(sorted(names));
    const struct {
        const char* prefix;
        int row;
        bool match;
    } rows[] = {
        {"A", 0, true},      {"ad", 1, true},     {"ADAMS", 1, true},   {"adamso", 2, true},
        {"bak", 3, true},    {"BAKERS", 5, true}, {"c", 6, true},       {"z", 7, true},
        {"zz", -1, false},   {"", -1, false},     {"ADAMZ", 3, false},  {"AA", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix);
        const SearchHit halved = find(names, row.prefix, true);
        EXPECT_EQ(halved.row, row.row);
        EXPECT_EQ(halved.match, row.match);
        const SearchHit scanned = find(names, row.prefix, false);
        EXPECT_EQ(scanned.match, row.match);
        EXPECT_EQ(scanned.row, row.match ? row.row : -1);
    }
}

TEST(IncrementalSearchTest, UnsortedListsAreScannedFromTheTop)
{
    // Employees in table order: only a scan finds the first row in list order.
    const QStringList codes = {"SMI", "ABE", "smx", "ABC"};
    EXPECT_FALSE(sorted(codes));
    EXPECT_EQ(find(codes, "sm", false).row, 0);
    EXPECT_EQ(find(codes, "ab", false).row, 1);
    EXPECT_EQ(find(codes, "abc", false).row, 3);
    EXPECT_FALSE(find(codes, "q", false).match);
    EXPECT_FALSE(find(QStringList(), "a", true).match);
    EXPECT_TRUE(sorted(QStringList()));
    EXPECT_TRUE(sorted(QStringList{"b", "B"}));
}
