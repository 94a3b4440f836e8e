// Opening a record file for reading with a message an administrator can act on: a
// missing file, a folder, a file that is not a record file and a damaged one each get
// their own wording, naming the path and the record manager's status.
#pragma once

#include "recman/RecordManager.h"

#include <QString>
#include <memory>

namespace qvw::qvwhost {

// The open file, or nullptr with `problem` saying what is wrong. The last parts of the
// path are matched without regard to case when the path as given does not exist.
std::unique_ptr<recman::RecordFile> openForReading(const QString& path, QString& problem);

// "status <n>, <text>" for messages.
QString statusPhrase(int status);

} // namespace qvw::qvwhost
