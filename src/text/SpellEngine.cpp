// The spelling engine over Hunspell; see SpellEngine.h.
#include "text/SpellEngine.h"

#include "platform/FileNames.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <hunspell/hunspell.hxx>

namespace qvw::text {

namespace {

// Static storage for the folder set by setSystemDictionaryFolder; an empty value means the default
// folder.
QString& systemFolderOverride()
{
    static QString folder;
    return folder;
}

// The option values under the spelling key.
const char* const kIgnoreCapitals = "IgnoreCapitalWords";
const char* const kIgnoreDigits = "IgnoreWordsWithNumbers";
const char* const kIgnoreMixed = "IgnoreMixedCaseWords";
const char* const kSuggestions = "MaxSuggestions";

// Values are trimmed and upper-cased, so " y " reads as true and "n" as false; a missing value or
// any other text keeps the fallback.
bool readYesNo(const char* name, bool fallback)
{
    const QString v = ReadSpellingSetting(QLatin1String(name)).trimmed().toUpper();
    if (v == QLatin1String("Y"))
        return true;
    if (v == QLatin1String("N"))
        return false;
    return fallback;
}

} // namespace

// Each option starts at the SpellOptions default. maxSuggestions is taken only when it parses as 1
// to 50, so "0" or "abc" keeps 10.
SpellOptions readSpellOptions()
{
    SpellOptions o;
    o.ignoreCapitals = readYesNo(kIgnoreCapitals, o.ignoreCapitals);
    o.ignoreWithDigits = readYesNo(kIgnoreDigits, o.ignoreWithDigits);
    o.ignoreMixedCase = readYesNo(kIgnoreMixed, o.ignoreMixedCase);
    bool ok = false;
    const int n = ReadSpellingSetting(QLatin1String(kSuggestions)).trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 50)
        o.maxSuggestions = n;
    return o;
}

// The writes short-circuit: after the first failed write, the later values are not written, and
// false is returned.
bool writeSpellOptions(const SpellOptions& o)
{
    const auto yn = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
    return WriteSpellingSetting(QLatin1String(kIgnoreCapitals), yn(o.ignoreCapitals))
           && WriteSpellingSetting(QLatin1String(kIgnoreDigits), yn(o.ignoreWithDigits))
           && WriteSpellingSetting(QLatin1String(kIgnoreMixed), yn(o.ignoreMixedCase))
           && WriteSpellingSetting(QLatin1String(kSuggestions), QString::number(o.maxSuggestions));
}

SpellEngine::SpellEngine() = default;
SpellEngine::~SpellEngine() = default;

QString SpellEngine::systemDictionaryFolder()
{
    const QString& o = systemFolderOverride();
    return o.isEmpty() ? QStringLiteral("/usr/share/hunspell") : o;
}

void SpellEngine::setSystemDictionaryFolder(const QString& folder) { systemFolderOverride() = folder; }

// mainPath is tried first, then the system folder; an empty folder is skipped. A candidate counts
// only when findNoCase yields an existing file.
QString SpellEngine::findMainFile(const QString& mainPath, const QString& name)
{
    for (const QString& dir : {mainPath, systemDictionaryFolder()}) {
        if (dir.isEmpty())
            continue;
        const QString path = findNoCase(dir, name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// Every loaded list and the cache are reset first, so a failed open leaves the engine closed and
// empty. The ignored words and "Change All" entries of the run are not reset.
bool SpellEngine::open(const SpellConfig& config)
{
    m_config = config;
    m_hunspell.reset();
    m_cache.clear();
    m_userWords.clear();
    m_changes.clear();
    m_userError.clear();

    QString aff, dic;
    // Names are matched by extension without regard to case; when several ".aff" or ".dic" names
    // are given, the last one wins, and other names are passed over.
    for (const QString& f : config.mainFiles) {
        const QString name = f.trimmed();
        if (name.endsWith(QLatin1String(".aff"), Qt::CaseInsensitive))
            aff = findMainFile(config.mainPath, name);
        else if (name.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive))
            dic = findMainFile(config.mainPath, name);
    }
    if (aff.isEmpty() || dic.isEmpty())
        return false;
    // Hunspell reads unreadable files as empty lists without saying so.
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return false;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // Any dictionary encoding other than UTF-8 makes encode and decode use Latin-1.
    m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding()).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive)
             == 0;

    // A missing user file is skipped silently. An unreadable one sets m_userError, and the last
    // such failure is the one kept.
    for (int i = 0; i < config.userFiles.size(); ++i) {
        const QString path = userFile(i);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_userError = QStringLiteral("The word list ") + path + QStringLiteral(" could not be read: ") + f.errorString();
            continue;
        }
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const int tab = line.indexOf(QLatin1Char('\t'));
            // A tab must come after at least one character: "teh\tthe" makes a change from teh to
            // the, while "\tfoo" is trimmed and added as the word "foo". For a repeated change
            // key, the later line wins.
            if (tab > 0) {
                m_changes[line.left(tab).trimmed()] = line.mid(tab + 1).trimmed();
            } else if (const QString w = line.trimmed(); !w.isEmpty() && !m_userWords.contains(w)) {
                m_userWords << w;
                m_hunspell->add(encode(w).toStdString());
            }
        }
    }
    return true;
}

QByteArray SpellEngine::encode(const QString& word) const { return m_utf8 ? word.toUtf8() : word.toLatin1(); }

QString SpellEngine::decode(const std::string& word) const
{
    return m_utf8 ? QString::fromStdString(word) : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

// Checks in order: the run's ignored words, then the cache, then Hunspell. The cache key is the
// word after the apostrophe replacement.
bool SpellEngine::known(const QString& rawWord) const
{
    if (!m_hunspell)
        return false;
    // Typographic apostrophes are the dictionary's plain one.
    QString word = rawWord;
    word.replace(QChar(0x2019), QLatin1Char('\''));
    if (m_ignored.contains(word))
        return true;
    if (const auto it = m_cache.constFind(word); it != m_cache.constEnd())
        return *it;
    const bool ok = m_hunspell->spell(encode(word).toStdString());
    // Results are cached per word; addWords and removeWord drop the word's entry so the next check
    // asks Hunspell again.
    m_cache.insert(word, ok);
    return ok;
}

QStringList SpellEngine::suggestions(const QString& rawWord) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    QString word = rawWord;
    word.replace(QChar(0x2019), QLatin1Char('\''));
    // Hunspell's list is cut at options.maxSuggestions; with the default of 10, any twelfth
    // suggestion is dropped.
    for (const std::string& s : m_hunspell->suggest(encode(word).toStdString())) {
        if (out.size() >= options.maxSuggestions)
            break;
        out << decode(s);
    }
    return out;
}

// A "Change All" entry from this run takes precedence over the saved change list. The word is
// looked up as given, without the apostrophe replacement.
std::optional<QString> SpellEngine::changeFor(const QString& word) const
{
    if (const auto it = m_sessionChanges.constFind(word); it != m_sessionChanges.constEnd())
        return *it;
    if (const auto it = m_changes.find(word); it != m_changes.end())
        return it->second;
    return std::nullopt;
}

// Empty when the index is out of range or no user folder is set; the file is then treated as
// absent.
QString SpellEngine::userFile(int index) const
{
    if (index < 0 || index >= m_config.userFiles.size() || m_config.userPath.isEmpty())
        return QString();
    return findNoCase(m_config.userPath, m_config.userFiles.at(index).trimmed());
}

// Rewrites the whole file from memory. With two files, index 0 gets only the changes and index 1
// only the words; with one file, index 0 gets both. QSaveFile replaces the old file only when
// commit succeeds.
bool SpellEngine::saveUserFile(int index, QString* error) const
{
    const QString path = userFile(index);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("The spelling settings name no folder for the user's word lists.");
        return false;
    }
    // The change list is the first file, the added words the last; with one file it
    // holds both.
    const bool changes = index == 0;
    const bool words = index == m_config.userFiles.size() - 1;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("The word list ") + path + QStringLiteral(" could not be written: ") + f.errorString();
        return false;
    }
    QByteArray bytes;
    if (changes)
        for (const auto& [from, to] : m_changes)
            bytes += (from + QLatin1Char('\t') + to + QLatin1Char('\n')).toUtf8();
    if (words)
        for (const QString& w : m_userWords)
            bytes += (w + QLatin1Char('\n')).toUtf8();
    f.write(bytes);
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("The word list ") + path + QStringLiteral(" could not be written: ") + f.errorString();
        return false;
    }
    return true;
}

// Words are trimmed; empty ones are skipped.
bool SpellEngine::addWord(const QString& word, QString* error) { return addWords({word}, error); }

// Each word reaches Hunspell before anything is saved, so it is accepted for this run even when
// saving fails. The word file is written only when at least one word was new.
bool SpellEngine::addWords(const QStringList& words, QString* error)
{
    bool added = false;
    for (const QString& raw : words) {
        const QString word = raw.trimmed();
        if (word.isEmpty())
            continue;
        if (m_hunspell)
            m_hunspell->add(encode(word).toStdString());
        m_cache.remove(word);
        if (!m_userWords.contains(word)) {
            m_userWords << word;
            added = true;
        }
    }
    // With no user files configured, the index is -1, userFile returns empty, and the error tells
    // that no folder is named.
    return !added || saveUserFile(int(m_config.userFiles.size()) - 1, error);
}

// A word not in the user list returns true without writing anything. removeAll also removes any
// duplicate entries.
bool SpellEngine::removeWord(const QString& word, QString* error)
{
    if (!m_userWords.removeAll(word))
        return true;
    if (m_hunspell)
        m_hunspell->remove(encode(word).toStdString());
    m_cache.remove(word);
    return saveUserFile(int(m_config.userFiles.size()) - 1, error);
}

// An empty word is ignored. An existing change for the same word is overwritten, and the change
// list is saved at once.
bool SpellEngine::addChange(const QString& word, const QString& replacement, QString* error)
{
    const QString from = word.trimmed();
    if (from.isEmpty())
        return true;
    m_changes[from] = replacement.trimmed();
    return saveUserFile(0, error);
}

// Returns true without saving when no change existed for the word.
bool SpellEngine::removeChange(const QString& word, QString* error)
{
    if (!m_changes.erase(word))
        return true;
    return saveUserFile(0, error);
}

// The word is normalized as in known, so ignoring "don’t" with a typographic apostrophe also
// covers "don't".
void SpellEngine::ignoreAll(const QString& word)
{
    QString w = word;
    w.replace(QChar(0x2019), QLatin1Char('\''));
    m_ignored.insert(w);
}

void SpellEngine::changeAll(const QString& word, const QString& replacement) { m_sessionChanges.insert(word, replacement); }

// Only the run's memory is cleared; the user lists and the cache remain.
void SpellEngine::clearSession()
{
    m_ignored.clear();
    m_sessionChanges.clear();
}

} // namespace qvw::text
