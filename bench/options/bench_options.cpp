// Prints the time ApplyTheme takes for one theme change (the backdrop's wide
// picture, the menu, both screens and both panels, decoded from the program's
// own FOND pictures), and the options panel's opening and closing times on a
// screen with its music engine, tempo inputs and instrument choice, the record
// holder's carriers and a real record save. Runs in a temporary game folder.
//   bench_options [-platform offscreen|xcb] [--rounds N]
#include "../support/BenchSupport.h"
#include "engine/AnswerSounds.h"
#include "engine/InstrumentChoice.h"
#include "engine/MusicEngine.h"
#include "engine/TempoInputs.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "options/OptionsPanel.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

using namespace cad;
using namespace cad::forms;
using namespace cad::options;

namespace {

// What the panel touches on its screen besides itself.
const ControlRow kScreenRows[] = {
    {.kind = Kind::Timer, .name = "Timer2", .flags = TimerOff, .value = 1000},
    {.kind = Kind::Shape, .name = "Shape_chrono", .left = 10740, .top = 7620, .width = 855, .height = 675},
    {.kind = Kind::Label, .name = "Label_timer", .left = 10860, .top = 7740, .width = 645, .height = 495},
    {.kind = Kind::Image, .name = "Metronome_stop", .left = 9840, .top = 7800, .width = 795, .height = 1200},
    {.kind = Kind::Label, .name = "Label_scoreb", .left = 4860, .top = 5820, .width = 2295, .height = 375},
    {.kind = Kind::Label, .name = "Label_score", .left = 4560, .top = 6420, .width = 2955, .height = 375},
    {.kind = Kind::CommandButton, .name = "Command_tempo", .left = 720, .top = 10620, .width = 1215,
     .height = 375, .flags = Disabled},
};

struct Screen {
    Form form{QStringLiteral("Form_banc"), 12000, 9000};
    std::unique_ptr<OptionsPanel> panel;
    std::unique_ptr<engine::MusicEngine> music;
    std::unique_ptr<engine::TempoInputs> tempo;
    std::unique_ptr<engine::InstrumentChoice> instruments;
    std::unique_ptr<engine::AnswerSounds> sounds;

    Screen(PanelScreen which, const QString& styleFolder)
    {
        build(form, kScreenRows);
        panel = std::make_unique<OptionsPanel>(form, which);
        auto& bands = form.control<ListBox>("LIST_Bands");
        music = std::make_unique<engine::MusicEngine>(bands, engine::MusicEngineOptions{},
                                                      [] { return QStringLiteral("1"); },
                                                      [] { return QStringLiteral("ok"); });
        music->setUp(styleFolder);
        engine::TempoControls c;
        c.UpDown_Tempo = &form.control<UpDown>("UpDown_Tempo");
        c.EDIT_Tempo = &form.control<TextBox>("EDIT_Tempo");
        c.UpDown_Volume = &form.control<UpDown>("UpDown_Volume");
        c.EDIT_Volume = &form.control<TextBox>("EDIT_Volume");
        c.UpDown_chrono = &form.control<UpDown>("UpDown_chrono");
        c.Text_chrono = &form.control<TextBox>("Text_chrono");
        c.Command_tempo = &form.control<CommandButton>("Command_tempo");
        tempo = std::make_unique<engine::TempoInputs>(
            c, *music, engine::seriesOfLaunchKey(engine::KeyTable::Levels, [] { return QStringLiteral("1"); }));
        instruments = std::make_unique<engine::InstrumentChoice>(
            form, bands, [] { return get<Form_nouveau_joueur>().field("instruments"); });
        sounds = std::make_unique<engine::AnswerSounds>(form);
        panel->attach({music.get(), tempo.get(), instruments.get(), sounds.get()});
        form.show();
    }
};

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
    std::printf("%-46s wall median %7.2f ms, worst %7.2f ms; processor median %7.2f ms  %s\n", what,
                median(s.wall), *std::max_element(s.wall.begin(), s.wall.end()), median(s.cpu), goal);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = cad::bench::roundsArg(argc, argv, 16);
    setEndAction([] {});
    QTemporaryDir game;
    if (!game.isValid() || !QDir::setCurrent(game.path()))
        return 1;

    auto& holder = get<Form_nouveau_joueur>();
    holder.Command1->setValue(true);
    holder.Text_nom->setText("Banc");
    holder.Command_UpdateRecord->setValue(true);
    get<Form_accueil>().Show();
    Form menu(QStringLiteral("Form_menu"), 12000, 9000);
    registerThemeSurface(ThemeSurface::Menu, menu);

    Screen exercise(PanelScreen::Exercise, QStringLiteral(CAD_RESOURCES_ROOT));
    Screen games(PanelScreen::Games, QStringLiteral(CAD_RESOURCES_ROOT));
    std::printf("style %s, %d bands\n", exercise.music->hasStyle() ? "loaded" : "MISSING",
                exercise.form.control<ListBox>("LIST_Bands").ListCount());

    exercise.panel->themePicture_Click(0);  // warm-up: the picture decoders load once
    Samples theme, gamesTheme, opening, closing;
    for (int i = 0; i < rounds; ++i) {
        measure(theme, [&] { exercise.panel->themePicture_Click(i % kThemeCount); });
        QCoreApplication::processEvents();
        measure(gamesTheme, [&] { games.panel->themePicture_Click((i + 3) % kThemeCount); });
        QCoreApplication::processEvents();
        measure(opening, [&] { exercise.panel->Label_option_Click(); });
        QCoreApplication::processEvents();
        measure(closing, [&] { exercise.panel->Image_cacher_options_Click(); });
        QCoreApplication::processEvents();
    }
    print("ApplyTheme, one theme change (6 surfaces)", theme, "goal < 50 ms");
    print("ApplyTheme from the games panel", gamesTheme, "goal < 50 ms");
    print("panel opening (instrument, spins, music stop)", opening, "");
    print("panel closing (store every setting, save)", closing, "");
    End();
    return 0;
}
