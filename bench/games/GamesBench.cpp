// Prints, in one run: the time the games screen takes to load (all of its set-up
// steps, with the shipped style), the time of one game launch (the layout and
// its tempo, the draw, 14 figure pictures decoded and shown), the time from each player's validating key to
// the first sample of that player's answer sound in the device stream when both
// players press within the same 10 ms, and the CPU a running two-player game
// costs over 10 seconds with no input.
// Usage: cad_games_bench [--cpu-seconds N]   (runs under SDL_AUDIODRIVER=dummy too)
#include "../support/BenchGameFolder.h"
#include "audio/Device.h"
#include "audio/Mixer.h"
#include "audio/Wav.h"
#include "engine/MusicEngine.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "games/Form_jeux.h"
#include "MenuStandIn.h"
#include "music/Engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

using namespace cad;
using Clock = std::chrono::steady_clock;

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One player's answer sounds as a source of the device, noting when their first
// sound reaches the stream.
struct Probe : audio::Source {
    explicit Probe(audio::Source& s) : inner(s) {}
    void render(float* out, int frames) override
    {
        inner.render(out, frames);
        if (armed.load() && std::any_of(out, out + 2 * frames, [](float v) { return v != 0.0f; })) {
            heardAt = Clock::now();
            armed = false;
        }
    }
    audio::Source& inner;
    std::atomic<bool> armed{false};
    Clock::time_point heardAt;
};

QByteArray level(int16_t value)
{
    const std::vector<int16_t> pcm(22050, value);
    const auto wav = audio::encodeWav16(pcm, 1, 22050);
    return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// Runs the event loop, idle between events, for `ms` milliseconds.
void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int cpuSecondsWanted = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cpu-seconds") == 0)
            cpuSecondsWanted = std::max(1, std::atoi(argv[i + 1]));
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;
    forms::setEndAction([] {});
    forms::setMsgBoxHandler([](const QString& text, const QString&) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });

    audio::SdlDevice device;
    std::string error;
    const bool audio = device.open({audio::SampleFormat::F32, 512}, &error);
    // The answer sounds are made on a mixer of their own, then moved to the device
    // behind one probe per player.
    audio::Mixer made;

    const std::map<std::string_view, QString> settings = {
        {"volume", "60"},    {"tempo", "100"},   {"instruments", "23"}, {"chrono", "600"}, {"balancino", "1"},
        {"compteur", "1"},   {"reponse", "1"},   {"bonus", "1"},        {"prof_v", "1"},   {"prof_f", "1"},
        {"prof_v2", "1"},    {"prof_f2", "1"}};
    auto& links = Form_jeux::links();
    links.record = [&](std::string_view field) {
        const auto it = settings.find(field);
        return it == settings.end() ? QStringLiteral("0") : it->second;
    };
    links.mixer = &made;
    links.sounds = [](const QString& name) {
        (void)name;
        return std::optional<QByteArray>(level(16000));
    };
    links.draw = [] { return 0.99; };  // the first question is cell 10
    // No program pictures here: the theme is timed by bench_options.
    links.applyTheme = [](Form_jeux&) {};

    std::printf("%-72s %s\n", "measure", "value");
    // Load: every set-up step of the screen, from a fresh screen each time.
    std::vector<double> loads;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = Clock::now();
        forms::get<Form_jeux>();
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (i + 1 < 7) {
            forms::get<Form_jeux>().Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::printf("%-72s median %.1f ms (first %.1f ms)\n", "games screen load", median(loads), loads[0]);

    // One launch, as a game button runs it on the loaded screen: a one-player
    // and a two-player 6/8 game in turn, the figures drawn by the program's
    // generator, their pictures decoded from the program's own resources.
    auto& menu = forms::get<testing::Form_menu_hote>();
    testing::Form_menu_hote::wire();
    std::vector<double> launches;
    for (int i = 0; i < 21; ++i) {
        const auto t0 = Clock::now();
        games::launchGame(*games::gameButton(i % 2 ? "LabelT6" : "LabelT3"), menu.menu());
        launches.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("%-72s median %.1f ms (first %.1f ms, max %.1f ms); goal 40 ms\n",
                "one game launch (layout, tempo, draw, 14 pictures)", median(launches), launches[0],
                *std::max_element(launches.begin(), launches.end()));

    games::GameButton row = *games::gameButton("Label15b");
    row.pool = {101, 14};
    games::launchGame(row, menu.menu(), testing::drawsInOrder(14));
    Form_jeux& f = forms::get<Form_jeux>();
    if (audio) {
        std::array<std::shared_ptr<Probe>, 2> probes;
        for (int p = 1; p <= 2; ++p) {
            made.removeSource(&f.sounds(p)->performance());
            probes[size_t(p - 1)] = std::make_shared<Probe>(f.sounds(p)->performance());
            device.mixer().addSource(probes[size_t(p - 1)]);
        }
        std::vector<double> p1, p2;
        for (int round = 0; round < 15; ++round) {
            f.question_Click();
            // Player 1 on cell 9 (wrong), player 2 on cell 10 (right).
            for (int c = 0; c < games::kCellCount; ++c) {
                f.frame(1, c).setBorderColor(c == 9 ? Form_jeux::kCursor1 : Form_jeux::kWhite);
                f.frame(2, c).setBorderColor(c == 10 ? Form_jeux::kCursor2 : Form_jeux::kWhite);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(7 * (round % 5) + 20));
            for (auto& probe : probes)
                probe->armed = true;
            const auto t1 = Clock::now();
            press(&f, Qt::Key_Space, Qt::NoModifier);
            std::this_thread::sleep_for(std::chrono::milliseconds(round % 10));
            const auto t2 = Clock::now();
            press(&f, Qt::Key_0, Qt::KeypadModifier);
            auto heard = [&] { return !probes[0]->armed.load() && !probes[1]->armed.load(); };
            while (!heard() && Clock::now() - t1 < std::chrono::seconds(2))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (heard()) {
                p1.push_back(std::chrono::duration<double, std::milli>(probes[0]->heardAt - t1).count());
                p2.push_back(std::chrono::duration<double, std::milli>(probes[1]->heardAt - t2).count());
            }
            for (auto& probe : probes)
                probe->armed = false;
            f.Label_arret_Click();
            for (int p = 1; p <= 2; ++p)
                f.sounds(p)->performance().stop();
        }
        for (auto& probe : probes)
            device.mixer().removeSource(probe.get());
        const double period = 1000.0 * device.bufferFrames() / audio::kSampleRate;
        char label[128];
        std::snprintf(label, sizeof label, "key -> first sample, both players within 10 ms, buffer %d (%s)",
                      device.bufferFrames(), device.driverName().c_str());
        auto maxOf = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        std::printf("%-72s player 1 median %.2f max %.2f ms; player 2 median %.2f max %.2f ms; %zu/15 rounds; "
                    "goal %.2f ms\n",
                    label, median(p1), maxOf(p1), median(p2), maxOf(p2), p2.size(), period + 1);
    } else {
        std::printf("%-72s no audio: %s\n", "key -> first sample", error.c_str());
    }

    // A running game with no input: the clock, the mascot and the bonus timer tick.
    f.question_Click();
    const double c0 = cpuSeconds();
    const auto w0 = Clock::now();
    run(cpuSecondsWanted * 1000);
    const double cpu = cpuSeconds() - c0;
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    std::printf("%-72s %.0f ms over %.1f s (%.2f%% of a core), countdown %s\n", "running game, no input", cpu * 1000,
                wall, 100.0 * cpu / wall, qPrintable(f.Label_timer->Caption()));
    forms::End();
    return 0;
}
