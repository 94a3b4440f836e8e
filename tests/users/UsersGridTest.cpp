// The maintenance window's rows: filling from the list, adding, changing and deleting
// users with their refusals, the sort, the rows written and the ethical-wall check.
#include "users/UsersGrid.h"

#include <gtest/gtest.h>

using namespace qvw;

namespace {

// Builds one line of the user list as fill reads it: the two-character ID, then the name
// right-justified to 39 characters, then one wall character, blank by default. For example,
// entry("EF", "Bo") gives "EF", 37 spaces, "Bo" and " ", which is 42 characters.
QString entry(const char* id, const QString& name, const char* wall = " ")
{
    return QLatin1String(id) + name.rightJustified(39) + QLatin1String(wall);
}

// Collects the row IDs in display order, so a test can check the sort and which rows were kept
// with one comparison.
QStringList ids(const UsersGrid& g)
{
    QStringList out;
    for (const UsersGridRow& r : g.rows())
        out << r.id;
    return out;
}

} // namespace

TEST(UsersGridTest, FillKeepsFileOrderWithTrimmedNames)
{
    UsersGrid g;
    // The third line pads the name on the right to 40 characters, the way Add Name writes it. Its
    // last character is therefore a blank where the wall flag would be.
    g.fill({entry("EF", QStringLiteral("Bo")), entry("AB", QStringLiteral("John Smith"), "X"),
            QStringLiteral("CD") + QStringLiteral("Ann Lee").leftJustified(40)});
    // Fill keeps the order of the list and does not sort, even though add and modify later sort
    // the rows.
    EXPECT_EQ(ids(g), (QStringList{QStringLiteral("EF"), QStringLiteral("AB"), QStringLiteral("CD")}));
    EXPECT_EQ(g.rows()[1].name, QStringLiteral("John Smith"));
    // fileName holds the name as it was read from the list, while name is the editable copy.
    EXPECT_EQ(g.rows()[1].fileName, QStringLiteral("John Smith"));
    EXPECT_EQ(g.rows()[1].wall, QStringLiteral("X"));
    EXPECT_EQ(g.rows()[2].name, QStringLiteral("Ann Lee")) << "a name written by Add Name reads back trimmed";
    EXPECT_TRUE(g.rows()[2].wall.isEmpty());

    // An empty list still leaves exactly one row, but that row does not count as a user.
    g.fill({});
    ASSERT_EQ(g.rows().size(), 1u);
    EXPECT_FALSE(g.hasUsers());
}

TEST(UsersGridTest, ChangesAndTheirRefusals)
{
    // Each case starts from a fresh grid holding EF then AB and applies one change. An empty
    // returned message means the change was accepted. A successful add or modify sorts the whole
    // grid, while a refusal or a delete leaves the file order as it was.
    struct Case {
        const char* name;
        std::function<QString(UsersGrid&)> change;
        QString message;
        QStringList ids;
    } const cases[] = {
        {"add sorts the new user in", [](UsersGrid& g) { return g.add(QStringLiteral("CD"), QStringLiteral("Ann"), QString()); },
         QString(), {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")}},
        {"add of a listed ID", [](UsersGrid& g) { return g.add(QStringLiteral("AB"), QStringLiteral("Ann"), QString()); },
         QStringLiteral("AB already in use!"), {QStringLiteral("EF"), QStringLiteral("AB")}},
        {"modify to another row's ID",
         [](UsersGrid& g) { return g.modify(0, QStringLiteral("AB"), QStringLiteral("Bo"), QString()); },
         QStringLiteral("AB already in use!"), {QStringLiteral("EF"), QStringLiteral("AB")}},
        {"modify keeping its own ID",
         [](UsersGrid& g) { return g.modify(0, QStringLiteral("EF"), QStringLiteral("Bob"), QString()); },
         QString(), {QStringLiteral("AB"), QStringLiteral("EF")}},
        {"modify to a new ID", [](UsersGrid& g) { return g.modify(0, QStringLiteral("00"), QStringLiteral("Bo"), QString()); },
         QString(), {QStringLiteral("00"), QStringLiteral("AB")}},
        {"delete", [](UsersGrid& g) { g.remove(1); return QString(); }, QString(), {QStringLiteral("EF")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsersGrid g;
        g.fill({entry("EF", QStringLiteral("Bo")), entry("AB", QStringLiteral("John Smith"))});
        EXPECT_EQ(c.change(g), c.message);
        EXPECT_EQ(ids(g), c.ids);
    }
}

// In an empty grid, add fills the single empty row instead of appending one. The row is marked as
// added: fileName is "add" and it has no fileId.
TEST(UsersGridTest, AddedRowsAreMarkedAndFillTheFirstEmptyRow)
{
    UsersGrid g;
    g.fill({});
    EXPECT_EQ(g.add(QStringLiteral("AB"), QStringLiteral("John"), QStringLiteral("W")), QString());
    ASSERT_EQ(g.rows().size(), 1u) << "the empty row took the user";
    EXPECT_EQ(g.rows()[0].fileName, QStringLiteral("add"));
    EXPECT_TRUE(g.rows()[0].fileId.isEmpty());
}

TEST(UsersGridTest, DeletingTheOnlyUserLeavesOneEmptyRow)
{
    UsersGrid g;
    // Deleting the last user returns the grid to the one-empty-row state, and that state writes
    // nothing.
    g.fill({entry("AB", QStringLiteral("John"))});
    g.remove(0);
    ASSERT_EQ(g.rows().size(), 1u);
    EXPECT_FALSE(g.hasUsers());
    EXPECT_TRUE(g.rowsToWrite().empty());
}

TEST(UsersGridTest, RowsToWriteStopAtTheFirstEmptyRowAndKeepTheSort)
{
    UsersGrid g;
    g.fill({entry("EF", QStringLiteral("Bo")), entry("AB", QStringLiteral("John"), "X")});
    // The add sorts the grid to AB, CD, EF before the rows are written. An empty wall is written
    // as one blank in the record text.
    g.add(QStringLiteral("CD"), QStringLiteral("Ann"), QString());
    const std::vector<UserRow> rows = g.rowsToWrite();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, QStringLiteral("AB"));
    EXPECT_EQ(rows[0].wall, QStringLiteral("X"));
    EXPECT_EQ(rows[1].id, QStringLiteral("CD"));
    EXPECT_EQ(rows[2].name, QStringLiteral("Bo"));
    EXPECT_EQ(maintenanceRecordText(rows[1]), QByteArray("CD") + QByteArray("Ann").rightJustified(39) + " ");
}

TEST(UsersGridTest, AnEthicalWallOnThisStationsOwnEntryIsAViolation)
{
    UsersGrid g;
    // The check is true only for a listed ID whose wall flag is set. An ID that is not in the grid
    // is never a violation.
    g.fill({entry("AB", QStringLiteral("John"), "X"), entry("CD", QStringLiteral("Ann"))});
    EXPECT_TRUE(g.ethicalWallViolation(QStringLiteral("AB")));
    EXPECT_FALSE(g.ethicalWallViolation(QStringLiteral("CD")));
    EXPECT_FALSE(g.ethicalWallViolation(QStringLiteral("ZZ")));
}

TEST(UsersGridTest, AnUnreadableListShowsWhyInTheFirstNameCell)
{
    UsersGrid g;
    g.fill({entry("AB", QStringLiteral("John"))});
    // After the message replaces the rows, the grid holds just that one row, with the reason in
    // its name cell and no users.
    g.showUnreadable();
    ASSERT_EQ(g.rows().size(), 1u);
    EXPECT_EQ(g.rows()[0].name, QStringLiteral("File may not be accessed at this time."));
    EXPECT_FALSE(g.hasUsers());
}
