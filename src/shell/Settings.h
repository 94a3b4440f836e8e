// The settings store: every persistent option of the entry program is a text value under
// the machine-wide key "\Software\NVX\Quorvel\Remote" (the registry file of
// platform/Registry.h). Other units reach it only through these operations. Each one opens
// its own access, never creates the main key, and reports every failure in an information
// box before handing the caller an empty text or false, so the program always goes on.
// When the main key cannot be opened, reads fall back to the text file "reg.tmp" in the
// program folder.
#pragma once

#include <QString>
#include <optional>

namespace qvw {

// Key paths, spelled as the original spells them.
QString mainSettingsKey();     // "\Software\NVX\Quorvel\Remote"
QString hostSettingsKey();     // "\Software\NVX\Quorvel\Host"
QString spellingSettingsKey(); // "\Software\NVX\Quorvel\Spelling"

// "\r\rPlease call NVX, Inc. for assistance.": the ending of support messages.
QString supportSuffix();

// The value of the main key; "" when it is missing. A main key that cannot be opened
// is looked up in "reg.tmp"; a failed lookup, a value that is not a string or a registry
// that cannot be used shows a box and gives "".
QString ReadSetting(const QString& name);
// Stores a string in the main key (never creates the key); false after a box.
bool WriteSetting(const QString& name, const QString& value);
// True when the main key holds a string value of that name.
bool SettingExists(const QString& name);

// Printer names by report code: "APRINTER..." and "REMOTE..." are "AuditPrinter",
// "BPRINTER..." is "BatchPrinter", "PRINTEROPTS..." (reading) and "PPRINTER..." (writing)
// are "BatchPrintOptions", all in the main key; any other code names its own value in
// the host key.
QString ReadPrinterSetting(const QString& code);
bool WritePrinterSetting(const QString& code, const QString& value);

// The spelling key. Reading creates the key when it is missing; writing does not.
// "MemBudget" is always stored as the integer -1.
QString ReadSpellingSetting(const QString& name);
bool WriteSpellingSetting(const QString& name, const QString& value);

// The folder holding "reg.tmp": the program folder unless set otherwise (tests, tools).
QString settingsFallbackFolder();
void setSettingsFallbackFolder(const QString& folder); // empty: back to the program folder

// The fallback lookup: the first line of "reg.tmp" in `folder` that starts with
// `key` + "\" + `name` + "=" (compared without regard to case) gives the text after the
// "="; nothing when the file or the line is missing or the text after "=" is empty.
std::optional<QString> lookupFallbackFile(const QString& folder, const QString& key, const QString& name);

} // namespace qvw
