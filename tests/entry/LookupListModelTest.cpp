// The lookup list's row store: cells, bulk fills seen as one reset, single rows seen as
// inserts, and the sorted-column knowledge dropped whenever rows change.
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
