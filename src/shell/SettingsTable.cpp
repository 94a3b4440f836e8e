// The table of the main key's settings and the few rules that read it.
#include "shell/SettingsTable.h"

#include "shell/Settings.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace qvw::settings {

namespace {

using E = Encoding;
using O = OnRule;
using A = Absent;
using C = Creation;
using K = Command;

// clang-format off
constexpr SettingSpec kSettings[] = {
    // Locations and identity (settings dialog, start-up)
    {.name = "WSID", .encoding = E::Text, .creation = C::Fixed, .creationValue = "", .creationOrder = 2},
    {.name = "LocalDrive", .encoding = E::Letter, .creation = C::LocalDriveOrC, .creationOrder = 19},
    {.name = "Neton", .encoding = E::Choice, .choices = "0 1", .creation = C::NetworkFlag, .creationOrder = 18},
    {.name = "HD", .encoding = E::Letter, .creation = C::ProgramDrive, .creationOrder = 3},
    {.name = "Pgmdir", .encoding = E::Text, .creation = C::ProgramFolder, .creationOrder = 1},
    {.name = "Validate", .encoding = E::YesNo, .onRule = O::OnlyY, .creation = C::Fixed, .creationValue = "N",
     .creationOrder = 8, .menuCaption = "&Validate"},
    {.name = "RemPrintToFile", .encoding = E::Text, .creation = C::Fixed, .creationValue = "", .creationOrder = 12},
    {.name = "HostDir", .encoding = E::Text, .menuCaption = "Specify location of host &program files"},
    {.name = "Ver", .encoding = E::Text},
    {.name = "BatchName", .encoding = E::Text, .creation = C::Fixed, .creationValue = "", .creationOrder = 15},
    {.name = "BatchDate", .encoding = E::Text, .creation = C::Fixed, .creationValue = "", .creationOrder = 16},
    {.name = "BatchStatus", .encoding = E::Text, .creation = C::Fixed, .creationValue = "", .creationOrder = 17},
    {.name = "BackupDrv", .encoding = E::Letter, .creation = C::Fixed, .creationValue = "A", .creationOrder = 11},
    {.name = "LastBackup", .encoding = E::Text},
    {.name = "LastBackupDate", .encoding = E::Text},

    // Entry options
    {.name = "AutoSelect", .encoding = E::YesNo, .onRule = O::UnlessN, .creation = C::Fixed, .creationValue = "Y",
     .creationOrder = 4, .command = K::WriteThenFlip, .menuCaption = "A&uto Select"},
    {.name = "AutoExit", .encoding = E::YesNo, .onRule = O::UnlessN, .creation = C::Fixed, .creationValue = "Y",
     .creationOrder = 5, .command = K::WriteThenFlip, .menuCaption = "Auto E&xit"},
    {.name = "CapAltID", .encoding = E::YesNo, .onRule = O::UnlessN, .creation = C::Fixed, .creationValue = "Y",
     .creationOrder = 7, .command = K::WriteThenFlip, .menuCaption = "Capitalize &Alternate ID"},
    {.name = "EnterSaves", .encoding = E::YesNo, .onRule = O::UnlessN, .absent = A::UseDefault, .fallback = "Y",
     .command = K::FlipThenWrite, .menuCaption = "&Enter Key Saves Record",
     .failureText = "Unable to save this value as the default at this time."},
    {.name = "EntryMode", .encoding = E::Choice, .absent = A::UseDefault, .fallback = "1", .choices = "1 2 3 4",
     .creation = C::Fixed, .creationValue = "1", .creationOrder = 20, .command = K::Choice,
     .menuCaption = "Select &Case By . . .", .failureText = "Unable to store value Entry Mode at this time."},
    {.name = "GroupsReq", .encoding = E::Text, .creation = C::Fixed, .creationValue = "NNN", .creationOrder = 10,
     .command = K::Choice, .menuCaption = "Require &Grouping Codes . . .",
     .failureText = "Unable to reset this switch at this time."},
    {.name = "RndLimit", .encoding = E::Choice, .absent = A::UseDefault, .fallback = "2", .choices = "1 2 3 4",
     .creation = C::Fixed, .creationValue = "4", .creationOrder = 9, .command = K::Choice,
     .menuCaption = "Rounding &Limit :   Nearest . . .", .failureText = "Unable to reset rounding limit at this time."},
    {.name = "SkipGroup", .encoding = E::YesNo, .onRule = O::UnlessN, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "S&kip Group"},
    {.name = "SkipHours", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "Sk&ip Hours for Fees"},
    {.name = "SkipRateAmt", .encoding = E::YesNo, .onRule = O::UnlessN, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "Skip Rate a&nd Amount for Fees"},
    {.name = "AutoCapDesc1", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "Y",
     .command = K::FlipThenWrite, .menuCaption = "Automatically capitalize first letter of description"},
    {.name = "AutoLargeDesc", .encoding = E::YesNo, .onRule = O::OnlyY, .command = K::WriteThenFlip,
     .menuCaption = "Automatically show large description window"},
    {.name = "InclActDesc", .encoding = E::YesNo, .onRule = O::UnlessN, .command = K::WriteThenFlip,
     .menuCaption = "Include Activit&y Code Description"},
    {.name = "HideClosedCases", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "&Hide Closed Cases"},
    {.name = "DefaultEmpCode", .encoding = E::Text, .menuCaption = "Select current timekeeper as the default"},
    {.name = "DowWarn", .encoding = E::Text, .creation = C::Fixed, .creationValue = "67", .creationOrder = 6,
     .menuCaption = "Date &Warnings"},
    {.name = "PastDays", .encoding = E::Number, .creation = C::Fixed, .creationValue = "0", .creationOrder = 14,
     .menuCaption = "Date &Warnings"},
    {.name = "FutureDays", .encoding = E::Number, .creation = C::Fixed, .creationValue = "0", .creationOrder = 13,
     .menuCaption = "Date &Warnings"},
    {.name = "DateFormat", .encoding = E::Choice, .choices = "M D", .command = K::Choice, .menuCaption = "Date &Format",
     .notice = "This setting will not take effect until Quorvel Remote is restarted."},

    // Window and program behaviour
    {.name = "RemFormSize", .encoding = E::Choice, .absent = A::WriteDefault, .fallback = "0", .choices = "0 1 2 3",
     .command = K::Choice, .menuCaption = "Resi&ze screen", .failureText = "Unable to store RemFormSize value at this time."},
    {.name = "HideNotes", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "Hide N&otes"},
    {.name = "WarnOnExit", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "Warn on Exit"},
    {.name = "AutoShutTime", .encoding = E::Choice, .absent = A::UseDefault, .fallback = "12",
     .choices = "1 2 3 4 5 6 10 11 12", .command = K::Choice, .menuCaption = "Set Automatic Shutdown Time"},
    {.name = "AutoShowAR", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "Automatically show A/&R"},

    // Batch review
    {.name = "NextOnSave", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::WriteThenFlip, .menuCaption = "&Get next record on save"},
    {.name = "PromptOnSave", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "Y",
     .command = K::WriteThenFlip, .menuCaption = "&Prompt for save on record change"},
    {.name = "DefaultDisplay", .encoding = E::Choice, .choices = "1 2 3", .command = K::Choice,
     .menuCaption = "&Default View Batch Format", .failureText = "Unable to store value Default Display at this time."},
    {.name = "AutoShowBatchDescription", .encoding = E::YesNo, .onRule = O::OnlyY,
     .menuCaption = "Always show full description"},
    {.name = "BatchViewToScreenWidth", .encoding = E::YesNo, .onRule = O::OnlyY,
     .menuCaption = "Maximize to screen width"},
    {.name = "CompressColumns", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "Y",
     .menuCaption = "Compress columns"},

    // Export, printing and backup
    {.name = "ExportAudit", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "&Print export audit report by default"},
    {.name = "AutoPrintBatch", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "&Always print batch upon export"},
    {.name = "SpellCheckOnExport", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "&Always spell check batch upon export"},
    {.name = "ManualExportPath", .encoding = E::YesNo, .onRule = O::OnlyY, .command = K::WriteThenFlip,
     .menuCaption = "Manually enter export path"},
    {.name = "ExportDir", .encoding = E::Text},
    {.name = "ExportLogNum", .encoding = E::Number, .absent = A::UseDefault, .fallback = "50"},
    {.name = "NoExpLogRemind", .encoding = E::Text},
    {.name = "AutoBackup", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::WriteDefault, .fallback = "N",
     .command = K::FlipThenWrite, .menuCaption = "Automatically back up batch upon exit"},
    {.name = "AuditPrinter", .encoding = E::Text},
    {.name = "BatchPrinter", .encoding = E::Text},
    {.name = "BatchPrintOptions", .encoding = E::Text},

    // Day picture, recent list, calendar, users
    {.name = "TimeColors", .encoding = E::Text, .absent = A::UseDefault,
     .fallback = "   12632256   16777215   16776960    8388608   16777215    8421376"},
    {.name = "TimeGridLines", .encoding = E::Number, .absent = A::UseDefault, .fallback = "6"},
    {.name = "TimeGridSort", .encoding = E::YesNo, .onRule = O::OnlyY, .absent = A::UseDefault, .fallback = "Y"},
    {.name = "TimeScale", .encoding = E::Number, .absent = A::UseDefault, .fallback = "20"},
    {.name = "DisplayRecent", .encoding = E::YesNo, .onRule = O::OnlyY, .command = K::WriteThenFlip,
     .menuCaption = "Automatically display 'recently used' list"},
    {.name = "RecentSort", .encoding = E::Choice, .choices = "1 2"},
    {.name = "CalendarTimekeeper", .encoding = E::Text, .menuCaption = "Specify employee for appointment reminders"},
    {.name = "NumDaysCalDisplay", .encoding = E::Number, .absent = A::WriteDefault, .fallback = "0",
     .menuCaption = "Number of days for calendar items display (0-9): "},
    {.name = "SkipWSUsersMsg", .encoding = E::YesNo, .onRule = O::OnlyY},
};
// clang-format on

bool isChoice(const SettingSpec& spec, const QString& value)
{
    // A spec without a codes list accepts every value. The codes are split on single blanks and
    // compared whole and with case, so for AutoShutTime ("1 2 3 4 5 6 10 11 12") the value "10"
    // matches, while "7" and "01" do not.
    if (!spec.choices)
        return true;
    return QString::fromLatin1(spec.choices).split(QLatin1Char(' ')).contains(value);
}

} // namespace

// The span views the static table in its written order, so the rows and any pointer into them stay
// valid for the whole run.
std::span<const SettingSpec> allSettings() { return kSettings; }

// A linear search that ignores case, so "autoexit" finds the AutoExit row; the result points into
// the static table and is the first row whose name matches.
const SettingSpec* findSetting(const QString& name)
{
    for (const SettingSpec& s : kSettings)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const SettingSpec& setting(const QString& name)
{
    const SettingSpec* s = findSetting(name);
    if (!s) {
        // qFatal ends the program, and the abort after it makes sure no path reaches the
        // dereference below with a null pointer.
        qFatal("setting %s is not in the settings table", qPrintable(name));
        std::abort();
    }
    return *s;
}

// Only rows with a fallback change the text. Without one, the stored text comes back as is, empty
// or not, and an unknown code of a choice without a fallback, such as DateFormat "X", passes
// through. For RndLimit (fallback "2"), "" gives "2", "7" gives "2" and "3" stays "3"; a Text row
// with a fallback, such as TimeColors, keeps any non-empty text.
QString effectiveValue(const SettingSpec& spec, const QString& stored)
{
    if (!spec.fallback)
        return stored;
    if (stored.isEmpty() || (spec.encoding == Encoding::Choice && !isChoice(spec, stored)))
        return QString::fromLatin1(spec.fallback);
    return stored;
}

// The comparisons are exact. Under OnlyY a stored "y" is off, and under UnlessN an empty value is
// on, so AutoSelect with nothing stored counts as on.
bool isOn(const SettingSpec& spec, const QString& stored)
{
    switch (spec.onRule) {
    case OnRule::UnlessN:
        return stored != QLatin1String("N");
    case OnRule::OnlyY:
        return stored == QLatin1String("Y");
    // Rows that are not on/off options read as off, and so does any value outside the enum,
    // through the return after the switch.
    case OnRule::None:
        break;
    }
    return false;
}

// An unknown name ends the program through setting(). The default is written only when the read
// gives an empty text, so an unknown non-empty choice such as RemFormSize "9" is not rewritten; it
// only reads as "0".
QString loadSetting(const QString& name)
{
    const SettingSpec& spec = setting(name);
    const QString stored = ReadSetting(name);
    if (stored.isEmpty() && spec.absent == Absent::WriteDefault)
        WriteSetting(name, QString::fromLatin1(spec.fallback)); // a failure has shown its box; the default holds
    // The effective value is computed from the text as read, not from the one just written. Every
    // WriteDefault row in the table has a fallback, so the result is that fallback whether the
    // write worked or not.
    return effectiveValue(spec, stored);
}

// The letter is upper-cased before the comparison, so 'f' and 'F' both give "1", while 'E' itself
// and 'C' give "0". A character that is not a letter is compared by its code point.
QString networkFlagFor(QChar programDrive)
{
    return programDrive.toUpper() > QLatin1Char('E') ? QStringLiteral("1") : QStringLiteral("0");
}

// Only rows with a creation order above zero are gathered, then sorted by that order. The table's
// orders run from 1 (Pgmdir) to 20 (EntryMode) without repeats, so the unstable sort still gives a
// fixed order and the list has twenty pairs.
QList<QPair<QString, QString>> creationValues(const CreationContext& context)
{
    std::vector<const SettingSpec*> rows;
    for (const SettingSpec& s : kSettings)
        if (s.creationOrder > 0)
            rows.push_back(&s);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->creationOrder < b->creationOrder; });

    QList<QPair<QString, QString>> out;
    for (const SettingSpec* s : rows) {
        QString value;
        switch (s->creation) {
        case Creation::Fixed:
            value = QString::fromLatin1(s->creationValue);
            break;
        case Creation::ProgramFolder:
            value = context.programDir;
            break;
        case Creation::ProgramDrive:
            // HD and Neton come from the same drive: program drive 'G' writes HD "G" and Neton
            // "1".
            value = QString(context.programDrive);
            break;
        case Creation::NetworkFlag:
            value = networkFlagFor(context.programDrive);
            break;
        case Creation::LocalDriveOrC:
            // An empty local drive becomes "C"; any other text is written as given, without being
            // upper-cased here.
            value = context.localDrive.isEmpty() ? QStringLiteral("C") : context.localDrive;
            break;
        // A row that has a creation order but Creation::None is skipped by the continue and adds
        // no pair.
        case Creation::None:
            continue;
        }
        out.append({QString::fromLatin1(s->name), value});
    }
    return out;
}

RegStatus createMainKey(const CreationContext& context)
{
    Registry reg;
    const RegStatus exists = reg.keyExists(mainSettingsKey());
    // Only a KeyAbsent answer leads on to creation, so the values under an existing key are never
    // overwritten here.
    if (exists != RegStatus::KeyAbsent)
        return exists; // Ok: already there; NoAccess: cannot tell
    // The key and every creation value go into one edit that a single apply() carries out, so the
    // result is the status of that one change.
    RegEdit edit;
    edit.createKey(mainSettingsKey());
    for (const auto& [name, value] : creationValues(context))
        edit.setString(mainSettingsKey(), name, value);
    return reg.apply(edit);
}

} // namespace qvw::settings
