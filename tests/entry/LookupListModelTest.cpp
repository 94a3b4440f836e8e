// The lookup list's row store: cells, bulk fills seen as one reset, single rows seen as
// inserts, the sorted-column knowledge dropped whenever rows change, and rows shown from a
// source kept elsewhere.
#include "entry/LookupListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qvw;

TEST(LookupListModelTest, CellsOfAFill)
{
    LookupListModel m(3);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&m, &QAbstractItemModel::rowsInserted);
    m.beginFill(3, 64);
    m.addRow({u"  ", u"ABE", u"Abbott, Ed"});
    m.addRow(QStringList{"", "BAK"});                        // a missing cell is empty
    m.addRow(QStringList{"x", "CLA", "Clark, Al", "extra"}); // an extra one is dropped
    EXPECT_TRUE(m.filling());
    m.endFill();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.cell(0, 0), QStringLiteral("  "));
    EXPECT_EQ(m.cell(0, 2), QStringLiteral("Abbott, Ed"));
    EXPECT_EQ(m.cell(1, 2), QString());
    EXPECT_EQ(m.rowCells(2), (QStringList{"x", "CLA", "Clark, Al"}));
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), QStringLiteral("CLA"));
    EXPECT_FALSE(m.data(m.index(2, 1), Qt::DecorationRole).isValid());
    // Out of range reads are empty, never a crash.
    EXPECT_TRUE(m.cellView(3, 0).isEmpty());
    EXPECT_TRUE(m.cellView(0, 3).isEmpty());
    EXPECT_TRUE(m.cellView(-1, 0).isEmpty());
    EXPECT_TRUE(m.rowCells(9).isEmpty());

    // A new fill replaces the rows.
    m.beginFill();
    m.addRow({u"", u"ZED"});
    m.endFill();
    EXPECT_EQ(m.rows(), 1);
    EXPECT_EQ(m.cell(0, 1), QStringLiteral("ZED"));
}

TEST(LookupListModelTest, SingleRowsAndSortedness)
{
    LookupListModel m(2);
    QSignalSpy inserts(&m, &QAbstractItemModel::rowsInserted);
    m.addRow({u"A", u"3"});
    m.addRow({u"b", u"2"});
    EXPECT_EQ(inserts.count(), 2);
    EXPECT_TRUE(m.sortedBy(0));
    EXPECT_FALSE(m.sortedBy(1));
    EXPECT_FALSE(m.sortedBy(5));
    EXPECT_EQ(m.search(0, u"B").row, 1);
    EXPECT_EQ(m.search(1, u"2").row, 1);
    // A row out of order makes the column unsorted; the search still finds the first.
    m.addRow({u"a", u"1"});
    EXPECT_FALSE(m.sortedBy(0));
    EXPECT_EQ(m.search(0, u"a").row, 0);
    EXPECT_FALSE(m.search(7, u"a").match);

    m.setColumns(4);
    EXPECT_EQ(m.rows(), 0);
    EXPECT_EQ(m.columns(), 4);
    m.clear();
    EXPECT_EQ(m.columns(), 4);
}

namespace {

// Rows kept elsewhere: "<row>-<column>", with column 0 sorted and column 1 not; counts
// the cells read.
class CountingSource final : public LookupRowSource {
public:
    explicit CountingSource(int rows) : m_rows(rows) {}
    int rows() const override { return m_rows; }
    int columns() const override { return 3; }
    QString cell(int row, int column) const override
    {
        ++reads;
        if (row < 0 || row >= m_rows || column < 0 || column >= 3)
            return {};
        if (column == 1)
            return QString::number(m_rows - row);
        return QStringLiteral("%1-%2").arg(row, 4, 10, QLatin1Char('0')).arg(column);
    }
    mutable int reads = 0;

private:
    int m_rows;
};

} // namespace

TEST(LookupListModelTest, RowsOfASourceAreShownWithoutCopying)
{
    const auto source = std::make_shared<CountingSource>(1000);
    LookupListModel m(2);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    m.showSource(source, std::nullopt, {2, 0});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(source->reads, 0) << "nothing read until asked";
    EXPECT_EQ(m.rows(), 1000);
    EXPECT_EQ(m.columns(), 2);
    EXPECT_EQ(m.source(), source.get());
    EXPECT_EQ(m.cell(7, 0), QStringLiteral("0007-2"));
    EXPECT_EQ(m.data(m.index(7, 1)).toString(), QStringLiteral("0007-0"));
    EXPECT_EQ(m.sourceRow(7), 7);
    EXPECT_EQ(m.sourceRow(1000), -1);
    EXPECT_TRUE(m.cellView(7, 0).isEmpty()) << "no view into a store it does not hold";
    // The search halves a sorted source column and remembers that it is sorted.
    EXPECT_EQ(m.search(1, u"0993").row, 993);
    EXPECT_TRUE(m.sortedBy(1));
    const int afterFirst = source->reads;
    EXPECT_EQ(m.search(1, u"0994").row, 994);
    EXPECT_LT(source->reads - afterFirst, 40);

    // A chosen few rows, in the order given; their sorted column stays sorted.
    m.showSource(source, std::vector<int>{3, 40, 500}, {0, 1});
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(m.rowCells(1), (QStringList{QStringLiteral("0040-0"), QStringLiteral("960")}));
    EXPECT_EQ(m.sourceRow(2), 500);
    EXPECT_EQ(m.search(0, u"0500").row, 2);
    EXPECT_FALSE(m.sortedBy(1));
    EXPECT_EQ(m.search(1, u"997").row, 0);

    // A fill of its own ends the source.
    m.beginFill();
    m.addRow({u"A", u"B"});
    m.endFill();
    EXPECT_EQ(m.source(), nullptr);
    EXPECT_EQ(m.rows(), 1);
    EXPECT_EQ(m.sourceRow(0), 0);
    EXPECT_EQ(m.cellView(0, 1), QStringLiteral("B"));
}
