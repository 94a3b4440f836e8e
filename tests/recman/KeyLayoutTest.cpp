// Definition checks, key extraction and key buffers, and the stored text of definitions.
#include "RecmanTestSupport.h"

#include "recman/KeyLayout.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qvw::recman;
using namespace qvw::recman::test;

namespace {

// One row of the check table: a label for the failure message, a change made to a fresh test
// definition, and the status checkDefinition must return after that change.
struct DefinitionCase {
    const char* name;
    std::function<void(FileDefinition&)> change;
    int status;
};

TEST(CheckDefinition, TellsWhatIsWrong)
{
    // The rows pin the limits: record length up to 3000 but not 0, positions counted from 1 and
    // ending inside the record, key numbers from 0 without gaps, one set of flags per key, and key
    // lengths up to 255.
    const std::vector<DefinitionCase> cases = {
        {"the test definition", [](FileDefinition&) {}, Ok},
        {"record length 3000", [](FileDefinition& d) { d.recordLength = 3000; }, Ok},
        {"record length 3001", [](FileDefinition& d) { d.recordLength = 3001; }, RecordLengthError},
        {"record length 0", [](FileDefinition& d) { d.recordLength = 0; }, RecordLengthError},
        {"no keys", [](FileDefinition& d) { d.segments.clear(); }, InvalidKeyCount},
        {"zero key length", [](FileDefinition& d) { d.segments[1].length = 0; }, KeyLengthError},
        {"position 0", [](FileDefinition& d) { d.segments[1].position = 0; }, InvalidKeyPosition},
        {"segment ends on the last byte", [](FileDefinition& d) { d.segments[1].position = kTestLength - 13; }, Ok},
        {"segment past the record", [](FileDefinition& d) { d.segments[1].position = kTestLength - 12; },
         InvalidKeyPosition},
        {"keys not starting at 0", [](FileDefinition& d) { for (auto& s : d.segments) ++s.keyNumber; },
         InvalidKeyNumber},
        {"a gap in key numbers", [](FileDefinition& d) { d.segments[2].keyNumber = 5; }, InvalidKeyNumber},
        {"autoincrement on key 1", [](FileDefinition& d) { d.segments[1].autoincrement = true; }, InvalidKeyFlags},
        {"autoincrement of 2 bytes", [](FileDefinition& d) { d.segments[0].length = 2; }, KeyLengthError},
        {"autoincrement key with a second segment",
         [](FileDefinition& d) { d.segments.insert(d.segments.begin() + 1, KeySegment{0, 9, 2, false, false, true}); },
         InvalidKeyFlags},
        {"segments of one key with different flags", [](FileDefinition& d) { d.segments[4].duplicates = false; },
         InvalidKeyFlags},
        {"a string key 0", [](FileDefinition& d) { d.segments[0].autoincrement = false; }, Ok},
        {"key of 256 bytes",
         [](FileDefinition& d) {
             // The record grows to 400 so the segment at position 5 still fits (5 + 256 - 1 =
             // 260), leaving the key length as the only limit reached.
             d.recordLength = 400;
             d.segments[1].length = 256;
         },
         KeyLengthError},
        {"key of 255 bytes",
         [](FileDefinition& d) {
             d.recordLength = 400;
             d.segments[1].length = 255;
         },
         Ok},
    };
    // Each row starts from a fresh testDefinition(), so no change carries into the next row.
    for (const DefinitionCase& c : cases) {
        FileDefinition def = testDefinition();
        c.change(def);
        EXPECT_EQ(checkDefinition(def), c.status) << c.name;
    }
}

TEST(KeyLayout, ExtractsKeysAndTurnsKeyBuffersIntoValues)
{
    // Five segments give four keys, key 3 being built from two segments of 2 and 7 bytes.
    const KeyLayout layout(testDefinition());
    ASSERT_EQ(layout.keyCount(), 4);
    EXPECT_TRUE(layout.key(0).autoincrement);
    EXPECT_TRUE(layout.key(2).duplicates);
    EXPECT_FALSE(layout.key(1).modifiable);
    EXPECT_EQ(layout.key(3).length, 9);

    // The code field (bytes 5-18) holds "JONES     7" padded with blanks, the kind (23-24) holds
    // "FE" and bytes 1-4 hold 258.
    const Bytes r = testRecord("JONES     7", "G1", "FE", 258);
    Bytes v;
    // Key 3 takes bytes 23-24 ("FE") then bytes 5-11 ("JONES  "), nine bytes in all.
    layout.extract(3, r, v);
    EXPECT_EQ(v, "FEJONES  ") << "segments in their order, not in record order";
    layout.extract(0, r, v);
    // 258 is 0x0102, stored as 02 01 00 00.
    EXPECT_EQ(KeyLayout::autoNumber(v), 258);

    // A short buffer is filled with zero bytes, unlike the blank padding of pad().
    layout.fromBuffer(1, "JONES", v);
    EXPECT_EQ(v, std::string("JONES\0\0\0\0\0\0\0\0\0", 14)) << "zero-filled to the key length";
    layout.fromBuffer(1, std::string(300, 'x'), v);
    EXPECT_EQ(v, std::string(14, 'x'));
    // A one-byte buffer for the 4-byte key 0 becomes 01 00 00 00.
    layout.fromBuffer(0, std::string("\x01", 1), v);
    EXPECT_EQ(KeyLayout::autoNumber(v), 1);

    // The records differ only in byte 15 and the group, both outside the bytes key 3 reads; a
    // different kind does change the key.
    EXPECT_TRUE(layout.sameKey(3, r, testRecord("JONES     8", "G7", "FE")));
    EXPECT_FALSE(layout.sameKey(3, r, testRecord("JONES     7", "G1", "FF")));
}

TEST(KeyLayout, AutoincrementNumbersAreLittleEndianSigned)
{
    Bytes r(8, '\0');
    // -1 comes back as -1, not 4294967295, so the four bytes are read as a signed value.
    for (std::int32_t n : {1, 255, 256, 65535, 65536, 0x7FFFFFFF, -1}) {
        KeyLayout::putAutoNumber(r, 2, n);
        EXPECT_EQ(KeyLayout::autoNumber(std::string_view(r).substr(2)), n);
    }
    KeyLayout::putAutoNumber(r, 0, 0x01020304);
    EXPECT_EQ(r.substr(0, 4), "\x04\x03\x02\x01");
}

TEST(DefinitionText, RoundTripsAndRefusesDamage)
{
    FileDefinition def = testDefinition();
    // keyOnly is set so the round trip also has to carry that flag.
    def.keyOnly = true;
    const std::string text = encodeDefinition(def);
    const auto back = decodeDefinition(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recordLength, def.recordLength);
    EXPECT_TRUE(back->keyOnly);
    ASSERT_EQ(back->segments.size(), def.segments.size());
    for (std::size_t i = 0; i < def.segments.size(); ++i) {
        const KeySegment& a = def.segments[i];
        const KeySegment& b = back->segments[i];
        // std::tie checks all six fields at once, and a failure prints both sides.
        EXPECT_EQ(std::tie(a.keyNumber, a.position, a.length, a.duplicates, a.modifiable, a.autoincrement),
                  std::tie(b.keyNumber, b.position, b.length, b.duplicates, b.modifiable, b.autoincrement));
    }
    // Every text here must be refused: empty, not in the format, cut short, with a character
    // added, or one of three hand-written texts modelled on the first test segment with K, the
    // autoincrement flag or an L too large for an int changed.
    for (const std::string& damaged :
         {std::string(), std::string("garbage"), text.substr(0, text.size() - 2), text + ";", text + "x",
          std::string("L=60 K=2 S=0,1,4,0,0,1"), std::string("L=60 K=0 S=0,1,4,0,0,7"),
          std::string("L=99999999999 K=0 S=0,1,4,0,0,1")}) {
        EXPECT_FALSE(decodeDefinition(damaged)) << damaged;
    }
}

} // namespace
