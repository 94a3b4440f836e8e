// A record manager for fault tests: passes every engine operation to the program's engine,
// so a test overrides only the ones it makes fail.
#pragma once

#include "recman/RecordManager.h"

#include <memory>
#include <string>

namespace qvw::test {

class PassThroughEngine : public recman::Engine {
public:
    int create(const std::string& path, const recman::FileDefinition& def, bool failIfExists) override
    {
        return recman::engine().create(path, def, failIfExists);
    }
    int open(const std::string& path, std::unique_ptr<recman::RecordFile>& out) override
    {
        return recman::engine().open(path, out);
    }
    int settle(const std::string& path) override { return recman::engine().settle(path); }
    int copy(const std::string& from, const std::string& to, bool replace) override
    {
        return recman::engine().copy(from, to, replace);
    }
    int move(const std::string& from, const std::string& to, bool replace) override
    {
        return recman::engine().move(from, to, replace);
    }
    int remove(const std::string& path) override { return recman::engine().remove(path); }
};

} // namespace qvw::test
