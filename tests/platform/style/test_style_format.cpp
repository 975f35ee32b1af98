// The style file reader: a written style reads back the same, and every
// damaged or foreign file is refused with a reason instead of crashing.
#include "style/Style.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

using namespace cad::style;

namespace {

// Two motifs in different metres and two bands of two voices each, written as {drums, program,
// key, release}; the second band leaves release unset. The damage cases below patch this style's
// written bytes, so its output must contain "motifs 2", "click key", "release -3600", "click
// release -12000" and "motif 001".
Style sampleStyle()
{
    Style s;
    Motif a;
    a.name = "motif 000";
    a.numerator = 3;
    a.denominator = 4;
    a.lengthTicks = 2880;
    // Notes are {tick, duration, part, velocity}, in the order expectSame compares them; each note
    // ends inside lengthTicks, e.g. the last one, 1920 + 900 = 2820, stays below 2880.
    a.notes = {{0, 100, Part::Click, 110}, {480, 100, Part::Click, 80}, {960, 100, Part::Click, 80},
               {1440, 420, Part::Rhythm, 100}, {1920, 900, Part::Rhythm, 90}};
    Motif b;
    b.name = "motif 001";
    b.numerator = 6;
    b.denominator = 8;
    b.lengthTicks = 1440;
    // Two notes start at tick 0 in different parts, so the round trip must keep both and keep
    // their order.
    b.notes = {{0, 240, Part::Rhythm, 100}, {0, 120, Part::Click, 100}, {240, 240, Part::Rhythm, 100}};
    s.motifs = {a, b};
    s.bands = {{"Zither", {false, 15, 72, -3600}, {true, 0, 76, -12000}}, {"Accordion", {false, 21, 67}, {true, 0, 37}}};
    return s;
}

// Sizes are checked with ASSERT so that the loops below never index past the shorter list.
void expectSame(const Style& want, const Style& got)
{
    EXPECT_EQ(want.ticksPerQuarter, got.ticksPerQuarter);
    ASSERT_EQ(want.motifs.size(), got.motifs.size());
    for (size_t i = 0; i < want.motifs.size(); ++i) {
        const Motif& w = want.motifs[i];
        const Motif& g = got.motifs[i];
        EXPECT_EQ(w.name, g.name);
        EXPECT_EQ(w.lengthTicks, g.lengthTicks);
        EXPECT_EQ(w.numerator, g.numerator);
        EXPECT_EQ(w.denominator, g.denominator);
        ASSERT_EQ(w.notes.size(), g.notes.size()) << w.name;
        for (size_t k = 0; k < w.notes.size(); ++k) {
            EXPECT_EQ(w.notes[k].tick, g.notes[k].tick);
            EXPECT_EQ(w.notes[k].duration, g.notes[k].duration);
            EXPECT_EQ(w.notes[k].part, g.notes[k].part);
            EXPECT_EQ(w.notes[k].velocity, g.notes[k].velocity);
        }
    }
    ASSERT_EQ(want.bands.size(), got.bands.size());
    for (size_t i = 0; i < want.bands.size(); ++i) {
        const Band& w = want.bands[i];
        const Band& g = got.bands[i];
        EXPECT_EQ(w.name, g.name);
        // Each pair holds copies of the two voices, so the same four checks run for rhythm and for
        // click.
        for (auto [wv, gv] : {std::pair{w.rhythm, g.rhythm}, std::pair{w.click, g.click}}) {
            EXPECT_EQ(wv.drums, gv.drums);
            EXPECT_EQ(wv.program, gv.program);
            EXPECT_EQ(wv.key, gv.key);
            EXPECT_EQ(wv.release, gv.release);
        }
    }
}

} // namespace

TEST(StyleFormat, WrittenStyleReadsBackTheSame)
{
    Style s = sampleStyle();
    std::string error;
    // The whole round trip runs in memory; error is filled only when parsing fails, and it is then
    // printed with the failure.
    auto back = parseStyle(serializeStyle(s), &error);
    ASSERT_TRUE(back) << error;
    expectSame(s, *back);
}

TEST(StyleFormat, SavedFileLoadsBackAndMissingFileIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string path = dir.filePath("rythme.sty").toStdString();
    std::string error;
    ASSERT_TRUE(saveStyle(sampleStyle(), path, &error)) << error;
    auto back = loadStyle(path, &error);
    ASSERT_TRUE(back) << error;
    expectSame(sampleStyle(), *back);

    // Cleared so that a non-empty error below can only come from the failed load of the missing
    // file.
    error.clear();
    EXPECT_FALSE(loadStyle(dir.filePath("absent.sty").toStdString(), &error));
    EXPECT_FALSE(error.empty());
}

// Every proper prefix of a valid file is refused with a reason.
TEST(StyleFormat, EveryTruncationIsRefused)
{
    std::vector<uint8_t> bytes = serializeStyle(sampleStyle());
    // len stops one short of the full size, so every proper prefix, the empty one included, is
    // tried; the full file is covered by the round-trip test.
    for (size_t len = 0; len < bytes.size(); ++len) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
        std::string error;
        EXPECT_FALSE(parseStyle(cut, &error)) << "length " << len;
        EXPECT_FALSE(error.empty()) << "length " << len;
    }
}

// Flipping any single byte never crashes the reader; whatever it accepts is
// still a well-formed style.
TEST(StyleFormat, CorruptedBytesNeverCrash)
{
    std::vector<uint8_t> bytes = serializeStyle(sampleStyle());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each position is damaged three ways: lowest bit, top bit, and all eight bits.
        for (uint8_t x : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = bytes;
            bad[i] ^= x;
            std::string error;
            auto s = parseStyle(bad, &error);
            if (!s) {
                EXPECT_FALSE(error.empty()) << "byte " << i;
                continue;
            }
            // A note of zero duration is the form of damage that accepted output must never
            // contain.
            for (const Motif& m : s->motifs)
                for (const Note& n : m.notes)
                    EXPECT_GT(n.duration, 0u) << "byte " << i;
        }
    }
}

namespace {

// Patches applied to a valid file; each must make it unreadable.
struct BadCase {
    const char* what;
    // Receives a fresh serialized sample and returns the damaged bytes.
    std::vector<uint8_t> (*make)(std::vector<uint8_t>);
    // A substring that the reader's error message must contain for this case.
    const char* reasonPart;
};

// Overwrites the first match in place without resizing, so each caller gives from and to the same
// length; when from is not found, the test fails and the bytes come back unchanged.
std::vector<uint8_t> replaceText(std::vector<uint8_t> b, const std::string& from, const std::string& to)
{
    auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
    EXPECT_NE(it, b.end()) << from;
    if (it != b.end())
        std::copy(to.begin(), to.end(), it);
    return b;
}

} // namespace

TEST(StyleFormat, DamagedFilesAreRefusedWithAReason)
{
    // The byte offsets follow the standard MIDI file header: "MThd", the format at bytes 8 and 9,
    // the track count at 10 and 11, and the division at 12 and 13, where a set top bit in byte 12
    // means SMPTE timing. Announcing a third motif is refused as a track count mismatch, so the
    // motif count has to agree with the tracks.
    const BadCase cases[] = {
        {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, "empty"},
        {"wrong magic", [](std::vector<uint8_t> b) { b[0] = 'X'; return b; }, "MThd"},
        {"format 0", [](std::vector<uint8_t> b) { b[9] = 0; return b; }, "format"},
        {"too many tracks", [](std::vector<uint8_t> b) { b[11] += 1; return b; }, "track count"},
        {"too few tracks", [](std::vector<uint8_t> b) { b[11] -= 1; return b; }, "track count"},
        {"SMPTE division", [](std::vector<uint8_t> b) { b[12] = 0xE7; return b; }, "ticks"},
        {"more motifs announced", [](std::vector<uint8_t> b) { return replaceText(b, "motifs 2", "motifs 3"); },
         "track count"},
        {"bad count text", [](std::vector<uint8_t> b) { return replaceText(b, "motifs 2", "motifs x"); },
         "counts"},
        {"unknown part in band", [](std::vector<uint8_t> b) { return replaceText(b, "click key", "clack key"); },
         "unknown part"},
        {"release lengthened", [](std::vector<uint8_t> b) { return replaceText(b, "release -3600", "release +3600"); },
         "release out of range"},
        {"release not a number", [](std::vector<uint8_t> b) { return replaceText(b, "release -3600", "release -36x0"); },
         "bad marker"},
        {"two releases for one part", [](std::vector<uint8_t> b) { return replaceText(b, "click release -12000", "rhythm release -1200"); },
         "two release markers"},
        {"duplicate motif name", [](std::vector<uint8_t> b) { return replaceText(b, "motif 001", "motif 000"); },
         "duplicate"},
        {"trailing garbage", [](std::vector<uint8_t> b) { b.push_back(0); return b; }, "after the last track"},
        {"motif far too long", [](std::vector<uint8_t>) {
             Style s = sampleStyle();
             // With one tick per quarter, 12,000,000 ticks make as many quarters; serializeStyle
             // still writes the motif, so only the reader's length limit can refuse it.
             s.ticksPerQuarter = 1;
             s.motifs[1].lengthTicks = 12'000'000;
             s.motifs[1].notes = {{11'999'000, 10, Part::Rhythm, 100}};
             return serializeStyle(s);
         }, "longer than"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        // Each case damages its own fresh copy of the sample bytes.
        EXPECT_FALSE(parseStyle(c.make(serializeStyle(sampleStyle())), &error)) << c.what;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.what << ": " << error;
    }
}

TEST(StyleFormat, OnlyARegularFileOfSensibleSizeIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string big = dir.filePath("big.sty").toStdString();
    {
        // A sparse file of 64 MiB: refused before anything is read.
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Seeks to one byte short of 64 MiB (64 << 20 = 67,108,864 bytes) and writes a single
        // byte, so the file reaches that size without its data being written.
        ASSERT_EQ(std::fseek(f, (64L << 20) - 1, SEEK_SET), 0);
        std::fputc(0, f);
        std::fclose(f);
    }
    const std::string fifo = dir.filePath("pipe.sty").toStdString();
    // A reader that opened this FIFO and read from it would wait for a writer and hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The large file, the FIFO and the folder itself must each be refused with a reason.
    for (const std::string& path : {big, fifo, dir.path().toStdString()}) {
        std::string error;
        EXPECT_FALSE(loadStyle(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}
