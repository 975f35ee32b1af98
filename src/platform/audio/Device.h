// Audio output: the sound card through SDL2 (or SDL's dummy driver without one),
// and a device that renders into memory on demand for tests and measurements.
#pragma once

#include "audio/Mixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cad::audio {

class Device {
public:
    virtual ~Device() = default;
    Mixer& mixer() { return mixer_; }
    // Frames handed to the output since the device started.
    virtual int64_t framesRendered() const = 0;

protected:
    Mixer mixer_;
};

// Renders on the calling thread, only when asked: no thread, no clock, same result every run.
class MemoryDevice : public Device {
public:
    // Renders `frames` frames, pulled from the mixer in pieces of `chunk` frames
    // (the size of a sound card's buffer; 0 = all at once). Interleaved stereo.
    std::vector<float> render(int frames, int chunk = 0);
    std::vector<int16_t> renderS16(int frames, int chunk = 0);
    int64_t framesRendered() const override { return rendered_; }

private:
    int64_t rendered_ = 0;
};

enum class SampleFormat { F32, S16 };

struct SdlDeviceOptions {
    SampleFormat format = SampleFormat::F32;
    // Frames per callback: 256 (5.8 ms) keeps a key and its answer sound, or a
    // click and the first note, within a few milliseconds.
    int bufferFrames = 256;
};

// One SDL2 audio device; only SDL's audio subsystem is used.
class SdlDevice : public Device {
public:
    SdlDevice();
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    // Opens the default output and starts it. False (with a reason) when there is no audio.
    bool open(const SdlDeviceOptions& options = {}, std::string* error = nullptr);
    void close();
    bool isOpen() const { return id_ != 0; }
    int bufferFrames() const { return bufferFrames_; }
    SampleFormat format() const { return format_; }
    int64_t framesRendered() const override { return rendered_.load(); }
    // Name of the SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driverName() const;

    // The program's sound card, opened on first use; nullptr when no audio output
    // can be opened (the program's output is then a ClockDevice, see programDevice).
    static SdlDevice* shared();

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t id_ = 0;
    int bufferFrames_ = 0;
    SampleFormat format_ = SampleFormat::F32;
    std::atomic<int64_t> rendered_{0};
    bool subsystemStarted_ = false;
};

// Renders its mixer in real time on a thread of its own and drops the samples: the
// program's output on a machine without a sound device, so that music time goes on
// and what the sources are sent is taken as a sound card would take it.
class ClockDevice : public Device {
public:
    explicit ClockDevice(int bufferFrames = SdlDeviceOptions{}.bufferFrames);
    ~ClockDevice() override;
    ClockDevice(const ClockDevice&) = delete;
    ClockDevice& operator=(const ClockDevice&) = delete;
    int64_t framesRendered() const override { return rendered_.load(); }

private:
    void run();

    int bufferFrames_;
    std::vector<float> buffer_;
    std::atomic<bool> running_{true};
    std::atomic<int64_t> rendered_{0};
    std::thread thread_;
};

// The program's output, chosen on first use: the sound card through SDL, or, when
// none can be opened, a ClockDevice. The second case is said once on standard error.
Device& programDevice();

} // namespace cad::audio
