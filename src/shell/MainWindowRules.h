// The decisions the main window takes around its lifecycle, kept out of the window so
// they can be checked on their own: the program's own short date format, the View Batch
// hint, the screen size commands, the local copy of the help file, the highlight colour
// and the few option readings of the show handler.
#pragma once

#include <QChar>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qvw::mainwindow {

// The program version shown on the screen and stored as "Ver".
inline constexpr const char* kProgramVersion = "9.27";
// The application title (task bar text, the caption of message boxes).
inline constexpr const char* kApplicationTitle = "Quorvel Remote";
// The vendor's web site named by the missing-file messages.
inline constexpr const char* kVendorWebSite = "www.nvxinc.com";

// The main window's exact caption: 27 blanks and the product name. A second copy of the
// program finds the running one by it, so it must not change by a single blank.
QString mainWindowCaption();
// The version label: "v" + version.
QString versionLabel();

// ---- date format --------------------------------------------------------------------

// What the creation of the main window does with the "DateFormat" setting.
struct DateFormatDecision {
    QChar order;                   // 'M' month first, 'D' day first: the item that is checked
    std::optional<QString> store;  // the value to write, when one has to be written
    bool convertBatchDateFirst = false; // the setting did not exist: the batch date is first brought into the system format
    QString programFormat;         // the program's own short date format
};

// `exists`/`stored`: the setting; `systemFormat`: the system short date format
// ("M/d/yyyy"). A value that does not exist takes the upper-cased first letter of the
// system format; a value starting with anything other than "M" means day first.
DateFormatDecision decideDateFormat(bool exists, const QString& stored, const QString& systemFormat);

// The system format with day and month swapped when `order` differs from its first
// letter: every month letter becomes "d", every day letter "M", whatever their case.
QString programShortDateFormat(const QString& systemFormat, QChar order);

// ---- idle handler -------------------------------------------------------------------

// The View Batch button's hint for a batch of `count` transactions.
QString viewBatchHint(int count);

// ---- screen size --------------------------------------------------------------------

// ScreenSizeLevel: 0 default, 1 tall, 2 grande, 3 venti.
enum class ScreenSizeAction {
    NothingToDo,   // the size chosen is the one already checked: "Nothing to do!"
    RestartNeeded, // another size is applied: only the setting is stored, with the restart message
    Apply,         // the window is scaled now
};

// A Tall, Grande or Venti command (`requested` 1-3) with `checked` the item checked now
// and `applied` the size the window has.
ScreenSizeAction decideScreenSize(int checked, int applied, int requested);

struct ScreenScale {
    int numerator = 1;
    int denominator = 1;
    int rowGrowth = 0; // pixels added to the batch list's row height
};
// The scale of a size level on a screen of 120 pixels per inch or another.
ScreenScale screenScale(int level, bool at120PixelsPerInch);

// Grande is offered only when the screen is wide enough for it.
bool grandeAllowed(int screenWidth, int windowWidth);

// The size a stored "RemFormSize" applies at start-up: 0-3, with "2" counting as "1"
// when Grande is not allowed and anything unreadable as 0.
int startupScreenSize(const QString& stored, bool grandeIsAllowed);

// ---- help file ----------------------------------------------------------------------

enum class HelpCopyAction {
    None,                    // nothing to do (program folder local, or the copy is current)
    Copy,                    // copy the program folder's file over the local copy
    MissingInProgramFolder,  // the error box about the missing help file
    CannotCreateFolder,      // the error box about the help folder; the first activation stops there
};

struct HelpCopyFacts {
    bool folderUsable = false;      // the local help folder exists or could be created
    QChar programDrive;             // drive letter of the program folder
    bool programFileExists = false; // the program folder holds the help file
    bool localFileExists = false;
    QDateTime programFileTime;
    QDateTime localFileTime;
};

// The local help copy: only a program folder off the local drive "C" keeps a local copy,
// refreshed when it is missing or older than the program folder's.
HelpCopyAction decideHelpCopy(const HelpCopyFacts& facts);

// Copies `from` over `to` through a temporary file and a rename, so `to` is never left
// half written; false (and `to` unchanged) when the copy fails.
bool replaceFile(const QString& from, const QString& to);

// ---- colours and options ------------------------------------------------------------

// Pale yellow where the display tells the grey EBEBEB from white (more than 8 bits of
// colour), otherwise silver.
QColor highlightColour(int displayDepth);

// "NumDaysCalDisplay": 0 to 9, larger numbers count as 9, unreadable ones as 0.
int calendarDays(const QString& stored);

// "RecentSort": "2" sorts by the third entry, "1" by the second, anything else the first
// (0-based column).
int recentSortColumn(const QString& stored);

// "AutoShutTime": one of the nine hours, anything else (empty included) midnight (12).
int autoShutdownHour(const QString& stored);

// Date warnings of the system date dialog: "DowWarn", "PastDays", "FutureDays".
struct DateWarnings {
    QString days;      // weekday digits, "1" Sunday to "7" Saturday
    int pastDays = 0;  // 0: no warning
    int futureDays = 0;
    bool pastOn() const { return pastDays > 0; }
    bool futureOn() const { return futureDays > 0; }
};
// Unreadable numbers count as 0.
DateWarnings dateWarnings(const QString& dowWarn, const QString& pastDays, const QString& futureDays);

} // namespace qvw::mainwindow
