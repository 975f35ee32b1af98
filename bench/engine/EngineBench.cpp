// Prints, in one run: onset errors at three device buffer sizes, the delay from a right
// answer to its sound in the device stream, how much faster than real time the engine
// renders, the heap allocations and frees made on the audio thread in steady play, the
// audio callback's worst and 99.9th-percentile time at a 64-frame buffer while the user
// interface sends commands as fast as it can, the CPU a chosen idle controller costs,
// and the memory of three performances.
// Usage: cad_engine_bench [--cpu-seconds N]   (runs under SDL_AUDIODRIVER=dummy too)
#include "../support/BenchSupport.h"
#include "AllocationCounter.h"
#include "audio/Device.h"
#include "audio/EffectPerformance.h"
#include "input/Joystick.h"
#include "music/Engine.h"
#include "music/Performance.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QTimer>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace cad;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int64_t kRate = audio::kSampleRate;

struct Row {
    std::string what;
    std::string value;
};
std::vector<Row> rows;

void add(const std::string& what, const char* fmt, double v, const char* unit)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    rows.push_back({what, std::string(buf) + " " + unit});
}

int64_t exactFrame(int64_t tick, int ppq, double tempo)
{
    return tick * 60 * kRate * 100 / (int64_t(ppq) * std::llround(tempo * 100));
}

style::Band woodBand()
{
    style::Band b;
    b.name = "wood";
    b.rhythm = {true, 0, 76};
    b.click = {true, 0, 37};
    return b;
}

style::Motif oneNote(uint32_t tick)
{
    style::Motif m;
    m.name = "note";
    m.notes.push_back({tick, 60, style::Part::Rhythm, 127});
    m.lengthTicks = tick + 60;
    return m;
}

// Largest distance between a note's exact frame and the first sample of it in the
// stream, over notes at awkward ticks and tempos.
double largestOnsetError(int bufferFrames)
{
    audio::MemoryDevice device;
    auto engine = music::Engine::create();
    device.mixer().addSource(engine);
    auto perf = engine->createPerformance();
    perf->playSegment(music::Segment::fromBand(woodBand()));
    static_cast<void>(device.render(256, bufferFrames));
    int64_t worst = 0;
    const double tempos[] = {61, 100, 137, 152, 240, 450};
    const uint32_t ticks[] = {1, 7, 95, 241, 333, 480, 719};
    for (double tempo : tempos) {
        for (uint32_t tick : ticks) {
            perf->stopAll();
            perf->sendTempo(perf->musicTime(), tempo);
            // Let the stop and the tempo reach the stream before the note starts.
            static_cast<void>(device.render(bufferFrames, bufferFrames));
            const int64_t before = device.framesRendered();
            const int64_t origin = engine->framesRendered();  // the next block starts here
            perf->playSegment(music::Segment::fromMotif(oneNote(tick), 480));
            const int64_t exact = origin + exactFrame(tick, 480, tempo);
            const int frames = int(exact - before) + 8192;
            const auto out = device.render((frames + bufferFrames - 1) / bufferFrames * bufferFrames, bufferFrames);
            // Skip what the device had buffered before the stop took effect.
            size_t i = size_t(std::max<int64_t>(0, origin - before)) * 2;
            while (i < out.size() && std::fabs(out[i]) < 1e-4f)
                ++i;
            const int64_t heard = before + int64_t(i / 2);
            worst = std::max<int64_t>(worst, std::llabs(heard - exact));
        }
    }
    return double(worst);
}

// Forwards a source and notes when its first sound reaches the device stream.
struct Probe : audio::Source {
    explicit Probe(std::shared_ptr<audio::Source> s) : inner(std::move(s)) {}
    void render(float* out, int frames) override
    {
        inner->render(out, frames);
        if (armed.load() && std::any_of(out, out + 2 * frames, [](float v) { return v != 0.0f; })) {
            heardAt = Clock::now();
            armed = false;
        }
    }
    std::shared_ptr<audio::Source> inner;
    std::atomic<bool> armed{false};
    Clock::time_point heardAt;
};

void answerLatency(int bufferFrames)
{
    audio::SdlDevice device;
    std::string error;
    if (!device.open({audio::SampleFormat::F32, bufferFrames}, &error)) {
        rows.push_back({"right answer -> stream (" + std::to_string(bufferFrames) + ")", "no audio: " + error});
        return;
    }
    auto fx = std::make_shared<audio::EffectPerformance>();
    auto probe = std::make_shared<Probe>(fx);
    device.mixer().addSource(probe);
    std::vector<int16_t> pcm(size_t(kRate / 5) * 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(8000 * std::sin(double(i / 2) * 0.05));
    const auto wav = audio::encodeWav16(pcm, 2, int(kRate));
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(13 * (i % 5) + 30));
        probe->armed = true;
        const auto t0 = Clock::now();
        fx->playWav(wav);
        fx->setMasterVolume(-1000);
        while (probe->armed.load() && Clock::now() - t0 < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ms.push_back(std::chrono::duration<double, std::milli>(probe->heardAt - t0).count());
        fx->stop();
    }
    std::sort(ms.begin(), ms.end());
    const std::string label = "right answer -> first sample in stream, buffer " + std::to_string(device.bufferFrames()) +
                              " (" + device.driverName() + ")";
    char buf[96];
    std::snprintf(buf, sizeof buf, "median %.2f ms, max %.2f ms (+%.1f ms buffer to the speaker)", ms[ms.size() / 2],
                  ms.back(), 1000.0 * device.bufferFrames() / kRate);
    rows.push_back({label, buf});
}

double realTimeFactor()
{
    audio::MemoryDevice device;
    auto engine = music::Engine::create();
    device.mixer().addSource(engine);
    auto a = engine->createPerformance();
    auto b = engine->createPerformance();
    auto fx = std::make_shared<audio::EffectPerformance>();
    device.mixer().addSource(fx);
    style::Band piano;
    piano.rhythm = {false, 0, 60};
    piano.click = {true, 0, 37};
    a->playSegment(music::Segment::fromBand(piano));
    b->playSegment(music::Segment::fromBand(woodBand()));
    style::Motif bar;
    for (uint32_t t = 0; t < 1920; t += 240)
        bar.notes.push_back({t, 200, t % 480 ? style::Part::Rhythm : style::Part::Click, 100});
    bar.lengthTicks = 1920;
    const auto seg = music::Segment::fromMotif(bar, 480);
    audio::Sound sound;
    sound.samples.assign(size_t(kRate) * 2, 0.1f);
    auto shared = std::make_shared<const audio::Sound>(sound);
    const int seconds = 30;
    const auto t0 = Clock::now();
    for (int s = 0; s < seconds; ++s) {
        if (s % 2 == 0) {  // a bar at 120 lasts two seconds
            a->playSegment(seg);
            b->playSegment(seg);
        }
        fx->play(shared);
        static_cast<void>(device.render(int(kRate), 1024));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return seconds / wall;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void idleControllerCpu(int seconds)
{
    if (!input::initialize()) {
        rows.push_back({"CPU with a controller chosen, no input", "no joystick subsystem"});
        return;
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    SDL_Joystick* virt = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    input::Joystick joy;
    if (!virt || !joy.open(SDL_JoystickInstanceID(virt)) || !joy.acquire()) {
        rows.push_back({"CPU with a controller chosen, no input", "no virtual joystick"});
        return;
    }
    int notes = 0;
    QObject::connect(&joy, &input::Joystick::changed, [&notes] { ++notes; });
    const double c0 = cpuSeconds();
    const auto t0 = Clock::now();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - c0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f ms over %.1f s (%.2f%% of a core), %d notifications", cpu * 1000, wall,
                  100.0 * cpu / wall, notes);
    rows.push_back({"CPU with a controller chosen, no input", buf});
    joy.close();
    // For comparison: the cost of waking up every 10 ms with nothing to do.
    QTimer idle;
    idle.start(input::Joystick::kDefaultPollMs);
    const double c1 = cpuSeconds();
    const auto t1 = Clock::now();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double wall1 = std::chrono::duration<double>(Clock::now() - t1).count();
    const double cpu1 = cpuSeconds() - c1;
    std::snprintf(buf, sizeof buf, "%.0f ms over %.1f s (%.2f%% of a core)", cpu1 * 1000, wall1, 100.0 * cpu1 / wall1);
    rows.push_back({"  the same wait with an empty 10 ms timer", buf});
    SDL_JoystickClose(virt);
    SDL_JoystickDetachVirtual(index);
}

// A bar as the screens play it: the click on each beat, the rhythm on eighths, so
// that two or more notes often fall due in one block.
music::Segment beatBar()
{
    style::Motif bar;
    bar.name = "bar";
    for (uint32_t t = 0; t < 1920; t += 240) {
        bar.notes.push_back({t, 200, style::Part::Rhythm, 100});
        if (t % 480 == 0)
            bar.notes.push_back({t, 100, style::Part::Click, 90});
    }
    bar.lengthTicks = 1920;
    return music::Segment::fromMotif(bar, 480);
}

// The audio callback at a device buffer of 64 frames. A thread stands in for the
// sound card's: every 64 / 44100 s it pulls 64 frames from a mixer holding the engine
// with two performances and a sound voice, asking for real-time scheduling as SDL's
// audio thread does. With `hammer`, this thread (the user interface) sends tempo,
// volume, play and stop commands as fast as it can; without, it plays a bar every two
// seconds and a fresh answer sound twice a second (steady play), each sound's only
// reference handed to the voice as the answer sounds do.
void audioThreadRun(const std::string& label, double seconds, bool hammer)
{
    constexpr int kBuffer = 64;
    audio::Mixer mixer;
    auto engine = music::Engine::create();
    if (!engine) {
        rows.push_back({"audio thread, " + label, "no engine"});
        return;
    }
    mixer.addSource(engine);
    auto a = engine->createPerformance();
    auto b = engine->createPerformance();
    auto fx = std::make_shared<audio::EffectPerformance>();
    mixer.addSource(fx);
    style::Band piano;
    piano.name = "piano";
    piano.rhythm = {false, 0, 60};
    piano.click = {true, 0, 37};
    a->playSegment(music::Segment::fromBand(piano));
    b->playSegment(music::Segment::fromBand(woodBand()));
    const auto bar = beatBar();
    std::vector<int16_t> pcm(size_t(kRate / 10) * 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(6000 * std::sin(double(i / 2) * 0.07));
    const auto wav = audio::encodeWav16(pcm, 2, int(kRate));
    const auto decoded = audio::decodeWav(wav);
    const std::shared_ptr<const audio::Sound> sound = std::make_shared<const audio::Sound>(*decoded);

    std::vector<double> ms;
    ms.reserve(size_t(seconds * double(kRate) / kBuffer) + 4096);
    std::atomic<bool> done{false};
    std::atomic<bool> realTime{false};
    const auto counted0 = bench::allocationCount();
    std::thread card([&] {
        sched_param param{};
        param.sched_priority = std::max(1, sched_get_priority_max(SCHED_FIFO) / 2);
        realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        float out[2 * kBuffer];
        const auto period = std::chrono::nanoseconds(int64_t(kBuffer) * 1000000000 / kRate);
        auto next = Clock::now();
        while (!done.load()) {
            next += period;
            std::this_thread::sleep_until(next);
            const auto t0 = Clock::now();
            bench::countThisThread(true);
            mixer.render(out, kBuffer);
            bench::countThisThread(false);
            if (ms.size() < ms.capacity())
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    });
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    long commands = 0;
    if (hammer) {
        for (int i = 0; Clock::now() < end; ++i) {
            a->sendTempo(a->musicTime(), 60 + i % 200);
            a->setMasterVolume(-(i % 3000));
            b->setMasterVolume(-(i % 2000));
            a->playSegment(bar);
            b->playSegment(bar);
            fx->play(sound);
            commands += 6;
            if (i % 4 == 3) {
                a->stopAll();
                b->stopAll();
                fx->stop();
                commands += 3;
            }
        }
    } else {
        for (int i = 0; Clock::now() < end; ++i) {
            if (i % 4 == 0) {
                a->playSegment(bar);
                b->playSegment(bar);
            }
            fx->playWav(wav);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    done = true;
    card.join();
    const auto counted = bench::allocationCount();
    char buf[200];
    const std::string sched = realTime ? "real-time thread" : "ordinary thread: no real-time scheduling here";
    if (!hammer) {
        std::snprintf(buf, sizeof buf, "%ld allocations, %ld frees in %zu callbacks", counted.allocations - counted0.allocations,
                      counted.frees - counted0.frees, ms.size());
        rows.push_back({"audio thread heap use, " + label, buf});
    }
    std::sort(ms.begin(), ms.end());
    const double p999 = ms.empty() ? 0.0 : ms[size_t(0.999 * double(ms.size() - 1))];
    std::snprintf(buf, sizeof buf, "worst %.3f ms, 99.9th percentile %.3f ms of %.3f ms (%s)", ms.empty() ? 0.0 : ms.back(),
                  p999, 1000.0 * kBuffer / double(kRate), sched.c_str());
    rows.push_back({"callback time at buffer 64, " + label, buf});
    if (hammer) {
        std::snprintf(buf, sizeof buf, "%.0f commands/s, %ld allocations, %ld frees on the audio thread",
                      double(commands) / seconds, counted.allocations - counted0.allocations, counted.frees - counted0.frees);
        rows.push_back({"  commands sent meanwhile", buf});
    }
}

using cad::bench::rssKb;

void memory()
{
    const long base = rssKb();
    const auto t0 = Clock::now();
    auto engine = music::Engine::create();
    std::vector<std::unique_ptr<music::Performance>> perfs;
    for (int i = 0; i < 3; ++i)
        perfs.push_back(engine->createPerformance());
    const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    audio::MemoryDevice device;
    device.mixer().addSource(engine);
    for (auto& p : perfs)
        p->playSegment(music::Segment::fromMotif(oneNote(0), 480));
    static_cast<void>(device.render(int(kRate)));
    const auto t1 = Clock::now();
    auto fourth = engine->createPerformance();
    const double nextMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    add("memory (RSS) added by the engine and three performances", "%.1f", (rssKb() - base) / 1024.0, "MB");
    add("start-up: engine and SoundFont, then three performances", "%.1f", startMs, "ms");
    add("start-up: one more performance on the loaded engine", "%.3f", nextMs, "ms");
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int cpuSecondsToRun = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            cpuSecondsToRun = std::max(1, std::atoi(argv[i + 1]));
    QCoreApplication app(argc, argv);

    memory();  // first, so the figure is not mixed with the other measurements
    for (int buffer : {64, 512, 4096})
        add("largest onset error, device buffer " + std::to_string(buffer), "%.0f", largestOnsetError(buffer), "frames");
    answerLatency(512);
    add("two performances and a sound voice render", "%.0f", realTimeFactor(), "x faster than real time");
    audioThreadRun("steady play, 10 s", 10, false);
    audioThreadRun("UI sending tempo, volume, play, stop, 5 s", 5, true);
    idleControllerCpu(cpuSecondsToRun);

    size_t width = 0;
    for (const auto& r : rows)
        width = std::max(width, r.what.size());
    std::printf("%-*s  %s\n", int(width), "measure", "value");
    std::printf("%s\n", std::string(width + 40, '-').c_str());
    for (const auto& r : rows)
        std::printf("%-*s  %s\n", int(width), r.what.c_str(), r.value.c_str());
    return 0;
}
