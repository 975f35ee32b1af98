// A journey on a real X display: a one-player and a two-player game started
// by the game launcher (from a stand-in of the menu), played with both players' keys as the keyboard
// sends them (xdotool, Num Lock on and off), and ended by the clock. The clock
// is a manual one, so each game's time passes at once. Prints one line per
// check and exits with the number of failed checks.
//   games_journey <source folder> [screenshot folder]
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "games/Form_jeux.h"
#include "MenuStandIn.h"
#include "shell/Clock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

using namespace cad;
using games::kListenCell;

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

// How long the journey waits for anything it waits for: the window shown, a
// key or a click reaching the screen. Generous, so that a busy machine only
// makes the journey slower; a step that passes returns as soon as it happens.
constexpr int kDeadlineMs = 60000;

// Lets the events the X server holds for us arrive until `done`; false when
// the deadline passed first.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > kDeadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Counts the keys and mouse buttons the window system delivers to the
// program's windows, released: once a count has grown by what was sent, the
// screen has handled it (the window hands the event to its control before the
// count is read again).
class Delivered final : public QObject {
public:
    int keys = 0;
    int clicks = 0;

protected:
    bool eventFilter(QObject* to, QEvent* e) override
    {
        if (to->isWindowType() && e->spontaneous()) {
            if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
                ++keys;
            else if (e->type() == QEvent::MouseButtonRelease)
                ++clicks;
        }
        return false;
    }
};

Delivered* delivered = nullptr;

int xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args);
}

// The screen shown on the display and holding the keyboard's focus.
bool ready(Form_jeux& f)
{
    if (!waitUntil([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }))
        return false;
    if (QGuiApplication::focusWindow() != f.windowHandle())
        xdotool({"windowactivate", QString::number(f.winId())});
    return waitUntil([&] { return QGuiApplication::focusWindow() == f.windowHandle(); });
}

// Keys as the keyboard sends them to the focused window, each waited for until
// the screen has taken all of its keys ("shift+Left" is two).
void keys(Form_jeux& f, const QStringList& names)
{
    if (!ready(f))
        return check(false, "the games screen takes the keys");
    for (const QString& name : names) {
        const int until = delivered->keys + int(name.count('+')) + 1;
        xdotool({"key", name});
        if (!waitUntil([&] { return delivered->keys >= until; }))
            check(false, qPrintable("the key " + name + " reaches the games screen"));
    }
}

// A click in the middle of a control, placed in the screen's own window (the
// window system finds it wherever the window manager put the window), waited
// for until the screen has handled it.
void clickOn(Form_jeux& f, forms::Control& c)
{
    if (!ready(f))
        return check(false, "the games screen takes the mouse");
    const QPoint p = c.widget()->mapTo(&f, c.widget()->rect().center());
    const int until = delivered->clicks + 1;
    xdotool({"mousemove", "--window", QString::number(f.winId()), QString::number(p.x()), QString::number(p.y()),
             "click", "1"});
    if (!waitUntil([&] { return delivered->clicks >= until; }))
        check(false, "the click reaches the games screen");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    Delivered counts;
    delivered = &counts;
    app.installEventFilter(&counts);
    if (argc < 2) {
        std::fprintf(stderr, "usage: games_journey <source folder> [screenshot folder]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString shots = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();
    QTemporaryDir game;
    if (!game.isValid() || !QDir::setCurrent(game.path()) ||
        !QFile::copy(source + "/resources/rythme.sty", "rythme.sty"))
        return 2;
    auto clock = std::make_shared<shell::ManualClock>();
    shell::setClock(clock);
    forms::setEndAction([] {});

    const std::map<std::string_view, QString> settings = {
        {"volume", "40"},   {"tempo", "100"},   {"instruments", "23"}, {"chrono", "20"}, {"balancino", "0"},
        {"compteur", "1"},  {"reponse", "1"},   {"bonus", "0"},        {"prof_v", "1"},  {"prof_f", "1"},
        {"prof_v2", "1"},   {"prof_f2", "1"}};
    std::vector<GameEnd> endings;
    auto& links = Form_jeux::links();
    links.record = [&](std::string_view field) {
        const auto it = settings.find(field);
        return it == settings.end() ? QStringLiteral("0") : it->second;
    };
    // Start position 24: the first question is position 25, cell 10. No bonus is drawn.
    links.draw = [] { return 0.99; };
    links.gameEnded = [&](const GameEnd& e) { endings.push_back(e); };
    // No program pictures here: the themes are tested on the real screens (tests/options).
    links.applyTheme = [](Form_jeux&) {};

    // One player: Down reaches cell 10 from the listen-again cell, Space answers.
    // Game 1 of the quarter-note series, on the figures 1..14 in order.
    auto& menu = forms::get<testing::Form_menu_hote>();
    testing::Form_menu_hote::wire();
    menu.control<forms::TextBox>("Text_nom1").setText("Pia");
    menu.control<forms::TextBox>("Text_nom2").setText("Pia");
    menu.control<forms::TextBox>("Text_nom3").setText("Max");
    games::GameButton row = *games::gameButton("Label15a");
    row.pool = {1, 14};
    games::launchGame(row, menu.menu(), testing::drawsInOrder(14));
    Form_jeux& f = forms::get<Form_jeux>();
    check(ready(f), "the games screen is shown for one player");
    clickOn(f, *f.question);
    check(f.Timer2->Enabled(), "\"Jouer/Rejouer\" starts the game");
    check(f.Label_question->Caption() == "10", "the first question asks cell 10");
    keys(f, {"Down"});
    check(f.cursorCell(1) == 10, "Down moves player 1 onto cell 10");
    keys(f, {"space"});
    check(f.Label_score->Caption() == "100" && f.Label_vrai->Visible(), "Space answers right: 100 and VRAI");
    keys(f, {"Up"});
    check(f.cursorCell(1) == 10, "no key acts while VRAI shows");
    clock->advance(2000);
    check(!f.Label_vrai->Visible() && f.Label_question->Caption() == "1", "2 s later the next question, cell 1");
    keys(f, {"shift+Left", "space"});
    check(f.cursorCell(1) == 9 && f.Label_score->Caption() == "0" && f.Label_faux->Visible(),
          "Shift+Left moves, Space on cell 9 answers wrong: -100 and FAUX");
    if (!shots.isEmpty())
        f.grab().save(shots + "/journey_un_joueur.png");
    clock->advance(300 * 1000);
    check(endings.size() == 1 && !endings[0].twoPlayers && endings[0].score1 == "0" &&
              endings[0].name1 == "Pia :" && endings[0].launchKey == "score1",
          "the one-player game ends once at 300 s with its score");

    // Two players, 20 seconds; Num Lock on for player 2's keypad.
    // Game 1 of the half-note series, on the figures 470..483 in order.
    row = *games::gameButton("LabelB4");
    row.pool = {470, 14};
    games::launchGame(row, menu.menu(), testing::drawsInOrder(14));
    check(ready(f), "the games screen is shown for two players");
    // The duration box still holds the one-player game's 300 seconds; a shorter game.
    f.Text_chrono->setText("20");
    clickOn(f, *f.question);
    check(f.Label_timer->Caption() == "20" && f.Timer2->Enabled(), "the two-player game starts with 20 s");
    keys(f, {"Right", "space"});
    check(f.cursorCell(1) == 8 && f.Label_score->Caption() == "-100" && f.Label_faux->Visible(),
          "player 1: Right then Space on cell 8 answers wrong");
    // A new X server starts with Num Lock off.
    keys(f, {"Num_Lock", "KP_5", "KP_1"});
    check(f.cursorCell(2) == 4, "player 2: keypad 5 then 1 move up and left (Num Lock on)");
    keys(f, {"KP_3", "KP_2", "KP_2"});
    check(f.cursorCell(2) == 10, "player 2: keypad 3, 2, 2 reach cell 10");
    keys(f, {"KP_0"});
    check(f.Label_scoreB->Caption() == "100" && f.Label_vrai->Visible(), "player 2: keypad 0 answers right");
    clock->advance(2000);
    // With Num Lock off keypad 4 sends the left arrow of the keypad.
    keys(f, {"Num_Lock", "KP_Left"});
    check(f.cursorCell(1) == kListenCell && f.cursorCell(2) == 10,
          "Num Lock off: keypad 4 is Left and moves player 1");
    keys(f, {"Num_Lock"});
    if (!shots.isEmpty())
        f.grab().save(shots + "/journey_deux_joueurs.png");
    clock->advance(20 * 1000);
    check(endings.size() == 2 && endings[1].twoPlayers && endings[1].score2 == "100" && endings[1].score1 == "-100",
          "the two-player game ends once with both scores");
    keys(f, {"Left"});
    check(f.cursorCell(1) == kListenCell, "no key acts after the end");
    forms::End();
    return failures;
}
