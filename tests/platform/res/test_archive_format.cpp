// The archive format: keys, building, finding an archive at the end of a
// file, and refusing damaged tables.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "res/ArchiveFormat.h"

using namespace cad::res::format;

namespace {

// One input to Key::fromName and what must come of it: valid says whether a key is made at all,
// isId whether it is read as a number, and id the number expected.
struct NameCase {
    std::string name;
    bool valid;
    bool isId;
    uint16_t id;
};

// Shortens the 255- and 256-character names so failure messages stay readable.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << (c.name.size() > 20 ? c.name.substr(0, 8) + "..." : c.name) << '"';
}

class KeyFromName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyFromName, ReadsNumbersAsIdsAndKeepsTextAsGiven)
{
    const NameCase& c = GetParam();
    const auto key = Key::fromName(c.name);
    ASSERT_EQ(key.has_value(), c.valid) << c.name;
    if (!c.valid)
        return;
    EXPECT_EQ(key->isId, c.isId);
    if (c.isId)
        EXPECT_EQ(key->id, c.id);
    else
        EXPECT_EQ(key->text, c.name);
}

// The cases mark the edges: leading zeros still give a number ("0105" is 105), 0 and 65536 are
// refused, "12a" and "-5" stay text, and text is accepted up to 255 characters but not 256.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyFromName,
    ::testing::Values(NameCase{"105", true, true, 105}, NameCase{"0105", true, true, 105},
                      NameCase{"1", true, true, 1}, NameCase{"65535", true, true, 65535},
                      NameCase{"65536", false, false, 0}, NameCase{"0", false, false, 0},
                      NameCase{"", false, false, 0}, NameCase{"espace1680", true, false, 0},
                      NameCase{"PROF_VRAI", true, false, 0}, NameCase{"12a", true, false, 0},
                      NameCase{"-5", true, false, 0}, NameCase{std::string(255, 'x'), true, false, 0},
                      NameCase{std::string(256, 'x'), false, false, 0}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        const std::string& n = info.param.name;
        if (n.empty())
            return std::string("Empty");
        if (n.size() > 20)
            return "Text" + std::to_string(n.size()) + "Long";
        return n[0] == '-' ? "Minus" + n.substr(1) : n;
    });

TEST(KeyMatch, TextMatchesWithoutRegardToCaseAndIdsByNumber)
{
    EXPECT_EQ(Key::ofText("espace1680").matchKey(), Key::ofText("ESPACE1680").matchKey());
    EXPECT_EQ(Key::ofText("Prof_Vrai").matchKey(), Key::ofText("prof_vrai").matchKey());
    EXPECT_NE(Key::ofText("espace").matchKey(), Key::ofText("espace1680").matchKey());
    // Key::fromName("105") yields a number key, so it matches the key made directly from 105.
    EXPECT_EQ(Key::ofId(105).matchKey(), Key::fromName("105")->matchKey());
    // The text "#105" is a name, not the number 105.
    EXPECT_NE(Key::ofText("#105").matchKey(), Key::ofId(105).matchKey());
    // Case folding touches ASCII letters only.
    EXPECT_EQ(upperAscii("a\xc3\xa9z_9"), "A\xc3\xa9Z_9");
}

// Covers a text type with a text name, number names, an empty payload, a number used as a type and
// a 70000-byte payload, larger than 16 bits can count.
std::vector<Input> sampleInputs()
{
    std::vector<Input> in;
    in.push_back({Key::ofText("FOND"), Key::ofText("espace1680"), {1, 2, 3, 0, 255}});
    in.push_back({Key::ofText("IMAGES"), Key::ofId(105), {'G', 'I', 'F'}});
    in.push_back({Key::ofText("IMAGES"), Key::ofId(100), {}});
    in.push_back({Key::ofId(7), Key::ofText("x"), std::vector<uint8_t>(70000, 0x5A)});
    return in;
}

// Lays the file out as prefix, archive, trailer, so locateArchive has to work back from the end of
// the file to find where the archive starts.
std::vector<uint8_t> packed(const std::vector<Input>& inputs, const std::vector<uint8_t>& prefix)
{
    std::vector<uint8_t> file = prefix;
    const auto archive = buildArchive(inputs);
    const auto trailer = buildTrailer(archive.size());
    file.insert(file.end(), archive.begin(), archive.end());
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

TEST(ArchiveRoundTrip, EveryResourceComesBackBehindAnyPrefix)
{
    const auto inputs = sampleInputs();
    // No prefix, a seven-byte prefix, and 4099 bytes, just past 4096, so the archive starts at an
    // offset that is not a round number.
    for (const std::vector<uint8_t>& prefix :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0x7F, 'E', 'L', 'F', 0, 0, 0},
          std::vector<uint8_t>(4099, 0xCC)}) {
        const auto file = packed(inputs, prefix);
        const auto span = locateArchive(file.data(), file.size());
        ASSERT_TRUE(span.has_value());
        EXPECT_EQ(span->offset, prefix.size());
        // The trailer closes the file, so the archive offset, its size and the trailer size add up
        // to the whole file length.
        EXPECT_EQ(span->offset + span->size + kTrailerSize, file.size());

        const uint8_t* archive = file.data() + span->offset;
        const auto entries = parseTable(archive, span->size);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const Entry& e = (*entries)[i];
            EXPECT_EQ(e.type.matchKey(), inputs[i].type.matchKey());
            EXPECT_EQ(e.name.matchKey(), inputs[i].name.matchKey());
            EXPECT_EQ(e.name.text, inputs[i].name.text);  // stored as given
            ASSERT_EQ(e.size, inputs[i].data.size());
            // Entry offsets count from the start of the archive, not from the start of the file.
            ASSERT_LE(e.offset + e.size, span->size);
            EXPECT_EQ(std::vector<uint8_t>(archive + e.offset, archive + e.offset + e.size),
                      inputs[i].data);
        }
    }
}

TEST(ArchiveRoundTrip, EmptyArchiveIsStillAnArchive)
{
    // With no inputs and no prefix the file is only the archive header, an empty table and the
    // trailer, yet it must still be found and read.
    const auto file = packed({}, {});
    const auto span = locateArchive(file.data(), file.size());
    ASSERT_TRUE(span.has_value());
    const auto entries = parseTable(file.data() + span->offset, span->size);
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
}

// A damage done to a good packed file, and whether the archive can still be
// located (trailer) and read (table).
struct Damage {
    // Label printed with a failure so the damage that went wrong can be told apart.
    const char* what;
    void (*apply)(std::vector<uint8_t>& file);
    bool locates;
};

// Writes v least significant byte first at f[at] to f[at + 3]; 5 becomes 05 00 00 00.
void putU32(std::vector<uint8_t>& f, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The first five damages hit the trailer or the archive's own bytes, so the archive is not found
// at all. The last five leave the trailer whole and spoil only the header counts or the first
// table entry, so the archive is found but its table must be refused. With no prefix the archive
// starts at byte 0, so offsets 8 and 12 lie inside it.
const Damage kDamages[] = {
    {"trailer magic", [](std::vector<uint8_t>& f) { f[f.size() - 1] ^= 1; }, false},
    {"archive size larger than the file",
     [](std::vector<uint8_t>& f) { f[f.size() - kTrailerSize + 7] = 0x40; }, false},
    {"archive size too small", [](std::vector<uint8_t>& f) {
         // Writes 4 into the first trailer byte after zeroing eight, the same eight bytes the
         // "larger than the file" damage raises through byte 7, so the claimed archive size drops
         // to 4.
         std::memset(f.data() + f.size() - kTrailerSize, 0, 8);
         f[f.size() - kTrailerSize] = 4;
     }, false},
    {"archive magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, false},
    {"file cut short", [](std::vector<uint8_t>& f) { f.erase(f.begin(), f.begin() + 3); }, false},
    {"table larger than the archive", [](std::vector<uint8_t>& f) { putU32(f, 12, 0x7FFFFFFF); }, true},
    {"more entries than the table holds", [](std::vector<uint8_t>& f) { putU32(f, 8, 5); }, true},
    {"fewer entries than the table holds", [](std::vector<uint8_t>& f) { putU32(f, 8, 3); }, true},
    {"unknown key kind", [](std::vector<uint8_t>& f) { f[kHeaderSize] = 2; }, true},
    {"empty text key", [](std::vector<uint8_t>& f) { f[kHeaderSize + 1] = 0; }, true},
};

// Each damage starts from a freshly packed copy, so damages never add up across cases.
TEST(ArchiveDamage, IsRefusedAtTheStepThatSeesIt)
{
    for (const Damage& d : kDamages) {
        auto file = packed(sampleInputs(), {});
        d.apply(file);
        const auto span = locateArchive(file.data(), file.size());
        EXPECT_EQ(span.has_value(), d.locates) << d.what;
        if (span)
            EXPECT_FALSE(parseTable(file.data() + span->offset, span->size).has_value()) << d.what;
    }
}

TEST(ArchiveDamage, TinyOrMissingInputHoldsNoArchive)
{
    EXPECT_FALSE(locateArchive(nullptr, 0).has_value());
    // A trailer for a zero-size archive with nothing in front of it: there is no archive header to
    // check, so it must not count as an archive.
    const std::vector<uint8_t> justTrailer = buildTrailer(0);
    EXPECT_FALSE(locateArchive(justTrailer.data(), justTrailer.size()).has_value());
    EXPECT_FALSE(parseTable(nullptr, 0).has_value());
}

}  // namespace
