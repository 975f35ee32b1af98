// The music engine: one FluidSynth synthesizer and one loaded SoundFont shared by every
// performance of the program. Each performance owns two MIDI channels of the synthesizer
// and an output group of its own, so performances keep their own tempo, music time,
// master volume and "stop all", while the SoundFont is loaded once.
//
// Timing: the engine renders in blocks of 64 frames (FluidSynth's own block) and, before
// each block, dispatches every event whose music time falls inside that block. A note
// therefore starts at the 64-frame block holding its exact frame, whatever the size of
// the device's buffer and with no system timer involved.
#pragma once

#include "audio/Source.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace cad::audio { class Mixer; }

namespace cad::music {

class Performance;

inline constexpr int kBlockFrames = 64;
// Performances one engine can hold at the same time.
inline constexpr int kMaxPerformances = 16;

struct EngineOptions {
    // Empty: the setting CADENCELLO_SOUNDFONT, else the system's General MIDI SoundFont.
    std::string soundFontPath;
    int polyphony = 128;
};

// The SoundFont path an engine uses when its options name none.
std::string defaultSoundFontPath();

class Engine : public audio::Source, public std::enable_shared_from_this<Engine> {
public:
    // Nothing (and a reason) when FluidSynth or the SoundFont cannot be loaded.
    static std::shared_ptr<Engine> create(const EngineOptions& options = {}, std::string* error = nullptr);
    // The program's engine, playing on the program's audio device (silent when there is
    // none); nullptr when it cannot be created.
    static std::shared_ptr<Engine> shared(std::string* error = nullptr);
    ~Engine() override;

    // A new performance on two free channels; nullptr when all are in use.
    std::unique_ptr<Performance> createPerformance(std::string* error = nullptr);
    int performanceCount() const;

    const std::string& soundFontPath() const { return soundFontPath_; }
    int64_t framesRendered() const;

    void render(float* out, int frames) override;

private:
    friend class Performance;
    struct Slot;
    Engine() = default;
    void processBlock();

    mutable std::mutex mutex_;  // guards the synthesizer and every performance's state
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFontId_ = -1;
    std::string soundFontPath_;
    std::vector<Slot*> slots_;  // kMaxPerformances entries, nullptr when free
    std::vector<float> groups_; // one stereo pair of kBlockFrames per slot
    float block_[kBlockFrames * 2] = {};
    int blockRead_ = kBlockFrames;  // frames of block_ already handed out
    int64_t frame_ = 0;             // frames rendered into blocks so far
};

} // namespace cad::music
