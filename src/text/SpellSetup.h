// The spell checker's set-up at the first activation of the main window, and the word
// lists the spelling key names.
//
// The spelling key ("\Software\NVX\Quorvel\Spelling") holds, once a first start wrote
// them:
//   "MainLexPath"   the program folder (the main lists are also looked for in the
//                   desktop's Hunspell folder, where the installed dictionary lives)
//   "MainLexFiles"  "en_US.aff,en_US.dic"   (the engine's main word lists)
//   "UserLexPath"   the program folder
//   "UserLexFiles"  "correct.tlx,userdic.tlx"
//   "MemBudget"     the integer -1
//   "HelpFile"      the program folder + "/SSCE.hlp" (help of the spelling dialogs)
// A first start (empty "MainLexPath") warns once when a main list or the help file is
// missing, then writes the six values, stopping at the first failed write; later starts
// keep what is stored.
#pragma once

#include "text/SpellEngine.h"

#include <QString>
#include <QStringList>

namespace qvw::text {

// The files a first start looks for: the main lists (program folder or the desktop's
// Hunspell folder) and the help file (program folder).
QStringList mainListFiles(); // "en_US.aff", "en_US.dic"
QString helpFileName();      // "SSCE.hlp"

// Where the dictionaries can be had, named in the missing-files warning.
QString dictionarySite();
// "Quorvel Remote cannot find the spell checker files that it needs. ..."
QString missingFilesMessage(const QString& programDir);
// True when a main list or the help file is missing for `programDir`.
bool spellingFilesMissing(const QString& programDir);

// SetUpSpellChecker's steps 2-4: the warning (through the message boxes) and the writes
// of a first start. Returns the word lists the key names afterwards.
SpellConfig SetUpSpellChecker(const QString& programDir);

// The word lists the spelling key names now.
SpellConfig spellConfigFromSettings();

} // namespace qvw::text
