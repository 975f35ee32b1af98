// Something the mixer can pull sound from: a music engine, a sound-effect performance.
#pragma once

namespace cad::audio {

// The one output format of the mixer: 44100 frames per second, two channels.
inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

class Source {
public:
    virtual ~Source() = default;
    // Writes `frames` stereo frames (interleaved left/right floats, full scale 1.0)
    // into `out`, overwriting what is there. Called on the audio thread.
    virtual void render(float* out, int frames) = 0;
};

} // namespace cad::audio
