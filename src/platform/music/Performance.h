// A music performance: plays motif and band segments over the engine's synthesizer,
// with its own music time, tempo map, master volume and "stop all".
// Calls come from the user-interface thread (one thread at a time) while the audio
// thread renders; none of them waits for the audio thread.
#pragma once

#include "music/Engine.h"
#include "audio/Gain.h"
#include "music/Segment.h"
#include "style/Style.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cad::music {

// Music time resolution, in ticks per quarter note.
inline constexpr int kMusicTicksPerQuarter = 768;
// The tempo before any tempo message, in quarter notes per minute.
inline constexpr double kDefaultTempo = 120.0;
inline constexpr int32_t kVolumeSilent = audio::kSilentMillibels;
inline constexpr int32_t kVolumeMax = 2500;

// What the dispatcher sent to the synthesizer, for tests and measurements.
struct Dispatch {
    int64_t frame = 0;  // the engine frame at which the event's block starts
    style::Part part = style::Part::Rhythm;
    int channel = 0;
    int key = 0;
    int velocity = 0;   // 0 for a note-off
    bool noteOn = true;
};

struct ChannelProgram {
    bool drums = false;
    int bank = 0;
    int program = 0;
    bool operator==(const ChannelProgram&) const = default;
};

class Performance {
public:
    ~Performance();
    Performance(const Performance&) = delete;
    Performance& operator=(const Performance&) = delete;

    // Makes the band's instruments ready; false when the SoundFont lacks one of them
    // (the nearest instrument is then used). The shared SoundFont holds every
    // instrument already, so nothing is copied.
    bool downloadBand(const style::Band& band);
    // False when the band was not downloaded.
    bool unloadBand(const style::Band& band);
    bool isDownloaded(const std::string& bandName) const;

    // Plays a segment as a secondary segment, at once, over whatever plays.
    void playSegment(const Segment& segment);
    // Stops every segment and silences every note before the next block.
    void stopAll();
    int playingSegments() const;

    // Music time of the next block to render, in kMusicTicksPerQuarter ticks.
    int64_t musicTime() const;
    // A tempo (quarter notes per minute, clamped to 1..1000) that takes effect at the
    // given music time, or at once when that time has passed.
    void sendTempo(int64_t musicTime, double tempo);
    // The tempo in force at the next block.
    double tempo() const;

    // Master volume in hundredths of a decibel, clamped to -10000..+2500;
    // -10000 is silence. Starts at 0.
    void setMasterVolume(int32_t mB);
    int32_t masterVolume() const;

    // The instrument a part's channel plays now.
    ChannelProgram program(style::Part part) const;
    int channel(style::Part part) const;

    // Called on the audio thread for every note sent to the synthesizer, from the next block on.
    using DispatchHook = std::function<void(const Dispatch&)>;
    void setDispatchHook(DispatchHook hook);

    Engine& engine() { return *engine_; }

private:
    friend class Engine;
    struct Mirror;
    Performance(std::shared_ptr<Engine> engine, Engine::Slot* slot);
    std::shared_ptr<Engine> engine_;
    Engine::Slot* state_;  // the audio thread's state: only its published values are read here
    std::unique_ptr<Mirror> mirror_;  // what this side sent, for the getters
};

} // namespace cad::music
