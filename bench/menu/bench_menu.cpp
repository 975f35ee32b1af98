// Prints the time to load the menu (all its controls, the refresh, the
// background and the texts), one level refresh, and one level launch (eight
// figure pictures decoded and shown, the tempo sent, the exercise screen
// shown), in a temporary game folder with one player.
//   bench_menu [--rounds N]
#include "../support/BenchGameFolder.h"
#include "../support/BenchSupport.h"
#include "exercise/Form_rythme.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "levels/ExerciseSetUp.h"
#include "levels/LevelLauncher.h"
#include "levels/LevelTable.h"
#include "menu/Form_choix_rythme.h"
#include "menu/RefreshLevelMenu.h"
#include "shell/Screen.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/PasswordHash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace cad::forms;

using cad::bench::flushDeletes;
using cad::bench::measure;
using cad::bench::print;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = cad::bench::roundsArg(argc, argv, 30);
    setEndAction([] {});
    // The exercise screen loads the style from the game folder, as the game does.
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;
    cad::startup::setPasswordIterations(1000);
    Form_accueil::setLockBackendFactory([] { return std::make_unique<cad::shell::NoKeyboardLocks>(); });
    cad::shell::setScreenSize(1024, 768);

    Form_joueurs& j = get<Form_joueurs>();
    j.Show();
    j.Command_nouveau_Click();
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Text_nom->setText("Banc");
    h.Option2->setValue(true);
    h.Command_save_Click();
    flushDeletes();
    get<Form_joueurs>().DBCombo1->setListIndex(0);
    h.Label_binaire1->setCaption("46");
    h.Label_binaire2->setCaption("12");
    h.Label_ternaire->setCaption("12");

    print("menu load (all controls, refresh, background, texts)",
          measure(
              rounds,
              [] {
                  unload<Form_choix_rythme>();
                  flushDeletes();
              },
              [] { get<Form_choix_rythme>(); }),
          rounds);
    print("one RefreshLevelMenu (46, 12, 12)", measure(rounds, [] {}, [] { RefreshLevelMenu(); }), rounds);

    print("one figure picture read and decoded (\"461\")",
          measure(rounds * 8, [] {}, [] { cad::levels::figurePicture(QStringLiteral("461")); }), rounds * 8);
    try {
        get<Form_rythme>();
        const cad::levels::LevelRow& level = *cad::levels::levelRow("Niveau46");
        print("one level launch (Niveau46: 8 pictures, tempo, show)",
              measure(
                  rounds, [] { get<Form_rythme>().Hide(); }, [&] { cad::levels::launchLevel(level); }),
              rounds);
    } catch (const std::exception& e) {
        std::printf("level launch: not measured (%s)\n", e.what());
    }
    End();
    return 0;
}
