// The recently used list: its entry layout, the order and limit of UpdateRecentList, the
// window's rows and their mapping back to entries, and the file written whole through a
// temporary that is never left behind half written.
#include "time/RecentList.h"
#include "time/RecentU.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qvw::test {
namespace {

using timeaids::RecentList;
using timeaids::RecentMatter;
using timeaids::RecentSort;
using timeaids::TRecentF;

// Fills a matter in the same field order buildEntry takes: code, name, suffix, description, "ALT-"
// plus the code, and an empty sixth field.
RecentMatter matter(const QString& client, const QString& suffix, const QString& name = QStringLiteral("Some client"),
                    const QString& description = QStringLiteral("Some case"))
{
    return {client, name, suffix, description, QStringLiteral("ALT-") + client, QString()};
}

// Lists each entry as code/suffix with the padding trimmed, in stored order.
QStringList codesOf(const RecentList& list)
{
    QStringList out;
    for (const QString& e : list.entries())
        out << RecentList::matterOf(e).ClientCode.trimmed() + QLatin1Char('/') + RecentList::matterOf(e).CaseSuffix.trimmed();
    return out;
}

class RecentListTest : public QvwTest {};

TEST_F(RecentListTest, EntryColumnsFollowTheLayout)
{
    // Each field is padded to a fixed column with a space between fields. 9 leading spaces + 7 + 1
    // + 72 + 1 + 7 + 1 + 100 + 1 + 20 + 1 + 20 makes 240 characters.
    const QString e = RecentList::buildEntry({QStringLiteral("ACME"), QStringLiteral("Acme Manufacturing, Inc."),
                                              QStringLiteral("      1"), QString(150, QLatin1Char('d')),
                                              QStringLiteral("A-1"), QStringLiteral("Receptor Case")});
    EXPECT_EQ(e.size(), 240);
    EXPECT_EQ(e.left(9), QString(9, QLatin1Char(' ')));
    EXPECT_EQ(e.mid(9, 7), QStringLiteral("ACME   "));
    EXPECT_EQ(e.mid(17, 72).trimmed(), QStringLiteral("Acme Manufacturing, Inc."));
    EXPECT_EQ(e.mid(90, 7), QStringLiteral("      1"));
    // Only the description is cut, at 100 characters.
    EXPECT_EQ(e.mid(98, 100), QString(100, QLatin1Char('d')));
    EXPECT_EQ(e.mid(199, 20).trimmed(), QStringLiteral("A-1"));
    EXPECT_EQ(e.mid(220, 20).trimmed(), QStringLiteral("Receptor Case"));
    // matterOf slices the same columns back. Code and suffix keep their padding, so comparisons
    // here trim them.
    const RecentMatter back = RecentList::matterOf(e);
    EXPECT_EQ(back.ClientCode, QStringLiteral("ACME   "));
    EXPECT_EQ(back.CaseSuffix, QStringLiteral("      1"));
    EXPECT_EQ(back.LabelDummyReceptor.trimmed(), QStringLiteral("Receptor Case"));
}

TEST_F(RecentListTest, ClientCodeNoteOfTheNameListIsBlanked)
{
    struct Case {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"note", QStringLiteral("Acme Inc  ( ACME )"), QStringLiteral("Acme Inc") + QString(10, QLatin1Char(' '))},
        {"no note", QStringLiteral("Acme Inc (ACME)"), QStringLiteral("Acme Inc (ACME)")},
        // At most 14 characters go, even without a closing parenthesis in reach.
        {"long note", QStringLiteral("Zed  ( ABCDEFGHIJKLMN)"), QStringLiteral("Zed") + QString(14, QLatin1Char(' ')) + QStringLiteral("KLMN)")},
    };
    // A note of the form "  ( ... )" after the name is overwritten with spaces, so the length
    // stays the same. "Acme Inc (ACME)" has only one space before the parenthesis and is left as
    // it is.
    for (const Case& c : cases)
        EXPECT_EQ(RecentList::blankCodeNote(c.in), c.out) << c.name;
}

TEST_F(RecentListTest, UpdateKeepsTheLastFifteenOldestFirst)
{
    RecentList list;
    // The sixteenth update pushes out C1, the oldest, which leaves C2 first and C16 last.
    for (int i = 1; i <= 16; ++i)
        list.update(matter(QStringLiteral("C%1").arg(i), QStringLiteral("1")));
    ASSERT_EQ(list.size(), 15);
    EXPECT_EQ(codesOf(list).first(), QStringLiteral("C2/1"));
    EXPECT_EQ(codesOf(list).last(), QStringLiteral("C16/1"));
}

TEST_F(RecentListTest, AKnownMatterInAFullListOnlyLosesTheOldest)
{
    RecentList list;
    for (int i = 1; i <= 15; ++i)
        list.update(matter(QStringLiteral("C%1").arg(i), QStringLiteral("1")));
    // A matter already in the list, matched by code and suffix but not name, makes update return
    // false. In a full list the oldest entry is still dropped, leaving 14.
    EXPECT_FALSE(list.update(matter(QStringLiteral("C9"), QStringLiteral("1"), QStringLiteral("Other name"))));
    EXPECT_EQ(list.size(), 14);
    EXPECT_EQ(codesOf(list).first(), QStringLiteral("C2/1"));
    // Codes and suffixes are compared trimmed; a seventh character makes another matter.
    EXPECT_FALSE(list.update(matter(QStringLiteral(" C9 "), QStringLiteral("     1"))));
    // Each new matter returns true, and together they bring the list back to its limit of 15.
    EXPECT_TRUE(list.update(matter(QStringLiteral("ABCDEF1"), QStringLiteral("1"))));
    EXPECT_TRUE(list.update(matter(QStringLiteral("ABCDEF2"), QStringLiteral("1"))));
    EXPECT_TRUE(list.update(matter(QStringLiteral("ABCDEF2"), QStringLiteral("2"))));
    EXPECT_EQ(list.size(), 15);
}

TEST_F(RecentListTest, TwelveEntriesGiveFourteenRowsWithSeparatorsMappedToTheEntryAbove)
{
    RecentList list;
    // The entries are added in reverse so the ClientCode sort has to reorder them. Two-digit codes
    // make text order match number order.
    for (int i = 12; i >= 1; --i)
        list.update(matter(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1")));
    const timeaids::RecentRows rows = list.rows(RecentSort::ClientCode);
    // A blank separator row follows every fifth entry, so 12 entries plus 2 blanks make 14 rows,
    // with the blanks at 5 and 11.
    ASSERT_EQ(rows.rows.size(), 14);
    EXPECT_TRUE(rows.rows[5].isEmpty());
    EXPECT_TRUE(rows.rows[11].isEmpty());
    EXPECT_TRUE(rows.rows[0].startsWith(QStringLiteral("K01  1      ")));
    // Row 5 (the first blank) takes the fifth entry; row 6 the sixth; row 13 the twelfth.
    struct Case {
        int row;
        const char* code;
    } cases[] = {{0, "K01"}, {4, "K05"}, {5, "K05"}, {6, "K06"}, {10, "K10"}, {11, "K10"}, {12, "K11"}, {13, "K12"}};
    for (const Case& c : cases) {
        const QString* e = rows.entryOfRow(c.row);
        ASSERT_NE(e, nullptr) << c.row;
        EXPECT_EQ(RecentList::matterOf(*e).ClientCode.trimmed(), QLatin1String(c.code)) << c.row;
    }
    // A row past the end gives nullptr rather than the last entry.
    EXPECT_EQ(rows.entryOfRow(14), nullptr);
}

TEST_F(RecentListTest, SortChoicesIgnoreLetterCase)
{
    RecentList list;
    list.update(matter(QStringLiteral("B1"), QStringLiteral("1"), QStringLiteral("zeta"), QStringLiteral("Alpha")));
    list.update(matter(QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("Beta"), QStringLiteral("gamma")));
    list.update(matter(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("alpha"), QStringLiteral("Beta")));
    auto firstCodes = [&](RecentSort sort) {
        QStringList out;
        for (const QString& e : list.rows(sort).entries)
            out << RecentList::matterOf(e).ClientCode.trimmed() + QLatin1Char('/') + RecentList::matterOf(e).CaseSuffix.trimmed();
        return out;
    };
    // By name the order is alpha, Beta, zeta; by description it is Alpha, Beta, gamma. The mixed
    // letter case does not change either order.
    EXPECT_EQ(firstCodes(RecentSort::ClientCode), (QStringList{"A1/1", "A1/2", "B1/1"}));
    EXPECT_EQ(firstCodes(RecentSort::ClientName), (QStringList{"A1/1", "A1/2", "B1/1"}));
    EXPECT_EQ(firstCodes(RecentSort::CaseDescription), (QStringList{"B1/1", "A1/1", "A1/2"}));
}

TEST_F(RecentListTest, FileRoundTripAndAFailedWriteKeepsTheOldFile)
{
    const QString dir = env->mkdir(QStringLiteral("data"));
    RecentList list;
    list.update(matter(QStringLiteral("ACME"), QStringLiteral("1"), QStringLiteral("Acme Müller")));
    list.update(matter(QStringLiteral("ZEN"), QStringLiteral("7")));
    // The file name is "Recent" followed by the given letters.
    const QString path = RecentList::filePath(dir, QStringLiteral("AB"));
    EXPECT_EQ(path, dir + QStringLiteral("/RecentAB"));
    ASSERT_TRUE(list.save(path));
    // A successful save leaves no ".tmp" file beside the real one.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));

    RecentList back;
    back.load(path);
    EXPECT_EQ(back.entries(), list.entries());

    // An existing file under another letter case is that file.
    ASSERT_TRUE(QFile::rename(path, dir + QStringLiteral("/RECENTAB")));
    EXPECT_EQ(RecentList::filePath(dir, QStringLiteral("AB")), dir + QStringLiteral("/RECENTAB"));

    // A folder that cannot be written: the save fails and the file stays whole.
    const QString kept = dir + QStringLiteral("/RECENTAB");
    ::chmod(QFile::encodeName(dir).constData(), 0555);
    // The folder's write permission has just been removed, so the save cannot create its temporary
    // file. Permission is restored before any check, so the folder can still be cleared.
    RecentList bigger = list;
    bigger.update(matter(QStringLiteral("MID"), QStringLiteral("3")));
    const bool saved = bigger.save(kept);
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    // A process that ignores file permissions, such as root, may still save, so the old-file
    // checks run only when the save failed.
    if (!saved) {
        RecentList still;
        still.load(kept);
        EXPECT_EQ(still.entries(), list.entries());
        EXPECT_FALSE(QFile::exists(kept + QStringLiteral(".tmp")));
    }

    // A missing file leaves the list empty.
    RecentList none;
    none.load(dir + QStringLiteral("/RecentZZ"));
    EXPECT_EQ(none.size(), 0);
}

TEST_F(RecentListTest, WindowShowsRowsGrowsAndHandsBackTheChosenEntry)
{
    RecentList list;
    // Seven entries give eight rows, with a separator after the fifth.
    for (int i = 1; i <= 7; ++i)
        list.update(matter(QStringLiteral("K%1").arg(i), QStringLiteral("1"), QStringLiteral("Name %1").arg(i)));
    TRecentF window(list);
    std::optional<RecentMatter> chosen;
    window.chosen = [&](const RecentMatter& m) { chosen = m; };
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Recent transactions"));
    ASSERT_EQ(window.ListBox1->count(), 8);
    EXPECT_EQ(window.ListBox1->currentRow(), 0);
    const int heightWithEight = window.height();

    // The separator row takes the entry above it.
    window.ListBox1->setCurrentRow(5);
    window.BitBtnOK->click();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->ClientCode, QStringLiteral("K5     "));
    EXPECT_EQ(chosen->ClientName.trimmed(), QStringLiteral("Name 5"));
    EXPECT_FALSE(window.isVisible());

    // Shown again with fewer entries, the window is smaller; a sort choice rebuilds it.
    list.setEntries(list.entries().mid(0, 3));
    // Each show rebuilds the rows from the list, and the window height follows the row count.
    window.show();
    EXPECT_EQ(window.ListBox1->count(), 3);
    EXPECT_LT(window.height(), heightWithEight);
    window.SortClientName->setChecked(true);
    EXPECT_EQ(window.sortChoice(), RecentSort::ClientName);
    EXPECT_EQ(window.ListBox1->count(), 3);
    chosen.reset();
    // Exit hides the window without calling chosen.
    window.BitBtnExit->click();
    EXPECT_FALSE(chosen.has_value());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace qvw::test
