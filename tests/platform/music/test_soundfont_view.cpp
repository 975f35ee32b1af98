// The SoundFont views the engine loads in place of the whole file: each kept voice
// sounds sample for sample as the whole file plays it, nothing else is kept, what is
// no SoundFont is refused, and the engine with a style's every band stays small.
#include "music/Engine.h"
#include "music/MusicStyle.h"
#include "music/Performance.h"
#include "music/SoundFontSubset.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>

using namespace cad;
using namespace cad::music;

namespace {

const std::string kTim = kTunedSoundFont;

// A synthesizer set up as the engine sets up its own (dynamic sample loading, no
// effects), with the view loader in front of FluidSynth's own.
struct Synth {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    Synth()
    {
        fluid_settings_setnum(settings, "synth.sample-rate", 44100);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        synth = new_fluid_synth(settings);
        fluid_synth_add_sfloader(synth, SoundFontSubset::newViewLoader(settings));
    }
    ~Synth()
    {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    // One note of a preset, held a quarter second and let ring for as long again.
    std::vector<float> play(int font, int bank, int program, int key)
    {
        fluid_synth_pin_preset(synth, font, bank, program);
        EXPECT_EQ(fluid_synth_program_select(synth, 0, font, bank, program), FLUID_OK);
        fluid_synth_noteon(synth, 0, key, 100);
        std::vector<float> out(2 * 22050);
        fluid_synth_write_float(synth, 11025, out.data(), 0, 2, out.data(), 1, 2);
        fluid_synth_noteoff(synth, 0, key);
        fluid_synth_write_float(synth, 11025, out.data() + 22050, 0, 2, out.data() + 22050, 1, 2);
        return out;
    }
};

float peak(const std::vector<float>& s)
{
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

std::vector<std::pair<int, int>> presetsOf(fluid_synth_t* synth, int font)
{
    std::vector<std::pair<int, int>> presets;
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, font);
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* p = fluid_sfont_iteration_next(sfont))
        presets.emplace_back(fluid_preset_get_banknum(p), fluid_preset_get_num(p));
    std::sort(presets.begin(), presets.end());
    return presets;
}

int loadView(Synth& s, const SoundFontSubset& file, const std::vector<SoundFontVoice>& voices, std::string& name)
{
    auto view = file.view(voices);
    EXPECT_TRUE(view);
    if (!view)
        return FLUID_FAILED;
    name = SoundFontSubset::registerView(std::make_shared<const SoundFontView>(std::move(*view)));
    return fluid_synth_sfload(s.synth, name.c_str(), 0);
}

} // namespace

TEST(SoundFontView, EveryKeptVoiceSoundsSampleForSampleAsInTheWholeFile)
{
    // A melodic voice, the standard kit's side stick, another kit, a layered
    // sound, a low string: one view holds them all, as a style's bands do.
    const std::vector<SoundFontVoice> voices = {
        {0, 115, 67}, {128, 0, 37}, {128, 25, 39}, {0, 48, 67}, {0, 42, 48}, {0, 0, 72}};
    auto file = SoundFontSubset::open(kTim);
    ASSERT_TRUE(file);
    Synth whole, viewed;
    const int wholeFont = fluid_synth_sfload(whole.synth, kTim.c_str(), 0);
    ASSERT_NE(wholeFont, FLUID_FAILED);
    std::string name;
    const int viewFont = loadView(viewed, *file, voices, name);
    ASSERT_NE(viewFont, FLUID_FAILED);
    for (const SoundFontVoice& v : voices) {
        SCOPED_TRACE(testing::Message() << "bank " << v.bank << " program " << v.program << " key " << v.key);
        const auto expected = whole.play(wholeFont, v.bank, v.program, v.key);
        const auto got = viewed.play(viewFont, v.bank, v.program, v.key);
        ASSERT_GT(peak(expected), 0.01f);
        ASSERT_EQ(got.size(), expected.size());
        size_t differing = 0;
        for (size_t i = 0; i < got.size(); ++i)
            differing += got[i] != expected[i];
        EXPECT_EQ(differing, 0u);
    }
    SoundFontSubset::forgetView(name);
}

TEST(SoundFontView, HoldsOnlyThePresetsAskedForAndOfEachTheZonesOfItsKeys)
{
    auto file = SoundFontSubset::open(kTim);
    ASSERT_TRUE(file);
    Synth whole, viewed;
    const int wholeFont = fluid_synth_sfload(whole.synth, kTim.c_str(), 0);
    std::string name;
    const int viewFont = loadView(viewed, *file, {{0, 0, 72}, {128, 0, 37}, {0, 0, 74}}, name);
    ASSERT_NE(viewFont, FLUID_FAILED);
    EXPECT_EQ(presetsOf(viewed.synth, viewFont), (std::vector<std::pair<int, int>>{{0, 0}, {128, 0}}));
    EXPECT_GT(presetsOf(whole.synth, wholeFont).size(), 100u);
    // The kit's bass drum (key 36) and the piano's lowest keys have zones of their
    // own, which the view leaves out: they sound in the whole file only.
    for (auto [bank, key] : {std::pair{128, 36}, std::pair{0, 21}}) {
        SCOPED_TRACE(testing::Message() << "bank " << bank << " key " << key);
        EXPECT_GT(peak(whole.play(wholeFont, bank, 0, key)), 0.01f);
        EXPECT_EQ(peak(viewed.play(viewFont, bank, 0, key)), 0.0f);
    }
    SoundFontSubset::forgetView(name);
}

TEST(SoundFontView, WhatIsNoSoundFontIsRefusedAndAForgottenViewNoLongerOpens)
{
    const auto dir = std::filesystem::temp_directory_path() / ("cad_sfview_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    std::ifstream tim(kTim, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(tim)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    // The same file with its preset tables' list renamed: no tables are found.
    std::string noTables = whole;
    const auto pdta = noTables.find("pdta");
    ASSERT_NE(pdta, std::string::npos);
    noTables.replace(pdta, 4, "xdta");
    struct Case { const char* what; std::string path; };
    const Case cases[] = {
        {"missing file", (dir / "absent.sf2").string()},
        {"text", write("text.sf2", "not a SoundFont at all, only words")},
        {"another RIFF form", write("wave.sf2", std::string("RIFF\x04\0\0\0WAVE", 12))},
        {"cut after the header", write("cut.sf2", whole.substr(0, 600))},
        {"no preset tables", write("notables.sf2", noTables)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(SoundFontSubset::open(c.path, &why));
        EXPECT_FALSE(why.empty());
    }
    std::string error;
    EXPECT_FALSE(Engine::create({.soundFontPath = (dir / "notables.sf2").string()}, &error));
    EXPECT_EQ(error, "SoundFont could not be loaded: " + (dir / "notables.sf2").string());

    // A view FluidSynth can no longer open once forgotten.
    auto file = SoundFontSubset::open(kTim);
    ASSERT_TRUE(file);
    Synth s;
    std::string name;
    ASSERT_NE(loadView(s, *file, {{0, 0, 72}}, name), FLUID_FAILED);
    SoundFontSubset::forgetView(name);
    EXPECT_EQ(fluid_synth_sfload(s.synth, name.c_str(), 0), FLUID_FAILED);
    std::filesystem::remove_all(dir);
}

// The engine holds what the style's bands play, not the SoundFont: with every band of
// the game's style read and each one played, its heap grows by far less than the
// whole file's presets and samples take (about 9 MB for this SoundFont).
TEST(MusicEngine, WithEveryBandOfTheStylePlayedTheEngineHoldsLittleOfTheSoundFont)
{
    auto style = MusicStyle::load(CAD_SOURCE_DIR "/resources/rythme.sty");
    ASSERT_TRUE(style);
    const size_t before = mallinfo2().uordblks;
    {
        std::string error;
        auto engine = Engine::create({.soundFontPath = kTim}, &error);
        ASSERT_TRUE(engine) << error;
        auto p = engine->createPerformance(&error);
        ASSERT_TRUE(p) << error;
        std::vector<style::PartVoice> voices;
        for (const style::Band& b : style->data().bands)
            voices.insert(voices.end(), {b.rhythm, b.click});
        engine->prepareVoices(voices);
        for (const style::Band& b : style->data().bands) {
            EXPECT_TRUE(p->downloadBand(b)) << b.name;
            p->playSegment(Segment::fromBand(b));
        }
        const size_t grown = mallinfo2().uordblks - before;
        EXPECT_LT(grown, size_t(5) << 20) << grown / 1024 << " kB";
        EXPECT_GT(grown, size_t(0));
    }
}
