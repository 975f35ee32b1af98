// The games screen on a manual clock with a scripted random source: its load
// from the player record, the tempo of each game key, the question walk with
// its replay and bonus, both players' keys and answers, the end of a game, and
// the start, stop and leave buttons.
#include "GamesScreen.h"
#include "engine/JoystickInput.h"
#include "engine/MusicEngine.h"

#include <QKeyEvent>
#include <algorithm>
#include <memory>
#include <set>
#include <SDL.h>
#include <gtest/gtest.h>

using namespace cad;
using namespace cad::testing;
using games::kListenCell;

namespace {

constexpr int E = kListenCell;
constexpr double kSentinel = 77;

class FormJeux : public GamesScreen {
protected:
    forms::Label& label(const char* name) { return screen().c<forms::Label>(name); }
        int check(const QString& name) { return screen().control<forms::CheckBox>(name).Value(); }
    double tempoAfter(const std::function<void()>& action)
    {
        screen().music().ChangeTempo(int16_t(kSentinel));
        action();
        return screen().music().performance()->tempo();
    }
    // Validates the current question right (or on another cell) for a player.
    void answer(int player, bool right)
    {
        const int cell = label("Label_question").Caption().toInt();
        cursorTo(player, right ? cell : (cell % 14) + 1);
        press(player == 1 ? Qt::Key_Space : Qt::Key_0, player == 1 ? Qt::NoModifier : Qt::KeypadModifier);
    }
};

TEST_F(FormJeux, TheRecordMapsOntoTheControls)
{
    record["balancino"] = "1";
    record["compteur"] = "0";
    record["bonus"] = "0";
    record["espace_v"] = "1";
    record["espace_f"] = "0";
    record["train_f"] = " 1";
    record["cog_v2"] = "1";
    record["coq_f2"] = "1";
    auto& f = load();
    EXPECT_EQ(f.c<forms::UpDown>("UpDown_Volume").Value(), 80);
    EXPECT_EQ(f.c<forms::TextBox>("EDIT_Volume").Text(), "80");
    EXPECT_EQ(f.UpDown_Tempo->Value(), 100);
    EXPECT_EQ(f.c<forms::TextBox>("EDIT_Tempo").Text(), "100");
    EXPECT_TRUE(f.Metronome_stop->Visible());
    EXPECT_TRUE(f.c<forms::OptionButton>("Option_MO").Value());
    EXPECT_FALSE(f.Label_timer->Visible());
    EXPECT_FALSE(f.Shape_chrono->Visible());
    EXPECT_TRUE(f.c<forms::OptionButton>("Option_CN").Value());
    EXPECT_TRUE(f.c<forms::OptionButton>("Option_bonus2").Value());
    EXPECT_FALSE(f.c<forms::OptionButton>("Option_bonus1").Value());
    // The countdown takes the duration even while hidden.
    EXPECT_EQ(f.Label_timer->Caption(), "120");
    EXPECT_EQ(f.Text_chrono->Text(), "120");
    EXPECT_EQ(f.UpDown_chrono->Value(), 120);
    // Each box follows its own switch; only exactly "1" is on.
    const std::pair<const char*, int> boxes[] = {
        {"Check_prof_V", 1},  {"Check_prof_F", 1},    {"Check_espace_V", 1}, {"Check_espace_F", 0},
        {"Check_train_F", 0}, {"Check_coq_V2", 1},    {"Check_coq_F2", 1},   {"Check_coq_V", 0},
        {"Check_prof_V2", 1}, {"Check_cheval_F2", 0},
    };
    for (const auto& [name, value] : boxes)
        EXPECT_EQ(check(name), value) << name;
    // The band list holds the style's bands and the saved band is chosen and framed.
    EXPECT_EQ(f.LIST_Bands->ListCount(), kFixtureBands);
    EXPECT_EQ(f.LIST_Bands->ListIndex(), 23);
    EXPECT_EQ(f.c<forms::Image>("Image_instrument_23").BorderStyle(), 1);
    // The first load sets no two-player flag: every frame of player 2 stays
    // hidden, as laid out, so the end of a game counts one player.
    for (int cell = 0; cell <= 14; ++cell)
        EXPECT_FALSE(f.frame(2, cell).Visible()) << "player 2's frame of cell " << cell;
    // "reponse" is "1" without the flag: player 1's name and score are shown,
    // player 2's keep their visibility as laid out (shown).
    EXPECT_TRUE(f.J1->Visible());
    EXPECT_TRUE(f.Label_score->Visible());
    EXPECT_TRUE(f.J2->Visible());
    EXPECT_TRUE(f.Label_scoreB->Visible());
    EXPECT_TRUE(f.c<forms::OptionButton>("Option_RO").Value());
    // Before any game.
    EXPECT_EQ(f.questionPosition(), 0);
    EXPECT_EQ(f.Label_question->Caption(), "0");
    EXPECT_EQ(f.music().stopIndex(), 561);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(FormJeux, StoredValuesThatAreNoNumbersFallBackAndTheDurationStaysInRange)
{
    struct Case {
        const char* volume;
        const char* tempo;
        const char* chrono;
        int v, t, d;
    } cases[] = {
        {"abc", "", "x", 100, 100, 300},
        {"", "tempo", "5000", 100, 100, 999},
        {"35", "250", "0", 35, 250, 1},
        {"35", "250", "-20", 35, 250, 1},
    };
    for (const Case& c : cases) {
        record["volume"] = c.volume;
        record["tempo"] = c.tempo;
        record["chrono"] = c.chrono;
        auto& f = load();
        EXPECT_EQ(f.c<forms::UpDown>("UpDown_Volume").Value(), c.v) << c.volume;
        EXPECT_EQ(f.UpDown_Tempo->Value(), c.t) << c.tempo;
        EXPECT_EQ(f.UpDown_chrono->Value(), c.d) << c.chrono;
        EXPECT_EQ(f.Label_timer->Caption(), QString::number(c.d)) << c.chrono;
        EXPECT_EQ(f.Text_chrono->Text(), QString::number(c.d)) << c.chrono;
        EXPECT_TRUE(messages.empty()) << c.chrono;
        f.Unload();
        flushDeletes();
    }
}

TEST_F(FormJeux, AStyleMissingOrShortTakesTheErrorPath)
{
    struct Case {
        const char* what;
        int motifs;  // 0: no style
    } cases[] = {{"no style", 0}, {"560 motifs", 560}, {"100 motifs", 100}};
    for (const Case& c : cases) {
        messages.clear();
        ends = 0;
        QFile::remove(folder.filePath("rythme.sty"));
        if (c.motifs > 0)
            writeStyle(folder.filePath("rythme.sty"), c.motifs);
        forms::get<Form_jeux>();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], engine::programTexts()("Label_directx")) << c.what;
        EXPECT_EQ(ends, 1) << c.what;
        EXPECT_FALSE(forms::isLoaded<Form_jeux>()) << c.what;
        flushDeletes();
        forms::resetProgramEnded();
    }
}

TEST_F(FormJeux, EachGameKeySendsItsTempo)
{
    struct Case {
        const char* key;
        int tempo;
        double sent;
    } cases[] = {
        {"score13", 101, 152}, {"3", 101, 152},       {"score12", 99, 148}, {"score14", 99, 148},
        {"score9", 101, 202},  {"2", 99, 198},         {"score11", 150, 300}, {"score1", 101, 101},
        {"1", 99, 99},         {"score8", 150, 150},   {"0", 101, kSentinel}, {"101", 101, kSentinel},
        {"score15", 101, kSentinel},
    };
    auto& f = load();
    for (const Case& c : cases) {
        Form_jeux::links().launchKey = [k = QString(c.key)] { return k; };
        f.UpDown_Tempo->setValue(c.tempo);
        // The hidden tempo button, and the start.
        EXPECT_DOUBLE_EQ(tempoAfter([&] { f.Command_tempo->setValue(true); }), c.sent) << c.key;
        EXPECT_DOUBLE_EQ(tempoAfter([&] { start(); }), c.sent) << c.key;
    }
}

TEST_F(FormJeux, AReplaySendsTheTempoOfTheMeterCode)
{
    struct Case {
        const char* meter;
        int tempo;
        double sent;
    } cases[] = {{"68", 101, 152}, {"68", 103, 154}, {"22", 150, 300}, {"44", 123, 123}, {"", 123, kSentinel}};
    auto& f = launch(false);
    start();
    cursorTo(1, E);
    for (const Case& c : cases) {
        f.Label_mesure->setCaption(c.meter);
        f.UpDown_Tempo->setValue(c.tempo);
        EXPECT_DOUBLE_EQ(tempoAfter([&] { press(Qt::Key_Space); }), c.sent) << c.meter;
    }
}

TEST_F(FormJeux, TheLoadAfterAPlayerChoiceSendsNoTempo)
{
    writeStyle(folder.filePath("rythme.sty"));
    Form_jeux::links().launchKey = [] { return QStringLiteral("0"); };
    auto& f = forms::get<Form_jeux>();
    EXPECT_DOUBLE_EQ(f.music().performance()->tempo(), music::kDefaultTempo);
}

TEST_F(FormJeux, TheStartPlaysTheFigureAfterTheStartPositionAndTheWalkWraps)
{
    auto& f = launch(false);
    motifsStarted();
    start(0.99);  // start position 24: the first question is position 25, cell 10
    EXPECT_EQ(f.questionPosition(), 25);
    EXPECT_EQ(f.Label_question->Caption(), "10");
    EXPECT_EQ(motifsStarted(), std::vector<int>{109});  // NB10 holds figure 110
    EXPECT_TRUE(f.Timer2->Enabled());
    // Right answers walk on, one question every 2 seconds, up to 42 and round to 1.
    for (int position = 26; position <= 43; ++position) {
        answer(1, true);
        seconds(2);
        const int expected = position > 42 ? position - 42 : position;
        ASSERT_EQ(f.questionPosition(), expected);
    }
    EXPECT_EQ(f.Label_question->Caption(), "11");
    EXPECT_EQ(motifsStarted().back(), 110);  // NB11 holds figure 111
    EXPECT_EQ(f.Label_score->Caption(), "1800");
}

TEST_F(FormJeux, AReplayKeepsThePositionAndTheBonus)
{
    auto& f = launch(false);
    draws = {0.5, 0.995};  // start position 13, bonus roll 100
    f.question->Click();
    ASSERT_EQ(f.Label_bonus->Caption(), "+200");
    seconds(5);
    const QString question = f.Label_question->Caption();
    motifsStarted();
    cursorTo(1, E);
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Space);
        EXPECT_EQ(motifsStarted(), std::vector<int>{question.toInt() + 99});
    }
    EXPECT_EQ(f.questionPosition(), 14);
    EXPECT_EQ(f.Label_question->Caption(), question);
    EXPECT_EQ(f.Label_bonus->Caption(), "+200");
    EXPECT_EQ(f.Label_timer_bonus->Caption(), "15");
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_EQ(f.Label_timer1->Caption(), "2");
    EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(FormJeux, TheBonusIsShownForTwentyTicksThenWithdrawn)
{
    auto& f = launch(false);
    draws = {0.5, 0.93};  // bonus roll 94: +50
    f.question->Click();
    EXPECT_EQ(f.Label_bonus->Caption(), "+50");
    EXPECT_TRUE(f.Label_bonus->Visible());
    EXPECT_TRUE(f.Shape_bonus->Visible());
    seconds(19);
    EXPECT_TRUE(f.Label_bonus->Visible());
    EXPECT_EQ(f.Label_timer_bonus->Caption(), "1");
    seconds(1);
    EXPECT_FALSE(f.Label_bonus->Visible());
    EXPECT_FALSE(f.Shape_bonus->Visible());
    EXPECT_EQ(f.Label_bonus->Caption(), "0");
    EXPECT_FALSE(f.Timer_bonus->Enabled());
    // A right answer after that earns 100.
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "100");
}

TEST_F(FormJeux, ARightAnswerEarnsTheBonusAndAWrongOneLeavesItOnOffer)
{
    auto& f = launch(false);
    draws = {0.5, 0.975, 0.0};  // +150, then no bonus on the next question
    f.question->Click();
    answer(1, false);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    EXPECT_EQ(f.Label_bonus->Caption(), "+150");
    seconds(2);
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "150");
    seconds(2);
    EXPECT_FALSE(f.Label_bonus->Visible());
    EXPECT_FALSE(f.Timer_bonus->Enabled());
}

TEST_F(FormJeux, WithTheBonusOptionOffNoBonusIsDrawnOrCounted)
{
    record["bonus"] = "0";
    auto& f = launch(false);
    draws = {0.5, 0.999};
    f.question->Click();
    EXPECT_FALSE(f.Label_bonus->Visible());
    EXPECT_FALSE(f.Timer_bonus->Enabled());
    EXPECT_EQ(f.Label_timer_bonus->Caption(), "20");
    // A bonus still shown from before the option changed counts for nothing.
    f.Label_bonus->setCaption("+200");
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "100");
}

TEST_F(FormJeux, MovesOfBothPlayersFromTheirKeys)
{
    struct Case {
        const char* what;
        int player;
        int from;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        int to;  // the player's cursor cell afterwards
    } cases[] = {
        {"right, right", 1, 7, {{Qt::Key_Right, {}}, {Qt::Key_Right, {}}}, 8},
        {"down, down", 1, 5, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}}, 10},
        {"up at the top", 1, 2, {{Qt::Key_Up, {}}}, 2},
        {"left at the edge", 1, 9, {{Qt::Key_Left, {}}}, 9},
        {"shift+right", 1, 1, {{Qt::Key_Right, Qt::ShiftModifier}}, 2},
        {"main keyboard digits", 2, E, {{Qt::Key_3, {}}, {Qt::Key_5, {}}}, E},
        {"keypad 5 up", 2, E, {{Qt::Key_5, Qt::KeypadModifier}}, 5},
        {"keypad 2 down", 2, E, {{Qt::Key_2, Qt::KeypadModifier}}, 10},
        {"keypad 1 left", 2, E, {{Qt::Key_1, Qt::KeypadModifier}}, 7},
        {"keypad 3 right", 2, E, {{Qt::Key_3, Qt::KeypadModifier}}, 8},
        {"keypad 3 at the edge", 2, 14, {{Qt::Key_3, Qt::KeypadModifier}}, 14},
        // Num Lock off: keypad 2, 4, 6, 8 send the arrows and move player 1.
        {"keypad 6 without Num Lock", 1, 1, {{Qt::Key_Right, Qt::KeypadModifier}}, 2},
        {"keypad 8 without Num Lock", 1, 4, {{Qt::Key_Up, Qt::KeypadModifier}}, 1},
        {"keypad 1 without Num Lock", 2, E, {{Qt::Key_End, Qt::KeypadModifier}}, E},
        {"keypad 5 without Num Lock", 2, E, {{Qt::Key_Clear, Qt::KeypadModifier}}, E},
    };
    auto& f = launch(true);
    start();
    for (const Case& c : cases) {
        cursorTo(1, E);
        cursorTo(2, E);
        cursorTo(c.player, c.from);
        for (const auto& [key, mods] : c.keys)
            press(key, mods);
        EXPECT_EQ(f.cursorCell(c.player), c.to) << c.what;
        // The other player's cursor stays on the listen-again cell, except for the
        // keypad arrows that move player 1.
        if (c.player == 2)
            EXPECT_EQ(f.cursorCell(1), E) << c.what;
    }
    // Exactly one frame of each player carries its colour.
    for (int p = 1; p <= 2; ++p) {
        int cursors = 0;
        for (int cell = 0; cell < games::kCellCount; ++cell)
            cursors += f.frame(p, cell).BorderColor() == (p == 1 ? Form_jeux::kCursor1 : Form_jeux::kCursor2);
        EXPECT_EQ(cursors, 1) << p;
    }
}

TEST_F(FormJeux, AutoRepeatMovesCellByCellToTheEdge)
{
    auto& f = launch(false);
    start();
    cursorTo(1, 7);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), /*autorep*/ i > 0);
        QApplication::sendEvent(&f, &e);
        EXPECT_EQ(f.cursorCell(1), std::vector<int>({E, 8, 8, 8})[size_t(i)]) << i;
    }
}

TEST_F(FormJeux, KeysPassOnlyThroughTheGate)
{
    auto& f = launch(false);
    // Before the first start nothing moves.
    press(Qt::Key_Right);
    EXPECT_EQ(f.cursorCell(1), E);
    start();
    press(Qt::Key_Right);
    EXPECT_EQ(f.cursorCell(1), 8);
    // While the right mark shows, no key of either player acts.
    answer(1, true);
    const int cell = *f.cursorCell(1);
    press(Qt::Key_Left);
    press(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(f.cursorCell(1), cell);
    EXPECT_EQ(f.cursorCell(2), E);
    // After the end of the game nothing moves either.
    seconds(300);
    ASSERT_EQ(endings.size(), 1u);
    press(Qt::Key_Left);
    EXPECT_EQ(f.cursorCell(1), cell);
}

TEST_F(FormJeux, ValidationOutcomesOnTheScreen)
{
    auto& f = launch(false);
    start(0.5);
    const QString question = f.Label_question->Caption();

    // No cursor: only the count restarts.
    cursorTo(1, -1);
    press(Qt::Key_Space);
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_EQ(f.Label_timer1->Caption(), "2");
    EXPECT_TRUE(f.Timer1->Enabled());
    seconds(2);

    // Wrong: -100, the wrong sound, player 1's mark.
    answer(1, false);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    EXPECT_TRUE(f.Label_faux->Visible());
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_EQ(f.sounds(1)->lastSound(), "prof_faux");
    // A second press on the wrong mark does nothing, not even restart the count.
    seconds(1);
    EXPECT_EQ(f.Label_timer1->Caption(), "1");
    answer(1, false);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    EXPECT_EQ(f.Label_timer1->Caption(), "1");
    seconds(1);
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_EQ(f.Label_question->Caption(), question);  // a wrong answer keeps the question

    // Listen again: replays, no mark, no score.
    cursorTo(1, E);
    press(Qt::Key_Space);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_FALSE(f.Label_vrai->Visible());
    seconds(2);

    // Right: +100, the right sound, the right mark; 2 s later the next question.
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_TRUE(f.Label_vrai->Visible());
    EXPECT_EQ(f.sounds(1)->lastSound(), "prof_vrai");
    seconds(2);
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_NE(f.Label_question->Caption(), question);

    // Keypad 0 in a one-player game: no score, sound or mark; only the count restarts.
    cursorTo(2, question.toInt());
    press(Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(f.Label_scoreB->Caption(), "0");
    EXPECT_FALSE(f.Label_faux2->Visible());
    EXPECT_TRUE(f.Timer1->Enabled());
}

TEST_F(FormJeux, TwoPlayersShareTheQuestionAndEveryMarkEndsWithTheCount)
{
    auto& f = launch(true);
    draws = {0.5, 0.999};  // +200 on the first question
    f.question->Click();
    const QString first = f.Label_question->Caption();

    // Player 1 wrong, then player 2 right before player 1's mark is gone.
    answer(1, false);
    seconds(1);
    answer(2, true);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    EXPECT_EQ(f.Label_scoreB->Caption(), "300");
    EXPECT_TRUE(f.Label_vrai->Visible());
    EXPECT_TRUE(f.Label_faux->Visible());
    // Neither player can act until the next question.
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
    // The count of the later validation ends 2 s after it: both marks go, the next question comes.
    seconds(1);
    EXPECT_TRUE(f.Label_vrai->Visible());
    seconds(1);
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_NE(f.Label_question->Caption(), first);

    // Both wrong: both lose 100, the later mark on top; both marks end together
    // and the question stays.
    const int position = f.questionPosition();
    const QString asked = f.Label_question->Caption();
    answer(1, false);
    answer(2, false);
    EXPECT_EQ(f.Label_score->Caption(), "-200");
    EXPECT_EQ(f.Label_scoreB->Caption(), "200");
    seconds(2);
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_FALSE(f.Label_faux2->Visible());
    EXPECT_EQ(f.questionPosition(), position);
    EXPECT_EQ(f.Label_question->Caption(), asked);
    // Player 1 is not locked out: the next answer counts.
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "-100");
}

// In a two-player game player 2 plays from its own boxes, _V2 and
// _F2; player 1 from _V and _F. The two tick sets that share nothing, so a
// sound drawn from the other player's boxes shows.
TEST_F(FormJeux, InATwoPlayerGameEachPlayerHearsOnlyItsOwnTickedSets)
{
    auto loaded = std::make_shared<std::vector<QString>>();
    auto& l = Form_jeux::links();
    l.sounds = [loaded, tone = l.sounds](const QString& name) {
        loaded->push_back(name);
        return tone(name);
    };
    auto& f = launch(true);
    // The sets each player ticks, by kind: right, wrong.
    const std::vector<int> ticked[2][2] = {{{0, 1, 2, 3}, {4, 5, 6, 7}}, {{4, 5, 6, 7}, {0, 1, 2, 3}}};
    for (int player : {1, 2})
        for (bool right : {true, false})
            for (int set = 0; set < 8; ++set) {
                const auto& own = ticked[player - 1][right ? 0 : 1];
                f.control<forms::CheckBox>(QStringLiteral("Check_%1_%2%3")
                                               .arg(QLatin1String(engine::kSoundSets[size_t(set)]),
                                                    right ? QStringLiteral("V") : QStringLiteral("F"),
                                                    player == 2 ? QStringLiteral("2") : QString()))
                    .setValue(std::count(own.begin(), own.end(), set) ? 1 : 0);
            }
    f.Text_chrono->setText("999");
    start();
    for (int player : {2, 1}) {
        for (bool right : {true, false}) {
            SCOPED_TRACE("player " + std::to_string(player) + (right ? ", right" : ", wrong"));
            std::set<QString> own;
            for (int set : ticked[player - 1][right ? 0 : 1])
                own.insert(QString::fromLatin1(engine::kSoundSets[size_t(set)]) + QLatin1String(right ? "_vrai" : "_faux"));
            std::set<QString> heard;
            for (int i = 0; i < 30; ++i) {
                loaded->clear();
                answer(player, right);
                ASSERT_EQ(loaded->size(), 1u);
                EXPECT_TRUE(own.contains(loaded->front())) << loaded->front().toStdString();
                heard.insert(loaded->front());
                seconds(2);
            }
            EXPECT_GE(heard.size(), 2u) << "drawn among the player's sets";
        }
    }
    ASSERT_TRUE(endings.empty()) << "the game still runs";
}

TEST_F(FormJeux, AGameEndsOnceAndHandsItsScoresOn)
{
    struct Case {
        const char* what;
        bool two;
        const char* key;
        const char* mascot;
        int seconds;       // the game's duration
        bool player2Right; // player 2 answers right at once
        GameEnd end;
    } cases[] = {
        // One player, the mascot shown for the whole game and no answer: the
        // last tick's point is charged before the end.
        {"one player", false, "score4", "1", 300, false, {false, "score4", "Alice :", "", "-300", "-300"}},
        {"two players", true, "2", "0", 5, true, {true, "2", "Alice :", "Bruno :", "0", "100"}},
    };
    for (const Case& c : cases) {
        endings.clear();
        record["balancino"] = c.mascot;
        auto& f = launch(c.two, c.key);
        if (c.two)
            f.Text_chrono->setText(QString::number(c.seconds));
        EXPECT_EQ(f.Text_chrono->Enabled(), c.two) << c.what;
        start();
        if (c.player2Right)
            answer(2, true);
        seconds(c.seconds - 1);
        EXPECT_TRUE(endings.empty()) << c.what;
        EXPECT_GT(f.music().performance()->playingSegments(), 0) << c.what;
        EXPECT_EQ(f.Label_timer->Caption(), "1") << c.what;
        seconds(1);
        ASSERT_EQ(endings.size(), 1u) << c.what;
        EXPECT_EQ(f.music().performance()->playingSegments(), 0) << c.what;  // all music stopped
        const GameEnd& e = endings[0];
        EXPECT_EQ(e.twoPlayers, c.end.twoPlayers) << c.what;
        EXPECT_EQ(e.launchKey, c.end.launchKey) << c.what;
        EXPECT_EQ(e.name1, c.end.name1) << c.what;
        EXPECT_EQ(e.score1, c.end.score1) << c.what;
        EXPECT_EQ(e.score2, c.end.score2) << c.what;
        if (c.two)
            EXPECT_EQ(e.name2, c.end.name2) << c.what;
        EXPECT_FALSE(f.Timer2->Enabled()) << c.what;
        EXPECT_FALSE(f.Timer1->Enabled()) << c.what;
        EXPECT_TRUE(f.Visible()) << c.what;
        seconds(60);
        EXPECT_EQ(endings.size(), 1u) << c.what;
        EXPECT_EQ(f.Label_timer->Caption(), "0") << c.what;
        f.Unload();
        flushDeletes();
    }
}

TEST_F(FormJeux, TheMascotSwingsEveryTickAndCostsOnlyWhileShown)
{
    auto& f = launch(true);
    start();
    const QImage left = f.Metronome_gauche->Picture().toImage();
    const QImage right = f.Metronome_droite->Picture().toImage();
    seconds(1);
    EXPECT_EQ(f.Metronome_stop->Picture().toImage(), left);
    seconds(1);
    EXPECT_EQ(f.Metronome_stop->Picture().toImage(), right);
    EXPECT_EQ(f.Label_score->Caption(), "0");
    f.Metronome_stop->setVisible(true);
    seconds(3);
    EXPECT_EQ(f.Label_score->Caption(), "-3");
    EXPECT_EQ(f.Label_scoreB->Caption(), "-3");
}

TEST_F(FormJeux, StopAndLeave)
{
    struct Case {
        const char* what;
        bool leave;
    } cases[] = {{"stop", false}, {"leave", true}};
    for (const Case& c : cases) {
        auto& f = launch(true);
        draws = {0.5, 0.999};
        f.question->Click();
        answer(1, false);
        seconds(1);
        EXPECT_GT(f.music().performance()->playingSegments(), 0) << c.what;
        if (c.leave)
            f.Image_retour->Click();
        else
            f.Label_arret->Click();
        EXPECT_FALSE(f.Timer2->Enabled()) << c.what;
        EXPECT_FALSE(f.Timer1->Enabled()) << c.what;
        EXPECT_EQ(f.music().performance()->playingSegments(), 0) << c.what;
        EXPECT_TRUE(f.Label_faux->Visible()) << c.what;  // marks stay until the next start
        EXPECT_TRUE(f.Label_bonus->Visible()) << c.what;
        EXPECT_EQ(f.Visible(), !c.leave) << c.what;
        // The stop resets time and scores and freezes the bonus; leaving keeps them and the bonus counts on.
        EXPECT_EQ(f.Label_timer->Caption(), c.leave ? "119" : "120") << c.what;
        EXPECT_EQ(f.Label_score->Caption(), c.leave ? "-100" : "0") << c.what;
        EXPECT_EQ(f.Timer_bonus->Enabled(), c.leave) << c.what;
        const int position = f.questionPosition();
        seconds(30);
        EXPECT_EQ(f.Label_bonus->Visible(), !c.leave) << c.what;
        EXPECT_EQ(f.Label_timer->Caption(), c.leave ? "119" : "120") << c.what;
        EXPECT_EQ(f.questionPosition(), position) << c.what;
        // The next start clears everything.
        f.Show();
        start();
        EXPECT_FALSE(f.Label_faux->Visible()) << c.what;
        EXPECT_EQ(f.Label_score->Caption(), "0") << c.what;
        EXPECT_EQ(f.cursorCell(1), E) << c.what;
        EXPECT_EQ(f.cursorCell(2), E) << c.what;
        f.Label_arret->Click();
    }
}

TEST_F(FormJeux, StartingAgainDuringTheRightMarkPlaysOneNewFirstQuestion)
{
    auto& f = launch(false);
    start(0.0);
    answer(1, true);
    motifsStarted();
    start(0.99);
    EXPECT_EQ(f.questionPosition(), 25);
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_EQ(motifsStarted(), std::vector<int>{109});
    seconds(2);  // the old count ends and finds no mark
    EXPECT_EQ(f.questionPosition(), 25);
}

TEST_F(FormJeux, TheOptionsPanelPausesOnlyTheClockItStopped)
{
    auto& f = launch(true);
    // Opened before any game: closing writes the duration.
    f.Label_option->Click();
    EXPECT_TRUE(f.Picture_option->Visible());
    f.Text_chrono->setText("90");
    f.c<forms::Image>("Image_cacher_options").Click();
    EXPECT_FALSE(f.Timer2->Enabled());
    EXPECT_EQ(f.Label_timer->Caption(), "90");
    // Opened during a game: the clock stops, and runs again at the close.
    start();
    seconds(3);
    f.Label_option->Click();
    EXPECT_FALSE(f.Timer2->Enabled());
    seconds(10);
    EXPECT_EQ(f.Label_timer->Caption(), "87");
    f.c<forms::Image>("Image_cacher_options").Click();
    EXPECT_TRUE(f.Timer2->Enabled());
    seconds(1);
    EXPECT_EQ(f.Label_timer->Caption(), "86");
}

TEST_F(FormJeux, WithoutControllersTheListsStayDisabledAndTheGameGoesOn)
{
    auto& f = launch(true);
    EXPECT_EQ(f.c<forms::ListBox>("lstJoySticks").ListCount(), 0);
    EXPECT_FALSE(f.c<forms::ListBox>("lstJoySticks").Enabled());
    EXPECT_FALSE(f.c<forms::ListBox>("lstJoySticksB").Enabled());
    EXPECT_TRUE(messages.empty());
    start();
    answer(1, true);
    EXPECT_EQ(f.Label_score->Caption(), "100");
}

TEST_F(FormJeux, AControllerMovesAndValidatesForItsPlayerThroughTheSameGate)
{
    ASSERT_TRUE(input::initialize());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    auto& f = launch(true);
    // Player 1's device keeps its whole default range; player 2's is set to the engine's.
    f.c<forms::OptionButton>("Option_joystick1").setValue(true);
    ASSERT_NE(f.joystick(1).device(), nullptr);
    EXPECT_EQ(f.joystick(1).device()->rangeMax(), input::Joystick::kDefaultRangeMax);
    f.c<forms::OptionButton>("Option_joystick2").setValue(true);
    EXPECT_EQ(f.joystick(1).device(), nullptr);
    f.c<forms::OptionButton>("Option_joystick1b").setValue(true);
    ASSERT_NE(f.joystick(2).device(), nullptr);
    EXPECT_EQ(f.joystick(2).device()->rangeMax(), engine::JoystickInput::kRangeMax);
    auto notify = [&] { f.joystick(2).DirectXEvent8_DXCallback(1); };
    auto hat = [&](uint8_t v) {
        SDL_JoystickSetVirtualHat(pad, 0, v);
        notify();
        SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
        notify();
    };
    auto button = [&] {
        SDL_JoystickSetVirtualButton(pad, 0, 1);
        notify();
        SDL_JoystickSetVirtualButton(pad, 0, 0);
        notify();
    };
    // Before the start the gate is closed.
    hat(SDL_HAT_UP);
    EXPECT_EQ(f.cursorCell(2), E);
    start(0.99);  // the first question is cell 10
    hat(SDL_HAT_DOWN);
    EXPECT_EQ(f.cursorCell(2), 10);
    EXPECT_EQ(f.cursorCell(1), E);
    button();
    EXPECT_EQ(f.Label_scoreB->Caption(), "100");
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_TRUE(f.Label_vrai->Visible());
    // While the right mark shows the controller does nothing.
    hat(SDL_HAT_UP);
    button();
    EXPECT_EQ(f.cursorCell(2), 10);
    EXPECT_EQ(f.Label_scoreB->Caption(), "100");
    f.Unload();
    flushDeletes();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

} // namespace
