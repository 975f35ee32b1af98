#include "music/Engine.h"
#include "music/Performance.h"

#include "audio/Device.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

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

style::Band defaultBand()
{
    style::Band b;
    b.rhythm = {false, 0, 60};
    b.click = {true, 0, 37};
    return b;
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

struct Engine::Slot {
    struct TempoChange {
        int64_t pos;
        int tempoCenti;
    };
    struct Instance {
        std::shared_ptr<const Segment> segment;
        int64_t start = 0;
        size_t next = 0;  // next event to dispatch
        std::vector<uint8_t> keys;  // key each note was started with
    };

    int index = 0;
    int64_t pos = 0;
    int tempoCenti = int(kDefaultTempo * 100);
    std::vector<TempoChange> tempos;  // pending, by position
    std::vector<Instance> playing;
    style::Band band = defaultBand();
    std::set<std::string> downloaded;
    int32_t volume = 0;
    float gainTarget = 1.0f;
    float gainApplied = 1.0f;
    bool silent = true;  // the last block of this performance held no sound
    Performance::DispatchHook hook;

    int channel(style::Part part) const { return part == style::Part::Click ? index + kClickChannelOffset : index; }
    const style::PartVoice& voice(style::Part part) const { return part == style::Part::Click ? band.click : band.rhythm; }
};

std::string defaultSoundFontPath()
{
    if (const char* env = std::getenv("CADENCELLO_SOUNDFONT"); env && *env)
        return env;
    return "/usr/share/sounds/sf2/default-GM.sf2";
}

std::shared_ptr<Engine> Engine::create(const EngineOptions& options, std::string* error)
{
    quietFluidLogs();
    std::shared_ptr<Engine> e(new Engine());
    e->soundFontPath_ = options.soundFontPath.empty() ? defaultSoundFontPath() : options.soundFontPath;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(e->soundFontPath_, ec)) {
        if (error)
            *error = "SoundFont not found: " + e->soundFontPath_;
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
    fluid_settings_setint(e->settings_, "synth.threadsafe-api", 0);  // the engine locks itself
    e->synth_ = new_fluid_synth(e->settings_);
    if (!e->synth_) {
        if (error)
            *error = "FluidSynth could not start";
        return nullptr;
    }
    e->soundFontId_ = fluid_synth_sfload(e->synth_, e->soundFontPath_.c_str(), 1);
    if (e->soundFontId_ == FLUID_FAILED) {
        if (error)
            *error = "SoundFont could not be loaded: " + e->soundFontPath_;
        return nullptr;
    }
    e->slots_.assign(kMaxPerformances, nullptr);
    e->groups_.assign(size_t(2 * kMaxPerformances * kBlockFrames), 0.0f);
    return e;
}

std::shared_ptr<Engine> Engine::shared(std::string* error)
{
    static std::mutex m;
    static std::shared_ptr<Engine> engine;
    std::lock_guard lock(m);
    if (!engine) {
        engine = create({}, error);
        if (engine)
            if (auto* device = audio::SdlDevice::shared())
                device->mixer().addSource(engine);
    }
    return engine;
}

Engine::~Engine()
{
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
}

int Engine::performanceCount() const
{
    std::lock_guard lock(mutex_);
    return int(std::count_if(slots_.begin(), slots_.end(), [](Slot* s) { return s != nullptr; }));
}

int64_t Engine::framesRendered() const
{
    std::lock_guard lock(mutex_);
    return frame_;
}

namespace {

// Selects a part's instrument; falls back to the first kit or program when the
// SoundFont lacks it. False when it fell back.
bool selectVoice(fluid_synth_t* synth, int sfont, int channel, const style::PartVoice& v)
{
    fluid_synth_set_channel_type(synth, channel, v.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    // The voice's release change applies to the notes started from now on; 0 undoes
    // the change a previous band made on this channel.
    fluid_synth_set_gen(synth, channel, GEN_VOLENVRELEASE, float(v.release));
    const int bank = v.drums ? 128 : 0;
    if (fluid_synth_program_select(synth, channel, sfont, bank, v.program & 0x7F) == FLUID_OK)
        return true;
    fluid_synth_program_select(synth, channel, sfont, bank, 0);
    return false;
}

bool hasPreset(fluid_synth_t* synth, int sfont, const style::PartVoice& v)
{
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, sfont);
    return font && fluid_sfont_get_preset(font, v.drums ? 128 : 0, v.program & 0x7F) != nullptr;
}

} // namespace

std::unique_ptr<Performance> Engine::createPerformance(std::string* error)
{
    std::lock_guard lock(mutex_);
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free == slots_.end()) {
        if (error)
            *error = "no free channels for another performance";
        return nullptr;
    }
    auto* slot = new Slot();
    slot->index = int(free - slots_.begin());
    for (auto part : {style::Part::Rhythm, style::Part::Click}) {
        const int ch = slot->channel(part);
        fluid_synth_all_sounds_off(synth_, ch);
        selectVoice(synth_, soundFontId_, ch, slot->voice(part));
    }
    *free = slot;
    return std::unique_ptr<Performance>(new Performance(shared_from_this(), slot->index));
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
    std::lock_guard lock(mutex_);
    struct Due {
        int64_t pos;
        Slot* slot;
        size_t instance;
        size_t event;
    };
    static thread_local std::vector<Due> due;
    for (Slot* s : slots_) {
        if (!s)
            continue;
        // Where this block ends in music position, taking the tempo changes that fall
        // inside it at the first frame boundary at or after their position.
        int64_t p = s->pos;
        int left = kBlockFrames;
        while (left > 0) {
            const int64_t advance = int64_t(s->tempoCenti) * kTempoScale;
            if (!s->tempos.empty() && s->tempos.front().pos < p + left * advance) {
                const int64_t need = s->tempos.front().pos - p;
                const int64_t f = need <= 0 ? 0 : (need + advance - 1) / advance;
                p += f * advance;
                left -= int(f);
                s->tempoCenti = s->tempos.front().tempoCenti;
                s->tempos.erase(s->tempos.begin());
            } else {
                p += left * advance;
                left = 0;
            }
        }
        const int64_t end = p;
        // Every event due before the block's end is sent now, in music-time order.
        due.clear();
        for (size_t i = 0; i < s->playing.size(); ++i) {
            auto& inst = s->playing[i];
            const auto& events = inst.segment->events;
            for (size_t k = inst.next; k < events.size(); ++k) {
                const int64_t at = inst.start + unitsOfTicks(events[k].tick, inst.segment->ticksPerQuarter);
                if (at >= end)
                    break;
                due.push_back({at, s, i, k});
            }
        }
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.pos < b.pos; });
        for (const Due& d : due) {
            auto& inst = s->playing[d.instance];
            const SegmentEvent& ev = inst.segment->events[d.event];
            inst.next = d.event + 1;
            if (ev.kind == SegmentEvent::Kind::BandChange) {
                if (inst.segment->band) {
                    s->band = *inst.segment->band;
                    for (auto part : {style::Part::Rhythm, style::Part::Click})
                        selectVoice(synth_, soundFontId_, s->channel(part), s->voice(part));
                }
                continue;
            }
            const int ch = s->channel(ev.part);
            int key;
            if (ev.kind == SegmentEvent::Kind::NoteOn) {
                key = s->voice(ev.part).key & 0x7F;
                if (ev.note < inst.keys.size())
                    inst.keys[ev.note] = uint8_t(key);
                fluid_synth_noteon(synth_, ch, key, ev.velocity);
            } else {
                key = ev.note < inst.keys.size() ? inst.keys[ev.note] : s->voice(ev.part).key & 0x7F;
                fluid_synth_noteoff(synth_, ch, key);
            }
            if (s->hook)
                s->hook({frame_, ev.part, ch, key, ev.kind == SegmentEvent::Kind::NoteOn ? ev.velocity : 0,
                         ev.kind == SegmentEvent::Kind::NoteOn});
        }
        std::erase_if(s->playing, [end](const Slot::Instance& inst) {
            const int64_t length = unitsOfTicks(inst.segment->lengthTicks, inst.segment->ticksPerQuarter);
            return inst.next >= inst.segment->events.size() && inst.start + length <= end;
        });
        s->pos = end;
    }

    std::fill(groups_.begin(), groups_.end(), 0.0f);
    float* buffers[2 * kMaxPerformances];
    for (int i = 0; i < 2 * kMaxPerformances; ++i)
        buffers[i] = groups_.data() + size_t(i) * kBlockFrames;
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
    frame_ += kBlockFrames;
}

// ---------------------------------------------------------------- Performance

Performance::Performance(std::shared_ptr<Engine> engine, int slot)
    : engine_(std::move(engine))
    , state_(engine_->slots_[size_t(slot)])
{
}

Performance::~Performance()
{
    std::lock_guard lock(engine_->mutex_);
    for (auto part : {style::Part::Rhythm, style::Part::Click})
        fluid_synth_all_sounds_off(engine_->synth_, state_->channel(part));
    engine_->slots_[size_t(state_->index)] = nullptr;
    delete state_;
}

bool Performance::downloadBand(const style::Band& band)
{
    std::lock_guard lock(engine_->mutex_);
    state_->downloaded.insert(band.name);
    return hasPreset(engine_->synth_, engine_->soundFontId_, band.rhythm)
        && hasPreset(engine_->synth_, engine_->soundFontId_, band.click);
}

bool Performance::unloadBand(const style::Band& band)
{
    std::lock_guard lock(engine_->mutex_);
    return state_->downloaded.erase(band.name) > 0;
}

bool Performance::isDownloaded(const std::string& bandName) const
{
    std::lock_guard lock(engine_->mutex_);
    return state_->downloaded.count(bandName) > 0;
}

void Performance::playSegment(const Segment& segment)
{
    auto copy = std::make_shared<const Segment>(segment);
    std::lock_guard lock(engine_->mutex_);
    Engine::Slot::Instance inst;
    inst.segment = std::move(copy);
    inst.start = state_->pos;
    inst.keys.assign(inst.segment->noteCount, 0);
    state_->playing.push_back(std::move(inst));
}

void Performance::stopAll()
{
    std::lock_guard lock(engine_->mutex_);
    state_->playing.clear();
    for (auto part : {style::Part::Rhythm, style::Part::Click}) {
        fluid_synth_all_notes_off(engine_->synth_, state_->channel(part));
        fluid_synth_all_sounds_off(engine_->synth_, state_->channel(part));
    }
}

int Performance::playingSegments() const
{
    std::lock_guard lock(engine_->mutex_);
    return int(state_->playing.size());
}

int64_t Performance::musicTime() const
{
    std::lock_guard lock(engine_->mutex_);
    return state_->pos / kUnitsPerMusicTick;
}

void Performance::sendTempo(int64_t musicTime, double tempo)
{
    const int centi = tempoCenti(tempo);
    std::lock_guard lock(engine_->mutex_);
    const int64_t pos = std::max<int64_t>(musicTime, 0) * kUnitsPerMusicTick;
    auto& t = state_->tempos;
    auto at = std::upper_bound(t.begin(), t.end(), pos, [](int64_t p, const auto& c) { return p < c.pos; });
    t.insert(at, {pos, centi});
}

double Performance::tempo() const
{
    std::lock_guard lock(engine_->mutex_);
    int centi = state_->tempoCenti;
    // Messages whose time has passed take effect at the next block.
    for (const auto& c : state_->tempos)
        if (c.pos <= state_->pos)
            centi = c.tempoCenti;
    return centi / 100.0;
}

void Performance::setMasterVolume(int32_t mB)
{
    const int32_t v = std::clamp(mB, kVolumeSilent, kVolumeMax);
    const float gain = v <= kVolumeSilent ? 0.0f : float(std::pow(10.0, v / 2000.0));
    std::lock_guard lock(engine_->mutex_);
    state_->volume = v;
    state_->gainTarget = gain;
    if (state_->silent)
        state_->gainApplied = gain;
}

int32_t Performance::masterVolume() const
{
    std::lock_guard lock(engine_->mutex_);
    return state_->volume;
}

int Performance::channel(style::Part part) const
{
    return state_->channel(part);
}

ChannelProgram Performance::program(style::Part part) const
{
    std::lock_guard lock(engine_->mutex_);
    int sfont = 0, bank = 0, preset = 0;
    const int ch = state_->channel(part);
    fluid_synth_get_program(engine_->synth_, ch, &sfont, &bank, &preset);
    return {bank == 128, bank, preset};
}

void Performance::setDispatchHook(DispatchHook hook)
{
    std::lock_guard lock(engine_->mutex_);
    state_->hook = std::move(hook);
}

} // namespace cad::music
