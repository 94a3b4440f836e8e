// The main window's lifecycle decisions on their own: the date format and its day/month
// swap, the View Batch hint, the screen size commands, the local help copy, and the
// readings of the options the show handler loads.
#include "shell/MainWindowRules.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

using namespace qvw;
using namespace qvw::mainwindow;

namespace {

// One case of the date-format decision. It holds whether the setting exists, its stored value and
// the system's short format, then the expected order, the value to write (nullopt for no write),
// whether batch dates are converted, and the resulting program format.
struct DateFormatRow {
    const char* name;
    bool exists;
    const char* stored;
    const char* system;
    char order;
    std::optional<QString> store;
    bool convert;
    const char* programFormat;
};

} // namespace

TEST(MainWindowRulesTest, DateFormatSettingDecidesTheOrderAndSwapsDayAndMonth)
{
    // Absent settings take the order from the system format's first letter, store it and convert.
    // Stored values override the system and swap the letters: D on "M/d/yyyy" gives "d/M/yyyy". An
    // existing empty value counts as M, is stored, but is not converted.
    const DateFormatRow rows[] = {
        {"absent on a month-first system", false, "", "M/d/yyyy", 'M', QStringLiteral("M"), true, "M/d/yyyy"},
        {"absent on a day-first system", false, "", "dd/MM/yyyy", 'D', QStringLiteral("D"), true, "dd/MM/yyyy"},
        {"D on a month-first system", true, "D", "M/d/yyyy", 'D', std::nullopt, false, "d/M/yyyy"},
        {"M on a day-first system", true, "M", "dd/MM/yyyy", 'M', std::nullopt, false, "MM/dd/yyyy"},
        {"D on a day-first system", true, "D", "dd/MM/yyyy", 'D', std::nullopt, false, "dd/MM/yyyy"},
        {"lower-case m is not M", true, "m", "M/d/yyyy", 'D', std::nullopt, false, "d/M/yyyy"},
        {"a longer value starting with M is stored as M", true, "MDY", "M/d/yyyy", 'M', QStringLiteral("M"), false,
         "M/d/yyyy"},
        {"an empty value counts as month first", true, "", "dd.MM.yyyy", 'M', QStringLiteral("M"), false, "MM.dd.yyyy"},
    };
    for (const auto& r : rows) {
        const DateFormatDecision d = decideDateFormat(r.exists, QLatin1String(r.stored), QLatin1String(r.system));
        EXPECT_EQ(d.order, QLatin1Char(r.order)) << r.name;
        EXPECT_EQ(d.store, r.store) << r.name;
        EXPECT_EQ(d.convertBatchDateFirst, r.convert) << r.name;
        EXPECT_EQ(d.programFormat, QLatin1String(r.programFormat)) << r.name;
    }
}

// Each month letter, whatever its case, becomes a lower-case d, and each day letter becomes an
// upper-case M. For example, "mm-DD-yy" becomes "dd-MM-yy".
TEST(MainWindowRulesTest, TheSwapChangesEveryDayAndMonthLetterWhateverItsCase)
{
    EXPECT_EQ(programShortDateFormat(QStringLiteral("MMM d, yyyy"), QLatin1Char('D')), QStringLiteral("ddd M, yyyy"));
    EXPECT_EQ(programShortDateFormat(QStringLiteral("mm-DD-yy"), QLatin1Char('D')), QStringLiteral("dd-MM-yy"));
    // The order that matches the system's first letter leaves the format alone.
    EXPECT_EQ(programShortDateFormat(QStringLiteral("m/d/yy"), QLatin1Char('M')), QStringLiteral("m/d/yy"));
}

// Only a count of exactly 1 uses the singular, and 0 reads as plural.
TEST(MainWindowRulesTest, ViewBatchHintCountsTheTransactions)
{
    EXPECT_EQ(viewBatchHint(0), QStringLiteral("There are 0 transactions in your batch."));
    EXPECT_EQ(viewBatchHint(1), QStringLiteral("There is 1 transaction in your batch."));
    EXPECT_EQ(viewBatchHint(2), QStringLiteral("There are 2 transactions in your batch."));
    EXPECT_EQ(viewBatchHint(1000), QStringLiteral("There are 1000 transactions in your batch."));
}

// The rows show that asking for the checked size does nothing. Any other request applies directly
// when the applied size is 0 and needs a restart otherwise, even when it matches the applied size,
// as in the fifth row.
TEST(MainWindowRulesTest, ScreenSizeCommandDependsOnTheCheckedAndTheAppliedSize)
{
    struct Row {
        const char* name;
        int checked, applied, requested;
        ScreenSizeAction action;
    } rows[] = {
        {"Tall from the default", 0, 0, 1, ScreenSizeAction::Apply},
        {"Tall twice", 1, 1, 1, ScreenSizeAction::NothingToDo},
        {"Grande while Tall is applied", 1, 1, 2, ScreenSizeAction::RestartNeeded},
        {"Venti chosen again after a restart choice", 3, 1, 3, ScreenSizeAction::NothingToDo},
        {"Tall after choosing the default while Tall is applied", 0, 1, 1, ScreenSizeAction::RestartNeeded},
        {"Venti from the default", 0, 0, 3, ScreenSizeAction::Apply},
    };
    for (const auto& r : rows)
        EXPECT_EQ(decideScreenSize(r.checked, r.applied, r.requested), r.action) << r.name;
}

// The scale is numerator over denominator. Tall is the same at 120, while grande adds 5 rows
// instead of 1 and venti's scale moves from 23/13 to 3/2.
TEST(MainWindowRulesTest, ScreenScalesAndRowGrowthPerSize)
{
    struct Row {
        const char* name;
        int level;
        bool at120;
        int num, den, rows;
    } rows[] = {
        {"tall", 1, false, 11, 10, 3},        {"tall at 120", 1, true, 11, 10, 3},
        {"grande", 2, false, 5, 4, 1},        {"grande at 120", 2, true, 5, 4, 5},
        {"venti", 3, false, 23, 13, 5},       {"venti at 120", 3, true, 3, 2, 8},
    };
    for (const auto& r : rows) {
        const ScreenScale s = screenScale(r.level, r.at120);
        EXPECT_EQ(s.numerator, r.num) << r.name;
        EXPECT_EQ(s.denominator, r.den) << r.name;
        EXPECT_EQ(s.rowGrowth, r.rows) << r.name;
    }
}

TEST(MainWindowRulesTest, GrandeNeedsAScreenAQuarterWiderThanTheWindow)
{
    // These are the width cases around the threshold on both sides.
    EXPECT_TRUE(grandeAllowed(1280, 1024));
    EXPECT_TRUE(grandeAllowed(997, 800)) << "exactly 1.25 times is wide enough";
    EXPECT_FALSE(grandeAllowed(996, 800));
    EXPECT_FALSE(grandeAllowed(800, 793));

    // A stored size carries over as-is, except that grande becomes tall when it is not allowed.
    // Venti stays 3 regardless of that flag, and values outside 0 to 3 or empty give 0.
    struct Row {
        const char* name;
        const char* stored;
        bool grande;
        int level;
    } rows[] = {
        {"default", "0", true, 0},     {"tall", "1", true, 1},          {"grande", "2", true, 2},
        {"grande too wide", "2", false, 1}, {"venti", "3", false, 3}, {"unreadable", "7", true, 0},
        {"empty", "", true, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(startupScreenSize(QLatin1String(r.stored), r.grande), r.level) << r.name;
}

// The rows show the folder failure winning even on drive C. On C, nothing else leads to a copy.
// Elsewhere, a copy happens when the local help is absent or older; the same or a newer time skips
// it, and a missing source file is reported.
TEST(MainWindowRulesTest, HelpIsCopiedOnlyForAProgramFolderOffTheLocalDrive)
{
    const QDateTime older(QDate(2025, 1, 1), QTime(8, 0));
    const QDateTime newer(QDate(2025, 6, 1), QTime(8, 0));
    struct Row {
        const char* name;
        HelpCopyFacts facts;
        HelpCopyAction action;
    } rows[] = {
        {"local drive never copies", {true, QLatin1Char('C'), true, false, newer, {}}, HelpCopyAction::None},
        {"local drive ignores a missing help file", {true, QLatin1Char('C'), false, false, {}, {}}, HelpCopyAction::None},
        {"network without a local copy", {true, QLatin1Char('N'), true, false, newer, {}}, HelpCopyAction::Copy},
        {"network with an older local copy", {true, QLatin1Char('N'), true, true, newer, older}, HelpCopyAction::Copy},
        {"network with a current local copy", {true, QLatin1Char('N'), true, true, newer, newer}, HelpCopyAction::None},
        {"network with a newer local copy", {true, QLatin1Char('N'), true, true, older, newer}, HelpCopyAction::None},
        {"network without the help file", {true, QLatin1Char('N'), false, true, {}, older},
         HelpCopyAction::MissingInProgramFolder},
        {"help folder cannot be made", {false, QLatin1Char('N'), true, false, newer, {}}, HelpCopyAction::CannotCreateFolder},
        {"help folder cannot be made, local drive", {false, QLatin1Char('C'), true, false, newer, {}},
         HelpCopyAction::CannotCreateFolder},
    };
    for (const auto& r : rows)
        EXPECT_EQ(decideHelpCopy(r.facts), r.action) << r.name;
}

// Fixture that gives the scratch environment used for the help files.
class ReplaceFileTest : public test::QvwTest {};

// replaceFile is checked both ways: the target is fully replaced, or left as it was when the
// source is missing. In neither case does a ".tmp" file remain beside the target.
TEST_F(ReplaceFileTest, ReplacesTheTargetWholeOrLeavesItAlone)
{
    const QString from = env->file(QStringLiteral("QVWR.CHM"));
    const QString to = env->file(QStringLiteral("local.chm"));
    for (const auto& [path, text] : {std::pair{from, QByteArray("new help")}, std::pair{to, QByteArray("old help")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ASSERT_TRUE(replaceFile(from, to));
    QFile copied(to);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new help"));
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral(".tmp")));

    // A source that is gone: the old copy stays as it was.
    EXPECT_FALSE(replaceFile(env->file(QStringLiteral("missing.chm")), to));
    // Rereads the target from the start through the handle opened earlier.
    copied.seek(0);
    EXPECT_EQ(copied.readAll(), QByteArray("new help"));
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral(".tmp")));
}

TEST(MainWindowRulesTest, OptionReadingsOfTheShowHandler)
{
    // Colour depth 24 gets its own colour, while 8 falls back to grey.
    EXPECT_EQ(highlightColour(24), QColor(0xFF, 0xFF, 0xD9));
    EXPECT_EQ(highlightColour(8), QColor(0xC0, 0xC0, 0xC0));

    struct Row {
        const char* stored;
        int days;
    } days[] = {{"", 0}, {"abc", 0}, {"0", 0}, {"5", 5}, {"9", 9}, {"12", 9}, {"-3", 0}, {" 4", 4}};
    for (const auto& r : days)
        EXPECT_EQ(calendarDays(QLatin1String(r.stored)), r.days) << r.stored;

    // Only 1 and 2 are kept as sort columns; anything else, including empty, gives 0.
    EXPECT_EQ(recentSortColumn(QStringLiteral("2")), 2);
    EXPECT_EQ(recentSortColumn(QStringLiteral("1")), 1);
    EXPECT_EQ(recentSortColumn(QStringLiteral("3")), 0);
    EXPECT_EQ(recentSortColumn(QString()), 0);

    // Hours outside the accepted set, and an empty value, give 12.
    EXPECT_EQ(autoShutdownHour(QString()), 12);
    EXPECT_EQ(autoShutdownHour(QStringLiteral("7")), 12) << "not one of the nine hours";
    EXPECT_EQ(autoShutdownHour(QStringLiteral("10")), 10);
    EXPECT_EQ(autoShutdownHour(QStringLiteral("3")), 3);

    // The day text is kept as given. Past days that are not a number read 0 and switch that
    // warning off, while a future value of 30 switches its warning on.
    const DateWarnings w = dateWarnings(QStringLiteral("617"), QStringLiteral("x"), QStringLiteral("30"));
    EXPECT_EQ(w.days, QStringLiteral("617"));
    EXPECT_EQ(w.pastDays, 0);
    EXPECT_FALSE(w.pastOn());
    EXPECT_EQ(w.futureDays, 30);
    EXPECT_TRUE(w.futureOn());
}

TEST(MainWindowRulesTest, TheMainWindowCaptionHasTwentySevenLeadingBlanks)
{
    const QString caption = mainWindowCaption();
    // 27 blanks followed by the 48-character title.
    EXPECT_EQ(caption.size(), 27 + 48);
    EXPECT_EQ(caption.left(27), QString(27, QLatin1Char(' ')));
    EXPECT_EQ(caption.mid(27), QStringLiteral("Quorvel Remote Transaction Entry and Maintenance"));
    EXPECT_EQ(versionLabel(), QStringLiteral("v9.27"));
}
