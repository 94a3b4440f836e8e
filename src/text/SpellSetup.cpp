// The spell checker's set-up; see SpellSetup.h.
#include "text/SpellSetup.h"

#include "platform/FileNames.h"
#include "platform/Prompter.h"
#include "shell/Settings.h"

#include <QFileInfo>

namespace qvw::text {

namespace {

// Splits on commas, trims each piece and drops blank ones. For example, " a.aff, ,b.dic" becomes
// ["a.aff", "b.dic"].
QStringList splitList(const QString& value)
{
    QStringList out;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString t = part.trimmed(); !t.isEmpty())
            out << t;
    return out;
}

} // namespace

QStringList mainListFiles() { return {QStringLiteral("en_US.aff"), QStringLiteral("en_US.dic")}; }
QString helpFileName() { return QStringLiteral("SSCE.hlp"); }
QString dictionarySite() { return QStringLiteral("https://hunspell.github.io"); }

QString missingFilesMessage(const QString& programDir)
{
    return QStringLiteral("Quorvel Remote cannot find the spell checker files that it needs.\r\r"
                          "These files may be downloaded from ")
           + dictionarySite() + QStringLiteral(" then unzipped and placed in the Remote program folder: ") + programDir
           + QStringLiteral(".") + QStringLiteral("\r\r") + QStringLiteral("The Spell Checker will not function until this is accomplished.");
}

bool spellingFilesMissing(const QString& programDir)
{
    // Returns true at the first main list that findMainFile cannot place. Otherwise the result
    // depends on whether the help file path found in programDir is a regular file.
    for (const QString& name : mainListFiles())
        if (SpellEngine::findMainFile(programDir, name).isEmpty())
            return true;
    return !QFileInfo(findNoCase(programDir, helpFileName())).isFile();
}

SpellConfig SetUpSpellChecker(const QString& programDir)
{
    // An empty MainLexPath marks a first start; later starts skip both the warning and the writes,
    // and only read the settings.
    if (ReadSpellingSetting(QStringLiteral("MainLexPath")).isEmpty()) {
        // The warning is only informational: the values below are written whether or not the files
        // are present.
        if (spellingFilesMissing(programDir))
            showMessage(MsgKind::Warning, missingFilesMessage(programDir), kOk);
        const std::pair<const char*, QString> values[] = {
            {"MainLexPath", programDir},
            {"MainLexFiles", mainListFiles().join(QLatin1Char(','))},
            {"UserLexPath", programDir},
            {"UserLexFiles", QStringLiteral("correct.tlx,userdic.tlx")},
            {"MemBudget", QStringLiteral("-1")},
        };
        // Writing stops at the first failure, and HelpFile is written only when all five values
        // succeeded. If the MainLexPath write itself failed, the next start runs these first-start
        // steps again.
        bool written = true;
        for (const auto& [name, value] : values) {
            if (!WriteSpellingSetting(QLatin1String(name), value)) {
                written = false;
                break;
            }
        }
        if (written)
            WriteSpellingSetting(QStringLiteral("HelpFile"), programDir + QLatin1Char('/') + helpFileName());
    }
    // The config is read back from the settings rather than built from `values`, so it shows what
    // was actually stored, including values kept from earlier starts.
    return spellConfigFromSettings();
}

SpellConfig spellConfigFromSettings()
{
    SpellConfig c;
    c.mainPath = ReadSpellingSetting(QStringLiteral("MainLexPath"));
    c.mainFiles = splitList(ReadSpellingSetting(QStringLiteral("MainLexFiles")));
    c.userPath = ReadSpellingSetting(QStringLiteral("UserLexPath"));
    c.userFiles = splitList(ReadSpellingSetting(QStringLiteral("UserLexFiles")));
    return c;
}

} // namespace qvw::text
