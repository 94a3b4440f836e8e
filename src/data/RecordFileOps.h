// Whole record files: copying, moving, replacing and deleting them through the record
// manager, never as bare files, so that what a crash left beside a file is recovered with
// it or dropped with it, and a file open at another station is left alone. Each returns a
// record-manager status (0 for success).
#pragma once

#include <QString>

namespace qvw {

namespace recman {
class Engine;
}

// Copies `from` to `to`; an existing `to` is replaced only with `replace`.
int copyRecordFile(const QString& from, const QString& to, bool replace);
// Renames `from` to `to` (a copy and a delete across file systems).
int moveRecordFile(const QString& from, const QString& to, bool replace);
// Deletes the record file at `path`.
int deleteRecordFile(const QString& path);

// The engine these operations use: `engine` (not owned) instead of the program's, so a
// test can make a copy fail midway; nullptr puts the program's engine back.
void setRecordFileOpsEngine(recman::Engine* engine);
// The engine these operations use now; code that also opens record files for the same
// work (the export) opens them through it, so one engine sees every step.
recman::Engine& recordFileOpsEngine();

} // namespace qvw
