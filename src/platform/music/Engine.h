// The music engine: one FluidSynth synthesizer and one loaded SoundFont shared by every
// performance of the program. Each performance owns two MIDI channels of the synthesizer
// and an output group of its own, so performances keep their own tempo, music time,
// master volume and "stop all", while the SoundFont is loaded once.
//
// Timing: the engine renders in blocks of 64 frames (FluidSynth's own block) and, before
// each block, dispatches every event whose music time falls inside that block. A note
// therefore starts at the 64-frame block holding its exact frame, whatever the size of
// the device's buffer and with no system timer involved.
//
// Threads: the synthesizer and the state of what plays belong to the audio thread. The
// user-interface thread never locks them: it sends commands through a lock-free queue,
// taken at the start of the next block, and keeps its own copy of what its getters
// answer. Whatever a command carries (a segment copy, a performance's state) is
// allocated by the sender and comes back through a second queue to be freed by the
// sender, so the audio thread neither waits, allocates nor frees.
//
// Samples: the SoundFont's samples are read into memory only for the presets in use.
// A preset is held (its samples read) on the user-interface thread when a band that
// plays it is downloaded or played, before the audio thread is ever asked to select
// it; so selecting an instrument on the audio thread never reads the file. A preset
// no band holds any more is let go once no channel plays it and no note of it sounds.
// Nor does FluidSynth see the presets no band plays: it loads views of the SoundFont
// that hold only the voices asked for (a style's bands at once, see prepareVoices),
// each on the user-interface thread before the voice is first held.
#pragma once

#include "audio/Source.h"
#include "audio/SpscQueue.h"
#include "music/SoundFontSubset.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace cad::audio { class Mixer; }
namespace cad::style { struct PartVoice; }

namespace cad::music {

class Performance;
struct Dispatch;

inline constexpr int kBlockFrames = 64;
// Performances one engine can hold at the same time.
inline constexpr int kMaxPerformances = 16;

struct EngineOptions {
    // Empty: the setting CADENCELLO_SOUNDFONT, else the SoundFont the bands were
    // tuned with, else the system's General MIDI SoundFont (defaultSoundFontPath).
    std::string soundFontPath;
    int polyphony = 64;
};

// The SoundFont the bands' instruments, releases and levels were tuned with by ear
// (Debian's timgm6mb-soundfont, which tools/install-deps installs), played by its
// own path: the system's General MIDI link may point at another SoundFont, on
// which the bands blur repeated notes.
inline constexpr const char* kTunedSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The system's General MIDI SoundFont link, used only when the tuned one is missing.
inline constexpr const char* kSystemSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// The SoundFont for a setting (CADENCELLO_SOUNDFONT; null or empty when unset):
// the setting, else the tuned SoundFont when it is present, else the system's.
std::string chooseSoundFont(const char* setting, bool tunedSoundFontPresent);
// The SoundFont path an engine uses when its options name none.
std::string defaultSoundFontPath();

class Engine : public audio::Source, public std::enable_shared_from_this<Engine> {
public:
    // Nothing (and a reason) when FluidSynth or the SoundFont cannot be loaded.
    // When it is the SoundFont file that cannot be found or loaded, its path
    // goes to `unloadableSoundFont` too (left alone for any other failure).
    static std::shared_ptr<Engine> create(const EngineOptions& options = {}, std::string* error = nullptr,
                                          std::string* unloadableSoundFont = nullptr);
    // The program's engine, playing on the program's output (audio::programDevice: a
    // clock renders it silently when there is no sound device, so no call waits);
    // nullptr (and what create gives) when it cannot be created.
    static std::shared_ptr<Engine> shared(std::string* error = nullptr, std::string* unloadableSoundFont = nullptr);
    ~Engine() override;

    // A new performance on two free channels; nullptr when all are in use.
    std::unique_ptr<Performance> createPerformance(std::string* error = nullptr);
    int performanceCount() const;

    // Reads, in one go, what the SoundFont needs to sound these voices (a style's
    // bands), before any of them is played: otherwise each voice is read at the
    // first band that holds it.
    void prepareVoices(const std::vector<style::PartVoice>& voices);

    const std::string& soundFontPath() const { return soundFontPath_; }
    int64_t framesRendered() const;

    void render(float* out, int frames) override;

private:
    friend class Performance;
    struct Slot;
    struct Playing;
    // What the user-interface side asks of the audio thread.
    struct Command {
        enum class Kind : uint8_t { Attach, Detach, Play, Stop, Tempo, Volume, Hook };
        Kind kind = Kind::Play;
        Slot* slot = nullptr;
        Playing* playing = nullptr;                     // Play
        std::function<void(const Dispatch&)>* hook = nullptr;  // Hook
        int64_t pos = 0;                                // Tempo
        int tempoCenti = 0;                             // Tempo
        float gain = 1.0f;                              // Volume
    };
    struct Retired {
        enum class Kind : uint8_t { Playing, Slot, Hook } kind = Kind::Playing;
        void* item = nullptr;
    };
    static constexpr size_t kQueueSize = 4096;
    // Commands taken at the start of one block: bounds the block's time when the user
    // interface sends in a flood (the rest wait for the next blocks, in order).
    static constexpr size_t kCommandsPerBlock = 64;

    Engine() = default;
    bool hasPreset(bool drums, int program) const;

    // User-interface side, under sendMutex_: makes sure the SoundFont parts that
    // sound these voices are loaded (see SoundFontSubset.h). False when FluidSynth
    // could load neither them nor the whole file.
    bool cover(const std::vector<style::PartVoice>& voices);
    // Either side: the loaded SoundFont that sounds a voice, -1 when none does yet.
    // The user-interface side sets it before it sends the command that plays it.
    int fontOf(const style::PartVoice& voice) const;

    // User-interface side, under sendMutex_: the samples of the preset a voice selects
    // (the fallback one when the SoundFont lacks it) held in memory, or let go.
    void hold(const style::PartVoice& voice);
    void release(const style::PartVoice& voice);
    // Lets go of the released presets that nothing plays any more.
    void sweepReleased();
    int presetKey(const style::PartVoice& voice) const;

    // User-interface side. Sends one command (false when the audio thread has not made
    // room for a long while: the engine is not being rendered) and frees what came back.
    bool send(const Command& command);
    void freeRetired();
    void freeCarried(const Command& command);

    // Audio side.
    void processBlock();
    void takeCommands(size_t limit);
    void retire(Retired::Kind kind, void* item);
    void selectVoices(Slot& slot);
    // Applies the band changes of a band segment that are due by the slot's position.
    void applyDueBandChanges(Slot& slot, Playing& playing);
    void publish(Slot& slot);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    std::optional<SoundFontSubset> soundFont_;
    // The font that sounds each voice (drum flag, program, key), -1 for none yet.
    std::unique_ptr<std::atomic<int16_t>[]> voiceFonts_;
    std::vector<std::string> views_;  // the SoundFont views this engine loaded
    int wholeFontId_ = -1;  // the whole file, loaded only when a view could not be
    std::bitset<128> melodicPresets_, drumPresets_;  // what the SoundFont holds, read once
    // The end address offset every note starts with: FluidSynth's dynamic sample
    // loading would otherwise play words past a sample's end (see Engine.cpp).
    int sampleEndOffset_ = 0;
    std::string soundFontPath_;

    // Between callers only (their sends and the copy the getters read); the audio
    // thread never takes it.
    mutable std::mutex sendMutex_;
    std::array<bool, kMaxPerformances> used_{};  // slots given to performances (sender side)
    size_t carried_ = 0;  // items allocated for the audio thread and not freed yet (sender side)
    uint64_t sent_ = 0;   // commands sent so far (sender side)
    std::map<int, int> holders_;  // preset key -> bands holding it (sender side)
    std::map<int, uint64_t> released_;  // presets held by none, pinned still -> commands sent by then
    audio::SpscQueue<Command, kQueueSize> commands_;
    audio::SpscQueue<Retired, kQueueSize> retired_;

    std::array<Slot*, kMaxPerformances> slots_{};  // audio side; nullptr when free
    float groups_[2 * kMaxPerformances * kBlockFrames] = {};  // one stereo pair per slot
    float block_[kBlockFrames * 2] = {};
    int blockRead_ = kBlockFrames;  // frames of block_ already handed out
    std::atomic<int64_t> frame_{0}; // frames rendered into blocks so far
    std::atomic<uint64_t> taken_{0}; // commands taken by the audio thread so far
};

} // namespace cad::music
