// The keys of a record file as the engine sees them: which bytes of a record make each
// key, how a caller's key buffer becomes a key value, the checks a definition must pass
// before a file is created or trusted, and the text form the definition is stored in.
//
// A key value is always kept as the key's raw bytes (the segments joined in order), also
// for the autoincrement key, whose four bytes are a little-endian signed number; only the
// storage column of that key holds the number itself so it sorts numerically.
#pragma once

#include "recman/RecordManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvw::recman {

// The longest key, as for the original engine's 255-byte keys.
inline constexpr int kMaxKeyLength = 255;
// The most keys a file may have.
inline constexpr int kMaxKeys = 119;
// The longest record.
inline constexpr int kMaxRecordLength = 3000;
// The page sizes a file may be created with (FileDefinition::pageSize).
inline constexpr int kMinPageSize = 512;
inline constexpr int kMaxPageSize = 65536;

struct KeyPart {
    int offset = 0; // from 0
    int length = 0;
};

struct KeyInfo {
    std::vector<KeyPart> parts;
    int length = 0; // sum of the parts
    bool duplicates = false;
    bool modifiable = false;
    bool autoincrement = false; // key 0 only, one 4-byte part
};

class KeyLayout {
public:
    // `def` must have passed checkDefinition.
    explicit KeyLayout(const FileDefinition& def);

    int keyCount() const { return static_cast<int>(m_keys.size()); }
    const KeyInfo& key(int k) const { return m_keys[static_cast<std::size_t>(k)]; }

    // The bytes of key `k` in `record` (recordLength bytes) into `out`.
    void extract(int k, std::string_view record, Bytes& out) const;
    // True when key `k` has the same bytes in both records.
    bool sameKey(int k, std::string_view a, std::string_view b) const;
    // The key value a key buffer stands for: its first key-length bytes, zero-filled when
    // the buffer is shorter.
    void fromBuffer(int k, std::string_view buffer, Bytes& out) const;

    // The autoincrement number held in a 4-byte key value.
    static std::int32_t autoNumber(std::string_view value);
    // Writes `n` as the 4-byte key value at `offset` of `record`.
    static void putAutoNumber(Bytes& record, int offset, std::int32_t n);

private:
    std::vector<KeyInfo> m_keys;
};

// The stored text of a definition, and back; decode gives nothing for a text that is not
// one (a damaged or foreign file), without checking the definition itself.
std::string encodeDefinition(const FileDefinition& def);
std::optional<FileDefinition> decodeDefinition(std::string_view text);

} // namespace qvw::recman
