// Prints the time ApplyTheme takes for one theme change (the backdrop's wide
// picture, the menu, both screens and both panels, decoded from the program's
// own FOND pictures), through either screen's theme picture, and the options
// panel's opening and closing times on the real exercise and games screens,
// loaded as a player choice loads them (menu, backdrop, record holder over a
// player table, the style), with a real record save at each closing. Runs in a
// temporary game folder; headless: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy.
//   bench_options [-platform offscreen|xcb] [--rounds N]
#include "../support/BenchGameFolder.h"
#include "../support/BenchSupport.h"
#include "exercise/Form_rythme.h"
#include "forms/Form.h"
#include "games/Form_jeux.h"
#include "games/GameButtons.h"
#include "games/GameLauncher.h"
#include "menu/Form_choix_rythme.h"
#include "options/OptionsPanel.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace cad;
using namespace cad::forms;
using namespace cad::options;

namespace {

// Wall-clock and this thread's processor time of each round, in milliseconds:
// on a busy machine the wall clock also counts the time other programs ran.
struct Samples {
    std::vector<double> wall, cpu;
};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

template <class F> void measure(Samples& s, F&& step)
{
    QElapsedTimer t;
    const double cpu = threadCpuMs();
    t.start();
    step();
    s.wall.push_back(double(t.nsecsElapsed()) / 1e6);
    s.cpu.push_back(threadCpuMs() - cpu);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char* what, const Samples& s, const char* goal)
{
    std::printf("%-50s wall median %7.2f ms, worst %7.2f ms; processor median %7.2f ms  %s\n", what,
                median(s.wall), *std::max_element(s.wall.begin(), s.wall.end()), median(s.cpu), goal);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = cad::bench::roundsArg(argc, argv, 16);
    setEndAction([] {});
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;

    // What "Suivant" loads: the menu, the backdrop, the exercise screen (and
    // through its theme the games screen), for a new player.
    auto& holder = get<Form_nouveau_joueur>();
    holder.Command1->setValue(true);
    holder.Text_nom->setText("Banc");
    holder.Command_UpdateRecord->setValue(true);
    get<Form_choix_rythme>();
    get<Form_accueil>().Show();
    Form_rythme& exercise = get<Form_rythme>();
    if (!isLoaded<Form_jeux>()) {
        std::printf("FAILED the games screen was not loaded by the theme\n");
        return 1;
    }
    Form_jeux& games = get<Form_jeux>();
    std::printf("style %s, %d bands\n", exercise.music().hasStyle() ? "loaded" : "MISSING",
                exercise.LIST_Bands->ListCount());
    exercise.Show();
    games::launchGame(*games::gameButton("LabelB4"), games::GameMenu::of(get<Form_choix_rythme>()));

    OptionsPanel& ex = exercise.optionsPanel();
    OptionsPanel& ga = games.optionsPanel();
    ex.themePicture_Click(0);  // warm-up: the picture decoders load once
    Samples theme, gamesTheme, opening, closing, gamesOpening, gamesClosing;
    for (int i = 0; i < rounds; ++i) {
        measure(opening, [&] { ex.Label_option_Click(); });
        QCoreApplication::processEvents();
        measure(theme, [&] { ex.themePicture_Click(i % kThemeCount); });
        QCoreApplication::processEvents();
        measure(closing, [&] { ex.Image_cacher_options_Click(); });
        QCoreApplication::processEvents();
        measure(gamesOpening, [&] { ga.Label_option_Click(); });
        QCoreApplication::processEvents();
        measure(gamesTheme, [&] { ga.themePicture_Click((i + 3) % kThemeCount); });
        QCoreApplication::processEvents();
        measure(gamesClosing, [&] { ga.Image_cacher_options_Click(); });
        QCoreApplication::processEvents();
    }
    print("ApplyTheme from the exercise panel (6 surfaces)", theme, "goal < 50 ms");
    print("ApplyTheme from the games panel (6 surfaces)", gamesTheme, "goal < 50 ms");
    print("exercise panel opening", opening, "");
    print("exercise panel closing (with the record save)", closing, "");
    print("games panel opening (two players)", gamesOpening, "");
    print("games panel closing (with the record save)", gamesClosing, "");
    End();
    return 0;
}
