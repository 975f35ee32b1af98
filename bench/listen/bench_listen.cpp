// Prints the time to turn one page of the listening catalogue: the page
// button's click (the music stopped, the 27 pictures of the page read from the
// program's resources and decoded, the buttons' looks, the tempo timer
// started) and the screen painted, over every page of the three series in
// turn; and the screen's opening from the menu. Goal: a page under 30 ms.
//   bench_listen [--rounds N]
#include "../support/BenchGameFolder.h"
#include "../support/BenchSupport.h"
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"
#include "shell/Screen.h"
#include "startup/Form_nouveau_joueur.h"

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
    const int rounds = cad::bench::roundsArg(argc, argv, 22 * 5);
    setEndAction([] {});
    // The screen loads the style from the game folder, as the game does.
    cad::bench::GameFolder game(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"));
    if (!game.isValid())
        return 1;
    cad::shell::setScreenSize(1024, 768);

    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Command1->setValue(true);
    h.Text_nom->setText("Banc");
    h.Label_fond->setCaption("train");
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    menu.Show();

    print("listening screen opened from the menu",
          measure(
              std::max(1, rounds / 10),
              [] {
                  unload<Form_ecouter>();
                  flushDeletes();
              },
              [&](int) {
                  menu.Image_ecoute_Click();
                  get<Form_ecouter>().repaint();
              }),
          std::max(1, rounds / 10));

    Form_ecouter& f = get<Form_ecouter>();
    if (!f.music().hasStyle())
        std::printf("(no style found: the figures are silent, the pages turn all the same)\n");
    print("one page turned (27 pictures decoded and shown)",
          measure(
              rounds, [] {},
              [&](int r) {
                  f.Label_Click(1 + r % cad::listen::kPageButtons);
                  f.repaint();
              }),
          rounds);
    std::printf("goal: a page under 30 ms\n");
    End();
    return 0;
}
