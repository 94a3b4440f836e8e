// The settings store's operations over the registry file, with the original's message
// for each way the registry can fail, and the "reg.tmp" fallback file.
#include "shell/Settings.h"

#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"

#include <QFile>
#include <QStringList>

namespace qvw {

namespace {

// Empty means the program directory is used; see settingsFallbackFolder.
QString g_fallbackFolder;

// The printer boxes end without the blank lines of the support suffix.
const QString kContact = QStringLiteral("Please contact NVX, Inc. for assistance.");

// Every box in this file is informational with a single OK button.
void inform(const QString& text) { showMessage(MsgKind::Information, text, kOk); }

QString readFailureText(const QString& name)
{
    return QStringLiteral("Unable to read the '") + name + QStringLiteral("' value from the registry at this time.")
           + supportSuffix();
}

QString openFailureText() { return QStringLiteral("Unable to open the registry at this time.") + supportSuffix(); }

QString resetFailureText(const QString& name)
{
    return QStringLiteral("Unable to reset the '") + name + QStringLiteral("' value at this time.") + supportSuffix();
}

// The outcome of a plain settings write, with its box when it failed.
bool reportWrite(RegStatus st, const QString& name)
{
    // NoAccess gets the "unable to open" text. Any other failure gets the reset text naming the
    // value.
    if (st == RegStatus::Ok)
        return true;
    inform(st == RegStatus::NoAccess ? openFailureText() : resetFailureText(name));
    return false;
}

// Where a printer code lives.
struct PrinterPlace {
    QString key;
    QString name;
    bool inMainKey = false;
};

// Matches by prefix; for example, "BPRINTER2" becomes main key, BatchPrinter. APRINTER and REMOTE
// both map to AuditPrinter. BatchPrintOptions is matched with "PPRINTER" when writing but
// "PRINTEROPTS" when reading. Any other code, including a PPRINTER code being read, goes to the
// host key under a value named by the code itself.
PrinterPlace printerPlace(const QString& code, bool writing)
{
    const auto starts = [&](const char* prefix) { return code.startsWith(QLatin1String(prefix)); };
    if (starts("APRINTER") || starts("REMOTE"))
        return {mainSettingsKey(), QStringLiteral("AuditPrinter"), true};
    if (starts("BPRINTER"))
        return {mainSettingsKey(), QStringLiteral("BatchPrinter"), true};
    if (starts(writing ? "PPRINTER" : "PRINTEROPTS"))
        return {mainSettingsKey(), QStringLiteral("BatchPrintOptions"), true};
    return {hostSettingsKey(), code, false};
}

// A string read with the fallback file standing in for a key that cannot be opened.
// Returns the value, or nothing when the caller must report a read failure; `noAccess`
// tells the two failures apart.
std::optional<QString> readWithFallback(const QString& key, const QString& name, bool* noAccess)
{
    *noAccess = false;
    QString value;
    // An absent value reads as an empty string with no box. An absent key falls back to the
    // reg.tmp file. If the file has no line for the value, the result is nothing with noAccess
    // false, so the caller reports a read failure. WrongType and WriteFailed end the same way.
    switch (Registry().readString(key, name, &value)) {
    case RegStatus::Ok:
        return value;
    case RegStatus::ValueAbsent:
        return QString();
    case RegStatus::KeyAbsent:
        return lookupFallbackFile(settingsFallbackFolder(), key, name);
    case RegStatus::NoAccess:
        *noAccess = true;
        return std::nullopt;
    case RegStatus::WrongType:
    case RegStatus::WriteFailed:
        break;
    }
    return std::nullopt;
}

} // namespace

QString mainSettingsKey() { return QStringLiteral("\\Software\\NVX\\Quorvel\\Remote"); }
QString hostSettingsKey() { return QStringLiteral("\\Software\\NVX\\Quorvel\\Host"); }
QString spellingSettingsKey() { return QStringLiteral("\\Software\\NVX\\Quorvel\\Spelling"); }
QString supportSuffix() { return QStringLiteral("\r\rPlease call NVX, Inc. for assistance."); }

QString settingsFallbackFolder() { return g_fallbackFolder.isEmpty() ? programDir() : g_fallbackFolder; }
void setSettingsFallbackFolder(const QString& folder) { g_fallbackFolder = folder; }

std::optional<QString> lookupFallbackFile(const QString& folder, const QString& key, const QString& name)
{
    // The file name is matched case-insensitively in the folder. If the file is absent or cannot
    // be opened, the result is nothing.
    QFile f(findNoCase(folder, QStringLiteral("reg.tmp")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The search key must be followed by "=" itself, so that "LastBackup" does not take
    // the line of "LastBackupDate".
    const QString search = key + QLatin1Char('\\') + name + QLatin1Char('=');
    // Decoded as UTF-8 and split on LF. A trailing CR is chopped from each line, so CRLF files
    // work too. The first matching line wins, and the prefix test ignores case.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(search, Qt::CaseInsensitive))
            continue;
        if (line.size() == search.size())
            return std::nullopt; // "=" is the last character: no value
        return line.mid(search.size());
    }
    return std::nullopt;
}

// Returns an empty string both for an absent value and for a failure. The box appears only on
// failure, so callers cannot tell an empty value from a failed read.
QString ReadSetting(const QString& name)
{
    bool noAccess = false;
    if (const auto value = readWithFallback(mainSettingsKey(), name, &noAccess))
        return *value;
    inform(noAccess ? openFailureText() : readFailureText(name));
    return QString();
}

bool WriteSetting(const QString& name, const QString& value)
{
    return reportWrite(Registry().writeString(mainSettingsKey(), name, value), name);
}

// True only for a string value. A value of any other type gives false with no box.
bool SettingExists(const QString& name)
{
    RegValue value;
    switch (Registry().readValue(mainSettingsKey(), name, &value)) {
    case RegStatus::Ok:
        return value.type == RegValue::Type::String;
    case RegStatus::ValueAbsent:
        return false;
    case RegStatus::KeyAbsent:
    case RegStatus::NoAccess: // no key can be opened without a registry
        inform(QStringLiteral("Unable to access the registry at this time.") + supportSuffix());
        return false;
    default:
        inform(QStringLiteral("Unable to read or set the registry value'") + name + QStringLiteral("' at this time.")
               + supportSuffix());
        return false;
    }
}

// Every failure gets the same "not able to read" box; NoAccess is not told apart here.
QString ReadPrinterSetting(const QString& code)
{
    const PrinterPlace place = printerPlace(code, false);
    bool noAccess = false;
    if (const auto value = readWithFallback(place.key, place.name, &noAccess))
        return *value;
    inform(QStringLiteral("Not able to read the '") + place.name + QStringLiteral("' value from the registry at this time.")
           + kContact);
    return QString();
}

bool WritePrinterSetting(const QString& code, const QString& value)
{
    const PrinterPlace place = printerPlace(code, true);
    if (Registry().writeString(place.key, place.name, value) == RegStatus::Ok)
        return true;
    // A main-key value gets a box about the remote default printer. A host-key value gets a box
    // naming the code.
    if (place.inMainKey)
        inform(QStringLiteral("Unable to reset the remote default printer value at this time.") + kContact);
    else
        inform(QStringLiteral("Unable to reset the '") + code + QStringLiteral("' value at this time.") + kContact);
    return false;
}

QString ReadSpellingSetting(const QString& name)
{
    Registry reg;
    QString value;
    RegStatus st = reg.readString(spellingSettingsKey(), name, &value);
    // A missing key is created and read as empty. If creating it fails, that status goes to the
    // switch, giving the open text for NoAccess and the read text otherwise.
    if (st == RegStatus::KeyAbsent) {
        st = reg.createKey(spellingSettingsKey());
        if (st == RegStatus::Ok)
            return QString(); // a new key holds no values
    }
    switch (st) {
    case RegStatus::Ok:
        return value;
    case RegStatus::ValueAbsent:
        return QString();
    case RegStatus::NoAccess:
        inform(openFailureText());
        return QString();
    default:
        inform(readFailureText(name));
        return QString();
    }
}

bool WriteSpellingSetting(const QString& name, const QString& value)
{
    Registry reg;
    // The name is compared without case. For MemBudget the passed value is ignored, and a DWORD is
    // always written.
    const RegStatus st = name.compare(QStringLiteral("MemBudget"), Qt::CaseInsensitive) == 0
                             ? reg.writeDword(spellingSettingsKey(), name, 0xFFFFFFFFu) // -1
                             : reg.writeString(spellingSettingsKey(), name, value);
    return reportWrite(st, name);
}

} // namespace qvw
