// File names the system gives ("YClient.LF", "Trin" + ID + ".rm") are found without
// regard to case inside their folder, as on the original's file systems: an existing file
// whose name differs only in case is that file; a new one gets the spelling asked for.
#pragma once

#include <QString>

namespace qvw {

// The path of `name` inside `dir`: the existing entry whose name equals `name` ignoring
// case (an exact match wins), or dir/name when there is none.
QString findNoCase(const QString& dir, const QString& name);

// As findNoCase for a whole path: each part after the first existing folder is matched
// without regard to case. Backslashes between parts count as separators.
QString resolveNoCase(const QString& path);

// True when `dir`/`name` exists under any letter case.
bool existsNoCase(const QString& dir, const QString& name);

// Joins a folder and a name with exactly one "/" between them.
QString joinPath(const QString& dir, const QString& name);

// An executable the system names ("QVWREM2.EXE", "trans.exe") in `dir`: found with or
// without ".exe", without regard to case. Empty when there is none.
QString findExecutable(const QString& dir, const QString& exeName);

} // namespace qvw
