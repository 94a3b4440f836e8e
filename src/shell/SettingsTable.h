// The settings of the main key in one table: how each is encoded, what a missing or
// unknown value means, the value written when the key is first created, and which menu
// command changes it. Every unit that reads an option with a default goes through
// loadSetting() and isOn() here rather than repeating the rules.
#pragma once

#include "platform/Registry.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <span>

namespace qvw::settings {

enum class Encoding {
    Text,   // free text: paths, names, dates, versions
    YesNo,  // an on/off option, "Y" or "N"
    Letter, // one drive letter or character
    Number, // decimal text
    Choice, // one code out of `choices`
};

// How an on/off option reads its stored text.
enum class OnRule {
    None,    // not an on/off option
    UnlessN, // "N" is off; anything else, an empty text included, is on
    OnlyY,   // "Y" is on; anything else is off
};

// What a missing or empty value means.
enum class Absent {
    Empty,        // it stays empty (the user of the value decides)
    UseDefault,   // `fallback` is used, nothing is written
    WriteDefault, // `fallback` is written, then used
};

// Where the value written at the main key's creation comes from.
enum class Creation {
    None,          // not written at creation
    Fixed,         // `creationValue`
    ProgramFolder, // the program folder
    ProgramDrive,  // the program folder's drive letter
    NetworkFlag,   // "1" when the program's drive letter comes after "E", else "0"
    LocalDriveOrC, // the local drive letter already known, else "C"
};

// How the option's menu command stores it.
enum class Command {
    None,          // changed elsewhere (dialogs, start-up, batch code)
    WriteThenFlip, // store the opposite of the mark; flip the mark only when that worked
    FlipThenWrite, // flip the mark, then store the new state
    Choice,        // each menu item stores its own code
};

struct SettingSpec {
    const char* name = nullptr;
    Encoding encoding = Encoding::Text;
    OnRule onRule = OnRule::None;
    Absent absent = Absent::Empty;
    const char* fallback = nullptr; // for Absent::UseDefault/WriteDefault; also replaces an unknown choice
    const char* choices = nullptr;  // Encoding::Choice: the codes, separated by blanks
    Creation creation = Creation::None;
    const char* creationValue = nullptr; // Creation::Fixed
    int creationOrder = 0;               // place in the creation of the main key (0: not written)
    Command command = Command::None;
    const char* menuCaption = nullptr; // the menu item that changes it
    const char* failureText = nullptr; // extra box after the command's failed write (support suffix follows)
    const char* notice = nullptr;      // warning after the command's successful write
};

// Every setting of the main key.
std::span<const SettingSpec> allSettings();
// The row of `name` (compared without regard to case); nullptr for a name not in the table.
const SettingSpec* findSetting(const QString& name);
// As findSetting for a name that must be in the table (a programming error otherwise).
const SettingSpec& setting(const QString& name);

// The value a stored text stands for: an empty text becomes the default where the table
// has one, and a choice that is not one of the codes becomes the default.
QString effectiveValue(const SettingSpec& spec, const QString& stored);
// On or off, by the option's rule.
bool isOn(const SettingSpec& spec, const QString& stored);
// Reads a setting (ReadSetting) and applies the table: a missing value of an
// "absent: written" option is stored first; the result is the effective value.
QString loadSetting(const QString& name);

// "1" when the program's drive letter comes after "E" (on the network), else "0".
QString networkFlagFor(QChar programDrive);

struct CreationContext {
    QString programDir;
    QChar programDrive;
    QString localDrive; // empty: not known yet
};
// The values written when the main key is created, in the order they are written.
QList<QPair<QString, QString>> creationValues(const CreationContext& context);
// Creates the main key with its creation values in one change. Nothing is written when
// the key exists already (Ok) or when the write fails (the status says why).
RegStatus createMainKey(const CreationContext& context);

} // namespace qvw::settings
