// The music engine and its performances, rendered into memory: onset timing at many
// tempos, tempo messages, stop all, master volume, band changes, shared SoundFont.
#include "audio/Device.h"
#include "audio/EffectPerformance.h"
#include "music/Engine.h"
#include "music/MusicStyle.h"
#include "music/Performance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

using namespace cad;

// Under ThreadSanitizer: FluidSynth loads a SoundFont's samples with OpenMP, whose
// runtime is not instrumented, so the hand-over between its threads is invisible and
// every load would be reported as a race inside it.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libgomp.so.1\n";
}
using namespace cad::music;
using style::Part;

namespace {

constexpr int64_t kRate = audio::kSampleRate;

// The frame at which a note at `tick` (of `ppq` per quarter) sounds at a constant tempo:
// tick / ppq quarters of 60 / tempo seconds.
int64_t exactFrame(int64_t tick, int ppq, double tempo)
{
    const int64_t centi = std::llround(tempo * 100);
    return tick * 60 * kRate * 100 / (int64_t(ppq) * centi);
}

int64_t blockOf(int64_t frame) { return frame / kBlockFrames * kBlockFrames; }

style::Motif motif(const std::vector<uint32_t>& ticks, Part part = Part::Rhythm, uint32_t duration = 1,
                   uint8_t velocity = 100)
{
    style::Motif m;
    m.name = "m";
    for (uint32_t t : ticks) {
        m.notes.push_back({t, duration, part, velocity});
        m.lengthTicks = std::max(m.lengthTicks, t + duration);
    }
    return m;
}

style::Band band(const std::string& name, style::PartVoice rhythm, style::PartVoice click)
{
    style::Band b;
    b.name = name;
    b.rhythm = rhythm;
    b.click = click;
    return b;
}

double rms(const std::vector<float>& s, size_t from = 0)
{
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0.0;
}

float peak(const std::vector<float>& s, size_t from = 0)
{
    float p = 0;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// An engine rendered by a memory device, one performance, and a log of what it sent.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        engine = Engine::create({}, &error);
        ASSERT_TRUE(engine) << error;
        device.mixer().addSource(engine);
        perf = engine->createPerformance(&error);
        ASSERT_TRUE(perf) << error;
        perf->setDispatchHook([this](const Dispatch& d) {
            std::lock_guard lock(logMutex);
            log.push_back(d);
        });
    }

    std::vector<Dispatch> noteOns()
    {
        std::lock_guard lock(logMutex);
        std::vector<Dispatch> on;
        for (const auto& d : log)
            if (d.noteOn)
                on.push_back(d);
        return on;
    }

    audio::MemoryDevice device;
    std::shared_ptr<Engine> engine;
    std::unique_ptr<Performance> perf;
    std::mutex logMutex;
    std::vector<Dispatch> log;
};

} // namespace

// ---------------------------------------------------------------- onset timing

struct TempoCase {
    int base;
    int factorNum;
    int factorDen;
    int ppq;
};

class OnsetTiming : public MusicTest, public ::testing::WithParamInterface<TempoCase> {};

// Each note-on is sent before the 64-frame block that holds its exact frame, at tempos
// 1, 100 and 300 times the series factors (x1, x3/2 rounded half to even, x2).
TEST_P(OnsetTiming, EveryNoteStartsInTheBlockOfItsExactFrame)
{
    const TempoCase c = GetParam();
    const double tempo = std::nearbyint(double(c.base) * c.factorNum / c.factorDen);
    std::vector<uint32_t> ticks;
    for (uint32_t t : {0u, 1u, 2u, 3u, 5u, 7u, 11u, 13u, 17u, 31u, 60u, 120u, 240u, 241u, 480u, 481u,
                       720u, 960u, 1000u, 1440u, 1919u, 1920u, 3001u})
        if (exactFrame(t, c.ppq, tempo) < 2 * kRate)
            ticks.push_back(t);
    ASSERT_GE(ticks.size(), 8u);
    perf->sendTempo(0, tempo);
    perf->playSegment(Segment::fromMotif(motif(ticks), uint16_t(c.ppq)));
    static_cast<void>(device.render(int(exactFrame(ticks.back(), c.ppq, tempo)) + 3 * kBlockFrames, 512));
    const auto on = noteOns();
    ASSERT_EQ(on.size(), ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(on[i].frame, blockOf(exactFrame(ticks[i], c.ppq, tempo)))
            << "tempo " << tempo << " tick " << ticks[i];
}

INSTANTIATE_TEST_SUITE_P(TempoSeries, OnsetTiming, ::testing::Values(
    TempoCase{1, 1, 1, 480}, TempoCase{1, 3, 2, 480}, TempoCase{1, 2, 1, 480},
    TempoCase{100, 1, 1, 480}, TempoCase{100, 3, 2, 480}, TempoCase{100, 2, 1, 480},
    TempoCase{300, 1, 1, 480}, TempoCase{300, 3, 2, 480}, TempoCase{300, 2, 1, 480},
    TempoCase{101, 3, 2, 192}, TempoCase{120, 1, 1, 768}),
    [](const auto& info) {
        const TempoCase& c = info.param;
        return "tempo" + std::to_string(c.base) + "_x" + std::to_string(c.factorNum) + "_" +
               std::to_string(c.factorDen) + "_ppq" + std::to_string(c.ppq);
    });

// An onset whose exact frame is a block's first frame starts that block, not the one
// before; the neighbouring ticks fall just before and just after it.
TEST_F(MusicTest, AnOnsetOnABlockBoundaryStartsThatBlock)
{
    struct Case {
        double tempo;
        uint32_t tick;  // of 480 per quarter
        int64_t frame;  // the start of the block that sends it
    };
    const Case cases[] = {
        // Tempo 100: a tick lasts 55.125 frames; tick 512 is frame 28224 = 441 x 64.
        {100, 511, 28160}, {100, 512, 28224}, {100, 513, 28224}, {100, 1024, 56448},
        // Tempo 300: 18.375 frames a tick; tick 512 is frame 9408 = 147 x 64.
        {300, 511, 9344}, {300, 512, 9408},
        // Tempo 150: 36.75 frames a tick; tick 256 is frame 9408.
        {150, 255, 9344}, {150, 256, 9408},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tempo " << c.tempo << " tick " << c.tick);
        perf->stopAll();
        {
            std::lock_guard lock(logMutex);
            log.clear();
        }
        perf->sendTempo(perf->musicTime(), c.tempo);
        static_cast<void>(device.render(kBlockFrames));  // the tempo takes effect
        const int64_t origin = device.framesRendered();
        perf->playSegment(Segment::fromMotif(motif({c.tick}), 480));
        static_cast<void>(device.render(int(c.frame) + 2 * kBlockFrames, 512));
        const auto on = noteOns();
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0].frame - origin, c.frame);
    }
}

// The sound itself: a percussive note is silent before its block and sounds in it.
TEST_F(MusicTest, SoundBeginsInTheOnsetBlock)
{
    struct Case { double tempo; uint32_t tick; };
    const Case cases[] = {{100, 241}, {450, 481}, {2, 3}, {137, 777}};
    perf->playSegment(Segment::fromBand(band("wood", {true, 0, 76}, {true, 0, 76})));
    for (const auto& c : cases) {
        perf->stopAll();
        perf->playSegment(Segment::fromBand(band("wood", {true, 0, 76}, {true, 0, 76})));
        perf->sendTempo(perf->musicTime(), c.tempo);
        static_cast<void>(device.render(kBlockFrames));  // the band and the tempo take effect
        const int64_t origin = device.framesRendered();
        perf->playSegment(Segment::fromMotif(motif({c.tick}, Part::Rhythm, 60, 127), 480));
        const int64_t onset = blockOf(exactFrame(c.tick, 480, c.tempo));
        const auto out = device.render(int(onset) + 4 * kBlockFrames, 333);
        EXPECT_FLOAT_EQ(peak(std::vector<float>(out.begin(), out.begin() + 2 * onset)), 0.0f) << c.tempo;
        size_t first = 0;
        while (first < out.size() && std::fabs(out[first]) < 1e-4f)
            ++first;
        EXPECT_GE(int64_t(first / 2), onset) << c.tempo;
        EXPECT_LT(int64_t(first / 2), onset + kBlockFrames) << c.tempo << " origin " << origin;
    }
}

// A device pulling 64, 512, 4096 or 1000 frames at a time hears exactly the same stream.
TEST(MusicDeviceBuffers, BufferSizeChangesNothing)
{
    auto run = [](int chunk) {
        audio::MemoryDevice device;
        auto engine = Engine::create();
        device.mixer().addSource(engine);
        auto perf = engine->createPerformance();
        perf->sendTempo(0, 150);
        perf->playSegment(Segment::fromMotif(motif({0, 100, 240, 300, 480, 700}, Part::Click, 60), 480));
        return device.render(30000, chunk);
    };
    const auto reference = run(64);
    ASSERT_GT(peak(reference), 0.01f);
    for (int chunk : {512, 4096, 1000})
        EXPECT_EQ(run(chunk), reference) << "chunk " << chunk;
}

// ---------------------------------------------------------------- tempo messages

TEST_F(MusicTest, TempoMessageMidMotifChangesTheLaterOnsets)
{
    std::vector<uint32_t> ticks;
    for (uint32_t t = 0; t < 1920; t += 120)
        ticks.push_back(t);
    perf->sendTempo(0, 100);
    // Tempo 200 from the second quarter note on (music time counts 768 per quarter).
    perf->sendTempo(kMusicTicksPerQuarter, 200);
    perf->playSegment(Segment::fromMotif(motif(ticks), 480));
    static_cast<void>(device.render(int(kRate) * 2, 4096));
    const auto on = noteOns();
    ASSERT_EQ(on.size(), ticks.size());
    const int64_t change = exactFrame(480, 480, 100);  // 26460: a whole frame
    for (size_t i = 0; i < ticks.size(); ++i) {
        const int64_t expected = ticks[i] < 480 ? exactFrame(ticks[i], 480, 100)
                                                : change + exactFrame(ticks[i] - 480, 480, 200);
        EXPECT_EQ(on[i].frame, blockOf(expected)) << "tick " << ticks[i];
    }
    EXPECT_DOUBLE_EQ(perf->tempo(), 200);
}

// A tempo change takes effect at the first frame at or after its music time, to the
// frame. After a slow-down to a thousandth, a change one frame early or late moves the
// later onsets by 999 frames, many blocks; after a speed-up, by nearly one frame, which
// shows on an onset just short of a block's end. Motif ticks are music ticks here.
TEST(MusicTempoChange, TakesEffectAtTheFirstFrameAtOrAfterItsTime)
{
    struct Case {
        double before;
        int64_t at;  // music time of the change
        double after;
        uint32_t tick;
        int64_t frame;  // the start of the block that sends the note
    };
    const Case cases[] = {
        // At 1000 a music tick lasts 441/128 frames: time 128 is frame 441 exactly.
        // At 1 a music tick lasts 3445.3125 frames.
        {1000, 128, 1, 129, 3840},  // 441 + 3445.3125
        {1000, 128, 1, 130, 7296},  // 441 + 2 x 3445.3125
        // Time 129 is frame 444.45: tempo 1 from frame 445 on.
        {1000, 129, 1, 130, 3328},  // 3335.625
        {1000, 129, 1, 131, 6720},  // 6780.9375
        // Time 1 at tempo 1 is frame 3445.3125: tempo 1000 from frame 3446 on.
        {1, 1, 1000, 41, 3520},     // 3583.81, 0.19 frame short of the next block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after << " at " << c.at << ", tick " << c.tick);
        audio::MemoryDevice device;
        auto engine = Engine::create();
        ASSERT_TRUE(engine);
        device.mixer().addSource(engine);
        auto perf = engine->createPerformance();
        std::vector<int64_t> onsets;
        perf->setDispatchHook([&](const Dispatch& d) {
            if (d.noteOn)
                onsets.push_back(d.frame);
        });
        perf->sendTempo(0, c.before);
        perf->sendTempo(c.at, c.after);
        perf->playSegment(Segment::fromMotif(motif({c.tick}), kMusicTicksPerQuarter));
        static_cast<void>(device.render(int(c.frame) + 2 * kBlockFrames, 512));
        ASSERT_EQ(onsets.size(), 1u);
        EXPECT_EQ(onsets[0], c.frame);
    }
}

TEST_F(MusicTest, TempoAtTheCurrentMusicTimeAppliesToWhatPlaysAndWhatFollows)
{
    std::vector<uint32_t> ticks;
    for (uint32_t t = 0; t < 4800; t += 120)
        ticks.push_back(t);
    perf->sendTempo(0, 100);
    perf->playSegment(Segment::fromMotif(motif(ticks), 480));
    static_cast<void>(device.render(int(kRate / 2), 1024));
    EXPECT_NEAR(double(perf->musicTime()), 0.5 * 100 / 60 * kMusicTicksPerQuarter, 2.0);
    const size_t before = noteOns().size();
    perf->sendTempo(perf->musicTime(), 300);
    EXPECT_DOUBLE_EQ(perf->tempo(), 300);
    static_cast<void>(device.render(int(kRate / 2), 1024));
    // A motif started now plays at the new tempo too.
    const size_t mid = noteOns().size();
    static_cast<void>(device.render(int(kRate / 2), 1024));
    const auto on = noteOns();
    ASSERT_GT(mid, before + 3);
    for (size_t i = 1; i < before; ++i)
        EXPECT_NEAR(double(on[i].frame - on[i - 1].frame), 6615.0, 64.0);  // 120 ticks at 100
    for (size_t i = before + 1; i < on.size(); ++i)
        EXPECT_NEAR(double(on[i].frame - on[i - 1].frame), 2205.0, 64.0);  // 120 ticks at 300
}

TEST_F(MusicTest, TempoIsClampedToAPlayableRange)
{
    struct Case { double sent; double inForce; };
    const Case cases[] = {{0, 1}, {-5, 1}, {5000, 1000}, {std::nan(""), kDefaultTempo}, {12.5, 12.5}};
    for (const auto& c : cases) {
        perf->sendTempo(perf->musicTime(), c.sent);
        EXPECT_DOUBLE_EQ(perf->tempo(), c.inForce) << c.sent;
    }
}

// ---------------------------------------------------------------- stop all

TEST_F(MusicTest, StopAllSilencesEverythingWithinOneBlock)
{
    auto other = engine->createPerformance();
    ASSERT_TRUE(other);
    const auto organ = band("organ", {false, 19, 60}, {false, 19, 67});
    for (auto* p : {perf.get(), other.get()}) {
        p->playSegment(Segment::fromBand(organ));
        style::Motif m = motif({0, 480, 2400}, Part::Rhythm, 4000);
        m.notes.push_back({0, 4000, Part::Click, 100});
        p->playSegment(Segment::fromMotif(m, 480));
    }
    other->setMasterVolume(kVolumeSilent);
    auto sounding = device.render(int(kRate / 3), 100);  // 100: the device is mid-block
    ASSERT_GT(rms(sounding, sounding.size() / 2), 0.01);
    perf->stopAll();
    EXPECT_EQ(perf->playingSegments(), 0);
    // Past the block already rendered, nothing of this performance is heard, and the
    // notes it had still to play never come.
    const auto after = device.render(int(kRate * 2), 100);
    EXPECT_FLOAT_EQ(peak(after, 2 * kBlockFrames), 0.0f);
    // The other performance was not stopped: it sounds again once turned up.
    EXPECT_EQ(other->playingSegments(), 1);
    other->setMasterVolume(0);
    EXPECT_GT(rms(device.render(int(kRate / 4), 100)), 0.01);
}

// ---------------------------------------------------------------- master volume

namespace {
// RMS of a steady organ note at a master volume, in a fresh engine.
std::vector<float> organAt(int32_t mB, int performances = 1, uint8_t velocity = 80)
{
    audio::MemoryDevice device;
    auto engine = Engine::create();
    device.mixer().addSource(engine);
    std::vector<std::unique_ptr<Performance>> perfs;
    for (int i = 0; i < performances; ++i) {
        perfs.push_back(engine->createPerformance());
        auto& p = *perfs.back();
        p.setMasterVolume(mB);
        p.playSegment(Segment::fromBand(band("b", {false, uint8_t(19 + 8 * i), uint8_t(48 + 7 * i)},
                                             {true, 0, 49})));
        style::Motif m = motif({0}, Part::Rhythm, 4800, velocity);
        m.notes.push_back({0, 4800, Part::Click, velocity});
        p.playSegment(Segment::fromMotif(m, 480));
    }
    return device.render(int(kRate / 2), 512);
}
} // namespace

// The level follows the master volume in hundredths of a decibel (an RMS ratio of
// 10^(mB / 2000)), and -10000 or below is silence.
TEST(MasterVolume, FollowsHundredthsOfADecibelDownToSilence)
{
    const double reference = rms(organAt(0), 2 * 4096);
    ASSERT_GT(reference, 0.005);
    ASSERT_LT(peak(organAt(0)), 0.9f);  // the reference stays below the limiter
    struct Case { int32_t mB; double ratio; };
    const Case cases[] = {{-600, 0.501187}, {-2450, 0.0595662}, {-4000, 0.01}, {-10000, 0}, {-12000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mB);
        const auto out = organAt(c.mB);
        if (c.ratio == 0)
            EXPECT_FLOAT_EQ(peak(out), 0.0f);
        else
            EXPECT_NEAR(rms(out, 2 * 4096) / reference, c.ratio, 0.01 * c.ratio);
    }
}

TEST(MasterVolume, PlusTwentyFiveHundredIsLouderAndNeverClips)
{
    // Three loud performances at once: their raw sum would pass full scale many times.
    const auto loud = organAt(kVolumeMax, 3, 127);
    const auto normal = organAt(0, 3, 127);
    EXPECT_GT(rms(loud, 2 * 4096), 2.0 * rms(normal, 2 * 4096));
    EXPECT_LE(peak(loud), 1.0f);
    std::vector<int16_t> s16(loud.size());
    std::transform(loud.begin(), loud.end(), s16.begin(), audio::toS16);
    for (int16_t v : s16)
        ASSERT_LT(std::abs(int(v)), 32767);
}

TEST_F(MusicTest, MasterVolumeIsClampedAndKept)
{
    struct Case { int32_t set; int32_t kept; };
    const Case cases[] = {{0, 0}, {-2450, -2450}, {2500, 2500}, {2600, 2500}, {-10000, -10000}, {-20000, -10000}};
    for (const auto& c : cases) {
        perf->setMasterVolume(c.set);
        EXPECT_EQ(perf->masterVolume(), c.kept) << c.set;
    }
}

// ---------------------------------------------------------------- bands

TEST_F(MusicTest, BandSegmentSelectsTheBandsPrograms)
{
    struct Case { style::Band band; ChannelProgram rhythm; ChannelProgram click; };
    const Case cases[] = {
        {band("piano", {false, 0, 60}, {true, 0, 37}), {false, 0, 0}, {true, 128, 0}},
        {band("woodblock", {false, 115, 72}, {true, 25, 37}), {false, 0, 115}, {true, 128, 25}},
        {band("drums", {true, 40, 38}, {false, 13, 84}), {true, 128, 40}, {false, 0, 13}},
        {band("tuba", {false, 58, 36}, {true, 8, 42}), {false, 0, 58}, {true, 128, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(perf->downloadBand(c.band)) << c.band.name;
        EXPECT_TRUE(perf->isDownloaded(c.band.name));
        perf->playSegment(Segment::fromBand(c.band));
        static_cast<void>(device.render(kBlockFrames));
        EXPECT_EQ(perf->program(Part::Rhythm), c.rhythm) << c.band.name;
        EXPECT_EQ(perf->program(Part::Click), c.click) << c.band.name;
        // The notes that follow play the band's keys.
        style::Motif m = motif({0}, Part::Rhythm);
        m.notes.push_back({0, 1, Part::Click, 100});
        const size_t before = noteOns().size();
        perf->playSegment(Segment::fromMotif(m, 480));
        static_cast<void>(device.render(kBlockFrames));
        const auto on = noteOns();
        ASSERT_EQ(on.size(), before + 2);
        EXPECT_EQ(on[before].key, c.band.rhythm.key);
        EXPECT_EQ(on[before].channel, perf->channel(Part::Rhythm));
        EXPECT_EQ(on[before + 1].key, c.band.click.key);
        EXPECT_EQ(on[before + 1].channel, perf->channel(Part::Click));
        EXPECT_TRUE(perf->unloadBand(c.band));
        EXPECT_FALSE(perf->unloadBand(c.band));  // only once
    }
}

TEST_F(MusicTest, BandChangeMidMotifChangesOnlyTheLaterNotes)
{
    perf->playSegment(Segment::fromBand(band("a", {false, 0, 60}, {true, 0, 37})));
    perf->sendTempo(0, 120);
    perf->playSegment(Segment::fromMotif(motif({0, 240, 480, 720}), 480));
    static_cast<void>(device.render(int(exactFrame(300, 480, 120))));
    perf->playSegment(Segment::fromBand(band("b", {false, 0, 72}, {true, 0, 37})));
    static_cast<void>(device.render(int(kRate)));
    const auto on = noteOns();
    ASSERT_EQ(on.size(), 4u);
    EXPECT_EQ(on[0].key, 60);
    EXPECT_EQ(on[1].key, 60);
    EXPECT_EQ(on[2].key, 72);
    EXPECT_EQ(on[3].key, 72);
    // Each note-off went to the key its note-on used.
    std::lock_guard lock(logMutex);
    std::vector<int> offs;
    for (const auto& d : log)
        if (!d.noteOn)
            offs.push_back(d.key);
    EXPECT_EQ(offs, (std::vector<int>{60, 60, 72, 72}));
}

// A screen that chooses a band and stops all music at once (a page change right
// after the listening screen's load, the start of a level right after its band)
// sends both before the device renders a block: the band is in use all the same,
// and only what the stop ended is gone.
TEST_F(MusicTest, StopRightAfterABandKeepsTheBand)
{
    const auto knock = band("knock", {false, 115, 67}, {true, 0, 37});
    perf->playSegment(Segment::fromBand(knock));
    perf->playSegment(Segment::fromMotif(motif({0, 240}), 480));
    perf->stopAll();
    static_cast<void>(device.render(kBlockFrames));
    EXPECT_EQ(perf->program(Part::Rhythm), (ChannelProgram{false, 0, 115}));
    EXPECT_EQ(perf->program(Part::Click), (ChannelProgram{true, 128, 0}));
    EXPECT_TRUE(noteOns().empty());  // the motif was stopped before it began
    style::Motif m = motif({0}, Part::Rhythm);
    m.notes.push_back({0, 1, Part::Click, 100});
    perf->playSegment(Segment::fromMotif(m, 480));
    static_cast<void>(device.render(kBlockFrames));
    const auto on = noteOns();
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].key, 67);
    EXPECT_EQ(on[1].key, 37);
}

TEST_F(MusicTest, MissingInstrumentFallsBackToTheFirstOfItsBank)
{
    const auto odd = band("odd", {true, 99, 38}, {false, 5, 60});
    EXPECT_FALSE(perf->downloadBand(odd));  // this SoundFont has no kit 99
    perf->playSegment(Segment::fromBand(odd));
    static_cast<void>(device.render(kBlockFrames));
    EXPECT_EQ(perf->program(Part::Rhythm), (ChannelProgram{true, 128, 0}));
    EXPECT_EQ(perf->program(Part::Click), (ChannelProgram{false, 0, 5}));
}

// A struck note sounds once: when its sample has played to its end the voice falls
// silent, with nothing of the samples stored after it in the SoundFont (the tuned
// SoundFont, played here whatever the setting says, stores its samples back to back
// with no silence between them). Each
// case is one note of a band's short sound, released after an eighth at 180, as the
// screens play it; the stream then holds one onset, the note's own: no 64-frame
// block after it stands out at three times the level of the two before it (above
// 2% of the note's peak, far below what an ear hears in a room).
TEST(MusicSampleEnd, AStruckNoteSoundsOnceToTheEndOfItsSample)
{
    struct Case { const char* name; style::PartVoice voice; };
    const Case cases[] = {
        {"woodblock", {false, 115, 67}},
        {"side stick", {true, 0, 37}},
        {"closed hi-hat", {true, 0, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        audio::MemoryDevice device;
        std::string error;
        auto engine = Engine::create({.soundFontPath = kTunedSoundFont}, &error);
        ASSERT_TRUE(engine) << error;
        device.mixer().addSource(engine);
        auto p = engine->createPerformance(&error);
        ASSERT_TRUE(p) << error;
        const auto b = band(c.name, c.voice, {true, 0, 37});
        p->downloadBand(b);
        p->playSegment(Segment::fromBand(b));
        // An eighth at 180 quarters a minute: 80 of 480 ticks at 120.
        p->playSegment(Segment::fromMotif(motif({0}, Part::Rhythm, 80), 480));
        const auto out = device.render(int(kRate));
        std::vector<float> blockPeak(out.size() / 2 / kBlockFrames, 0.0f);
        for (size_t f = 0; f < blockPeak.size() * kBlockFrames; ++f)
            blockPeak[f / kBlockFrames] = std::max(blockPeak[f / kBlockFrames], std::fabs(out[2 * f]));
        const float notePeak = *std::max_element(blockPeak.begin(), blockPeak.end());
        ASSERT_GT(notePeak, 0.01f);
        std::vector<int64_t> onsets;
        for (size_t i = 0; i < blockPeak.size(); ++i) {
            const float before = std::max(i > 0 ? blockPeak[i - 1] : 0.0f, i > 1 ? blockPeak[i - 2] : 0.0f);
            if (blockPeak[i] > 0.02f * notePeak && blockPeak[i] > 3 * before)
                onsets.push_back(int64_t(i) * kBlockFrames);
        }
        ASSERT_FALSE(onsets.empty());
        EXPECT_EQ(onsets.front(), 0);
        EXPECT_EQ(onsets.size(), 1u) << "another onset at frame " << onsets.back();
        // The voice has ended: the last quarter of a second is silent.
        EXPECT_FLOAT_EQ(peak(out, out.size() - size_t(kRate / 2)), 0.0f);
    }
}

// ---------------------------------------------------------------- engine, SoundFont

TEST(MusicEngine, PerformancesShareOneSynthesizerUpToItsLimit)
{
    auto engine = Engine::create();
    ASSERT_TRUE(engine);
    std::vector<std::unique_ptr<Performance>> perfs;
    for (int i = 0; i < kMaxPerformances; ++i) {
        perfs.push_back(engine->createPerformance());
        ASSERT_TRUE(perfs.back()) << i;
    }
    std::string error;
    EXPECT_FALSE(engine->createPerformance(&error));
    EXPECT_FALSE(error.empty());
    // Every performance has channels of its own.
    std::set<int> channels;
    for (const auto& p : perfs) {
        channels.insert(p->channel(Part::Rhythm));
        channels.insert(p->channel(Part::Click));
    }
    EXPECT_EQ(channels.size(), size_t(2 * kMaxPerformances));
    perfs.erase(perfs.begin() + 3);
    EXPECT_EQ(engine->performanceCount(), kMaxPerformances - 1);
    EXPECT_TRUE(engine->createPerformance());
}

TEST(MusicEngine, PerformancesAreHeardSeparately)
{
    // Two performances on one synthesizer: each one's volume acts on its own notes only.
    audio::MemoryDevice device;
    auto engine = Engine::create();
    device.mixer().addSource(engine);
    auto a = engine->createPerformance();
    auto b = engine->createPerformance();
    a->playSegment(Segment::fromBand(band("a", {false, 19, 60}, {true, 0, 37})));
    a->playSegment(Segment::fromMotif(motif({0}, Part::Rhythm, 4800), 480));
    b->setMasterVolume(kVolumeSilent);
    const double aOnly = rms(device.render(int(kRate / 4)));
    a->stopAll();
    a->playSegment(Segment::fromMotif(motif({0}, Part::Rhythm, 4800), 480));
    b->setMasterVolume(0);
    a->setMasterVolume(kVolumeSilent);
    static_cast<void>(device.render(2 * kBlockFrames));  // the rest of a block, then a's glide
    EXPECT_FLOAT_EQ(peak(device.render(int(kRate / 4))), 0.0f);  // b plays nothing
    EXPECT_GT(aOnly, 0.005);
}

TEST(MusicEngine, SoundFontComesFromTheSettingOrTheOptions)
{
    const char* old = std::getenv("CADENCELLO_SOUNDFONT");
    const std::string saved = old ? old : "";
    setenv("CADENCELLO_SOUNDFONT", "/nonexistent/other.sf2", 1);
    EXPECT_EQ(defaultSoundFontPath(), "/nonexistent/other.sf2");
    std::string error;
    EXPECT_FALSE(Engine::create({}, &error));
    EXPECT_NE(error.find("/nonexistent/other.sf2"), std::string::npos);
    // An explicit path wins over the setting.
    auto engine = Engine::create({"/usr/share/sounds/sf2/default-GM.sf2"}, &error);
    EXPECT_TRUE(engine) << error;
    // A file that is no SoundFont is refused.
    const auto bogus = std::filesystem::temp_directory_path() / "cad_music_bogus.sf2";
    { FILE* f = std::fopen(bogus.c_str(), "wb"); std::fputs("not a soundfont", f); std::fclose(f); }
    EXPECT_FALSE(Engine::create({bogus.string()}, &error));
    std::filesystem::remove(bogus);
    // Set but empty: as if unset.
    setenv("CADENCELLO_SOUNDFONT", "", 1);
    EXPECT_EQ(defaultSoundFontPath(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
    if (old)
        setenv("CADENCELLO_SOUNDFONT", saved.c_str(), 1);
    else
        unsetenv("CADENCELLO_SOUNDFONT");
}

// Without the setting the engine plays TimGM6mb, on which the bands were tuned,
// by its own path, whatever the system's General MIDI link points at (another
// package may have pointed it at a much larger SoundFont); the link serves only
// when TimGM6mb is missing. The installed package puts TimGM6mb at that path.
TEST(MusicEngine, WithoutTheSettingTheEnginePlaysTheSoundFontTheBandsWereTunedWith)
{
    struct Case { const char* setting; bool tunedPresent; const char* chosen; };
    const Case cases[] = {
        {nullptr, true, "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"", true, "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {nullptr, false, "/usr/share/sounds/sf2/default-GM.sf2"},
        {"/opt/other.sf2", true, "/opt/other.sf2"},
        {"/opt/other.sf2", false, "/opt/other.sf2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseSoundFont(c.setting, c.tunedPresent), c.chosen)
            << (c.setting ? c.setting : "(unset)") << " " << c.tunedPresent;

    const char* old = std::getenv("CADENCELLO_SOUNDFONT");
    const std::string saved = old ? old : "";
    unsetenv("CADENCELLO_SOUNDFONT");
    ASSERT_TRUE(std::filesystem::is_regular_file("/usr/share/sounds/sf2/TimGM6mb.sf2"));
    std::string error;
    auto engine = Engine::create({}, &error);
    ASSERT_TRUE(engine) << error;
    EXPECT_EQ(engine->soundFontPath(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
    if (old)
        setenv("CADENCELLO_SOUNDFONT", saved.c_str(), 1);
}

// UI-thread calls while a real device's thread renders: no lost state, no crash.
TEST(MusicEngine, CallsFromAnotherThreadWhileTheDeviceRenders)
{
    audio::SdlDevice device;
    ASSERT_TRUE(device.open({audio::SampleFormat::F32, 256}));
    auto engine = Engine::create();
    device.mixer().addSource(engine);
    auto perf = engine->createPerformance();
    const auto start = std::chrono::steady_clock::now();
    int64_t lastTime = -1;
    int rounds = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
        perf->playSegment(Segment::fromBand(band("x", {false, uint8_t(rounds % 128), 60}, {true, 0, 37})));
        perf->playSegment(Segment::fromMotif(motif({0, 10, 20}, Part::Click, 5), 480));
        perf->sendTempo(perf->musicTime(), 60 + rounds % 200);
        perf->setMasterVolume(-(rounds % 3000));
        if (rounds % 7 == 0)
            perf->stopAll();
        EXPECT_GE(perf->musicTime(), lastTime);
        lastTime = perf->musicTime();
        ++rounds;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(lastTime, 0);  // the device thread kept the music going
    device.close();
}

// A machine without a sound device (a sound server that is down): the program's
// engine is still rendered, silently, so music time goes on, no call waits for
// the audio thread, and the log says once that there is no sound device.
TEST(MusicEngine, WithoutASoundDeviceTheEngineStillRendersAndNoCallWaits)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "cad-no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    std::string error;
    auto engine = Engine::shared(&error);
    ASSERT_TRUE(engine) << error;
    EXPECT_FALSE(audio::SdlDevice::shared());
    auto perf = engine->createPerformance(&error);
    ASSERT_TRUE(perf) << error;
    const Segment bar = Segment::fromMotif(motif({0, 240, 480, 720}), 480);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::duration longest{};
    int sent = 0;
    // Waits of a quarter second each would take minutes: the loop gives up after 5 s.
    for (; sent < 10000 && Clock::now() - start < std::chrono::seconds(5); ++sent) {
        const auto before = Clock::now();
        switch (sent % 4) {
        case 0: perf->sendTempo(perf->musicTime(), 60 + sent % 200); break;
        case 1: perf->setMasterVolume(-(sent % 3000)); break;
        case 2: perf->playSegment(bar); break;
        default: perf->stopAll(); break;
        }
        longest = std::max(longest, Clock::now() - before);
    }
    const auto took = Clock::now() - start;
    EXPECT_EQ(sent, 10000);
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_LT(longest, std::chrono::milliseconds(100));  // a wait for room lasts 250 ms
    // Music time goes on.
    const int64_t t0 = perf->musicTime();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (perf->musicTime() <= t0 + kMusicTicksPerQuarter && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(perf->musicTime(), t0 + kMusicTicksPerQuarter);
    EXPECT_TRUE(Engine::shared());
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    size_t lines = 0;
    for (size_t at = log.find("no sound device"); at != std::string::npos; at = log.find("no sound device", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
}

// ---------------------------------------------------------------- style

TEST(MusicStyleFile, LoadsMotifsAndBandsByName)
{
    style::Style s;
    s.ticksPerQuarter = 480;
    for (int i = 0; i < 3; ++i) {
        style::Motif m = motif({0, uint32_t(240 * (i + 1))}, Part::Rhythm, 120);
        m.name = "motif" + std::to_string(i);
        m.lengthTicks = 1920;
        s.motifs.push_back(m);
    }
    s.bands.push_back(band("Alto", {false, 65, 70}, {true, 0, 37}));
    s.bands.push_back(band("Basse", {false, 32, 40}, {true, 0, 42}));
    const auto path = std::filesystem::temp_directory_path() / "cad_music_test.sty";
    std::string error;
    ASSERT_TRUE(style::saveStyle(s, path.string(), &error)) << error;
    auto loaded = MusicStyle::load(path.string(), &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->motifCount(), 3);
    EXPECT_EQ(loaded->bandCount(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->motifName(i), "motif" + std::to_string(i));
        auto seg = loaded->motif(loaded->motifName(i));
        ASSERT_TRUE(seg);
        EXPECT_EQ(seg->noteCount, 2u);
        EXPECT_EQ(seg->events[2].tick, uint32_t(240 * (i + 1)));  // on, off, on, off
    }
    EXPECT_EQ(loaded->motifName(3), "");
    EXPECT_EQ(loaded->motifName(-1), "");
    EXPECT_FALSE(loaded->motif("motif9"));
    EXPECT_EQ(loaded->bandName(1), "Basse");
    auto basse = loaded->band("Basse");
    ASSERT_TRUE(basse);
    EXPECT_EQ(basse->rhythm.program, 32);
    EXPECT_EQ(basse->click.key, 42);
    EXPECT_FALSE(loaded->band("basse"));  // names are exact
    EXPECT_FALSE(MusicStyle::load((std::filesystem::temp_directory_path() / "none.sty").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(MusicSegment, MotifEventsAreOrderedWithNoteOffsFirst)
{
    style::Motif m = motif({0, 120, 240}, Part::Rhythm, 120);
    m.notes.push_back({120, 0, Part::Click, 0});  // zero length and velocity are mended
    const Segment s = Segment::fromMotif(m, 480);
    ASSERT_EQ(s.events.size(), 8u);
    for (size_t i = 1; i < s.events.size(); ++i) {
        ASSERT_LE(s.events[i - 1].tick, s.events[i].tick);
        if (s.events[i - 1].tick == s.events[i].tick)
            ASSERT_LE(int(s.events[i - 1].kind), int(s.events[i].kind));
    }
    for (const auto& e : s.events)
        if (e.kind == SegmentEvent::Kind::NoteOn)
            EXPECT_GE(e.velocity, 1);
    EXPECT_EQ(s.lengthTicks, 360u);
}

// ---------------------------------------------------------------- the audio thread's heap

namespace {
// Heap use of the threads that ask to be counted, through the C++ allocation functions
// (every container, shared pointer and sort buffer of the engine goes through them).
thread_local bool countingHeap = false;
std::atomic<long> heapCalls{0};
} // namespace

void* operator new(size_t n)
{
    if (countingHeap)
        heapCalls.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    if (countingHeap)
        heapCalls.fetch_add(1);
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept
{
    if (countingHeap && p)
        heapCalls.fetch_add(1);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

// What a screen does while music plays: bands, bars with notes due together, tempo,
// volume, stop, answer sounds that replace one another or play out, the last
// reference to each dropped by the screen. The mixer's render, as the audio thread
// calls it, neither allocates nor frees.
TEST(AudioThread, RenderingNeitherAllocatesNorFrees)
{
    audio::MemoryDevice device;
    auto engine = Engine::create();
    ASSERT_TRUE(engine);
    device.mixer().addSource(engine);
    auto fx = std::make_shared<audio::EffectPerformance>();
    device.mixer().addSource(fx);
    auto a = engine->createPerformance();
    auto b = engine->createPerformance();
    int notes = 0;
    a->setDispatchHook([&notes](const Dispatch& d) { notes += d.noteOn; });
    style::Motif bar = motif({0, 240, 480, 720, 960, 1200, 1440, 1680}, Part::Rhythm, 200);
    for (uint32_t t : {0u, 480u, 960u, 1440u})
        bar.notes.push_back({t, 100, Part::Click, 90});
    float out[2 * 256];
    long calls = 0;
    auto renderCounted = [&](int frames) {
        for (int done = 0; done < frames; done += 256) {
            countingHeap = true;
            device.mixer().render(out, 256);
            countingHeap = false;
        }
        calls += heapCalls.exchange(0);
    };
    for (int round = 0; round < 6; ++round) {
        a->playSegment(Segment::fromBand(band("p" + std::to_string(round), {false, uint8_t(round), 60}, {true, 0, 37})));
        b->playSegment(Segment::fromBand(band("w", {true, 0, 76}, {true, 0, 37})));
        a->sendTempo(a->musicTime(), 100 + 40 * round);
        a->playSegment(Segment::fromMotif(bar, 480));
        a->playSegment(Segment::fromMotif(bar, 480));  // two at once: notes fall due together
        b->playSegment(Segment::fromMotif(bar, 480));
        b->setMasterVolume(-300 * round);
        auto sound = std::make_shared<audio::Sound>();
        sound->samples.assign(size_t(kRate / 20) * 2, 0.1f);
        fx->play(std::move(sound));  // the voice holds the only reference
        renderCounted(int(kRate / 10));
        fx->play(std::make_shared<const audio::Sound>(audio::Sound{std::vector<float>(4000, 0.2f)}));
        renderCounted(int(kRate));  // the bars and the sound play to their end
        if (round % 2)
            a->stopAll();
    }
    EXPECT_GT(notes, 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a->playingSegments(), 0);
}
