// The SoundFont views the engine loads in place of the whole file: each kept voice
// sounds sample for sample as the whole file plays it, nothing else is kept, what is
// no SoundFont is refused, and the engine with a style's every band stays small.
#include "audio/Device.h"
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
#include <functional>
#include <malloc.h>
#include <map>

using namespace cad;
using namespace cad::music;

namespace {

const std::string kTim = kTunedSoundFont;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the program holds on the heap (the sanitizers' allocators keep their own count).
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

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

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint16_t at16(const std::string& b, size_t o)
{
    return uint16_t(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8);
}

uint32_t at32(const std::string& b, size_t o)
{
    return uint32_t(at16(b, o)) | uint32_t(at16(b, o + 2)) << 16;
}

void put16(std::string& b, size_t o, uint32_t v)
{
    b[o] = char(v & 0xFF);
    b[o + 1] = char((v >> 8) & 0xFF);
}

// Where a SoundFont's preset tables lie: the "pdta" list and, by table name, the
// offset of each table's first record and its size.
struct PresetTables {
    size_t list = 0;
    std::map<std::string, std::pair<size_t, uint32_t>> table;
};

PresetTables presetTables(const std::string& b)
{
    PresetTables t;
    for (size_t p = 12; p + 12 <= b.size(); p += 8 + at32(b, p + 4) + (at32(b, p + 4) & 1))
        if (b.compare(p, 4, "LIST") == 0 && b.compare(p + 8, 4, "pdta") == 0) {
            t.list = p;
            break;
        }
    const size_t end = t.list + 8 + at32(b, t.list + 4);
    for (size_t q = t.list + 12; q + 8 <= end; q += 8 + at32(b, q + 4))
        t.table[b.substr(q, 4)] = {q + 8, at32(b, q + 4)};
    return t;
}

std::string writeTemp(const std::string& name, const std::string& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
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

// Zones the format says little about, read as FluidSynth reads them, each made in
// one zone of the piano's instrument: the view sounds as the whole file on every
// key of the piano.
// - a zone whose first generator is a second sample (FluidSynth plays the first it
//   meets);
// - a zone whose key range runs backwards (FluidSynth plays it on no key).
TEST(SoundFontView, OddZonesSoundAsInTheWholeFile)
{
    // Changes zone [g0, g1) of the instrument generators at `igen`; false when
    // the zone is not one the case can change.
    using Change = std::function<bool(std::string& b, size_t igen, size_t g0, size_t g1, uint32_t samples)>;
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"a second sample first",
         [](std::string& b, size_t igen, size_t g0, size_t g1, uint32_t samples) {
             if (g1 - g0 < 2 || at16(b, igen + 4 * (g1 - 1)) != 53)
                 return false;
             put16(b, igen + 4 * g0, 53);
             put16(b, igen + 4 * g0 + 2, (at16(b, igen + 4 * (g1 - 1) + 2) + 7) % samples);
             return true;
         }},
        {"a key range that runs backwards",
         [](std::string& b, size_t igen, size_t g0, size_t, uint32_t) {
             const size_t lo = igen + 4 * g0 + 2, hi = lo + 1;
             if (at16(b, igen + 4 * g0) != 43 || uint8_t(b[lo]) >= uint8_t(b[hi]))
                 return false;
             std::swap(b[lo], b[hi]);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = readAll(kTim);
        const PresetTables t = presetTables(b);
        const auto [phdr, phdrSize] = t.table.at("phdr");
        const size_t pbag = t.table.at("pbag").first, pgen = t.table.at("pgen").first;
        const size_t inst = t.table.at("inst").first, ibag = t.table.at("ibag").first, igen = t.table.at("igen").first;
        const uint32_t samples = t.table.at("shdr").second / 46 - 1;
        // The piano's first zone's instrument, and the first of its zones the case changes.
        size_t piano = 0;
        while (piano < phdrSize / 38 &&
               !(at16(b, phdr + 38 * piano + 20) == 0 && at16(b, phdr + 38 * piano + 22) == 0))
            ++piano;
        const size_t firstGen = at16(b, pbag + 4 * at16(b, phdr + 38 * piano + 24));
        ASSERT_EQ(at16(b, pgen + 4 * firstGen), 41);
        const uint16_t instrument = at16(b, pgen + 4 * firstGen + 2);
        bool changed = false;
        for (size_t z = at16(b, inst + 22 * instrument + 20);
             z < at16(b, inst + 22 * (instrument + 1) + 20) && !changed; ++z)
            changed = c.change(b, igen, at16(b, ibag + 4 * z), at16(b, ibag + 4 * (z + 1)), samples);
        ASSERT_TRUE(changed);
        const std::string path = writeTemp("oddzone.sf2", b);
        auto file = SoundFontSubset::open(path);
        ASSERT_TRUE(file);
        Synth whole, viewed;
        const int wholeFont = fluid_synth_sfload(whole.synth, path.c_str(), 0);
        ASSERT_NE(wholeFont, FLUID_FAILED);
        std::vector<SoundFontVoice> voices;
        for (int key = 21; key <= 108; key += 3)
            voices.push_back({0, 0, key});
        std::string name;
        const int viewFont = loadView(viewed, *file, voices, name);
        ASSERT_NE(viewFont, FLUID_FAILED);
        float loudest = 0;
        for (const SoundFontVoice& v : voices) {
            SCOPED_TRACE(testing::Message() << "key " << v.key);
            const auto expected = whole.play(wholeFont, 0, 0, v.key);
            EXPECT_EQ(viewed.play(viewFont, 0, 0, v.key), expected);
            loudest = std::max(loudest, peak(expected));
        }
        EXPECT_GT(loudest, 0.01f) << "the piano still sounds";
        SoundFontSubset::forgetView(name);
        std::filesystem::remove(path);
    }
}

// A file FluidSynth reads but whose tables this program does not take apart (here
// without the preset modulators' closing record) is played whole.
TEST(MusicEngine, ASoundFontWhoseTablesAreNotTakenApartIsPlayedWhole)
{
    std::string b = readAll(kTim);
    const PresetTables t = presetTables(b);
    const auto [pmod, pmodSize] = t.table.at("pmod");
    ASSERT_EQ(pmodSize, 10u);
    b.erase(pmod, 10);
    put16(b, pmod - 4, 0);
    const uint32_t listSize = at32(b, t.list + 4) - 10, riffSize = uint32_t(b.size() - 8);
    put16(b, t.list + 4, listSize & 0xFFFF);
    put16(b, t.list + 6, listSize >> 16);
    put16(b, 4, riffSize & 0xFFFF);
    put16(b, 6, riffSize >> 16);
    const std::string path = writeTemp("nopmod.sf2", b);
    EXPECT_FALSE(SoundFontSubset::open(path));
    audio::MemoryDevice device;
    std::string error;
    {
        auto engine = Engine::create({.soundFontPath = path}, &error);
        ASSERT_TRUE(engine) << error;
        device.mixer().addSource(engine);
        auto p = engine->createPerformance(&error);
        ASSERT_TRUE(p) << error;
        style::Band band{"Woodblock", {false, 115, 67}, {true, 0, 37}};
        EXPECT_TRUE(p->downloadBand(band));
        p->playSegment(Segment::fromBand(band));
        style::Motif m;
        m.name = "m";
        m.notes.push_back({0, 240, style::Part::Rhythm, 100});
        m.lengthTicks = 480;
        p->playSegment(Segment::fromMotif(m, 480));
        EXPECT_GT(peak(device.render(22050)), 0.01f);
        device.mixer().removeSource(engine.get());
    }
    std::filesystem::remove(path);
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
    std::string unloadable;
    EXPECT_FALSE(Engine::create({.soundFontPath = (dir / "notables.sf2").string()}, &error, &unloadable));
    EXPECT_EQ(error, "SoundFont could not be loaded: " + (dir / "notables.sf2").string());
    EXPECT_EQ(unloadable, (dir / "notables.sf2").string()) << "the file is named apart, for the screens to word";
    // A file that is not there is named the same way.
    unloadable.clear();
    EXPECT_FALSE(Engine::create({.soundFontPath = (dir / "absent.sf2").string()}, &error, &unloadable));
    EXPECT_EQ(unloadable, (dir / "absent.sf2").string());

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
    const size_t before = heapInUse();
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
        const size_t grown = heapInUse() - before;
        EXPECT_LT(grown, size_t(5) << 20) << grown / 1024 << " kB";
        EXPECT_GT(grown, size_t(0));
    }
}
