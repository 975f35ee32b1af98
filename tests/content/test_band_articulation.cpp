// Every band of the committed style lets the ear count repeated notes: played as
// the game plays them, each attack stands out of the level of the sound around it.
#include "LevelEnvelope.h"
#include "audio/Device.h"
#include "music/Engine.h"
#include "music/Performance.h"
#include "music/Segment.h"
#include "content/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

using namespace cad;

namespace {

const std::string kRepo = CAD_REPO_DIR;
constexpr int kWindow = audio::kSampleRate / 100;  // levels of 10 ms
constexpr int kHop = kWindow / 4;                   // read every 2.5 ms

// Plays one motif on one band at a tempo (quarter notes per minute), as a screen
// does, in a fresh engine; gives the level of the sound and the frames at which
// the motif's rhythm notes were sent to the synthesizer.
struct Rendering {
    std::vector<double> level;
    std::vector<int64_t> onsets;
};

Rendering render(const style::Style& s, size_t motif, const style::Band& band, double tempo)
{
    Rendering r;
    std::string error;
    auto engine = music::Engine::create({}, &error);
    EXPECT_TRUE(engine) << error;
    if (!engine)
        return r;
    audio::MemoryDevice device;
    device.mixer().addSource(engine);
    auto performance = engine->createPerformance(&error);
    EXPECT_TRUE(performance) << error;
    if (!performance)
        return r;
    std::mutex m;
    performance->setDispatchHook([&](const music::Dispatch& d) {
        if (d.noteOn && d.part == style::Part::Rhythm) {
            std::lock_guard lock(m);
            r.onsets.push_back(d.frame);
        }
    });
    const style::Motif& mo = s.motifs[motif];
    performance->downloadBand(band);
    performance->playSegment(music::Segment::fromBand(band));
    performance->sendTempo(performance->musicTime(), tempo);
    performance->playSegment(music::Segment::fromMotif(mo, s.ticksPerQuarter));
    const double seconds = double(mo.lengthTicks) / s.ticksPerQuarter * 60.0 / tempo + 0.5;
    r.level = test::levelDb(device.render(int(seconds * audio::kSampleRate)), kWindow, kHop);
    return r;
}

struct Shipped {
    style::Style style;
    std::vector<content::Figure> figures;
};

const Shipped& shipped()
{
    static const Shipped s = [] {
        Shipped s;
        std::string error;
        auto st = style::loadStyle(kRepo + "/resources/rythme.sty", &error);
        EXPECT_TRUE(st) << error;
        auto text = content::readTextFile(kRepo + "/resources/catalogue/figures.txt", &error);
        auto figs = text ? content::parseCatalogue(*text, &error) : std::nullopt;
        EXPECT_TRUE(figs) << error;
        if (st)
            s.style = *st;
        if (figs)
            s.figures = *figs;
        return s;
    }();
    return s;
}

// The figure of a series with the longest run of back-to-back notes of one length
// no longer than `longest` ticks: the hardest to count on a band that rings.
size_t fastestRun(const std::vector<content::Figure>& figures, content::Series series, uint32_t longest)
{
    size_t best = 0;
    size_t bestRun = 0;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].series != series)
            continue;
        const auto& s = figures[i].sounds;
        size_t run = 1;
        for (size_t k = 1; k < s.size(); ++k) {
            const bool joined = s[k].tick == s[k - 1].tick + s[k - 1].duration && s[k].duration == s[k - 1].duration &&
                                s[k].duration <= longest;
            run = joined ? run + 1 : 1;
            if (run > bestRun)
                best = i, bestRun = run;
        }
    }
    return best;
}

} // namespace

TEST(BandArticulation, EveryBandLetsTheEarCountRepeatedNotes)
{
    const Shipped& s = shipped();
    ASSERT_EQ(s.figures.size(), 560u);
    ASSERT_EQ(s.style.bands.size(), 44u);
    const size_t sixteenths = fastestRun(s.figures, content::Series::Ternary, content::kTicksPerQuarter / 4);
    ASSERT_GE(s.figures[sixteenths].sounds.size(), 12u) << "a 6/8 bar of running sixteenths";
    const struct {
        const char* what;
        size_t motif;
        double tempo;       // quarter notes per minute
        double minContrast; // dB
    } cases[] = {
        {"four quarter notes at 100", 0, 100.0, 6.0},
        // Tempo 100 in the 6/8 series counts dotted quarters: 150 quarter notes per minute.
        {"running sixteenths in 6/8 at 100", sixteenths, 150.0, 3.0},
    };
    for (const auto& c : cases) {
        const size_t notes = s.figures[c.motif].sounds.size();
        for (const style::Band& band : s.style.bands) {
            SCOPED_TRACE(std::string(c.what) + " on " + band.name);
            const Rendering r = render(s.style, c.motif, band, c.tempo);
            ASSERT_EQ(r.onsets.size(), notes);
            const auto contrasts = test::attackContrasts(r.level, r.onsets, kHop);
            double worst = 1e9;
            std::string all;
            for (double d : contrasts) {
                worst = std::min(worst, d);
                char buf[16];
                std::snprintf(buf, sizeof buf, " %.1f", d);
                all += buf;
            }
            EXPECT_GE(worst, c.minContrast) << "dips and rises at the attacks (dB):" << all;
            char key[64];
            std::snprintf(key, sizeof key, "%s|%s", c.what, band.name.c_str());
            ::testing::Test::RecordProperty(key, std::to_string(worst));
        }
    }
}

namespace {

// Level of a note played alone on one voice, 60 ms after it ends (dB), and the
// level while it sounded; the band played before it may leave its own release.
struct Tail {
    double sounding = 0;
    double afterEnd = 0;
};

Tail tailOf(const style::PartVoice& voice, const style::PartVoice* before = nullptr)
{
    std::string error;
    auto engine = music::Engine::create({}, &error);
    EXPECT_TRUE(engine) << error;
    if (!engine)
        return {};
    audio::MemoryDevice device;
    device.mixer().addSource(engine);
    auto performance = engine->createPerformance(&error);
    if (!performance)
        return {};
    const auto bandOf = [](const char* name, const style::PartVoice& v) {
        style::Band b;
        b.name = name;
        b.rhythm = v;
        b.click = {true, 0, 76};
        return b;
    };
    if (before) {
        performance->playSegment(music::Segment::fromBand(bandOf("before", *before)));
        static_cast<void>(device.render(music::kBlockFrames));
    }
    performance->playSegment(music::Segment::fromBand(bandOf("tested", voice)));
    performance->sendTempo(performance->musicTime(), 120.0);
    style::Motif m;
    m.name = "one note";
    m.lengthTicks = 480;
    m.notes = {{0, 240, style::Part::Rhythm, 100}};  // an eighth note: 250 ms at 120
    performance->playSegment(music::Segment::fromMotif(m, 480));
    const auto level = test::levelDb(device.render(audio::kSampleRate), kWindow, kWindow);
    // Windows of 10 ms: the note sounds over windows 0-24 and ends at 250 ms.
    return {*std::max_element(level.begin(), level.begin() + 25), level[31]};
}

} // namespace

// A band's release reaches the synthesizer: a bell damped by its band falls
// quiet soon after its note ends, and the next band without a release change
// lets the same bell ring again.
TEST(BandArticulation, ABandsReleaseDampsTheNoteOnceItEnds)
{
    const style::PartVoice ringing{false, 14, 72};
    const style::PartVoice damped{false, 14, 72, -6000};
    const Tail free = tailOf(ringing);
    const Tail quiet = tailOf(damped);
    const Tail again = tailOf(ringing, &damped);
    EXPECT_NEAR(quiet.sounding, free.sounding, 1.0) << "the attack and the note itself are unchanged";
    EXPECT_GT(free.afterEnd, free.sounding - 20.0) << "a bell rings on after its note";
    EXPECT_LT(quiet.afterEnd, free.afterEnd - 12.0) << "the damped bell falls quiet";
    EXPECT_NEAR(again.afterEnd, free.afterEnd, 1.0) << "a later band undoes the release change";
}
