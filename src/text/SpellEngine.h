// The spelling engine: Hunspell with the main word lists the spelling settings name, the
// user's word lists beside them, and what one run of the program remembers (words ignored
// everywhere, words changed everywhere).
//
// Main word lists: the ".aff" and ".dic" pair named by "MainLexFiles", looked for first in
// "MainLexPath" (the program folder) and then in the desktop's Hunspell folder
// (/usr/share/hunspell), so the installed dictionary serves every station while a folder
// may still carry its own.
//
// User word lists, in "UserLexPath", one entry a line in UTF-8:
//   "correct.tlx"  words changed automatically: the word, a tab, its replacement
//   "userdic.tlx"  words the user added
// A line of either file with a tab is a change, any other line an added word. A missing
// file is an empty list; it is created at the first entry saved. Every change is written
// at once (a temporary file renamed over the old one), so nothing is lost at a crash.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class Hunspell;

namespace qvw::text {

// Where the word lists are (the values of the spelling key).
struct SpellConfig {
    QString mainPath;      // "MainLexPath"
    QStringList mainFiles; // "MainLexFiles": the ".aff" and the ".dic" file
    QString userPath;      // "UserLexPath"
    QStringList userFiles; // "UserLexFiles": the change list, then the user dictionary
};

// The user's choices in the options dialog, kept under the spelling key.
struct SpellOptions {
    bool ignoreCapitals = true;  // words in capitals ("LLC", client codes)
    bool ignoreWithDigits = true; // words with digits ("2nd", "A101")
    bool ignoreMixedCase = false; // words with a capital inside ("McKenzie", "iPhone")
    int maxSuggestions = 10;
};

// Reads and writes the options under the spelling key.
SpellOptions readSpellOptions();
bool writeSpellOptions(const SpellOptions& options);

class SpellEngine {
public:
    SpellEngine();
    ~SpellEngine();
    SpellEngine(const SpellEngine&) = delete;
    SpellEngine& operator=(const SpellEngine&) = delete;

    // Loads the word lists; false when the main lists cannot be found or read (the
    // engine then knows no word). The user lists are read as they are; their failures
    // are kept in userListError().
    bool open(const SpellConfig& config);
    bool isOpen() const { return bool(m_hunspell); }
    const SpellConfig& config() const { return m_config; }
    QString userListError() const { return m_userError; }

    // The desktop's Hunspell folder (tests point it elsewhere; empty restores it).
    static QString systemDictionaryFolder();
    static void setSystemDictionaryFolder(const QString& folder);
    // The file `name` of the main lists: in `mainPath`, else in the desktop's folder;
    // empty when neither has it.
    static QString findMainFile(const QString& mainPath, const QString& name);

    SpellOptions options;

    // True when the word is spelled right or ignored (the options are not applied here).
    bool known(const QString& word) const;
    // Hunspell's suggestions, at most options.maxSuggestions.
    QStringList suggestions(const QString& word) const;
    // The replacement the change list or "Change All" holds for the word.
    std::optional<QString> changeFor(const QString& word) const;

    // Adds the word to the user dictionary and saves it; false when it could not be
    // saved (the word is then still accepted for this run) and `error` says why.
    bool addWord(const QString& word, QString* error = nullptr);
    // The same for several words, saved once.
    bool addWords(const QStringList& words, QString* error = nullptr);
    // Removes the word from the user dictionary; false when it could not be saved.
    bool removeWord(const QString& word, QString* error = nullptr);
    const QStringList& userWords() const { return m_userWords; }

    // The saved change list (correct.tlx): changes applied everywhere, in every run.
    bool addChange(const QString& word, const QString& replacement, QString* error = nullptr);
    bool removeChange(const QString& word, QString* error = nullptr);
    const std::map<QString, QString>& changes() const { return m_changes; }

    // For the rest of this run: the word is passed over everywhere ("Ignore All") or
    // changed everywhere ("Change All").
    void ignoreAll(const QString& word);
    void changeAll(const QString& word, const QString& replacement);
    // Forgets what this run remembered (ignored and changed words).
    void clearSession();

private:
    bool saveUserFile(int index, QString* error) const;
    QString userFile(int index) const;
    QByteArray encode(const QString& word) const;
    QString decode(const std::string& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
    SpellConfig m_config;
    QString m_userError;
    QStringList m_userWords;
    std::map<QString, QString> m_changes;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_sessionChanges;
    mutable QHash<QString, bool> m_cache;
};

} // namespace qvw::text
