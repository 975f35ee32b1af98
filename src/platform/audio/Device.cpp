/*
 * Three kinds of Device share the base class's mixer. MemoryDevice pulls frames on the caller's
 * thread in chunks of a chosen size. SdlDevice lets SDL's audio callback pull from the mixer in
 * the format it was opened with. ClockDevice's own thread pulls at real-time pace and discards the
 * samples. programDevice chooses once per program: the SDL card when it opens, otherwise a
 * ClockDevice; each kind counts the frames it hands out in framesRendered.
 */
#include "audio/Device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace cad::audio {

std::vector<float> MemoryDevice::render(int frames, int chunk)
{
    // Negative frames give an empty buffer, and the loop below never runs.
    std::vector<float> out(size_t(std::max(frames, 0)) * kChannels);
    // With no chunk size, the whole request is one pull; with frames 1000 and chunk 256, the pulls
    // are 256, 256, 256 and 232.
    if (chunk <= 0)
        chunk = std::max(frames, 1);
    for (int done = 0; done < frames;) {
        const int n = std::min(chunk, frames - done);
        mixer_.render(out.data() + size_t(done) * kChannels, n);
        done += n;
    }
    // Clamped like the buffer size, so negative requests add nothing to the count.
    rendered_ += std::max(frames, 0);
    return out;
}

std::vector<int16_t> MemoryDevice::renderS16(int frames, int chunk)
{
    // Converting after the float render means the mixer and limiter run exactly as they do for
    // render; toS16 then clamps each sample.
    const std::vector<float> f = render(frames, chunk);
    std::vector<int16_t> out(f.size());
    std::transform(f.begin(), f.end(), out.begin(), toS16);
    return out;
}

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice()
{
    close();
}

bool SdlDevice::open(const SdlDeviceOptions& options, std::string* error)
{
    // Any earlier device and subsystem reference is released first, so open may be called again on
    // an open object.
    close();
    // SDL would otherwise catch SIGINT and SIGTERM for an event queue the
    // program never reads, and a desktop's logout could no longer end it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // Recorded so close quits the subsystem only when this object started it.
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = options.format == SampleFormat::F32 ? AUDIO_F32SYS : AUDIO_S16SYS;
    want.channels = kChannels;
    // The request is clamped to 16..32768 frames; SDL may grant another size, which is read back
    // from have below.
    want.samples = Uint16(std::clamp(options.bufferFrames, 16, 32768));
    // The callback runs on SDL's audio thread with this object as userdata, so the destructor
    // closes the device before the object goes away.
    want.callback = &SdlDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No format change allowed: SDL converts to what the card takes.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
        if (error)
            *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    format_ = options.format;
    // This is the buffer size SDL actually granted, not the one requested.
    bufferFrames_ = have.samples;
    // SDL opens devices paused; callbacks start only here, after format_ is set.
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void SdlDevice::close()
{
    // Both steps are guarded, so a second close, or a close after a failed open, does nothing.
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

std::string SdlDevice::driverName() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    // SDL returns null when no driver is initialized, and this gives an empty string in that case.
    return name ? name : "";
}

void SdlDevice::callback(void* userdata, uint8_t* stream, int bytes)
{
    auto* self = static_cast<SdlDevice*>(userdata);
    if (self->format_ == SampleFormat::F32) {
        // The frame count comes from the byte size; an F32 stereo frame is 8 bytes, so 2048 bytes
        // are 256 frames.
        const int frames = bytes / int(sizeof(float) * kChannels);
        self->mixer_.render(reinterpret_cast<float*>(stream), frames);
        self->rendered_ += frames;
    } else {
        const int frames = bytes / int(sizeof(int16_t) * kChannels);
        self->mixer_.renderS16(reinterpret_cast<int16_t*>(stream), frames);
        self->rendered_ += frames;
    }
}

ClockDevice::ClockDevice(int bufferFrames)
    : bufferFrames_(std::clamp(bufferFrames, 16, 32768)), buffer_(size_t(bufferFrames_) * kChannels)
{
    // The thread starts last, once buffer_ and the flags exist, because run uses them at once.
    thread_ = std::thread([this] { run(); });
}

ClockDevice::~ClockDevice()
{
    // Clearing the flag ends both loops in run; join then waits through at most one buffer's
    // sleep.
    running_ = false;
    thread_.join();
}

void ClockDevice::run()
{
    using Clock = std::chrono::steady_clock;
    // Converts frames to clock time: 44100 frames are one second, and 256 frames about 5.8 ms.
    const auto frameTime = [](int64_t frames) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames) / kSampleRate));
    };
    auto start = Clock::now();
    int64_t done = 0;
    while (running_) {
        // What is due by now is rendered at once, so a thread held back by a busy
        // machine catches up; a lag of more than half a second (a suspended
        // process) is dropped rather than rendered in one burst.
        const auto now = Clock::now();
        if (now - (start + frameTime(done)) > std::chrono::milliseconds(500))
            start = now - frameTime(done);
        // Only buffers whose end time has passed are rendered; a partly elapsed buffer waits for
        // the next pass.
        while (running_ && start + frameTime(done + bufferFrames_) <= Clock::now()) {
            mixer_.render(buffer_.data(), bufferFrames_);
            done += bufferFrames_;
            // Published after each buffer, so framesRendered advances even while the thread
            // catches up.
            rendered_.store(done);
        }
        // Sleeps until the next buffer ends, about 5.8 ms ahead with 256 frames.
        std::this_thread::sleep_until(start + frameTime(done + bufferFrames_));
    }
}

namespace {

// The sound card when it opens, else the clock; the clock ends before the card.
struct ProgramOutput {
    SdlDevice card;
    std::unique_ptr<ClockDevice> clock;
    Device* device = nullptr;

    ProgramOutput()
    {
        std::string error;
        if (card.open({}, &error)) {
            device = &card;
            return;
        }
        std::fprintf(stderr, "cadencello: no sound device (%s); the game goes on without sound\n",
                     error.empty() ? "SDL gave no reason" : error.c_str());
        // Uses the default buffer size, the same 256 frames as the card's default options.
        clock = std::make_unique<ClockDevice>();
        device = clock.get();
    }
};

ProgramOutput& programOutput()
{
    // A function-local static, built on first call with initialization synchronized by the
    // language and destroyed at program exit.
    static ProgramOutput output;
    return output;
}

} // namespace

SdlDevice* SdlDevice::shared()
{
    ProgramOutput& output = programOutput();
    // The address comparison tells which branch the constructor took; when the clock is in use,
    // the card object exists but is closed.
    return output.device == &output.card ? &output.card : nullptr;
}

// Both constructor branches set device, so this dereference never sees null.
Device& programDevice() { return *programOutput().device; }

} // namespace cad::audio
