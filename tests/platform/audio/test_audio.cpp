// The audio layer: WAV decoding, the mixer and its limiter, sound-effect performances,
// the memory device and the SDL device on the dummy driver.
#include "EndsOnSignal.h"

#include "audio/Device.h"
#include "audio/EffectPerformance.h"
#include "audio/Wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace cad::audio;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A WAV image of a sine (left) and its negation (right, when stereo), any encoding.
struct WavSpec {
    // Used as the test-name suffix when instantiated, so it may hold only letters, digits and
    // underscores; the error-case tests pass an empty label because they are not parameterised.
    const char* label;
    uint16_t formatTag;  // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t subFormat;  // for extensible
    int bits;
    int channels;
    int rate;
};

// A 441 Hz sine at half scale. At 44100 frames per second one cycle is exactly 100 frames, and a
// second holds 882 zero crossings, which ResamplingKeepsThePitch counts.
double signal(double t) { return 0.5 * std::sin(2 * kPi * 441.0 * t); }

// The layout gives fixed offsets that the error tests patch: the 12-byte RIFF header, the 12-byte
// LIST chunk, then the fmt header, so the fmt body starts at 32. In the non-extensible case the
// samples start at 56, after the 16-byte body and the 8-byte data header.
std::vector<uint8_t> makeWav(const WavSpec& s, double seconds)
{
    std::vector<uint8_t> out;
    auto put = [&](uint64_t v, int n) { for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Truncated toward zero, so 0.25 s at 8287 gives 2071 frames, not 2071.75.
    const int frames = int(seconds * s.rate);
    const int bytesPer = s.bits / 8;
    const uint32_t dataBytes = uint32_t(frames * s.channels * bytesPer);
    const bool ext = s.formatTag == 0xFFFE;
    const uint32_t fmtSize = ext ? 40 : 16;
    tag("RIFF");
    // Counts everything after the RIFF size field: "WAVE" (4), the LIST header and body (8 + 4),
    // the fmt header and body (8 + fmtSize), the data header (8) and the samples.
    put(4 + 8 + fmtSize + 8 + 8 + 4 + dataBytes, 4);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk first, which the reader must skip
    // An odd size of three payload bytes, so the reader must also skip the pad byte to stay on the
    // RIFF even-byte alignment.
    put(3, 4);
    put(0x616263, 3);
    out.push_back(0);  // pad to even
    tag("fmt ");
    put(fmtSize, 4);
    put(s.formatTag, 2);
    put(uint16_t(s.channels), 2);
    put(uint32_t(s.rate), 4);
    put(uint32_t(s.rate * s.channels * bytesPer), 4);
    put(uint16_t(s.channels * bytesPer), 2);
    put(uint16_t(s.bits), 2);
    if (ext) {
        // The extension: its 22-byte size, the valid bits, a 4-byte channel mask, then a 16-byte
        // subformat GUID whose first two bytes carry subFormat and whose other fourteen are zero.
        put(22, 2);
        put(uint16_t(s.bits), 2);
        put(3, 4);
        put(s.subFormat, 2);
        for (int i = 0; i < 14; ++i) out.push_back(0);
    }
    tag("data");
    put(dataBytes, 4);
    const uint16_t fmt = ext ? s.subFormat : s.formatTag;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < s.channels; ++c) {
            // Left gets the signal and right its negation, so swapped or merged channels show up
            // as sign errors.
            const double v = (c == 0 ? 1.0 : -1.0) * signal(double(f) / s.rate);
            if (fmt == 3 && s.bits == 32) {
                float x = float(v);
                uint32_t u;
                std::memcpy(&u, &x, 4);
                put(u, 4);
            } else if (fmt == 3) {
                uint64_t u;
                std::memcpy(&u, &v, 8);
                put(u, 8);
            } else if (s.bits == 8) {
                // Unsigned 8-bit around a midpoint of 128, so the ±0.5 signal spans about 64 to
                // 192.
                out.push_back(uint8_t(std::lrint(128 + v * 127)));
            } else {
                // Signed full scale is 2^(bits-1)-1, for example 32767 for 16 bits. Writing the
                // low bytesPer bytes of the int64 gives the two's complement for negative values
                // at 24 bits too.
                const double scale = std::ldexp(1.0, s.bits - 1) - 1;
                put(uint64_t(int64_t(std::llrint(v * scale))), bytesPer);
            }
        }
    }
    return out;
}

// A source of constant value, to see exactly what the mixer does with it.
struct ConstantSource : Source {
    explicit ConstantSource(float v) : value(v) {}
    // Fills 2 * frames floats because the mixer's buffers are interleaved stereo.
    void render(float* out, int frames) override { std::fill(out, out + 2 * frames, value); }
    float value;
};

// The largest absolute sample, or 0 for an empty vector.
float peak(const std::vector<float>& s)
{
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

std::shared_ptr<const Sound> constantSound(float v, size_t frames)
{
    auto s = std::make_shared<Sound>();
    // Interleaved stereo: frames * 2 samples, all equal to v.
    s->samples.assign(frames * 2, v);
    return s;
}

} // namespace

class WavDecode : public ::testing::TestWithParam<WavSpec> {};

// Every encoding decodes to the same waveform at 44100, both channels kept apart.
TEST_P(WavDecode, DecodesToStereo44100)
{
    const WavSpec s = GetParam();
    const double seconds = 0.25;
    std::string error;
    auto sound = decodeWav(makeWav(s, seconds), &error);
    ASSERT_TRUE(sound) << error;
    const int inFrames = int(seconds * s.rate);
    // Output length scales by kSampleRate / rate, with a slack of ceil(ratio) + 1 frames. For
    // 8287, 2071 input frames expect about 11021 output frames, give or take 7.
    EXPECT_NEAR(double(sound->frames()), double(inFrames) * kSampleRate / s.rate,
                std::ceil(double(kSampleRate) / s.rate) + 1);
    // Looser for 8-bit quantisation, and for a resampling interpolator, than for a same-rate copy.
    const double tolerance = s.bits == 8 ? 0.02 : (s.rate == kSampleRate ? 0.001 : 0.01);
    // Steps by 997, which is prime, so the checked frames fall on many phases of the 100-frame
    // cycle; the last frame is skipped.
    for (size_t f = 0; f + 1 < sound->frames(); f += 997) {
        const double expected = signal(double(f) / kSampleRate);
        EXPECT_NEAR(sound->samples[2 * f], expected, tolerance) << s.label << " frame " << f;
        // A mono file must come out with the same signal on both channels.
        const double right = s.channels == 1 ? expected : -expected;
        EXPECT_NEAR(sound->samples[2 * f + 1], right, tolerance) << s.label << " frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WavDecode, ::testing::Values(
    WavSpec{"pcm8_mono_8287", 1, 0, 8, 1, 8287},
    WavSpec{"pcm16_stereo_44100", 1, 0, 16, 2, 44100},
    WavSpec{"pcm16_mono_22050", 1, 0, 16, 1, 22050},
    WavSpec{"pcm24_stereo_48000", 1, 0, 24, 2, 48000},
    WavSpec{"pcm32_mono_44100", 1, 0, 32, 1, 44100},
    WavSpec{"float32_stereo_44100", 3, 0, 32, 2, 44100},
    WavSpec{"float64_mono_11025", 3, 0, 64, 1, 11025},
    WavSpec{"extensible_pcm16_stereo", 0xFFFE, 1, 16, 2, 44100}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WavDecodeErrors, RejectsWhatItCannotPlay)
{
    // 441 frames of 16-bit stereo, used as the base for the corrupted copies.
    auto good = makeWav({"", 1, 0, 16, 2, 44100}, 0.01);
    struct Case { const char* label; std::vector<uint8_t> bytes; };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    auto notRiff = good; std::memcpy(notRiff.data(), "RIFX", 4); cases.push_back({"not RIFF", notRiff});
    auto notWave = good; std::memcpy(notWave.data() + 8, "AVI ", 4); cases.push_back({"not WAVE", notWave});
    cases.push_back({"adpcm", makeWav({"", 2, 0, 16, 2, 22050}, 0.01)});
    cases.push_back({"12-bit", makeWav({"", 1, 0, 16, 1, 22050}, 0.01)});
    // 32 is the start of the fmt body; bits per sample follows tag (2), channels (2), rate (4),
    // byte rate (4) and block align (2), at +14.
    cases.back().bytes[12 + 12 + 8 + 14] = 12;  // bits per sample of the fmt chunk
    // Cut right after the 16-byte fmt body, so the data chunk is gone.
    auto noData = good; noData.resize(12 + 12 + 8 + 16); cases.push_back({"no data chunk", noData});
    // Channels sits at +2; only the low byte is written, which is enough because the count is 2.
    auto zeroChannels = good; zeroChannels[12 + 12 + 8 + 2] = 0; cases.push_back({"zero channels", zeroChannels});
    // A header claiming a tiny rate would ask for gigabytes of resampled output.
    for (uint32_t rate : {1u, 2u, 7999u}) {
        auto slow = makeWav({"", 1, 0, 16, 1, 22050}, 0.01);
        for (int i = 0; i < 4; ++i)
            slow[12 + 12 + 8 + 4 + i] = uint8_t(rate >> (8 * i));  // sample rate of the fmt chunk
        cases.push_back({"rate below 8000", slow});
    }
    for (const auto& c : cases) {
        std::string error;
        // Each case must both fail and leave a non-empty message.
        EXPECT_FALSE(decodeWav(c.bytes, &error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(WavDecodeErrors, TruncatedDataKeepsWholeFrames)
{
    auto bytes = makeWav({"", 1, 0, 16, 2, 44100}, 0.01);  // 441 frames of 4 bytes
    // 441 × 4 = 1764 data bytes; removing 163 leaves 1601, that is 400 whole frames plus one byte.
    // The header still claims the full size, so the decoder must stop at the real end.
    bytes.resize(bytes.size() - 4 * 41 + 1);               // 400 frames and a stray byte
    auto sound = decodeWav(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 400u);
}

// 64-bit float samples beyond what a float holds stay finite, resampled or not.
TEST(WavDecode, HugeDoubleSamplesStayFinite)
{
    for (const int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        auto bytes = makeWav({"", 3, 0, 64, 2, rate}, 0.01);
        const double huge[] = {1e300, -1e300, 1e300, -1e300};  // the first two frames
        // Offset 56 is the first sample; the four doubles fill the first two stereo frames.
        std::memcpy(bytes.data() + 56, huge, sizeof huge);
        auto sound = decodeWav(bytes);
        ASSERT_TRUE(sound);
        // The first output frame must carry the first input frame clamped to the largest finite
        // float, whether or not the file was resampled.
        EXPECT_EQ(sound->samples[0], 3.40282347e+38f);
        EXPECT_EQ(sound->samples[1], -3.40282347e+38f);
        for (float v : sound->samples)
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(WavDecode, TheLowestRateAndALongFileStayBounded)
{
    // 8000 frames per second is accepted and resampled.
    auto low = decodeWav(makeWav({"", 1, 0, 16, 1, 8000}, 0.5));
    ASSERT_TRUE(low);
    // 0.5 s must become about 22050 frames at the output rate, within 10.
    EXPECT_NEAR(double(low->frames()), 0.5 * kSampleRate, 10);

    // Ten minutes of 8-bit mono at 8000: the output stops at two minutes.
    auto longFile = makeWav({"", 1, 0, 8, 1, 8000}, 0.01);
    const uint32_t dataBytes = 8000 * 600;
    // The 80 data bytes of the 0.01 s file grow to 4,800,000 bytes: the first 80 are kept and the
    // added ones are 128, the 8-bit midpoint. The RIFF size stays stale.
    longFile.resize(longFile.size() - 80 + dataBytes, 128);
    for (int i = 0; i < 4; ++i)
        longFile[longFile.size() - dataBytes - 4 + i] = uint8_t(dataBytes >> (8 * i));
    auto cut = decodeWav(longFile);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut->frames(), size_t(120 * kSampleRate) + 1);
    // The output must stop between 119 and 120 seconds at the output rate.
    EXPECT_GE(cut->frames(), size_t(119 * kSampleRate));
}

TEST(WavDecode, ResamplingKeepsThePitch)
{
    auto sound = decodeWav(makeWav({"", 1, 0, 16, 1, 22050}, 1.0));
    ASSERT_TRUE(sound);
    int crossings = 0;
    // Counts sign changes on the left channel. Any pitch error from resampling would move the
    // count away from 882.
    for (size_t f = 1; f < sound->frames(); ++f)
        if ((sound->samples[2 * f - 2] < 0) != (sound->samples[2 * f] < 0))
            ++crossings;
    EXPECT_NEAR(crossings, 2 * 441, 2);
}

TEST(WavEncode, RoundTripsThroughTheDecoder)
{
    std::vector<int16_t> pcm = {0, 0, 16384, -16384, 32767, -32768};
    auto sound = decodeWav(encodeWav16(pcm, 2, kSampleRate));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->samples.size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        EXPECT_FLOAT_EQ(sound->samples[i], pcm[i] / 32768.0f);
}

TEST(Mixer, SumsSourcesAndForgetsRemovedOnes)
{
    MemoryDevice device;
    auto a = std::make_shared<ConstantSource>(0.25f);
    auto b = std::make_shared<ConstantSource>(0.125f);
    device.mixer().addSource(a);
    device.mixer().addSource(b);
    auto both = device.render(256);
    EXPECT_FLOAT_EQ(both[0], 0.375f);
    EXPECT_FLOAT_EQ(both.back(), 0.375f);
    // Removal is by raw pointer. Afterwards only b's 0.125 remains.
    device.mixer().removeSource(a.get());
    EXPECT_EQ(device.mixer().sourceCount(), 1u);
    auto one = device.render(256);
    EXPECT_FLOAT_EQ(one.back(), 0.125f);
    // Counts frames, not floats: 256 + 256.
    EXPECT_EQ(device.framesRendered(), 512);
}

TEST(Mixer, LimiterKeepsLoudSumsWithinFullScaleAndRecovers)
{
    MemoryDevice device;
    auto loud = std::make_shared<ConstantSource>(1.5f);
    auto steady = std::make_shared<ConstantSource>(0.5f);
    device.mixer().addSource(loud);
    device.mixer().addSource(steady);
    // A sum of 2.0 is far above full scale. The second argument is the chunk size per render call.
    auto out = device.render(4096, 100);
    EXPECT_LE(peak(out), device.mixer().limiter().threshold());
    EXPECT_GT(peak(out), 0.9f);  // limited, not muted
    auto s16 = device.renderS16(1024);
    for (int16_t v : s16)
        ASSERT_LT(std::abs(int(v)), 32767);
    // One loud source goes: the sum is quiet again and comes back to its own level
    // within a second.
    device.mixer().removeSource(loud.get());
    auto after = device.render(kSampleRate);
    // The gain is still reduced right after the loud source goes, so the 0.5 sum starts low and
    // must not jump.
    EXPECT_LT(after[0], 0.45f);  // no jump back to full gain
    EXPECT_NEAR(after.back(), 0.5f, 0.005f);
}

TEST(Mixer, NonFiniteSamplesBecomeSilence)
{
    MemoryDevice device;
    // NaN from a source must turn into silence, not be passed on.
    device.mixer().addSource(std::make_shared<ConstantSource>(std::nanf("")));
    auto out = device.render(64);
    EXPECT_FLOAT_EQ(peak(out), 0.0f);
    device.mixer().addSource(std::make_shared<ConstantSource>(0.5f));
    // The mixer's sum is NaN; the limiter must not be stuck afterwards.
    auto again = device.render(64);
    EXPECT_FLOAT_EQ(again.back(), 0.0f);
}

TEST(MemoryDevice, ChunkSizeDoesNotChangeTheStream)
{
    // Each run builds a fresh device and plays a 0.2 s sound resampled from 22050. Its 12000
    // frames cover the end of the sound and the silence after it. Chunk 0 is the reference
    // all-at-once render.
    auto run = [](int chunk) {
        MemoryDevice device;
        auto fx = std::make_shared<EffectPerformance>();
        device.mixer().addSource(fx);
        fx->play(std::make_shared<const Sound>(*decodeWav(makeWav({"", 1, 0, 16, 1, 22050}, 0.2))));
        return device.render(12000, chunk);
    };
    const auto whole = run(0);
    for (int chunk : {1, 64, 100, 4096})
        EXPECT_EQ(run(chunk), whole) << "chunk " << chunk;
}

TEST(EffectPerformance, NewSoundTakesThePlaceOfThePlayingOne)
{
    MemoryDevice device;
    auto fx = std::make_shared<EffectPerformance>();
    device.mixer().addSource(fx);
    // 1000 frames, of which 300 are played before the second sound replaces it.
    fx->play(constantSound(0.5f, 1000));
    auto first = device.render(300);
    EXPECT_FLOAT_EQ(first.back(), 0.5f);
    EXPECT_TRUE(fx->isPlaying());
    fx->play(constantSound(0.25f, 500));
    auto second = device.render(600);
    EXPECT_FLOAT_EQ(second[0], 0.25f);
    // Left channel of frame 499, the last of the 500-frame second sound; frame 500 must be silent.
    EXPECT_FLOAT_EQ(second[2 * 499], 0.25f);
    EXPECT_FLOAT_EQ(second[2 * 500], 0.0f);  // ended: the first sound does not come back
    EXPECT_FALSE(fx->isPlaying());
}

TEST(EffectPerformance, MasterVolumeInHundredthsOfADecibel)
{
    struct Case { int32_t mB; float gain; };
    // Gain is 10^(mB / 2000): −1000 gives 10^−0.5 = 0.316228 and −600 gives 10^−0.3 = 0.501187.
    // From −10000 down, the output must be within 1e-5 of zero.
    const Case cases[] = {{0, 1.0f}, {-1000, 0.316228f}, {-2000, 0.1f}, {-600, 0.501187f},
                          {-10000, 0.0f}, {-20000, 0.0f}};
    for (const auto& c : cases) {
        MemoryDevice device;
        auto fx = std::make_shared<EffectPerformance>();
        device.mixer().addSource(fx);
        fx->setMasterVolume(c.mB);
        fx->play(constantSound(0.5f, 2000));
        auto out = device.render(1000);
        // Set before play, so the first frame must already be at the target with no glide.
        EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-5f) << c.mB;
        EXPECT_NEAR(out.back(), 0.5f * c.gain, 1e-5f) << c.mB;
    }
}

TEST(EffectPerformance, VolumeChangeWhilePlayingGlidesWithoutAJump)
{
    MemoryDevice device;
    auto fx = std::make_shared<EffectPerformance>();
    device.mixer().addSource(fx);
    fx->play(constantSound(0.5f, 5000));
    // Plays 500 frames so the volume change lands mid-sound.
    static_cast<void>(device.render(500));
    fx->setMasterVolume(-2000);
    auto out = device.render(1000);
    for (size_t i = 2; i < out.size(); i += 2)
        ASSERT_LE(std::fabs(out[i] - out[i - 2]), 0.5f * 0.9f / 1000 + 1e-6f);
    EXPECT_NEAR(out[out.size() - 2], 0.05f, 1e-5f);
    // The glide must be over by the last frame and the level must stay there.
    EXPECT_NEAR(device.render(10)[0], 0.05f, 1e-5f);
}

TEST(EffectPerformance, UndecodableBytesLeaveThePlayingSound)
{
    MemoryDevice device;
    auto fx = std::make_shared<EffectPerformance>();
    device.mixer().addSource(fx);
    fx->play(constantSound(0.5f, 1000));
    std::string error;
    // A bare "RIFF" header fails to decode, and the playing sound must keep going.
    EXPECT_FALSE(fx->playWav({'R', 'I', 'F', 'F'}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FLOAT_EQ(device.render(10)[0], 0.5f);
    EXPECT_TRUE(fx->playWav(makeWav({"", 1, 0, 16, 1, 44100}, 0.01)));
    // The new 44100 sound starts at the first frame of this render, so frame 10 matches the signal
    // at 10 / kSampleRate.
    EXPECT_NEAR(device.render(100)[2 * 10], signal(10.0 / kSampleRate), 1e-3);
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FLOAT_EQ(peak(device.render(100)), 0.0f);
}

// Without a sound device the clock pulls the mixer in real time: a sound of a
// tenth of a second plays to its end, and the frames follow the clock.
TEST(ClockDeviceTest, RendersTheMixerInRealTimeWithoutASoundCard)
{
    using Clock = std::chrono::steady_clock;
    // Taken before the device exists, so the elapsed time is an upper bound for the rendered
    // frames.
    const auto begun = Clock::now();
    ClockDevice device;
    auto fx = std::make_shared<EffectPerformance>();
    device.mixer().addSource(fx);
    fx->play(constantSound(0.5f, kSampleRate / 10));
    // A generous bound so a loaded machine cannot hang the test.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (fx->isPlaying() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(fx->isPlaying());
    const int64_t frames = device.framesRendered();
    const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    EXPECT_GE(frames, kSampleRate / 10);
    // Never ahead of real time (by more than one buffer).
    EXPECT_LE(frames, int64_t(seconds * kSampleRate) + SdlDeviceOptions{}.bufferFrames);
}

class SdlDeviceFormats : public ::testing::TestWithParam<SampleFormat> {};

// With SDL_AUDIODRIVER=dummy the device runs without a sound card and keeps pulling frames.
TEST_P(SdlDeviceFormats, RunsOnTheDummyDriver)
{
    SdlDevice device;
    std::string error;
    // Opened with the given sample format and a buffer of 512 frames.
    ASSERT_TRUE(device.open({GetParam(), 512}, &error)) << error;
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_GT(device.bufferFrames(), 0);
    auto fx = std::make_shared<EffectPerformance>();
    device.mixer().addSource(fx);
    // 100000 frames, so the sound outlasts the 4096 frames waited for.
    fx->play(constantSound(0.5f, 100000));
    // The device pulls frames at its own pace: waited for, however busy the machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (device.framesRendered() < 4096 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(device.framesRendered(), 4096);
    device.close();
    EXPECT_FALSE(device.isOpen());
    // After close the count must freeze, showing that no more callbacks run.
    const int64_t frozen = device.framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device.framesRendered(), frozen);
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlDeviceFormats, ::testing::Values(SampleFormat::F32, SampleFormat::S16),
                         [](const auto& info) { return std::string(info.param == SampleFormat::F32 ? "F32" : "S16"); });

// Opening the device leaves the program's signals alone: SIGTERM from a
// desktop's logout and SIGINT from a terminal still end it.
TEST(SdlDeviceSignals, TheProgramStillEndsOnSigtermAndSigint)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string outcome = cad::testing::endsOnSignalAfter(
            [] {
                // Static, so the device stays open after the lambda returns and the signal arrives
                // while it is open.
                static SdlDevice device;
                return device.open({SampleFormat::F32, 512}, nullptr);
            },
            signal);
        // The empty outcome is the expected result for each signal.
        EXPECT_EQ(outcome, "") << "signal " << signal;
    }
}
