// The catalogue text reader: rhythms become the right onsets and durations,
// and malformed lines are refused with a reason.
#include "content/Catalogue.h"

#include <gtest/gtest.h>

using namespace cad::content;
using namespace cad::style;

namespace {

// One catalogue line and the sounds it must give, each written as an onset tick and a duration.
struct RhythmCase {
    const char* line;
    std::vector<Sound> sounds;  // hand-counted, 480 ticks per quarter
};

} // namespace

TEST(CatalogueReader, RhythmsBecomeOnsetsAndDurations)
{
    // Each line is a number, a series letter, a meter, then rhythm tokens. Worked: t[8 8 8] scales
    // each 240-tick eighth by 2/3 to 160; a tie joins 4~ 8 into one sound of 480+240=720; a rest
    // adds time but no sound, so r8 in t[r8 8 8] moves the first note to 160; d[8 8] in 6/8
    // stretches two eighths to 360 each.
    const RhythmCase cases[] = {
        {"1 Q 4/4 4 4 4 4", {{0, 480}, {480, 480}, {960, 480}, {1440, 480}}},
        {"1 Q 3/4 4. 8 r4", {{0, 720}, {720, 240}}},
        {"1 Q 2/4 8. 16 r8 8", {{0, 360}, {360, 120}, {720, 240}}},
        {"1 Q 4/4 4~ 8 8 r2", {{0, 720}, {720, 240}}},
        {"1 Q 4/4 8 8~ 8 8 2", {{0, 240}, {240, 480}, {720, 240}, {960, 960}}},
        {"1 Q 2/4 t[8 8 8] 4", {{0, 160}, {160, 160}, {320, 160}, {480, 480}}},
        {"1 Q 2/4 t[r8 8 8] t[4 8]", {{160, 160}, {320, 160}, {480, 320}, {800, 160}}},
        {"1 T 6/8 4. d[8 8]", {{0, 720}, {720, 360}, {1080, 360}}},
        {"1 T 6/8 4 8~ 8 4", {{0, 480}, {480, 480}, {960, 480}}},
        {"1 H 3/2 1. ", {{0, 2880}}},
        {"1 H 4/2 r1 2 2", {{1920, 960}, {2880, 960}}},
        {"1 Q 4/4 16 16 16 16 2.  # a comment", {{0, 120}, {120, 120}, {240, 120}, {360, 120}, {480, 1440}}},
    };
    for (const RhythmCase& c : cases) {
        std::string error;
        auto figs = parseCatalogue(c.line, &error);
        ASSERT_TRUE(figs) << c.line << ": " << error;
        // Each text holds one line, so exactly one figure must come back.
        ASSERT_EQ(figs->size(), 1u);
        EXPECT_EQ((*figs)[0].sounds, c.sounds) << c.line;
    }
}

TEST(CatalogueReader, MalformedLinesAreRefused)
{
    // Each bad text with a fragment its reason must contain; the match is by substring, so the
    // full reason may say more.
    const struct {
        const char* text;
        const char* reasonPart;
    } cases[] = {
        {"1 Q 4/4 4 4 4", "does not fill"},
        {"1 Q 4/4 4 4 4 4 4", "does not fill"},
        {"1 X 4/4 4 4 4 4", "unknown series"},
        {"2 Q 4/4 4 4 4 4", "out of order"},
        {"1 Q 4/4 4 4 4 4\n1 Q 4/4 1", "out of order"},
        {"1 Q 5/3 4 4 4 4", "bad meter"},
        {"1 Q 4/4 4~ r4 2", "tie into a rest"},
        {"1 Q 4/4 2 4 4~", "tie at the end"},
        {"1 Q 2/4 t[8 8 8 4", "not closed"},
        {"1 Q 2/4 8 8] 4", "without a tuplet"},
        {"1 Q 4/4 4 4 x 4", "bad rhythm token"},
        {"1 Q 4/4 4 4 4 3", "bad rhythm token"},
        {"1 Q 4/4 4 4 4 04", "bad rhythm token"},
        {"1 Q 4/4 2 4 64 64", "bad rhythm token"},
        {"1 Q 4/4 2 2 r", "bad rhythm token"},
        {"1 Q 4/4 2 rr2", "bad rhythm token"},
        {"1 Q 4/4 2 2~.", "bad rhythm token"},
        {"1 Q 4/4 2 2~~", "bad rhythm token"},
        {"1 Q 4/4 2 2.x", "bad rhythm token"},
        {"1 Q 10/4 4 4 4 4", "bad meter"},
        {"1 Q 4/16 4", "bad meter"},
        {"1 Q 4/4x 4 4 4 4", "bad meter"},
        {"1 Q 4/4 r1", "at least one note"},
        {"1 Q", "expected number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCatalogue(c.text, &error)) << c.text;
        // A refusal must also explain itself through error, not just return empty.
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text << ": " << error;
    }
}

TEST(CatalogueReader, HugeTokensAreRefusedWithoutExhaustingTheStack)
{
    // 200000 dots make a token far longer than any real one; the refusal must still come back with
    // a short reason.
    const std::string dots(200000, '.');
    const struct {
        std::string text;
        const char* reasonPart;
    } cases[] = {
        {"1 Q 4/4 4" + dots, "dotted value too short"},
        {"1 Q 4/4 4" + dots + "x", "bad rhythm token"},
        {"1 Q 4/4 r4" + dots + "~", "dotted value too short"},
        {"1 Q 4/4 " + std::string(200000, '4'), "bad rhythm token"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Only the first 12 characters are printed, so a failure does not dump the whole text.
        EXPECT_FALSE(parseCatalogue(c.text, &error)) << c.text.substr(0, 12);
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text.substr(0, 12) << ": " << error.substr(0, 80);
        EXPECT_LT(error.size(), 200u) << "the message quotes only the token's start";
    }
}

TEST(CatalogueReader, BandTableLinesAreCheckedAndInOrder)
{
    std::string error;
    // Fields split by '|': picture number, name, rhythm voice, click voice. "gm" gives a non-drum
    // voice and "kit" a drum one; Alpha names a release, Beta does not, so Beta's release reads as
    // 0.
    auto ok = parseBandTable(
        "# comment\n0 | Alpha | gm 21 67 release -2400 | kit 0 76\n1 | Beta | kit 25 39 | kit 0 37\n", &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[0].band.rhythm.release, -2400);
    EXPECT_EQ((*ok)[1].band.rhythm.release, 0);
    EXPECT_EQ((*ok)[1].band.name, "Beta");
    EXPECT_TRUE((*ok)[1].band.rhythm.drums);
    EXPECT_EQ((*ok)[1].band.rhythm.program, 25);
    EXPECT_EQ((*ok)[1].band.rhythm.key, 39);
    EXPECT_FALSE((*ok)[0].band.rhythm.drums);

    const char* bad[] = {
        "1 | Alpha | gm 21 67 | kit 0 76",    // pictures start at 0
        "0 | Alpha | gm 128 67 | kit 0 76",   // program out of range
        "0 | Alpha | gm 21 | kit 0 76",       // key missing
        "0 | Alpha | piano 21 67 | kit 0 76", // unknown voice kind
        "0 | | gm 21 67 | kit 0 76",          // no name
        "0 | Alpha | gm 21 67",               // click voice missing
        "0 | Alpha | gm 21 67 release | kit 0 76",       // release without a value
        "0 | Alpha | gm 21 67 release 1200 | kit 0 76",  // release lengthened
        "0 | Alpha | gm 21 67 release -13000 | kit 0 76", // release beyond the SoundFont's range
        "0 | Alpha | gm 21 67 decay -1200 | kit 0 76",   // unknown articulation
    };
    for (const char* line : bad) {
        // Cleared first so a message left by an earlier parse cannot satisfy the non-empty check.
        error.clear();
        EXPECT_FALSE(parseBandTable(line, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(CatalogueReader, FigureMotifCountsInThenPlaysTheBar)
{
    // A 6/8 bar is 1920*6/8 = 1440 ticks, and the motif is two bars: clicks on the dotted-quarter
    // beats 0 and 720, then the figure shifted by 1440, so eighths at 1440, 1680 and 1920, and
    // after the 480-tick rest the last eighth at 1440+1200 = 2640.
    auto figs = parseCatalogue("1 T 6/8 8 8 8 r4 8");
    ASSERT_TRUE(figs);
    Motif m = figureMotif((*figs)[0]);
    EXPECT_EQ(m.numerator, 6);
    EXPECT_EQ(m.denominator, 8);
    EXPECT_EQ(m.lengthTicks, 2u * 1440);
    std::vector<uint32_t> clicks, notes;
    for (const Note& n : m.notes)
        (n.part == Part::Click ? clicks : notes).push_back(n.tick);
    EXPECT_EQ(clicks, (std::vector<uint32_t>{0, 720}));
    EXPECT_EQ(notes, (std::vector<uint32_t>{1440, 1680, 1920, 2640}));
}
