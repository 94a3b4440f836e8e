// The client name list: the name entry's form, name order without regard to case with
// the two-way index to file order, the code search and the name exit's search.
#include "EntryTestSupport.h"

#include "entry/ClientNames.h"

using namespace qvw::entry;

namespace {

class ClientNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // File order is code order.
        list.clear();
        list.add("ACME   ", "Acme Manufacturing, Inc.                ", "                              ",
                 "Springfield                   ");
        list.add("CHEN   ", "Chen                                    ", "Wei                           ",
                 "Lakeside");
        list.add("DESILV ", "de Silva", "Ana", "Harbor Point City Limits");
        list.add("JONES  ", "  Jones  ", "Robert", "");
        list.sortEntries();
        list.buildIndexes();
    }
    ClientNames list;
};

TEST_F(ClientNamesTest, EntriesJoinNameAndCode)
{
    EXPECT_EQ(QString(list.entry(0)), QStringLiteral("Acme Manufacturing, Inc.  ( ACME )"));
    EXPECT_EQ(QString(list.entry(1)), QStringLiteral("Chen Wei  ( CHEN )"));
    EXPECT_EQ(QString(list.entry(3)), QStringLiteral("Jones Robert  ( JONES )"));
    EXPECT_EQ(QString(list.code(3)), QStringLiteral("JONES  "));
    // The first 20 characters of the city.
    EXPECT_EQ(QString(list.city(2)), QStringLiteral("Harbor Point City Li"));
}

TEST_F(ClientNamesTest, SortedByNameWithATwoWayIndex)
{
    QStringList sorted;
    for (int k = 0; k < list.size(); ++k)
        sorted << QString(list.entry(list.fileIndexOfSorted(k)));
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Acme Manufacturing, Inc.  ( ACME )"),
                                   QStringLiteral("Chen Wei  ( CHEN )"), QStringLiteral("de Silva Ana  ( DESILV )"),
                                   QStringLiteral("Jones Robert  ( JONES )")}));
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.fileIndexOfSorted(list.sortedIndexOfFile(i)), i);
}

TEST_F(ClientNamesTest, FindsByCodeAndByName)
{
    EXPECT_EQ(list.findCode(QStringLiteral("JONES")), 3);
    EXPECT_EQ(list.findCode(QStringLiteral(" CHEN ")), 1);
    EXPECT_EQ(list.findCode(QStringLiteral("NOBODY")), -1);
    EXPECT_EQ(list.findName(QStringLiteral("Chen Wei")), 1);
    EXPECT_EQ(list.findName(QStringLiteral("Chen Wei  ( CHEN )")), 1);
    // The comparison is exact.
    EXPECT_EQ(list.findName(QStringLiteral("chen wei")), -1);
    EXPECT_EQ(list.findName(QStringLiteral("Chen")), -1);
    EXPECT_EQ(ClientNames::namePart(list.entry(0)), QStringLiteral("Acme Manufacturing, Inc."));
}

TEST(ClientNamesEntryTest, OnlyTheEndsOfTheJoinedNameAreTrimmed)
{
    ClientNames list;
    list.clear();
    list.add("LEE    ", " Lee ", "  Ann  ", "");
    list.add("WEI    ", "     ", " Wei ", "");
    list.add("SOLO   ", "Solo Corp.", "      ", "");
    list.sortEntries();
    list.buildIndexes();
    // Trimmed (trimmed last name, a blank, first name): blanks inside stay.
    EXPECT_EQ(QString(list.entry(0)), QStringLiteral("Lee   Ann  ( LEE )"));
    EXPECT_EQ(QString(list.entry(1)), QStringLiteral("Wei  ( WEI )"));
    EXPECT_EQ(QString(list.entry(2)), QStringLiteral("Solo Corp.  ( SOLO )"));
}

} // namespace
