// Prints, side by side in one run: the exercise screen's load, the time from
// "Jouer/Rejouer" to the first sample of the question in the device stream, the
// time from the validating key to the first sample of the answer sound, how long
// the engine takes to fill one device period, and the resident memory with the
// menu, the exercise screen and the games screen loaded.
// Usage: bench_exercise [--period FRAMES]   (the program's period by default; SDL's
// dummy driver unless another is set)
#include "../support/BenchGameFolder.h"
#include "../support/BenchSupport.h"
#include "audio/Device.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "games/Form_jeux.h"
#include "menu/Form_choix_rythme.h"
#include "music/Engine.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// Everything the screen plays, mixed before the device: notes when the first
// sound reaches the stream, and how long each period took to fill.
struct Probe : audio::Source {
    void render(float* out, int frames) override
    {
        const auto t0 = Clock::now();
        inner.render(out, frames);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        worstUs = std::max(worstUs.load(), us);
        totalUs = totalUs.load() + us;
        ++periods;
        float peak = 0;
        for (int i = 0; i < 2 * frames; ++i)
            peak = std::max(peak, std::fabs(out[i]));
        lastPeak = peak;
        if (armed.load() && peak > 1e-3f) {
            heardAt = Clock::now();
            armed = false;
        }
    }
    audio::Mixer inner;
    std::atomic<bool> armed{false};
    std::atomic<float> lastPeak{0};
    std::atomic<double> worstUs{0}, totalUs{0};
    std::atomic<long> periods{0};
    Clock::time_point heardAt;
};

using cad::bench::rssKb;

void waitSilence(Probe& probe)
{
    const auto t0 = Clock::now();
    while (probe.lastPeak.load() > 1e-4f && Clock::now() - t0 < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Runs `act` and waits for its first sound in the stream; milliseconds.
double heard(Probe& probe, const std::function<void()>& act)
{
    probe.armed = true;
    const auto t0 = Clock::now();
    act();
    while (probe.armed.load() && Clock::now() - t0 < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (probe.armed.exchange(false))
        return NAN;
    return std::chrono::duration<double, std::milli>(probe.heardAt - t0).count();
}

std::string medianMax(std::vector<double> ms)
{
    ms.erase(std::remove_if(ms.begin(), ms.end(), [](double v) { return std::isnan(v); }), ms.end());
    if (ms.empty())
        return "no sound heard";
    std::sort(ms.begin(), ms.end());
    char buf[96];
    std::snprintf(buf, sizeof buf, "median %.2f ms, max %.2f ms (%zu runs)", ms[ms.size() / 2], ms.back(), ms.size());
    return buf;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int period = audio::SdlDeviceOptions{}.bufferFrames;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--period") == 0)
            period = std::max(16, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;
    forms::setEndAction([] {});
    forms::setMsgBoxHandler([](const QString& text, const QString&) {
        std::printf("message: %s\n", qPrintable(text));
    });

    const long rss0 = rssKb();
    audio::SdlDevice device;
    std::string error;
    if (!device.open({audio::SampleFormat::F32, period}, &error)) {
        std::printf("no audio device: %s\n", error.c_str());
        return 1;
    }
    auto synth = music::Engine::create({}, &error);
    if (!synth) {
        std::printf("no synthesizer: %s\n", error.c_str());
        return 1;
    }
    auto probe = std::make_shared<Probe>();
    probe->inner.addSource(synth);
    device.mixer().addSource(probe);
    Form_rythme::setAudio(synth, &probe->inner);

    // A new player, the menu, then the exercise screen's load (which loads the games screen).
    Form_nouveau_joueur& holder = forms::get<Form_nouveau_joueur>();
    holder.Command1->setValue(true);
    holder.Text_nom->setText("Bench");
    Form_choix_rythme& menu = forms::get<Form_choix_rythme>();
    if (!menu.findControl("Label_NN"))
        (new forms::Label(&menu, "Label_NN"))->setVisible(false);
    menu.control<forms::Label>("Label_NN").setCaption("12");
    // As after "Suivant": the menu, then the backdrop, then the exercise screen.
    forms::get<Form_accueil>().Show();
    QCoreApplication::processEvents();
    const auto t0 = Clock::now();
    Form_rythme& f = forms::get<Form_rythme>();
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    forms::get<Form_jeux>();
    for (int k = 1; k <= 8; ++k)
        f.NB[k]->setCaption(QString::number(88 + k));
    f.Show();
    QCoreApplication::processEvents();
    const long rssLoaded = rssKb();

    std::vector<double> question, answer;
    // The first run paints the screen for the first time; it is not counted.
    for (int i = -1; i < 20; ++i) {
        f.Label_arret_Click();
        waitSilence(*probe);
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 5)));
        const double q = heard(*probe, [&] { f.question_Click(); });
        // The music silenced, the cursor on the asked cell, then Space.
        f.music().stopAll();
        waitSilence(*probe);
        const int slot = f.Label_question->Caption().toInt();
        const int cell = slot <= 4 ? slot : slot + 1;
        f.centreCursor();
        f.Shape[5]->setBorderColor(0xFFFFFF);
        f.Shape[cell]->setBorderColor(0x0000FF);
        const double a = heard(*probe, [&] { f.Form_KeyDown(32, 0); });
        if (i >= 0) {
            question.push_back(q);
            answer.push_back(a);
        }
        f.Label_vrai->setVisible(false);
        f.answerSounds().performance().stop();
    }
    f.Label_arret_Click();

    const double periodMs = 1000.0 * period / audio::kSampleRate;
    const long periods = std::max(1L, probe->periods.load());
    std::printf("%-58s %s\n", "measure", "value");
    std::printf("%s\n", std::string(100, '-').c_str());
    std::printf("%-58s %.1f ms\n", "exercise screen load (with the games screen)", loadMs);
    std::printf("%-58s %d frames (%.2f ms), driver %s\n", "device period", device.bufferFrames(), periodMs,
                device.driverName().c_str());
    std::printf("%-58s %s\n", "\"Jouer/Rejouer\" -> first sample in the stream", medianMax(question).c_str());
    std::printf("%-58s %s\n", "Space on the right cell -> first sample of the sound", medianMax(answer).c_str());
    std::printf("%-58s mean %.3f ms, worst %.3f ms for a %.2f ms period\n", "time to fill one period",
                probe->totalUs.load() / periods / 1000.0, probe->worstUs.load() / 1000.0, periodMs);
    std::printf("%-58s %.1f MB (%.1f MB before the screens)\n", "resident memory: menu, exercise and games loaded",
                rssLoaded / 1024.0, rss0 / 1024.0);
    forms::End();
    return 0;
}
