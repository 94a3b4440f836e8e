// Key layout of a record file, the definition checks and the definition's stored text.
#include "recman/KeyLayout.h"

#include <charconv>
#include <cstring>

namespace qvw::recman {

// Checks run in a fixed order and the first failure decides the status: record length, then page
// size, then an empty segment list, then each segment in turn.
int checkDefinition(const FileDefinition& def)
{
    if (def.recordLength < 1 || def.recordLength > kMaxRecordLength)
        return RecordLengthError;
    // Zero keeps the engine's usual size. x & (x - 1) is zero only for a power of two, so 4096
    // passes and 3000 gives PageSizeError.
    if (def.pageSize != 0
        && (def.pageSize < kMinPageSize || def.pageSize > kMaxPageSize || (def.pageSize & (def.pageSize - 1)) != 0))
        return PageSizeError;
    if (def.segments.empty())
        return InvalidKeyCount;

    // Segments of one key follow each other and keys are numbered 0, 1, 2... without gaps.
    // Every segment of a key carries the key's flags.
    const KeySegment* first = nullptr; // first segment of the current key
    int keyLength = 0;
    int segmentsInKey = 0;
    for (const KeySegment& s : def.segments) {
        // A new key starts wherever the key number changes, and it must be one above the previous
        // key. Segments numbered 0, 0, 2 fail at the third, and 0, 1, 0 fail because the returning
        // 0 is not 2.
        if (first == nullptr || s.keyNumber != first->keyNumber) {
            const int expected = first == nullptr ? 0 : first->keyNumber + 1;
            if (s.keyNumber != expected)
                return InvalidKeyNumber;
            if (s.keyNumber >= kMaxKeys)
                return InvalidKeyCount;
            first = &s;
            keyLength = 0;
            segmentsInKey = 0;
        } else if (s.duplicates != first->duplicates || s.modifiable != first->modifiable
                   || s.autoincrement != first->autoincrement) {
            return InvalidKeyFlags;
        }
        ++segmentsInKey;
        if (s.length < 1)
            return KeyLengthError;
        // Keeps the segment's last byte inside the record. With recordLength 10 and length 4,
        // position 7 (offset 6, bytes 6 to 9) passes, while position 8 gives 7 > 6 and fails.
        if (s.position < 1 || s.position - 1 > def.recordLength - s.length)
            return InvalidKeyPosition;
        keyLength += s.length;
        if (keyLength > kMaxKeyLength)
            return KeyLengthError;
        if (s.autoincrement) {
            // The flag check above makes every segment of key 0 carry the autoincrement flag once
            // its first does, so a second segment always fails here.
            if (s.keyNumber != 0 || segmentsInKey > 1)
                return InvalidKeyFlags;
            if (s.length != 4)
                return KeyLengthError;
        }
    }
    return Ok;
}

KeyLayout::KeyLayout(const FileDefinition& def)
{
    // Relies on checkDefinition: segments come grouped and numbered without gaps. The vector
    // therefore grows by exactly one when a new key starts, back() is that key, and its flags come
    // from its first segment.
    for (const KeySegment& s : def.segments) {
        if (static_cast<int>(m_keys.size()) <= s.keyNumber) {
            m_keys.resize(static_cast<std::size_t>(s.keyNumber) + 1);
            KeyInfo& k = m_keys.back();
            k.duplicates = s.duplicates;
            k.modifiable = s.modifiable;
            k.autoincrement = s.autoincrement;
        }
        KeyInfo& k = m_keys[static_cast<std::size_t>(s.keyNumber)];
        k.parts.push_back({s.position - 1, s.length});
        k.length += s.length;
    }
}

void KeyLayout::extract(int k, std::string_view record, Bytes& out) const
{
    const KeyInfo& info = key(k);
    // A one-part key is copied with a single assign; longer keys are joined part by part in
    // definition order.
    if (info.parts.size() == 1) {
        out.assign(record.data() + info.parts[0].offset, static_cast<std::size_t>(info.parts[0].length));
        return;
    }
    out.clear();
    for (const KeyPart& p : info.parts)
        out.append(record.data() + p.offset, static_cast<std::size_t>(p.length));
}

bool KeyLayout::sameKey(int k, std::string_view a, std::string_view b) const
{
    // Only the key's own bytes are compared, so records that differ elsewhere still count as the
    // same key.
    for (const KeyPart& p : key(k).parts) {
        if (std::memcmp(a.data() + p.offset, b.data() + p.offset, static_cast<std::size_t>(p.length)) != 0)
            return false;
    }
    return true;
}

void KeyLayout::fromBuffer(int k, std::string_view buffer, Bytes& out) const
{
    // Longer buffers are cut and shorter ones zero-filled: key length 6 and buffer "AB" give A, B
    // and four zero bytes.
    const auto length = static_cast<std::size_t>(key(k).length);
    out.assign(buffer.substr(0, length));
    out.resize(length, '\0');
}

std::int32_t KeyLayout::autoNumber(std::string_view value)
{
    std::uint32_t u = 0;
    // Byte 0 is the least significant. Bytes 01 00 00 00 give 1, and FF FF FF FF give 0xFFFFFFFF,
    // which reads as -1 once cast to a signed number.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(value[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(u);
}

void KeyLayout::putAutoNumber(Bytes& record, int offset, std::int32_t n)
{
    // Writes the low byte first, the inverse of autoNumber; `record` must hold offset + 4 bytes.
    auto u = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i) {
        record[static_cast<std::size_t>(offset + i)] = static_cast<char>(u & 0xFF);
        u >>= 8;
    }
}

// Stored text: "L=<record length> K=<key-only 0/1> S=" then per segment
// "<key>,<position>,<length>,<dup>,<mod>,<auto>" separated by ";".
std::string encodeDefinition(const FileDefinition& def)
{
    // Example: record length 20 with key 0 at position 1, length 4 and autoincrement gives "L=20
    // K=0 S=0,1,4,0,0,1". pageSize is not part of the text.
    std::string t = "L=" + std::to_string(def.recordLength) + " K=" + (def.keyOnly ? "1" : "0") + " S=";
    bool firstSegment = true;
    for (const KeySegment& s : def.segments) {
        if (!firstSegment)
            t += ';';
        firstSegment = false;
        t += std::to_string(s.keyNumber) + ',' + std::to_string(s.position) + ','
            + std::to_string(s.length) + ',' + (s.duplicates ? '1' : '0') + ','
            + (s.modifiable ? '1' : '0') + ',' + (s.autoincrement ? '1' : '0');
    }
    return t;
}

namespace {

// Reads a decimal number at the front of `t` and drops it; false when there is none.
bool takeNumber(std::string_view& t, int& out)
{
    // A leading minus sign is accepted and no range is checked here; checkDefinition judges the
    // values.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (ec != std::errc() || end == t.data())
        return false;
    t.remove_prefix(static_cast<std::size_t>(end - t.data()));
    return true;
}

bool takeText(std::string_view& t, std::string_view expected)
{
    if (t.substr(0, expected.size()) != expected)
        return false;
    t.remove_prefix(expected.size());
    return true;
}

bool takeFlag(std::string_view& t, bool& out)
{
    int v = 0;
    if (!takeNumber(t, v) || (v != 0 && v != 1))
        return false;
    out = v == 1;
    return true;
}

} // namespace

std::optional<FileDefinition> decodeDefinition(std::string_view t)
{
    FileDefinition def;
    bool keyOnly = false;
    if (!takeText(t, "L=") || !takeNumber(t, def.recordLength) || !takeText(t, " K=")
        || !takeFlag(t, keyOnly) || !takeText(t, " S="))
        return std::nullopt;
    def.keyOnly = keyOnly;
    while (!t.empty()) {
        // Each segment after the first needs a ";" before it. "S=" with nothing after it decodes
        // to no segments, which checkDefinition then rejects.
        if (!def.segments.empty() && !takeText(t, ";"))
            return std::nullopt;
        KeySegment s;
        if (!takeNumber(t, s.keyNumber) || !takeText(t, ",") || !takeNumber(t, s.position)
            || !takeText(t, ",") || !takeNumber(t, s.length) || !takeText(t, ",")
            || !takeFlag(t, s.duplicates) || !takeText(t, ",") || !takeFlag(t, s.modifiable)
            || !takeText(t, ",") || !takeFlag(t, s.autoincrement))
            return std::nullopt;
        def.segments.push_back(s);
    }
    return def;
}

} // namespace qvw::recman
