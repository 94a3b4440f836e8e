// The SQLite engine: creates record files and opens them into SqliteRecordFiles.
#pragma once

#include "recman/RecordManager.h"

#include <memory>
#include <string>

namespace qvw::recman {

class SqliteEngine final : public Engine {
public:
    // The new file is built under a temporary name beside `path` and then put in place,
    // so a failed or interrupted create never leaves a half-made file. An existing file
    // that any process has open is not replaced (FileLocked).
    int create(const std::string& path, const FileDefinition& def, bool failIfExists) override;
    int open(const std::string& path, std::unique_ptr<RecordFile>& out) override;
};

} // namespace qvw::recman
