// The window of rows over a case file: it reads only the rows that fit, moves the current
// record across its edges and the file's ends, scrolls by position, skips what the filter
// hides, follows another order, and shows a selection alone in the order of the index.
#include "ViewsTestSupport.h"

#include "data/TitanTable.h"
#include "views/BrowseWindow.h"
#include "views/ViewSelection.h"

#include <gtest/gtest.h>

using namespace qvw;
using namespace qvw::views;
using namespace qvw::views::test;

namespace {

class BrowseWindowTest : public qvw::test::QvwTest {
protected:
    void SetUp() override
    {
        QvwTest::SetUp();
        HostFiles files;
        // Twelve cases: clients A01..A06, two cases each ("1" and "12"); the second case
        // of every third client is closed.
        for (int c = 1; c <= 6; ++c) {
            const std::string client = "A0" + std::to_string(c);
            files.matter({.client = client, .suffix = "1", .altId = "Z" + std::to_string(c)});
            files.matter({.client = client, .suffix = "12", .altId = "Y" + std::to_string(c),
                          .status1 = c % 3 == 0 ? 'X' : ' '});
        }
        files.write(env->path(), {"YCase.LF"});
        table.setReadOnly(true);
        table.setDatabaseDir(env->path());
        table.setTableName(QStringLiteral("ycase.lf;RES:YCASE"));
        table.setIndexName(QStringLiteral("1"));
        table.open();
        window.setPageSize(5);
        window.setSource(&rows);
    }
    void TearDown() override
    {
        window.setSource(nullptr);
        table.close();
        QvwTest::TearDown();
    }

    // "client/suffix" of each row.
    QStringList shown() const
    {
        QStringList out;
        for (const TableRecord& r : window.rows())
            out << label(r);
        return out;
    }
    static QString label(const TableRecord& r)
    {
        return layout::fieldTrimmed(r.bytes(), layout::YCase::ClientCode) + QLatin1Char('/') +
               layout::fieldTrimmed(r.bytes(), layout::YCase::CaseSuffix);
    }
    QString current() const { return window.current() ? label(*window.current()) : QStringLiteral("none"); }

    TitanTable table{QStringLiteral("Case")};
    TableRows rows{table};
    BrowseWindow window;
};

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QLatin1String(i);
    return out;
}

} // namespace

TEST_F(BrowseWindowTest, MovesTheCurrentRecordAcrossTheWindowAndTheFilesEnds)
{
    window.openAtFirst();
    EXPECT_EQ(shown(), list({"A01/1", "A01/12", "A02/1", "A02/12", "A03/1"}));
    EXPECT_EQ(window.currentRow(), 0);
    EXPECT_EQ(window.scrollMaximum(), 7);
    EXPECT_EQ(window.scrollValue(), 0);

    // Within the window only the mark moves; past its bottom the window follows.
    EXPECT_TRUE(window.moveBy(4));
    EXPECT_EQ(window.currentRow(), 4);
    EXPECT_TRUE(window.moveBy(1));
    EXPECT_EQ(current(), QStringLiteral("A03/12"));
    EXPECT_EQ(shown().front(), QStringLiteral("A01/12"));
    EXPECT_EQ(window.currentRow(), 4);
    EXPECT_EQ(window.scrollValue(), 1);

    // A page down near the end stops on the last record, the window full.
    EXPECT_TRUE(window.moveBy(50));
    EXPECT_EQ(current(), QStringLiteral("A06/12"));
    EXPECT_EQ(shown(), list({"A04/12", "A05/1", "A05/12", "A06/1", "A06/12"}));
    EXPECT_EQ(window.scrollValue(), window.scrollMaximum());
    EXPECT_FALSE(window.moveBy(1));
    EXPECT_EQ(current(), QStringLiteral("A06/12"));

    // Up past the top: the current record becomes the top row.
    EXPECT_TRUE(window.moveBy(-6));
    EXPECT_EQ(current(), QStringLiteral("A03/12"));
    EXPECT_EQ(window.currentRow(), 0);
    window.moveToFirst();
    EXPECT_EQ(current(), QStringLiteral("A01/1"));
    window.moveToLast();
    EXPECT_EQ(current(), QStringLiteral("A06/12"));
    EXPECT_EQ(window.currentRow(), 4);
}

TEST_F(BrowseWindowTest, OpensOnAKeyAndLocatesByPrefix)
{
    struct Row {
        const char* name;
        QByteArray key;
        const char* current;
    };
    const Row rows[] = {
        {"whole key", layout::caseKey(QStringLiteral("A04"), QStringLiteral("12")), "A04/12"},
        {"client alone", layout::clientKey(QStringLiteral("A05")), "A05/1"},
        {"between keys", QByteArray("A03X"), "A04/1"},
        {"past the end", QByteArray("ZZZ"), "A06/12"},
    };
    for (const Row& r : rows) {
        window.openAtKey(r.key);
        EXPECT_EQ(current(), QLatin1String(r.current)) << r.name;
        EXPECT_GE(window.currentRow(), 0) << r.name;
    }
    window.openAtKey(layout::clientKey(QStringLiteral("A02")));
    EXPECT_EQ(shown().front(), QStringLiteral("A02/1")) << "the record found heads the window";

    EXPECT_TRUE(window.locate("A05"));
    EXPECT_EQ(current(), QStringLiteral("A05/1"));
    EXPECT_FALSE(window.locate("ZZ"));
    EXPECT_EQ(current(), QStringLiteral("A05/1")) << "nothing at or after the prefix: nothing moves";
}

TEST_F(BrowseWindowTest, ScrollsByPositionWithoutMovingTheCurrentRecord)
{
    window.openAtFirst();
    window.scrollToPosition(6);
    EXPECT_EQ(shown().front(), QStringLiteral("A04/1")) << "position 6 along index 1";
    EXPECT_EQ(window.scrollValue(), 6);
    EXPECT_EQ(current(), QStringLiteral("A01/1"));
    EXPECT_EQ(window.currentRow(), -1) << "out of view";
    window.scrollToPosition(11);
    EXPECT_EQ(shown().front(), QStringLiteral("A04/12")) << "the last window is full";
    window.scrollBy(-2);
    EXPECT_EQ(shown().front(), QStringLiteral("A03/12"));
    // A key brings the current record back into view.
    EXPECT_TRUE(window.moveBy(1));
    EXPECT_EQ(current(), QStringLiteral("A01/12"));
    EXPECT_GE(window.currentRow(), 0);
}

TEST_F(BrowseWindowTest, FilterHidesRecordsAndAnotherOrderKeepsTheCurrentOne)
{
    table.setFilter([](const TableRecord& r) { return r.bytes()[layout::YCase::Status1.offset()] != 'X'; });
    window.openAtKey(layout::clientKey(QStringLiteral("A03")));
    EXPECT_EQ(shown(), list({"A03/1", "A04/1", "A04/12", "A05/1", "A05/12"})) << "A03/12 is closed";
    window.moveToLast();
    EXPECT_EQ(current(), QStringLiteral("A06/1")) << "A06/12 is closed";

    // Index 3, the alternate identifier: Y1.. (second cases) before Z1.. (first cases).
    window.openAtKey(layout::clientKey(QStringLiteral("A02")));
    table.setIndexName(QStringLiteral("3"));
    window.reopenAtCurrent();
    EXPECT_EQ(current(), QStringLiteral("A02/1"));
    window.moveToFirst();
    EXPECT_EQ(current(), QStringLiteral("A01/12")) << "alternate ID Y1";
}

TEST_F(BrowseWindowTest, SelectionShownAloneInTheIndexOrder)
{
    ViewSelection selection({1, 3});
    for (const TableRecord& r : table.readAll()) {
        const QString l = label(r);
        if (l == QLatin1String("A05/1") || l == QLatin1String("A02/12") || l == QLatin1String("A03/1"))
            selection.add(table, r);
    }
    HitRows hits(table, selection);
    window.setSource(&hits);
    window.openAtFirst();
    EXPECT_EQ(shown(), list({"A02/12", "A03/1", "A05/1"}));
    EXPECT_EQ(window.scrollMaximum(), 0);
    EXPECT_FALSE(window.moveBy(-1));
    EXPECT_TRUE(window.moveBy(2));
    EXPECT_EQ(current(), QStringLiteral("A05/1"));

    // Along the alternate identifier: Y2 (A02/12), Z3 (A03/1), Z5 (A05/1).
    table.setIndexName(QStringLiteral("3"));
    window.reopenAtCurrent();
    window.moveToFirst();
    EXPECT_EQ(current(), QStringLiteral("A02/12"));

    // Unselected records drop out; a hit gone from the selection is not shown.
    selection.remove(window.current()->recordNumber());
    window.reopenAtCurrent();
    EXPECT_EQ(shown(), list({"A03/1", "A05/1"}));
}

TEST_F(BrowseWindowTest, NavigatorStepsThroughTheSelectionAlongTheIndex)
{
    ViewSelection selection({1, 3});
    std::vector<TableRecord> all = table.readAll();
    for (std::size_t i : {1u, 4u, 9u})
        selection.add(table, all[i]); // A01/12, A03/1, A05/12
    const auto at = [&](std::size_t i) { return std::pair{table.keyOf(all[i].bytes(), 1), all[i].recordNumber()}; };
    auto labelOf = [&](const std::optional<ViewSelection::Hit>& h) {
        if (!h)
            return QStringLiteral("none");
        for (const TableRecord& r : all)
            if (r.recordNumber() == h->number)
                return label(r);
        return QStringLiteral("?");
    };
    EXPECT_EQ(labelOf(selection.first(1)), QStringLiteral("A01/12"));
    EXPECT_EQ(labelOf(selection.last(1)), QStringLiteral("A05/12"));
    const auto [key0, n0] = at(0); // A01/1, before every hit
    EXPECT_EQ(labelOf(selection.next(1, key0, n0)), QStringLiteral("A01/12"));
    EXPECT_EQ(labelOf(selection.prior(1, key0, n0)), QStringLiteral("none"));
    const auto [key4, n4] = at(4); // A03/1, itself a hit
    EXPECT_EQ(labelOf(selection.next(1, key4, n4)), QStringLiteral("A05/12"));
    EXPECT_EQ(labelOf(selection.prior(1, key4, n4)), QStringLiteral("A01/12"));
    const auto [key11, n11] = at(11); // A06/12, after every hit
    EXPECT_EQ(labelOf(selection.next(1, key11, n11)), QStringLiteral("none"));
    EXPECT_EQ(labelOf(selection.prior(1, key11, n11)), QStringLiteral("A05/12"));

    EXPECT_FALSE(selection.toggle(table, all[4]));
    EXPECT_EQ(selection.count(), 2);
    EXPECT_TRUE(selection.toggle(table, all[4]));
    EXPECT_TRUE(selection.contains(all[4].recordNumber()));
}
