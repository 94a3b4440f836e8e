// Shared pieces of the record manager's tests: a small file definition with every kind
// of key, records built field by field, and a way to list a file along a key.
#pragma once

#include "recman/RecordManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvw::recman::test {

// Record layout of the test file (60 bytes):
//   1-4    autoincrement number (key 0)
//   5-18   code, unique, not modifiable (key 1)
//   19-22  group, duplicates, modifiable (key 2)
//   23-24  kind + 5-11 (first 7 of the code): key 3, two segments, duplicates, modifiable
//   25-60  filler
inline constexpr int kTestLength = 60;

inline FileDefinition testDefinition()
{
    FileDefinition def;
    def.recordLength = kTestLength;
    def.segments = {
        {0, 1, 4, false, false, true},
        {1, 5, 14, false, false, false},
        {2, 19, 4, true, true, false},
        {3, 23, 2, true, true, false},
        {3, 5, 7, true, true, false},
    };
    return def;
}

inline void putText(Bytes& r, int position, int length, std::string_view text)
{
    Bytes field(static_cast<std::size_t>(length), ' ');
    field.replace(0, std::min(text.size(), field.size()), text.substr(0, field.size()));
    r.replace(static_cast<std::size_t>(position - 1), field.size(), field);
}

inline Bytes testRecord(std::string_view code, std::string_view group = "G1", std::string_view kind = "K",
                        std::int32_t number = 0, std::string_view filler = "")
{
    Bytes r(kTestLength, ' ');
    auto u = static_cast<std::uint32_t>(number);
    for (int i = 0; i < 4; ++i, u >>= 8)
        r[static_cast<std::size_t>(i)] = static_cast<char>(u & 0xFF);
    putText(r, 5, 14, code);
    putText(r, 19, 4, group);
    putText(r, 23, 2, kind);
    putText(r, 25, 36, filler);
    return r;
}

inline std::int32_t numberOf(const Bytes& r)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(r[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(u);
}

// The code field without its blanks.
inline std::string codeOf(const Bytes& r)
{
    std::string c = r.substr(4, 14);
    c.erase(c.find_last_not_of(' ') + 1);
    return c;
}

inline std::string fillerOf(const Bytes& r)
{
    std::string c = r.substr(24, 36);
    c.erase(c.find_last_not_of(' ') + 1);
    return c;
}

// A text blank-padded to `length`, as key texts are built from fields.
inline Bytes pad(std::string_view text, std::size_t length)
{
    Bytes k(text);
    k.resize(std::max(length, k.size()), ' ');
    return k;
}

// The key buffer of a code (key 1).
inline Bytes code(std::string_view text) { return pad(text, 14); }

// A 4-byte autoincrement key buffer.
inline Bytes numberKey(std::int32_t n)
{
    Bytes k(4, '\0');
    auto u = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i, u >>= 8)
        k[static_cast<std::size_t>(i)] = static_cast<char>(u & 0xFF);
    return k;
}

// Codes along `key` from first to last (getFirst + getNext), or from last to first.
inline std::vector<std::string> codesAlong(RecordFile& f, int key, bool backwards = false)
{
    std::vector<std::string> out;
    Bytes r;
    int st = backwards ? f.getLast(key, r) : f.getFirst(key, r);
    while (st == Ok) {
        out.push_back(codeOf(r));
        st = backwards ? f.getPrevious(r) : f.getNext(r);
    }
    if (st != EndOfFile)
        out.push_back("<status " + std::to_string(st) + ">");
    return out;
}

inline std::unique_ptr<RecordFile> openOrFail(const std::string& path, int* status = nullptr)
{
    std::unique_ptr<RecordFile> f;
    const int st = engine().open(path, f);
    if (status != nullptr)
        *status = st;
    return f;
}

} // namespace qvw::recman::test
