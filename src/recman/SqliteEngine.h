// The SQLite engine: creates record files, opens them into SqliteRecordFiles, and copies,
// moves and deletes them whole (see FileOps.h for what lies beside a record file).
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

    int settle(const std::string& path) override;
    int copy(const std::string& from, const std::string& to, bool replace) override;
    int move(const std::string& from, const std::string& to, bool replace) override;
    int remove(const std::string& path) override;
};

} // namespace qvw::recman
