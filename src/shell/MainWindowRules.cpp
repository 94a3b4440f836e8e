// The main window's lifecycle decisions, free of widgets.
#include "shell/MainWindowRules.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

namespace qvw::mainwindow {

QString mainWindowCaption()
{
    return QString(27, QLatin1Char(' ')) + QStringLiteral("Quorvel Remote Transaction Entry and Maintenance");
}

// Gives "v9.27" with the version constant as it stands.
QString versionLabel() { return QStringLiteral("v") + QLatin1String(kProgramVersion); }

// ---- date format --------------------------------------------------------------------

namespace {

QChar firstLetterUpper(const QString& text)
{
    // An empty text gives a null QChar, which matches neither 'M' nor 'D'.
    return text.isEmpty() ? QChar() : text.at(0).toUpper();
}

} // namespace

// Trace: setting missing with system "d/M/yyyy" gives value "D", order D, store "D" and an
// unchanged format. Stored "M" gives order M with nothing to store. Stored "" gives order M with
// "M" stored.
DateFormatDecision decideDateFormat(bool exists, const QString& stored, const QString& systemFormat)
{
    DateFormatDecision d;
    QString value = stored;
    if (!exists) {
        d.convertBatchDateFirst = true;
        value = QString(firstLetterUpper(systemFormat));
        d.store = value;
    }
    if (!value.isEmpty() && value.at(0) != QLatin1Char('M')) {
        d.order = QLatin1Char('D');
    } else {
        d.order = QLatin1Char('M');
        // "M" is stored; writing it again when it is already there would change nothing.
        if (value != QLatin1String("M"))
            d.store = QStringLiteral("M");
    }
    d.programFormat = programShortDateFormat(systemFormat, d.order);
    return d;
}

QString programShortDateFormat(const QString& systemFormat, QChar order)
{
    // Example: "M/d/yyyy" with order 'D' becomes "d/M/yyyy"; the year letters and separators are
    // untouched.
    if (firstLetterUpper(systemFormat) == order)
        return systemFormat;
    QString swapped = systemFormat;
    for (QChar& c : swapped) {
        if (c == QLatin1Char('m') || c == QLatin1Char('M'))
            c = QLatin1Char('d');
        else if (c == QLatin1Char('d') || c == QLatin1Char('D'))
            c = QLatin1Char('M');
    }
    return swapped;
}

// ---- idle handler -------------------------------------------------------------------

QString viewBatchHint(int count)
{
    // Only 1 takes the singular wording; 0 reads "There are 0 transactions in your batch."
    if (count == 1)
        return QStringLiteral("There is 1 transaction in your batch.");
    return QStringLiteral("There are ") + QString::number(count) + QStringLiteral(" transactions in your batch.");
}

// ---- screen size --------------------------------------------------------------------

ScreenSizeAction decideScreenSize(int checked, int applied, int requested)
{
    // The checked size is tested first, so asking for it again does nothing even while a restart
    // is pending. Trace: checked 0, applied 0, requested 2 gives Apply; checked 2, applied 2,
    // requested 3 gives RestartNeeded.
    if (requested == checked)
        return ScreenSizeAction::NothingToDo;
    if (applied != 0)
        return ScreenSizeAction::RestartNeeded;
    return ScreenSizeAction::Apply;
}

ScreenScale screenScale(int level, bool at120PixelsPerInch)
{
    // Level 1 gives 11/10 with 3 pixels of row growth. Any level outside 1 to 3, including 0,
    // gives 1/1 with no growth.
    switch (level) {
    case 1:
        return {11, 10, 3};
    case 2:
        return {5, 4, at120PixelsPerInch ? 5 : 1};
    case 3:
        return at120PixelsPerInch ? ScreenScale{3, 2, 8} : ScreenScale{23, 13, 5};
    default:
        return {1, 1, 0};
    }
}

// Trace: screen 1024, window 800 gives 4 × 1027 = 4108 against 5 × 800 = 4000, so true. The qint64
// casts keep the products from overflowing.
bool grandeAllowed(int screenWidth, int windowWidth)
{
    // screen width + 3 < 1.25 x window width, in whole numbers: 4 (w + 3) < 5 x window
    return 4 * (static_cast<qint64>(screenWidth) + 3) >= 5 * static_cast<qint64>(windowWidth);
}

// Only the exact strings "1", "2" and "3" are read; " 1" or "01" give 0.
int startupScreenSize(const QString& stored, bool grandeIsAllowed)
{
    if (stored == QLatin1String("1"))
        return 1;
    if (stored == QLatin1String("2"))
        return grandeIsAllowed ? 2 : 1;
    if (stored == QLatin1String("3"))
        return 3;
    return 0;
}

// ---- help file ----------------------------------------------------------------------

HelpCopyAction decideHelpCopy(const HelpCopyFacts& f)
{
    // The folder check comes first, so an unusable help folder is reported even when the program
    // runs from drive C. The drive letter is compared case-insensitively.
    if (!f.folderUsable)
        return HelpCopyAction::CannotCreateFolder;
    if (f.programDrive.toUpper() == QLatin1Char('C'))
        return HelpCopyAction::None;
    if (!f.programFileExists)
        return HelpCopyAction::MissingInProgramFolder;
    // A local copy with the same time as the program folder's is kept.
    if (!f.localFileExists || f.localFileTime < f.programFileTime)
        return HelpCopyAction::Copy;
    return HelpCopyAction::None;
}

bool replaceFile(const QString& from, const QString& to)
{
    const QString temporary = to + QStringLiteral(".tmp");
    // QFile::copy does not overwrite an existing file, so a leftover temporary from an earlier run
    // is removed first.
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    // rename(2) puts the new file in place of the old one in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) != 0) {
        // The temporary is removed so that a failed rename leaves `to` as it was and no stray file
        // behind.
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// ---- colours and options ------------------------------------------------------------

QColor highlightColour(int displayDepth)
{
    if (displayDepth > 8)
        return QColor(0xFF, 0xFF, 0xD9); // the original's $D9FFFF, written blue-green-red
    return QColor(0xC0, 0xC0, 0xC0);
}

int calendarDays(const QString& stored)
{
    bool ok = false;
    // Example: "12" gives 9, "-3" gives 0, " 4 " gives 4 after trimming.
    const int n = stored.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return 0;
    return n > 9 ? 9 : n;
}

int recentSortColumn(const QString& stored)
{
    if (stored == QLatin1String("2"))
        return 2;
    if (stored == QLatin1String("1"))
        return 1;
    return 0;
}

int autoShutdownHour(const QString& stored)
{
    static const QStringList hours = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    // Only exact entries of the list are kept: "7" gives 12, and so does ""; "10" gives 10.
    return hours.contains(stored) ? stored.toInt() : 12;
}

DateWarnings dateWarnings(const QString& dowWarn, const QString& pastDays, const QString& futureDays)
{
    const auto number = [](const QString& s) {
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    DateWarnings w;
    // Only digits 1 to 7 are kept, each once, in the order first seen: "7719x" gives "71".
    for (QChar c : dowWarn)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('7') && !w.days.contains(c))
            w.days += c;
    w.pastDays = number(pastDays);
    w.futureDays = number(futureDays);
    return w;
}

} // namespace qvw::mainwindow
