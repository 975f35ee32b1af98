#include "music/Engine.h"
#include "music/Performance.h"

#include "audio/Device.h"
#include "audio/Gain.h"

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace cad::music {

namespace {

// Positions are kept in exact integer units: one quarter note is kUnitsPerQuarter
// units, and a frame advances the position by (tempo in hundredths) * kTempoScale
// units. With these numbers a tick of any usual resolution (96, 120, 192, 384, 480,
// 768, 960 per quarter) is a whole number of units, so an onset's frame is exact.
constexpr int64_t kTempoScale = 3840;
constexpr int64_t kUnitsPerQuarter = int64_t(60) * audio::kSampleRate * 100 * kTempoScale;
constexpr int64_t kUnitsPerMusicTick = kUnitsPerQuarter / kMusicTicksPerQuarter;
constexpr int kClickChannelOffset = kMaxPerformances;  // click part: slot + 16

constexpr int kMinTempoCenti = 100;      // 1 quarter note per minute
constexpr int kMaxTempoCenti = 100000;   // 1000

int tempoCenti(double tempo)
{
    if (!std::isfinite(tempo))
        return int(kDefaultTempo * 100);
    return int(std::clamp<long long>(std::llround(tempo * 100.0), kMinTempoCenti, kMaxTempoCenti));
}

int64_t unitsOfTicks(uint32_t tick, uint16_t ticksPerQuarter)
{
    return int64_t((__int128(tick) * kUnitsPerQuarter) / ticksPerQuarter);
}

constexpr style::PartVoice kDefaultRhythm{false, 0, 60};
constexpr style::PartVoice kDefaultClick{true, 0, 37};

// Voices by drum flag, program and key.
constexpr size_t kVoiceKeys = 2 * 128 * 128;
size_t voiceIndex(const style::PartVoice& v)
{
    return size_t(v.drums) << 14 | size_t(v.program & 0x7F) << 7 | size_t(v.key & 0x7F);
}

// A preset of one loaded font, as one number: font, bank (0 or 128), program.
int packPresetKey(int font, int bank, int program)
{
    return font << 8 | (bank == 128 ? 0x80 : 0) | (program & 0x7F);
}
int presetFont(int key) { return key >> 8; }
int presetBank(int key) { return key & 0x80 ? 128 : 0; }
int presetProgram(int key) { return key & 0x7F; }

// Per performance, at one time: segments playing, tempo messages waiting.
constexpr int kMaxPlaying = 64;
constexpr int kMaxTempoChanges = 64;

// What a performance's counters look like once published: plays and stops taken from
// the queue (28 bits each, counted modulo) and segments playing (8 bits).
constexpr uint32_t kCountMask = (1u << 28) - 1;
uint64_t packCounts(uint32_t plays, uint32_t stops, int playing)
{
    return uint64_t(plays & kCountMask) | uint64_t(stops & kCountMask) << 28 | uint64_t(playing) << 56;
}

uint32_t packProgram(const ChannelProgram& p)
{
    return uint32_t(p.drums) << 16 | uint32_t(p.bank & 0xFF) << 8 | uint32_t(p.program & 0x7F);
}

ChannelProgram unpackProgram(uint32_t v)
{
    return {bool(v >> 16), int((v >> 8) & 0xFF), int(v & 0x7F)};
}

void quietFluidLogs()
{
    static const bool done = [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    static_cast<void>(done);
}

} // namespace

namespace {

// The sample words the SoundFont 2 format puts after each sample (zeros, says the
// format; some SoundFonts, the tuned one among them, store their samples back to
// back instead, so those words are the start of the next sample).
constexpr int kSamplePadWords = 46;

// The major version of a SoundFont file (2, or 3 for compressed samples), read from
// its "ifil" chunk; 0 when the file does not say.
int soundFontMajorVersion(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[12];
    if (!in.read(head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        return 0;
    const auto u32 = [](const unsigned char* b) {
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    };
    // The first list, "INFO", holds "ifil" (major, minor: two 16-bit words).
    unsigned char list[12];
    if (!in.read(reinterpret_cast<char*>(list), sizeof list) || std::memcmp(list, "LIST", 4) != 0 ||
        std::memcmp(list + 8, "INFO", 4) != 0 || u32(list + 4) < 4)
        return 0;
    for (uint32_t left = u32(list + 4) - 4; left >= 8;) {
        unsigned char sub[8];
        if (!in.read(reinterpret_cast<char*>(sub), sizeof sub))
            return 0;
        const uint32_t size = u32(sub + 4);
        if (std::memcmp(sub, "ifil", 4) == 0) {
            unsigned char v[2];
            return size >= 2 && in.read(reinterpret_cast<char*>(v), 2) ? int(v[0]) | int(v[1]) << 8 : 0;
        }
        const uint32_t skip = size + (size & 1);
        if (skip > left - 8)
            return 0;
        in.seekg(skip, std::ios::cur);
        left -= 8 + skip;
    }
    return 0;
}

// With dynamic sample loading, FluidSynth before 2.4.4 reads each sample of a
// SoundFont 2 into a buffer of its own together with the 46 words after it, and
// plays those words as the sample's last ones: a note whose sample plays to its end
// (a struck sound, or any note after its release) ends with a burst of the next
// sample, an onset of its own. Loading every sample at once plays them right; so
// does moving each sample's end back over those words, which is what this gives:
// the end address offset every note is started with (0 when none is needed).
int sampleEndOffset(const std::string& soundFontPath)
{
    int major = 0, minor = 0, micro = 0;
    fluid_version(&major, &minor, &micro);
    const bool padPlayed = std::tuple(major, minor, micro) < std::tuple(2, 4, 4);
    // Compressed (version 3) samples are read with nothing after them.
    return padPlayed && soundFontMajorVersion(soundFontPath) != 3 ? -kSamplePadWords : 0;
}

// Selects a part's instrument; falls back to the first kit or program when the
// SoundFont lacks it. False when it fell back.
bool selectVoice(fluid_synth_t* synth, int sfont, int channel, const style::PartVoice& v, int sampleEndOffset)
{
    fluid_synth_set_channel_type(synth, channel, v.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    // The voice's release change applies to the notes started from now on; 0 undoes
    // the change a previous band made on this channel.
    fluid_synth_set_gen(synth, channel, GEN_VOLENVRELEASE, float(v.release));
    // Every note ends where its sample does (see sampleEndOffset).
    fluid_synth_set_gen(synth, channel, GEN_ENDADDROFS, float(sampleEndOffset));
    const int bank = v.drums ? 128 : 0;
    if (fluid_synth_program_select(synth, channel, sfont, bank, v.program & 0x7F) == FLUID_OK)
        return true;
    fluid_synth_program_select(synth, channel, sfont, bank, 0);
    return false;
}

} // namespace

// A segment handed to the audio thread: a copy of it, and the key each of its notes
// was started with, so that a note-off reaches the key its note-on used.
struct Engine::Playing {
    Segment segment;
    std::vector<uint8_t> keys;
    int64_t lengthUnits = 0;
    int64_t start = 0;
    size_t next = 0;  // next event to dispatch
};

// A performance's state on the audio thread, with the few values it publishes.
struct Engine::Slot {
    struct TempoChange {
        int64_t pos;
        int tempoCenti;
    };

    int index = 0;
    int64_t pos = 0;
    int tempoCenti = int(kDefaultTempo * 100);
    std::array<TempoChange, kMaxTempoChanges> tempos{};  // pending, by position
    int tempoCount = 0;
    std::array<Playing*, kMaxPlaying> playing{};
    int playingCount = 0;
    style::PartVoice rhythm = kDefaultRhythm;
    style::PartVoice click = kDefaultClick;
    float gainTarget = 1.0f;
    float gainApplied = 1.0f;
    bool silent = true;  // the last block of this performance held no sound
    Performance::DispatchHook* hook = nullptr;
    uint32_t playsTaken = 0;
    uint32_t stopsTaken = 0;

    // Read by the user-interface side.
    std::atomic<int64_t> publishedPos{0};
    std::atomic<uint64_t> publishedCounts{0};
    std::array<std::atomic<uint32_t>, 2> publishedPrograms{};

    int channel(style::Part part) const { return part == style::Part::Click ? index + kClickChannelOffset : index; }
    const style::PartVoice& voice(style::Part part) const { return part == style::Part::Click ? click : rhythm; }
};

// What the user-interface side sent, for the getters.
struct Performance::Mirror {
    std::map<std::string, std::pair<style::PartVoice, style::PartVoice>> downloaded;  // rhythm, click held
    // The voices of the last band played (at first the default ones), held.
    std::optional<std::pair<style::PartVoice, style::PartVoice>> played;
    int32_t volume = 0;
    int baseTempoCenti = int(kDefaultTempo * 100);
    std::vector<Engine::Slot::TempoChange> tempos;  // sent, by position, not yet folded into the base
    uint32_t playsSent = 0;
    uint32_t stopsSent = 0;
    uint32_t playsSentAtStop = 0;

    // Folds the messages at or before `pos` into the base: the last of them is in force.
    void fold(int64_t pos)
    {
        auto due = std::upper_bound(tempos.begin(), tempos.end(), pos,
                                    [](int64_t p, const auto& c) { return p < c.pos; });
        if (due != tempos.begin())
            baseTempoCenti = std::prev(due)->tempoCenti;
        tempos.erase(tempos.begin(), due);
    }
};

std::string chooseSoundFont(const char* setting, bool tunedSoundFontPresent)
{
    if (setting && *setting)
        return setting;
    return tunedSoundFontPresent ? kTunedSoundFont : kSystemSoundFont;
}

std::string defaultSoundFontPath()
{
    std::error_code ec;
    return chooseSoundFont(std::getenv("CADENCELLO_SOUNDFONT"), std::filesystem::is_regular_file(kTunedSoundFont, ec));
}

std::shared_ptr<Engine> Engine::create(const EngineOptions& options, std::string* error,
                                       std::string* unloadableSoundFont)
{
    quietFluidLogs();
    std::shared_ptr<Engine> e(new Engine());
    e->soundFontPath_ = options.soundFontPath.empty() ? defaultSoundFontPath() : options.soundFontPath;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(e->soundFontPath_, ec)) {
        if (error)
            *error = "SoundFont not found: " + e->soundFontPath_;
        if (unloadableSoundFont)
            *unloadableSoundFont = e->soundFontPath_;
        return nullptr;
    }
    e->settings_ = new_fluid_settings();
    if (!e->settings_) {
        if (error)
            *error = "FluidSynth settings could not be created";
        return nullptr;
    }
    fluid_settings_setnum(e->settings_, "synth.sample-rate", audio::kSampleRate);
    fluid_settings_setint(e->settings_, "synth.midi-channels", 2 * kMaxPerformances);
    fluid_settings_setint(e->settings_, "synth.audio-groups", kMaxPerformances);
    fluid_settings_setint(e->settings_, "synth.audio-channels", kMaxPerformances);
    fluid_settings_setint(e->settings_, "synth.reverb.active", 0);
    fluid_settings_setint(e->settings_, "synth.chorus.active", 0);
    fluid_settings_setint(e->settings_, "synth.polyphony", std::clamp(options.polyphony, 16, 1024));
    fluid_settings_setint(e->settings_, "synth.cpu-cores", 1);
    // Samples are read when their preset is held (see hold()), not all at load time.
    fluid_settings_setint(e->settings_, "synth.dynamic-sample-loading", 1);
    // The audio thread plays the synthesizer; the user-interface thread only holds and
    // lets go of presets, under the synthesizer's own lock.
    fluid_settings_setint(e->settings_, "synth.threadsafe-api", 1);
    e->synth_ = new_fluid_synth(e->settings_);
    if (!e->synth_) {
        if (error)
            *error = "FluidSynth could not start";
        return nullptr;
    }
    e->sampleEndOffset_ = sampleEndOffset(e->soundFontPath_);
    e->soundFont_ = SoundFontSubset::open(e->soundFontPath_);
    if (e->soundFont_) {
        // Tried before FluidSynth's own loader, which loads whole files.
        if (fluid_sfloader_t* loader = SoundFontSubset::newViewLoader(e->settings_))
            fluid_synth_add_sfloader(e->synth_, loader);
        for (int p = 0; p < 128; ++p) {
            e->melodicPresets_[size_t(p)] = e->soundFont_->hasPreset(0, p);
            e->drumPresets_[size_t(p)] = e->soundFont_->hasPreset(128, p);
        }
    } else {
        // A file whose tables this program does not take apart: FluidSynth may still
        // read it whole.
        e->wholeFontId_ = fluid_synth_sfload(e->synth_, e->soundFontPath_.c_str(), 0);
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(e->synth_, e->wholeFontId_);
        if (e->wholeFontId_ == FLUID_FAILED || !font) {
            if (error)
                *error = "SoundFont could not be loaded: " + e->soundFontPath_;
            if (unloadableSoundFont)
                *unloadableSoundFont = e->soundFontPath_;
            return nullptr;
        }
        for (int p = 0; p < 128; ++p) {
            e->melodicPresets_[size_t(p)] = fluid_sfont_get_preset(font, 0, p) != nullptr;
            e->drumPresets_[size_t(p)] = fluid_sfont_get_preset(font, 128, p) != nullptr;
        }
    }
    e->voiceFonts_.reset(new std::atomic<int16_t>[kVoiceKeys]);
    for (size_t i = 0; i < kVoiceKeys; ++i)
        e->voiceFonts_[i].store(-1, std::memory_order_relaxed);
    // The voices every performance starts with.
    if (!e->cover({kDefaultRhythm, kDefaultClick})) {
        if (error)
            *error = "SoundFont could not be loaded: " + e->soundFontPath_;
        if (unloadableSoundFont)
            *unloadableSoundFont = e->soundFontPath_;
        return nullptr;
    }
    // A channel plays nothing until a performance takes it and selects its own voices.
    for (int ch = 0; ch < 2 * kMaxPerformances; ++ch)
        fluid_synth_unset_program(e->synth_, ch);
    return e;
}

std::shared_ptr<Engine> Engine::shared(std::string* error, std::string* unloadableSoundFont)
{
    static std::mutex m;
    static std::shared_ptr<Engine> engine;
    std::lock_guard lock(m);
    if (!engine) {
        engine = create({}, error, unloadableSoundFont);
        if (engine)
            audio::programDevice().mixer().addSource(engine);
    }
    return engine;
}

Engine::~Engine()
{
    // Nothing renders any more: what is still queued is taken as the audio thread
    // would, then every performance's state and whatever came back is freed.
    if (synth_) {
        takeCommands(kQueueSize);
        for (Slot*& s : slots_) {
            if (!s)
                continue;
            for (int i = 0; i < s->playingCount; ++i)
                delete s->playing[size_t(i)];
            delete s->hook;
            delete s;
            s = nullptr;
        }
    }
    freeRetired();
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
    for (const std::string& name : views_)
        SoundFontSubset::forgetView(name);
}

int Engine::performanceCount() const
{
    std::lock_guard lock(sendMutex_);
    return int(std::count(used_.begin(), used_.end(), true));
}

int64_t Engine::framesRendered() const
{
    return frame_.load(std::memory_order_acquire);
}

bool Engine::hasPreset(bool drums, int program) const
{
    return (drums ? drumPresets_ : melodicPresets_)[size_t(program & 0x7F)];
}

int Engine::fontOf(const style::PartVoice& v) const
{
    return voiceFonts_[voiceIndex(v)].load(std::memory_order_relaxed);
}

bool Engine::cover(const std::vector<style::PartVoice>& voices)
{
    std::vector<style::PartVoice> missing;
    std::vector<SoundFontVoice> asked;
    for (const style::PartVoice& v : voices)
        if (fontOf(v) < 0) {
            missing.push_back(v);
            // A preset the SoundFont lacks is played by its bank's first one.
            asked.push_back({v.drums ? 128 : 0, hasPreset(v.drums, v.program) ? v.program & 0x7F : 0, v.key & 0x7F});
        }
    if (missing.empty())
        return true;
    int font = FLUID_FAILED;
    std::optional<SoundFontView> view;
    if (soundFont_) {
        try {
            view = soundFont_->view(asked);
        } catch (const std::exception&) {  // no memory for the view: the whole file below
        }
    }
    if (view) {
        const std::string name = SoundFontSubset::registerView(std::make_shared<const SoundFontView>(std::move(*view)));
        font = fluid_synth_sfload(synth_, name.c_str(), 0);
        if (font == FLUID_FAILED)
            SoundFontSubset::forgetView(name);
        else
            views_.push_back(name);
    }
    // Tables FluidSynth reads but this program cannot take apart: the whole file.
    if (font == FLUID_FAILED) {
        if (wholeFontId_ == -1)
            wholeFontId_ = fluid_synth_sfload(synth_, soundFontPath_.c_str(), 0);
        font = wholeFontId_;
    }
    if (font == FLUID_FAILED)
        return false;
    for (const style::PartVoice& v : missing)
        voiceFonts_[voiceIndex(v)].store(int16_t(font), std::memory_order_relaxed);
    return true;
}

void Engine::prepareVoices(const std::vector<style::PartVoice>& voices)
{
    std::lock_guard lock(sendMutex_);
    cover(voices);
}

// ---------------------------------------------------------------- user-interface side

void Engine::freeCarried(const Command& c)
{
    switch (c.kind) {
    case Command::Kind::Play:
        delete c.playing;
        --carried_;
        break;
    case Command::Kind::Hook:
        if (c.hook) {
            delete c.hook;
            --carried_;
        }
        break;
    default:
        break;
    }
}

void Engine::freeRetired()
{
    Retired r;
    while (retired_.pop(r)) {
        switch (r.kind) {
        case Retired::Kind::Playing:
            delete static_cast<Playing*>(r.item);
            break;
        case Retired::Kind::Slot:
            delete static_cast<Slot*>(r.item);
            break;
        case Retired::Kind::Hook:
            delete static_cast<Performance::DispatchHook*>(r.item);
            break;
        }
        --carried_;
    }
}

int Engine::presetKey(const style::PartVoice& v) const
{
    const int program = hasPreset(v.drums, v.program) ? v.program & 0x7F : 0;
    return packPresetKey(fontOf(v), v.drums ? 128 : 0, program);
}

void Engine::hold(const style::PartVoice& v)
{
    if (!cover({v}))
        return;
    const int key = presetKey(v);
    if (holders_[key]++ > 0)
        return;
    // Still pinned when it was released and not let go yet.
    if (released_.erase(key) == 0)
        fluid_synth_pin_preset(synth_, presetFont(key), presetBank(key), presetProgram(key));
}

void Engine::release(const style::PartVoice& v)
{
    if (fontOf(v) < 0)
        return;
    const int key = presetKey(v);
    auto it = holders_.find(key);
    if (it == holders_.end() || it->second == 0)
        return;
    if (--it->second == 0)
        released_[key] = sent_;
}

void Engine::sweepReleased()
{
    if (released_.empty())
        return;
    // A command sent before the release may still select the preset on the audio
    // thread; a sounding note may still play its samples (letting go of them then
    // would free them on the audio thread when the note ends).
    const uint64_t taken = taken_.load(std::memory_order_acquire);
    if (fluid_synth_get_active_voice_count(synth_) > 0)
        return;
    // The presets the channels hold (a channel whose program was unset holds none).
    std::set<int> selected;
    for (int ch = 0; ch < 2 * kMaxPerformances; ++ch)
        if (fluid_preset_t* preset = fluid_synth_get_channel_preset(synth_, ch))
            selected.insert(packPresetKey(fluid_sfont_get_id(fluid_preset_get_sfont(preset)),
                                          fluid_preset_get_banknum(preset) == 128 ? 128 : 0,
                                          fluid_preset_get_num(preset) & 0x7F));
    for (auto it = released_.begin(); it != released_.end();) {
        if (it->second <= taken && !selected.count(it->first)) {
            fluid_synth_unpin_preset(synth_, presetFont(it->first), presetBank(it->first), presetProgram(it->first));
            it = released_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Engine::send(const Command& command)
{
    // Everything carried comes back through retired_, which therefore never fills as
    // long as no more than its size is out at once.
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 250ms;
    for (;;) {
        freeRetired();
        if (carried_ <= retired_.capacity() && commands_.push(command)) {
            ++sent_;
            return true;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            freeCarried(command);
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
}

std::unique_ptr<Performance> Engine::createPerformance(std::string* error)
{
    std::lock_guard lock(sendMutex_);
    auto free = std::find(used_.begin(), used_.end(), false);
    if (free == used_.end()) {
        if (error)
            *error = "no free channels for another performance";
        return nullptr;
    }
    auto* slot = new Slot();
    slot->index = int(free - used_.begin());
    // What the default band's voices select, until the audio thread says otherwise.
    for (auto part : {style::Part::Rhythm, style::Part::Click}) {
        const style::PartVoice& v = slot->voice(part);
        const int bank = v.drums ? 128 : 0;
        slot->publishedPrograms[size_t(part)] =
            packProgram({v.drums, bank, hasPreset(v.drums, v.program) ? v.program & 0x7F : 0});
    }
    ++carried_;  // the slot comes back when its performance ends
    // The voices a performance starts with are held until it plays a band.
    hold(kDefaultRhythm);
    hold(kDefaultClick);
    if (!send({.kind = Command::Kind::Attach, .slot = slot})) {
        --carried_;
        release(kDefaultRhythm);
        release(kDefaultClick);
        delete slot;
        if (error)
            *error = "the engine does not answer";
        return nullptr;
    }
    *free = true;
    return std::unique_ptr<Performance>(new Performance(shared_from_this(), slot));
}

// ---------------------------------------------------------------- audio side

void Engine::retire(Retired::Kind kind, void* item)
{
    // Cannot fail: retired_ holds as many items as can be out at once.
    static_cast<void>(retired_.push({kind, item}));
}

void Engine::selectVoices(Slot& s)
{
    for (auto part : {style::Part::Rhythm, style::Part::Click}) {
        const int ch = s.channel(part);
        selectVoice(synth_, fontOf(s.voice(part)), ch, s.voice(part), sampleEndOffset_);
        int sfont = 0, bank = 0, preset = 0;
        fluid_synth_get_program(synth_, ch, &sfont, &bank, &preset);
        s.publishedPrograms[size_t(part)].store(packProgram({bank == 128, bank, preset}), std::memory_order_release);
    }
}

void Engine::applyDueBandChanges(Slot& s, Playing& playing)
{
    if (!playing.segment.band)
        return;
    const auto& events = playing.segment.events;
    for (; playing.next < events.size(); ++playing.next) {
        const SegmentEvent& ev = events[playing.next];
        if (playing.start + unitsOfTicks(ev.tick, playing.segment.ticksPerQuarter) > s.pos)
            break;
        if (ev.kind == SegmentEvent::Kind::BandChange) {
            s.rhythm = playing.segment.band->rhythm;
            s.click = playing.segment.band->click;
            selectVoices(s);
        }
    }
}

void Engine::publish(Slot& s)
{
    s.publishedPos.store(s.pos, std::memory_order_release);
    s.publishedCounts.store(packCounts(s.playsTaken, s.stopsTaken, s.playingCount), std::memory_order_release);
}

void Engine::takeCommands(size_t limit)
{
    Command c;
    for (size_t taken = 0; taken < limit && commands_.pop(c); ++taken) {
        taken_.fetch_add(1, std::memory_order_release);
        Slot& s = *c.slot;
        switch (c.kind) {
        case Command::Kind::Attach:
            slots_[size_t(s.index)] = &s;
            for (auto part : {style::Part::Rhythm, style::Part::Click})
                fluid_synth_all_sounds_off(synth_, s.channel(part));
            selectVoices(s);
            break;
        case Command::Kind::Detach:
            for (auto part : {style::Part::Rhythm, style::Part::Click})
                fluid_synth_all_sounds_off(synth_, s.channel(part));
            for (int i = 0; i < s.playingCount; ++i)
                retire(Retired::Kind::Playing, s.playing[size_t(i)]);
            if (s.hook)
                retire(Retired::Kind::Hook, s.hook);
            slots_[size_t(s.index)] = nullptr;
            retire(Retired::Kind::Slot, &s);
            continue;  // nothing of it is published any more
        case Command::Kind::Play:
            ++s.playsTaken;
            c.playing->start = s.pos;
            if (s.playingCount < kMaxPlaying)
                s.playing[size_t(s.playingCount++)] = c.playing;
            else
                retire(Retired::Kind::Playing, c.playing);
            break;
        case Command::Kind::Stop:
            ++s.stopsTaken;
            // A band played before the stop has changed the instruments by now,
            // even when no block was rendered between the two: what is stopped
            // is the rest of the segments, not a change already due.
            for (int i = 0; i < s.playingCount; ++i)
                applyDueBandChanges(s, *s.playing[size_t(i)]);
            for (int i = 0; i < s.playingCount; ++i)
                retire(Retired::Kind::Playing, s.playing[size_t(i)]);
            s.playingCount = 0;
            for (auto part : {style::Part::Rhythm, style::Part::Click}) {
                fluid_synth_all_notes_off(synth_, s.channel(part));
                fluid_synth_all_sounds_off(synth_, s.channel(part));
            }
            break;
        case Command::Kind::Tempo: {
            auto* begin = s.tempos.data();
            auto* end = begin + s.tempoCount;
            if (s.tempoCount == kMaxTempoChanges) {
                // Full: the earliest message, when already due, takes effect now, as it
                // would at the start of the block; otherwise the new one is dropped.
                if (begin->pos > s.pos)
                    break;
                s.tempoCenti = begin->tempoCenti;
                std::move(begin + 1, end, begin);
                --s.tempoCount;
                --end;
            }
            auto* at = std::upper_bound(begin, end, c.pos, [](int64_t p, const auto& t) { return p < t.pos; });
            std::move_backward(at, end, end + 1);
            *at = {c.pos, c.tempoCenti};
            ++s.tempoCount;
            break;
        }
        case Command::Kind::Volume:
            s.gainTarget = c.gain;
            if (s.silent)
                s.gainApplied = c.gain;
            break;
        case Command::Kind::Hook:
            if (s.hook)
                retire(Retired::Kind::Hook, s.hook);
            s.hook = c.hook;
            break;
        }
        publish(s);
    }
}

void Engine::render(float* out, int frames)
{
    for (int done = 0; done < frames;) {
        if (blockRead_ == kBlockFrames) {
            processBlock();
            blockRead_ = 0;
        }
        const int n = std::min(frames - done, kBlockFrames - blockRead_);
        std::copy_n(block_ + 2 * blockRead_, 2 * n, out + 2 * done);
        blockRead_ += n;
        done += n;
    }
}

void Engine::processBlock()
{
    takeCommands(kCommandsPerBlock);
    const int64_t frame = frame_.load(std::memory_order_relaxed);
    for (Slot* s : slots_) {
        if (!s)
            continue;
        // Where this block ends in music position, taking the tempo changes that fall
        // inside it at the first frame boundary at or after their position.
        int64_t p = s->pos;
        int left = kBlockFrames;
        int taken = 0;
        while (left > 0) {
            const int64_t advance = int64_t(s->tempoCenti) * kTempoScale;
            if (taken < s->tempoCount && s->tempos[size_t(taken)].pos < p + left * advance) {
                const int64_t need = s->tempos[size_t(taken)].pos - p;
                const int64_t f = need <= 0 ? 0 : (need + advance - 1) / advance;
                p += f * advance;
                left -= int(f);
                s->tempoCenti = s->tempos[size_t(taken)].tempoCenti;
                ++taken;
            } else {
                p += left * advance;
                left = 0;
            }
        }
        std::move(s->tempos.begin() + taken, s->tempos.begin() + s->tempoCount, s->tempos.begin());
        s->tempoCount -= taken;
        const int64_t end = p;
        // Every event due before the block's end is sent now, in music-time order; of
        // events due at the same time, those of the segment started first go first.
        // The segments' own lists are in order, so the earliest of their next events
        // is always the next one to send.
        for (;;) {
            Playing* first = nullptr;
            int64_t firstAt = end;
            for (int i = 0; i < s->playingCount; ++i) {
                Playing* inst = s->playing[size_t(i)];
                const auto& events = inst->segment.events;
                if (inst->next >= events.size())
                    continue;
                const int64_t at = inst->start + unitsOfTicks(events[inst->next].tick, inst->segment.ticksPerQuarter);
                if (at < firstAt) {
                    first = inst;
                    firstAt = at;
                }
            }
            if (!first)
                break;
            const SegmentEvent& ev = first->segment.events[first->next++];
            if (ev.kind == SegmentEvent::Kind::BandChange) {
                if (first->segment.band) {
                    s->rhythm = first->segment.band->rhythm;
                    s->click = first->segment.band->click;
                    selectVoices(*s);
                }
                continue;
            }
            const int ch = s->channel(ev.part);
            int key;
            if (ev.kind == SegmentEvent::Kind::NoteOn) {
                key = s->voice(ev.part).key & 0x7F;
                if (ev.note < first->keys.size())
                    first->keys[ev.note] = uint8_t(key);
                fluid_synth_noteon(synth_, ch, key, ev.velocity);
            } else {
                key = ev.note < first->keys.size() ? first->keys[ev.note] : s->voice(ev.part).key & 0x7F;
                fluid_synth_noteoff(synth_, ch, key);
            }
            if (s->hook && *s->hook)
                (*s->hook)({frame, ev.part, ch, key, ev.kind == SegmentEvent::Kind::NoteOn ? ev.velocity : 0,
                            ev.kind == SegmentEvent::Kind::NoteOn});
        }
        // Segments played to their end go back to be freed, the others keep their order.
        int kept = 0;
        for (int i = 0; i < s->playingCount; ++i) {
            Playing* inst = s->playing[size_t(i)];
            if (inst->next >= inst->segment.events.size() && inst->start + inst->lengthUnits <= end)
                retire(Retired::Kind::Playing, inst);
            else
                s->playing[size_t(kept++)] = inst;
        }
        s->playingCount = kept;
        s->pos = end;
        publish(*s);
    }

    std::fill(std::begin(groups_), std::end(groups_), 0.0f);
    float* buffers[2 * kMaxPerformances];
    for (int i = 0; i < 2 * kMaxPerformances; ++i)
        buffers[i] = groups_ + size_t(i) * kBlockFrames;
    fluid_synth_process(synth_, kBlockFrames, 0, nullptr, 2 * kMaxPerformances, buffers);

    std::fill(std::begin(block_), std::end(block_), 0.0f);
    for (Slot* s : slots_) {
        if (!s)
            continue;
        const float* l = buffers[2 * s->index];
        const float* r = buffers[2 * s->index + 1];
        s->silent = std::all_of(l, l + kBlockFrames, [](float v) { return v == 0.0f; })
                 && std::all_of(r, r + kBlockFrames, [](float v) { return v == 0.0f; });
        // A level change glides over one block while sound plays; in silence it
        // applies at once, so a note started at a new level starts at that level.
        if (s->silent)
            s->gainApplied = s->gainTarget;
        const float g0 = s->gainApplied;
        const float g1 = s->gainTarget;
        for (int i = 0; i < kBlockFrames; ++i) {
            const float g = g0 + (g1 - g0) * float(i + 1) / kBlockFrames;
            block_[2 * i] += l[i] * g;
            block_[2 * i + 1] += r[i] * g;
        }
        s->gainApplied = g1;
    }
    frame_.store(frame + kBlockFrames, std::memory_order_release);
}

// ---------------------------------------------------------------- Performance

Performance::Performance(std::shared_ptr<Engine> engine, Engine::Slot* slot)
    : engine_(std::move(engine))
    , state_(slot)
    , mirror_(std::make_unique<Mirror>())
{
    mirror_->played.emplace(kDefaultRhythm, kDefaultClick);  // held by createPerformance
}

Performance::~Performance()
{
    std::lock_guard lock(engine_->sendMutex_);
    engine_->used_[size_t(state_->index)] = false;
    for (const auto& [name, voices] : mirror_->downloaded) {
        engine_->release(voices.first);
        engine_->release(voices.second);
    }
    if (mirror_->played) {
        engine_->release(mirror_->played->first);
        engine_->release(mirror_->played->second);
    }
    // The slot comes back through the retired queue; if the engine is not rendered
    // any more it is freed with the engine.
    static_cast<void>(engine_->send({.kind = Engine::Command::Kind::Detach, .slot = state_}));
}

bool Performance::downloadBand(const style::Band& band)
{
    std::lock_guard lock(engine_->sendMutex_);
    engine_->sweepReleased();
    auto [it, added] = mirror_->downloaded.try_emplace(band.name, band.rhythm, band.click);
    if (!added) {
        engine_->release(it->second.first);
        engine_->release(it->second.second);
        it->second = {band.rhythm, band.click};
    }
    engine_->hold(band.rhythm);
    engine_->hold(band.click);
    return engine_->hasPreset(band.rhythm.drums, band.rhythm.program)
        && engine_->hasPreset(band.click.drums, band.click.program);
}

bool Performance::unloadBand(const style::Band& band)
{
    std::lock_guard lock(engine_->sendMutex_);
    auto it = mirror_->downloaded.find(band.name);
    if (it == mirror_->downloaded.end())
        return false;
    engine_->release(it->second.first);
    engine_->release(it->second.second);
    mirror_->downloaded.erase(it);
    engine_->sweepReleased();
    return true;
}

bool Performance::isDownloaded(const std::string& bandName) const
{
    std::lock_guard lock(engine_->sendMutex_);
    return mirror_->downloaded.count(bandName) > 0;
}

void Performance::playSegment(const Segment& segment)
{
    auto* playing = new Engine::Playing{segment, std::vector<uint8_t>(segment.noteCount, 0),
                                        unitsOfTicks(segment.lengthTicks, segment.ticksPerQuarter)};
    std::lock_guard lock(engine_->sendMutex_);
    engine_->sweepReleased();
    // A band's instruments are read before the audio thread selects them.
    if (segment.band) {
        engine_->hold(segment.band->rhythm);
        engine_->hold(segment.band->click);
        if (mirror_->played) {
            engine_->release(mirror_->played->first);
            engine_->release(mirror_->played->second);
        }
        mirror_->played.emplace(segment.band->rhythm, segment.band->click);
    }
    ++engine_->carried_;
    if (engine_->send({.kind = Engine::Command::Kind::Play, .slot = state_, .playing = playing}))
        ++mirror_->playsSent;
}

void Performance::stopAll()
{
    std::lock_guard lock(engine_->sendMutex_);
    if (engine_->send({.kind = Engine::Command::Kind::Stop, .slot = state_})) {
        ++mirror_->stopsSent;
        mirror_->playsSentAtStop = mirror_->playsSent;
    }
}

int Performance::playingSegments() const
{
    std::lock_guard lock(engine_->sendMutex_);
    const uint64_t counts = state_->publishedCounts.load(std::memory_order_acquire);
    const uint32_t playsTaken = uint32_t(counts) & kCountMask;
    const uint32_t stopsTaken = uint32_t(counts >> 28) & kCountMask;
    const int playing = int(counts >> 56);
    // A stop not taken yet ends everything sent before it.
    if (stopsTaken != (mirror_->stopsSent & kCountMask))
        return int(mirror_->playsSent - mirror_->playsSentAtStop);
    return playing + int((mirror_->playsSent - playsTaken) & kCountMask);
}

int64_t Performance::musicTime() const
{
    return state_->publishedPos.load(std::memory_order_acquire) / kUnitsPerMusicTick;
}

void Performance::sendTempo(int64_t musicTime, double tempo)
{
    const int centi = tempoCenti(tempo);
    const int64_t pos = std::max<int64_t>(musicTime, 0) * kUnitsPerMusicTick;
    std::lock_guard lock(engine_->sendMutex_);
    if (!engine_->send({.kind = Engine::Command::Kind::Tempo, .slot = state_, .pos = pos, .tempoCenti = centi}))
        return;
    auto& m = *mirror_;
    m.fold(state_->publishedPos.load(std::memory_order_acquire));
    auto at = std::upper_bound(m.tempos.begin(), m.tempos.end(), pos,
                               [](int64_t p, const auto& c) { return p < c.pos; });
    m.tempos.insert(at, {pos, centi});
}

double Performance::tempo() const
{
    std::lock_guard lock(engine_->sendMutex_);
    // Messages whose time has passed take effect at the next block.
    mirror_->fold(state_->publishedPos.load(std::memory_order_acquire));
    return mirror_->baseTempoCenti / 100.0;
}

void Performance::setMasterVolume(int32_t mB)
{
    const int32_t v = std::clamp(mB, kVolumeSilent, kVolumeMax);
    std::lock_guard lock(engine_->sendMutex_);
    if (engine_->send({.kind = Engine::Command::Kind::Volume, .slot = state_, .gain = audio::gainFromMillibels(v)}))
        mirror_->volume = v;
}

int32_t Performance::masterVolume() const
{
    std::lock_guard lock(engine_->sendMutex_);
    return mirror_->volume;
}

int Performance::channel(style::Part part) const
{
    return state_->channel(part);
}

ChannelProgram Performance::program(style::Part part) const
{
    return unpackProgram(state_->publishedPrograms[size_t(part)].load(std::memory_order_acquire));
}

void Performance::setDispatchHook(DispatchHook hook)
{
    auto* carried = hook ? new DispatchHook(std::move(hook)) : nullptr;
    std::lock_guard lock(engine_->sendMutex_);
    if (carried)
        ++engine_->carried_;
    static_cast<void>(engine_->send({.kind = Engine::Command::Kind::Hook, .slot = state_, .hook = carried}));
}

} // namespace cad::music
