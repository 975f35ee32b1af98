// Prints, in one run: onset errors at three device buffer sizes, the delay from a right
// answer to its sound in the device stream, how much faster than real time the engine
// renders, the CPU a chosen idle controller costs, and the memory of three performances.
// Usage: cad_engine_bench [--cpu-seconds N]   (runs under SDL_AUDIODRIVER=dummy too)
#include "../support/BenchSupport.h"
#include "audio/Device.h"
#include "audio/EffectPerformance.h"
#include "input/Joystick.h"
#include "music/Engine.h"
#include "music/Performance.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QTimer>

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
