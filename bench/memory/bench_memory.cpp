// Prints the program's resident memory (VmRSS) after each step of the road a
// player takes through the real screens: the player screen, the menu after
// "Suivant" (backdrop, exercise and games screens loaded), level 1a on the
// exercise screen with its figure playing, the options panel with an
// instrument chosen, a one-player game playing, and the listening catalogue
// with a figure playing. Each step lets the event loop run for a while first,
// as a player would look at the screen. Also prints the processor time the
// process burns while the menu is left alone after "Suivant".
// The SoundFont is the engine's own choice: name one with CADENCELLO_SOUNDFONT.
// On a desktop (tests/support/under_xvfb.sh) or headless:
// QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy.
//   bench_memory [--instrument N (0..43, default 7)] [--settle MS (default 600)]
//                [--smaps FILE: copies /proc/self/smaps there after the last step]
#include "../support/BenchGameFolder.h"
#include "../support/BenchSupport.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/Form_jeux.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"
#include "music/Engine.h"
#include "options/OptionsPanel.h"
#include "shell/KeyboardLocks.h"
#include "shell/Screen.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_resolution.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

using namespace cad::forms;

namespace {

int intArg(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// Lets the event loop run for `ms` milliseconds (paints, timers, music).
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

long worst = 0;

// A field of /proc/self/status in KiB (RssAnon, RssFile, RssShmem); 0 when unknown.
long statusKb(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

void step(const char* what)
{
    const long kb = cad::bench::rssKb();
    worst = std::max(worst, kb);
    std::printf("%-40s VmRSS %7.1f MB  (heap and other private %5.1f, files %5.1f, shared %4.1f)\n", what,
                kb / 1024.0, statusKb("RssAnon:") / 1024.0, statusKb("RssFile:") / 1024.0,
                statusKb("RssShmem:") / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    QApplication::setQuitOnLastWindowClosed(false);
    const int instrument = std::clamp(intArg(argc, argv, "--instrument", 7), 0, 43);
    const int pause = std::max(0, intArg(argc, argv, "--settle", 600));
    setEndAction([] {});
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;
    Form_accueil::setLockBackendFactory([] { return std::make_unique<cad::shell::NoKeyboardLocks>(); });
    std::printf("SoundFont %s, instrument %d, %s\n", cad::music::defaultSoundFontPath().c_str(), instrument,
                qPrintable(QGuiApplication::platformName()));

    // The start-up check hands over to the player screen; a player is made there.
    get<Form_resolution>();
    get<Form_joueurs>().Show();
    get<Form_joueurs>().Command_nouveau_Click();
    Form_nouveau_joueur& holder = get<Form_nouveau_joueur>();
    holder.Text_nom->setText("Banc");
    holder.Option1->setValue(false);
    holder.Option2->setValue(true);
    holder.Command_save_Click();
    settle(pause);
    // The player screen comes back with the new player in its list.
    Form_joueurs& players = get<Form_joueurs>();
    for (int i = 0; i < players.DBCombo1->ListCount(); ++i)
        if (players.DBCombo1->List(i) == "Banc")
            players.DBCombo1->setListIndex(i);
    settle(pause);
    step("player screen");

    // "Suivant": the menu over the backdrop, the exercise and games screens loaded.
    const double cpu0 = processCpuMs(), ui0 = threadCpuMs();
    players.Label_jouer_Click();
    if (!isLoaded<Form_choix_rythme>() || !get<Form_choix_rythme>().isVisible()) {
        std::printf("FAILED the menu did not open\n");
        return 1;
    }
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    const double cpu1 = processCpuMs(), ui1 = threadCpuMs();
    settle(std::max(pause, 1000));
    const double cpu2 = processCpuMs(), ui2 = threadCpuMs();
    step("menu");
    std::printf("  login: %.0f ms processor on the UI thread, %.0f ms on the others; then idle %d ms: "
                "%.0f ms on the UI thread, %.0f ms on the others\n",
                ui1 - ui0, (cpu1 - cpu0) - (ui1 - ui0), std::max(pause, 1000), ui2 - ui1,
                (cpu2 - cpu1) - (ui2 - ui1));

    // Level 1a, its figure played.
    menu.control<Label>("Label_1a").Click();
    Form_rythme& ex = get<Form_rythme>();
    ex.question_Click();
    settle(pause);
    step("exercise (level 1a, figure playing)");

    // The options panel, an instrument chosen.
    ex.Label_option_Click();
    ex.control<Image>(QString("Image_instrument_%1").arg(instrument)).Click();
    settle(pause);
    step("options panel (instrument chosen)");
    ex.Image_cacher_options_Click();
    ex.Label_arret_Click();
    ex.Image_retour_Click();
    settle(pause / 4);

    // A one-player game in half notes, playing.
    menu.control<Label>("LabelB1").Click();
    Form_jeux& g = get<Form_jeux>();
    g.question_Click();
    settle(pause);
    step("game (one player, playing)");
    g.Label_arret_Click();
    g.Image_retour_Click();
    settle(pause / 4);

    // The listening catalogue, a figure played.
    menu.Image_ecoute_Click();
    Form_ecouter& listen = get<Form_ecouter>();
    listen.Image_Click(1);
    settle(pause);
    step("listening (figure playing)");

    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--smaps") == 0) {
            QFile from("/proc/self/smaps"), to(QString::fromLocal8Bit(argv[i + 1]));
            if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
                to.write(from.readAll());
        }
    std::printf("%-40s VmRSS %7.1f MB\n", "worst step", worst / 1024.0);
    End();
    return 0;
}
