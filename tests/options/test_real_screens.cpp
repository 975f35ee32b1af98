// The options panel on the real screens: the exercise screen and the games
// screen loaded as the program loads them after a player choice (the record
// holder over a player table in a game folder, the menu, the backdrop), the
// panel opened and closed with the mouse, the clock on the manual clock, and
// what reaches the record holder and the player table.
#include "HostScreen.h"
#include "BackdropView.h"

#include "FormsTestSupport.h"
#include "GameFolder.h"
#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/GameButtons.h"
#include "games/GameLauncher.h"
#include "levels/LevelLauncher.h"
#include "levels/LevelTable.h"
#include "menu/Form_choix_rythme.h"
#include "options/Theme.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"

#include <QImage>
#include <QTest>

#include <sqlite3.h>
#include <gtest/gtest.h>

#include <map>

using namespace cad;
using namespace cad::forms;
using cad::testing::mouseClick;

namespace {

// Formats a QString as quoted text in test output, so a failed comparison shows the string itself.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Every sample is zero, so each sound the games screen asks for is silent; the encoded bytes are
// copied into a QByteArray of the same length.
QByteArray tone()
{
    std::vector<int16_t> samples(2205, 0);
    const auto wav = audio::encodeWav16(samples, 1, 22050);
    return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
}

// A FOND picture as its source file holds it.
QImage source(const QString& name)
{
    // The conversion to RGB32 makes comparisons ignore the file's own pixel format; a file that
    // cannot be read gives a null image.
    return QImage(QStringLiteral(CAD_RESOURCES_ROOT "/FOND/%1.png").arg(name)).convertToFormat(QImage::Format_RGB32);
}

// The null check means an empty surface never matches, not even when the expected image is also
// null.
bool same(const QPixmap& shown, const QImage& expected)
{
    return !shown.isNull() && shown.toImage().convertToFormat(QImage::Format_RGB32) == expected;
}


// Each test gets a game folder with a style file, no keyboard lock backend, exercise and games
// audio wired to the fixture's synth and mixer, and fixed game sounds and draws.
class RealScreensTest : public cad::testing::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // An ASSERT here stops the test before any screen is loaded without its folder.
        ASSERT_TRUE(folder.isValid());
        cad::testing::writeStyle(folder.filePath("rythme.sty"));
        // The factory yields an empty pointer, so no keyboard lock backend is made.
        Form_accueil::setLockBackendFactory([] { return std::unique_ptr<shell::KeyboardLockBackend>(); });
        Form_rythme::setAudio(synth, &device.mixer());
        auto& l = Form_jeux::links();
        // The shared links are emptied before they are filled, so no handler from an earlier test
        // survives.
        l = {};
        l.synth = synth;
        l.mixer = &device.mixer();
        l.sounds = [](const QString&) { return std::optional<QByteArray>(tone()); };
        // Start position 24, and a bonus on offer whenever bonuses are used.
        l.draw = [] { return 0.99; };
        // Counts games whose end was reported; the test where a clock reaches 0 checks that
        // exactly one game ended.
        l.gameEnded = [this](const GameEnd&) { ++gameEnds; };
    }
    void TearDown() override
    {
        // The static hooks are reset after the engine's teardown, so the next test starts with
        // empty links, no exercise audio, no lock factory and no program file.
        EngineFixture::TearDown();
        Form_rythme::setAudio({}, nullptr);
        Form_jeux::links() = {};
        Form_accueil::setLockBackendFactory({});
        startup::setProgramFile({});
    }

    // The new-player form holding the record: its fields are what the panels read and write, and
    // its save button is counted.
    static Form_nouveau_joueur& holder() { return get<Form_nouveau_joueur>(); }

    // A new player's record with some fields changed, then what "Suivant" loads:
    // the menu, the backdrop, the exercise screen (which loads the games screen).
    Form_rythme& loadScreens(const std::map<std::string, QString>& fields = {})
    {
        Form_nouveau_joueur& h = holder();
        h.Command1->setValue(true);
        h.Text_nom->setText("Zoé");
        for (const auto& [field, value] : fields)
            h.setField(field, value);
        // Each record save is counted before it runs.
        auto save = h.Command_UpdateRecord->Click;
        // The old handler is captured by value, so the wrapper calls the original save and not
        // itself.
        h.Command_UpdateRecord->Click = [this, save] {
            ++saves;
            save();
        };
        // The menu is loaded before the start screen is shown, so the exercise screen returned
        // last finds it already there.
        get<Form_choix_rythme>();
        get<Form_accueil>().Show();
        return get<Form_rythme>();
    }

    // Level 1 launched from its menu button and, when asked, started.
    Form_rythme& level(bool start)
    {
        // The row for "Niveau1" is dereferenced without a check, so the level table must hold it.
        levels::launchLevel(*levels::levelRow("Niveau1"));
        Form_rythme& f = get<Form_rythme>();
        if (start)
            f.question->Click();
        return f;
    }

    // A half-note game started from its menu button, for one or two players.
    Form_jeux& game(bool twoPlayers)
    {
        // "LabelB4" is the two-player button and "LabelB1" the one-player one; both come from the
        // menu that is already loaded.
        games::launchGame(*games::gameButton(twoPlayers ? "LabelB4" : "LabelB1"),
                          games::GameMenu::of(get<Form_choix_rythme>()));
        return get<Form_jeux>();
    }

    // A real mouse click, so the screen's own click handlers run; "template" is needed because the
    // form type is a template parameter.
    template <class F> static void open(F& f) { mouseClick(f.Label_option); }
    template <class F> static void close(F& f) { mouseClick(&f.template control<Image>("Image_cacher_options")); }
    // The box is emptied by selecting all and pressing Backspace, then the text is typed key by
    // key; without Return the text stays unconfirmed until the panel closes.
    template <class F> static void type(F& f, const char* box, const QString& text, bool enter)
    {
        auto& b = f.template control<TextBox>(QString::fromLatin1(box));
        b.selectAll();
        QTest::keyClick(&b, Qt::Key_Backspace);
        QTest::keyClicks(&b, text);
        if (enter)
            QTest::keyClick(&b, Qt::Key_Return);
    }
    // The manual clock counts milliseconds: seconds(50) advances it by 50000.
    void seconds(int n) { clock->advance(n * 1000); }

    // A field of the player's row as the player table holds it (the newest row of
    // that name: each case of a test makes its player anew).
    QString stored(const char* field)
    {
        sqlite3* db = nullptr;
        QString value;
        if (sqlite3_open_v2(folder.filePath("JOUEURS.MDB").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            // A column cannot be a bound parameter, so the field name is put into the SQL text,
            // quoted as an identifier; the player's name is bound.
            const QByteArray sql = QByteArray("SELECT \"") + field + "\" FROM Cadencello WHERE Nom = ? ORDER BY rowid DESC LIMIT 1";
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
                // SQLITE_STATIC suits a string literal, which lives for the whole run.
                sqlite3_bind_text(st, 1, "Zoé", -1, SQLITE_STATIC);
                // No row leaves the value empty, so a field never written reads as "".
                if (sqlite3_step(st) == SQLITE_ROW)
                    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
            sqlite3_finalize(st);
        }
        // sqlite3_open_v2 may give a handle even when it fails, so close runs outside the check;
        // finalize and close both accept null.
        sqlite3_close(db);
        return value;
    }

    // Holds JOUEURS.MDB, the player table, and rythme.sty.
    cad::testing::GameFolder folder;
    // Record saves since the last reset; tests that loop set it back to 0 after each case.
    int saves = 0;
    int gameEnds = 0;
};

// ---- The clock ------------------------------------------------------------------

TEST_F(RealScreensTest, TheExerciseClockPausesWhileThePanelIsOpenAndGoesOnWhereItStood)
{
    struct Case { int elapsed; const char* left; };
    // The level's clock counts down from 300: 50 seconds gone leave 250, 255 leave 45, none leaves
    // 300.
    for (const Case c : {Case{50, "250"}, Case{255, "45"}, Case{0, "300"}}) {
        Form_rythme& f = loadScreens();
        level(true);
        seconds(c.elapsed);
        ASSERT_EQ(f.Label_timer->Caption(), c.left);
        open(f);
        // Also a clock in its first second (remaining time still the duration).
        EXPECT_TRUE(f.Picture_option->Visible()) << c.elapsed;
        EXPECT_FALSE(f.Timer2->Enabled()) << c.elapsed;
        // Twenty seconds pass while the panel is open; the caption must not move.
        seconds(20);
        EXPECT_EQ(f.Label_timer->Caption(), c.left);
        close(f);
        EXPECT_FALSE(f.Picture_option->Visible());
        EXPECT_TRUE(f.Timer2->Enabled()) << c.elapsed;
        EXPECT_EQ(f.Label_timer->Caption(), c.left);
        // One second after closing, the countdown resumes from where it stood: 250 becomes 249.
        seconds(1);
        EXPECT_EQ(f.Label_timer->Caption(), QString::number(QString(c.left).toInt() - 1));
        // The single save is the panel's closing.
        EXPECT_EQ(saves, 1);
        f.Label_arret->Click();
        // End and flushDeletes tear the screens down, so the next case loads fresh forms and a new
        // player.
        End();
        flushDeletes();
        saves = 0;
    }
}

TEST_F(RealScreensTest, ADurationChangedWhileTheClockIsPausedDecidesWhetherItGoesOn)
{
    // 250 of 300 seconds left: a shorter duration stops the run and shows itself,
    // a longer one lets the clock go on; the next start uses the new duration.
    struct Case { const char* typed; bool goesOn; const char* countdown; };
    for (const Case c : {Case{"200", false, "200"}, Case{"400", true, "250"}}) {
        Form_rythme& f = loadScreens();
        level(true);
        seconds(50);
        // The score at the moment of the pause, checked again after the clock is stopped.
        const QString score = f.Label_score->Caption();
        open(f);
        type(f, "Text_chrono", c.typed, true);
        close(f);
        EXPECT_EQ(f.Timer2->Enabled(), c.goesOn) << c.typed;
        EXPECT_EQ(f.Label_timer->Caption(), c.countdown) << c.typed;
        seconds(3);
        EXPECT_EQ(f.Label_score->Caption(), c.goesOn ? f.Label_score->Caption() : score) << c.typed;
        // A new start counts down from the duration just typed.
        f.question->Click();
        EXPECT_EQ(f.Label_timer->Caption(), c.typed);
        // The holder's field already has the new duration once the panel closes.
        EXPECT_EQ(holder().field("chrono"), c.typed);
        f.Label_arret->Click();
        End();
        flushDeletes();
    }
}

TEST_F(RealScreensTest, AClockThatWasNotRunningIsNeverStartedByThePanel)
{
    // A level launched but not started: the changed duration shows at once.
    Form_rythme& f = loadScreens();
    level(false);
    open(f);
    type(f, "Text_chrono", "120", true);
    close(f);
    // The clock stays stopped and shows the new 120 at once.
    EXPECT_FALSE(f.Timer2->Enabled());
    EXPECT_EQ(f.Label_timer->Caption(), "120");

    // A two-player game left halfway: its stale countdown is not started again.
    // The duration the exercise panel stored reached the games panel.
    Form_jeux& g = game(true);
    ASSERT_EQ(g.Text_chrono->Text(), "120");
    g.question->Click();
    // Thirty seconds from 120 leave 90.
    seconds(30);
    // Leaving by the return arrow stops the game halfway with 90 still shown.
    g.Image_retour->Click();
    ASSERT_EQ(g.Label_timer->Caption(), "90");
    g.Show();
    open(g);
    close(g);
    EXPECT_FALSE(g.Timer2->Enabled());
    // The panel replaces the stale 90 with the duration and starts nothing.
    EXPECT_EQ(g.Label_timer->Caption(), "120");

    // A game whose clock reached 0: the countdown shows the duration, nothing starts.
    g.question->Click();
    // The full 120 seconds run the clock to 0, which ends the game once.
    seconds(120);
    ASSERT_EQ(gameEnds, 1);
    ASSERT_EQ(g.Label_timer->Caption(), "0");
    open(g);
    close(g);
    EXPECT_FALSE(g.Timer2->Enabled());
    EXPECT_EQ(g.Label_timer->Caption(), "120");
}

// ---- The duration box and what the record receives -----------------------------

TEST_F(RealScreensTest, TheDurationBoxTakesOnlyWholeDurationsFrom1To998OnEnter)
{
    // The record starts with a duration of 120.
    Form_rythme& f = loadScreens({{"chrono", "120"}});
    open(f);
    struct Case { const char* typed; int spin; };
    // Non-numbers and values outside 1 to 998 keep 120; fractions round half to even before the
    // range check: 0.4 gives 0 and is refused, 0.6 gives 1, 12.5 gives 12, 45.5 gives 46.
    const Case cases[] = {{"0", 120},   {"999", 120}, {"-5", 120}, {"abc", 120},  {"", 120},
                          {"0.4", 120}, {"1", 1},     {"998", 998}, {"0.6", 1},   {"12.5", 12},
                          {"45.5", 46}};
    for (const Case& c : cases) {
        // The spin is set back to 120 before each case, so a refused entry shows 120 and not the
        // last accepted value.
        f.UpDown_chrono->setValue(120);
        type(f, "Text_chrono", c.typed, true);
        EXPECT_EQ(f.UpDown_chrono->Value(), c.spin) << c.typed;
        EXPECT_EQ(f.Text_chrono->Text(), QString::number(c.spin)) << c.typed;
    }
    close(f);
    // The last accepted entry, 45.5, became 46 and is stored when the panel closes.
    EXPECT_EQ(holder().field("chrono"), "46");
    EXPECT_EQ(f.Label_timer->Caption(), "46") << "the clock, not running, shows the new duration";

    // The games screen's box, in a two-player game, takes the same rule.
    Form_jeux& g = game(true);
    open(g);
    type(g, "Text_chrono", "999", true);
    // 999 is refused, so the box keeps the 46 stored by the exercise panel.
    EXPECT_EQ(g.Text_chrono->Text(), "46");
    type(g, "Text_chrono", "12.5", true);
    EXPECT_EQ(g.Text_chrono->Text(), "12");
    close(g);
    EXPECT_EQ(holder().field("chrono"), "12");
    EXPECT_EQ(g.Label_timer->Caption(), "12");
}

TEST_F(RealScreensTest, TextTypedAndNotConfirmedIsTakenByEachBoxsRuleAndTheTableGetsNumbers)
{
    struct Case { const char* volume; const char* tempo; const char* duration; const char* v; const char* t; const char* d; };
    // Each row: the text typed into the volume, tempo and duration boxes, then what must be
    // stored. A refused entry keeps the loaded 60, 90 or 200, so tempo takes 300 but not 301 or
    // -3, and the duration takes 998 but not 999 or 0.4.
    const Case cases[] = {
        {"abc", "150", "0.4", "60", "150", "200"},
        {"", "-3", "75", "60", "90", "75"},
        {"35", "301", "999", "35", "90", "200"},
        {"100", "300", "998", "100", "300", "998"},
    };
    for (const Case& c : cases) {
        Form_rythme& f = loadScreens({{"volume", "60"}, {"tempo", "90"}, {"chrono", "200"}});
        open(f);
        // No Return: each box's text is only taken when the panel closes.
        type(f, "EDIT_Volume", c.volume, false);
        type(f, "EDIT_Tempo", c.tempo, false);
        type(f, "Text_chrono", c.duration, false);
        close(f);
        // One save, from the closing.
        EXPECT_EQ(saves, 1);
        for (auto [field, value] : {std::pair{"volume", c.v}, std::pair{"tempo", c.t}, std::pair{"chrono", c.d}}) {
            EXPECT_EQ(holder().field(field), value) << field << " " << c.volume;
            // The table on disk agrees with the holder.
            EXPECT_EQ(stored(field), value) << field << " " << c.volume;
        }
        // The boxes show what was stored.
        EXPECT_EQ(f.control<TextBox>("EDIT_Volume").Text(), c.v);
        End();
        flushDeletes();
        saves = 0;
    }
}

TEST_F(RealScreensTest, EveryClosingSavesOnceAndTheTableHoldsWhatThePlayerChose)
{
    Form_rythme& f = loadScreens();
    for (int k = 1; k <= 3; ++k) {
        open(f);
        EXPECT_EQ(saves, k - 1) << "opening saves nothing";
        close(f);
        EXPECT_EQ(saves, k);
    }
    // The games panel's closing is counted the same way, making four.
    Form_jeux& g = game(true);
    open(g);
    EXPECT_EQ(saves, 3);
    close(g);
    EXPECT_EQ(saves, 4);
    open(f);
    // With these choices the table must hold balancino 0 and reponse 0; compteur is not touched
    // here and reads 1.
    f.control<OptionButton>("Option_MN").setValue(true);
    f.control<OptionButton>("Option_RN").setValue(true);
    f.control<CheckBox>("Check_cheval_V").setValue(1);
    f.control<CheckBox>("Check_prof_F").setValue(0);
    close(f);
    EXPECT_EQ(saves, 5);
    const std::pair<const char*, const char*> fields[] = {
        {"balancino", "0"}, {"compteur", "1"}, {"reponse", "0"}, {"cheval_v", "1"}, {"prof_f", "0"}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(stored(field), value) << field;
    // The display options took effect at the closing.
    EXPECT_FALSE(f.Metronome_stop->Visible());
    EXPECT_FALSE(f.Label_score->Visible() || f.Label_scoreb->Visible());
    EXPECT_TRUE(f.Label_timer->Visible());
}

// ---- The two panels and the record ------------------------------------------------

TEST_F(RealScreensTest, EachPanelOpensWithWhatTheOtherStoredAndNeverWritesBackAStaleValue)
{
    Form_rythme& f = loadScreens();
    // Taken before the game is launched; game() returns the same form.
    Form_jeux& g = get<Form_jeux>();
    open(f);
    f.control<OptionButton>("Option_MN").setValue(true);
    f.control<CheckBox>("Check_cheval_V").setValue(1);
    type(f, "EDIT_Volume", "40", true);
    // Choosing instrument picture 7 selects list entry 7 and frames that picture.
    mouseClick(&f.control<Image>("Image_instrument_7"));
    close(f);

    game(true);
    open(g);
    EXPECT_TRUE(g.control<OptionButton>("Option_MN").Value());
    EXPECT_EQ(g.control<CheckBox>("Check_cheval_V").Value(), 1);
    EXPECT_EQ(g.control<TextBox>("EDIT_Volume").Text(), "40");
    EXPECT_EQ(g.LIST_Bands->ListIndex(), 7);
    // Border style 1 is the frame around the chosen picture.
    EXPECT_EQ(g.control<Image>("Image_instrument_7").BorderStyle(), 1);
    close(g);
    // The games panel's closing writes the values it received, not older ones.
    EXPECT_EQ(stored("balancino"), "0");
    EXPECT_EQ(stored("cheval_v"), "1");
    EXPECT_FALSE(g.Metronome_stop->Visible());

    // And back: the games panel's bonus and countdown reach the exercise panel.
    open(g);
    g.control<OptionButton>("Option_CN").setValue(true);
    // Option_bonus2 is the "Non" choice for bonuses.
    g.control<OptionButton>("Option_bonus2").setValue(true);
    close(g);
    open(f);
    EXPECT_TRUE(f.control<OptionButton>("Option_CN").Value());
    close(f);
    // Counter "CN" and bonus "Non" both store 0, and balancino stays 0.
    EXPECT_EQ(stored("compteur"), "0");
    EXPECT_EQ(stored("bonus"), "0");
    EXPECT_EQ(stored("balancino"), "0");
}

TEST_F(RealScreensTest, AOnePlayerGameStoresNeitherItsFixedDurationNorPlayerTwosSwitches)
{
    // The record starts with a duration of 120 and cog_v2 at 1.
    loadScreens({{"chrono", "120"}, {"cog_v2", "1"}});
    Form_jeux& g = game(false);
    // A one-player game runs a fixed 300 seconds and hides the duration box and player 2's
    // switches.
    EXPECT_EQ(g.Text_chrono->Text(), "300");
    EXPECT_FALSE(g.Text_chrono->Visible());
    EXPECT_FALSE(g.control<CheckBox>("Check_prof_V2").Visible());
    g.question->Click();
    seconds(10);
    open(g);
    // The theme picture ticks the hidden player-2 boxes too.
    mouseClick(&g.control<Image>("Image_train"));
    EXPECT_EQ(g.control<CheckBox>("Check_train_V2").Value(), 1);
    close(g);
    // Ten seconds of 300 gone: the clock goes on from 290.
    EXPECT_TRUE(g.Timer2->Enabled());
    EXPECT_EQ(g.Label_timer->Caption(), "290");
    // The one-player closing keeps the table's 120 and cog_v2 1, and does not store the ticked
    // player-2 box.
    EXPECT_EQ(stored("chrono"), "120");
    EXPECT_EQ(stored("cog_v2"), "1");
    EXPECT_EQ(stored("train_v2"), "0");
    EXPECT_EQ(stored("train_v"), "1");
    EXPECT_EQ(stored("fond"), "train");
    // Score "Oui" in a one-player game leaves player 2's score hidden.
    EXPECT_TRUE(g.J1->Visible());
    EXPECT_FALSE(g.J2->Visible() || g.Label_scoreB->Visible());
    g.Label_arret->Click();

    // A two-player game keeps the "300" the one-player game left in the box, and
    // player 2's switches of the theme clicked then; it stores the duration and
    // all 32 switches.
    game(true);
    open(g);
    EXPECT_EQ(g.Text_chrono->Text(), "300");
    EXPECT_EQ(g.control<CheckBox>("Check_train_V2").Value(), 1);
    close(g);
    EXPECT_EQ(stored("chrono"), "300");
    EXPECT_EQ(stored("train_v2"), "1");
    EXPECT_EQ(stored("train_f2"), "1");
    // The two-player closing stores the switches as the boxes show them, so cog_v2 goes from 1 to
    // 0.
    EXPECT_EQ(stored("cog_v2"), "0");
    open(g);
    g.control<CheckBox>("Check_coq_V2").setValue(0);
    g.control<CheckBox>("Check_espace_F2").setValue(1);
    type(g, "Text_chrono", "90", true);
    close(g);
    // The confirmed 90 replaces the 300.
    EXPECT_EQ(stored("chrono"), "90");
    EXPECT_EQ(stored("cog_v2"), "0");
    EXPECT_EQ(stored("espace_f2"), "1");
    // A two-player game shows player 2's score.
    EXPECT_TRUE(g.J2->Visible() && g.Label_scoreB->Visible());
}

TEST_F(RealScreensTest, ARunningTwoPlayerGameGoesOnWithItsOwnDurationAfterThePanel)
{
    // The player's own duration is 120; the one-player game before leaves "300".
    loadScreens({{"chrono", "120"}});
    // The one-player game leaves "300" in the duration box.
    game(false);
    get<Form_jeux>().Label_arret->Click();
    Form_jeux& g = game(true);
    ASSERT_EQ(g.Text_chrono->Text(), "300");
    g.question->Click();
    // Fifty seconds of 300 leave 250.
    seconds(50);
    ASSERT_EQ(g.Label_timer->Caption(), "250");
    open(g);
    EXPECT_FALSE(g.Timer2->Enabled());
    EXPECT_EQ(g.Text_chrono->Text(), "300");
    close(g);
    EXPECT_TRUE(g.Timer2->Enabled());
    // The panel neither restarts nor shortens the running countdown.
    EXPECT_EQ(g.Label_timer->Caption(), "250");
    EXPECT_EQ(g.Text_chrono->Text(), "300");
    seconds(1);
    EXPECT_EQ(g.Label_timer->Caption(), "249");
    // The two-player closing stores the box's 300 over the player's 120.
    EXPECT_EQ(stored("chrono"), "300");
}

// Any way out of a screen whose panel is open closes the panel first, as its own
// closing does: the settings are stored once and the record saved once by it.
TEST_F(RealScreensTest, EveryWayOutOfAScreenClosesItsOpenPanelFirst)
{
    enum class Way { ReturnArrow, WindowClose, ChangeOfPlayer, Quit };
    const struct {
        const char* what;
        bool games;
        Way way;
        int saves;  // the panel's save, then the menu's own on leaving it
    } cases[] = {
        {"exercise, return arrow", false, Way::ReturnArrow, 1},
        {"exercise, window close", false, Way::WindowClose, 1},
        {"exercise, change of player", false, Way::ChangeOfPlayer, 2},
        {"exercise, quit", false, Way::Quit, 2},
        {"games, return arrow", true, Way::ReturnArrow, 1},
        {"games, window close", true, Way::WindowClose, 1},
        {"games, change of player", true, Way::ChangeOfPlayer, 2},
        {"games, quit", true, Way::Quit, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form_rythme& f = loadScreens({{"volume", "65"}});
        Form* screen = &f;
        // The games case uses a two-player game; the exercise case launches a level without
        // starting it.
        if (c.games)
            screen = &game(true);
        else
            level(false);
        // The screen is held as a Form, so its controls are found by name.
        mouseClick(&screen->control<Label>("Label_option"));
        // The volume goes from 65 to 66 and Option_MN is chosen; the table checks prove both
        // reached it.
        screen->control<UpDown>("UpDown_Volume").setValue(66);
        screen->control<OptionButton>("Option_MN").setValue(true);
        // Nothing is saved while the panel is open.
        ASSERT_EQ(saves, 0);
        switch (c.way) {
        case Way::ReturnArrow: screen->control<Image>("Image_retour").Click(); break;
        case Way::WindowClose:
            // The close request is handled by the event loop, so events are processed before
            // anything is checked.
            screen->requestClose();
            QCoreApplication::processEvents();
            break;
        // Change of player and quit are done from the menu while the screen is still open.
        case Way::ChangeOfPlayer: get<Form_choix_rythme>().Image_retour_Click(); break;
        case Way::Quit: get<Form_choix_rythme>().Image_quitter_Click(); break;
        }
        flushDeletes();
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(stored("volume"), "66");
        EXPECT_EQ(stored("balancino"), "0");
        // Change of player and quit may unload the screens; the panel is checked only while one is
        // still loaded.
        if (isLoaded<Form_jeux>() || isLoaded<Form_rythme>()) {
            EXPECT_FALSE(screen->isVisible());
            EXPECT_FALSE(screen->control<PictureBox>("Picture_option").Visible()) << "the panel is closed";
            EXPECT_FALSE(screen->control<Timer>("Timer2").Enabled());
        }
        End();
        flushDeletes();
        saves = 0;
    }
}

TEST_F(RealScreensTest, WithTheBonusOptionOnNonTheGamesDrawNoBonus)
{
    loadScreens();
    Form_jeux& g = game(true);
    for (const char* option : {"Option_bonus1", "Option_bonus2"}) {
        open(g);
        g.control<OptionButton>(QString::fromLatin1(option)).setValue(true);
        close(g);
        g.question->Click();
        // Option_bonus1 is "Oui": with the draw fixed at 0.99, a start shows a bonus; with "Non"
        // none appears.
        const bool used = QString(option) == "Option_bonus1";
        EXPECT_EQ(g.Label_bonus->Visible(), used) << option;
        EXPECT_EQ(g.Timer_bonus->Enabled(), used) << option;
        EXPECT_EQ(stored("bonus"), used ? "1" : "0");
        g.Label_arret->Click();
    }
}

TEST_F(RealScreensTest, TheBonusOptionTurnedToNonWithdrawsABonusOnOfferAtOnce)
{
    loadScreens();
    Form_jeux& g = game(true);
    g.question->Click();  // the draw of 0.99 puts "+200" on offer
    ASSERT_EQ(g.Label_bonus->Caption(), "+200");
    ASSERT_TRUE(g.Label_bonus->Visible() && g.Shape_bonus->Visible() && g.Timer_bonus->Enabled());
    // Three seconds pass with the bonus on offer.
    seconds(3);
    // Closed with "Oui": the bonus stays on offer and counts on.
    open(g);
    close(g);
    EXPECT_EQ(g.Label_bonus->Caption(), "+200");
    EXPECT_TRUE(g.Label_bonus->Visible() && g.Shape_bonus->Visible() && g.Timer_bonus->Enabled());
    open(g);
    g.control<OptionButton>("Option_bonus2").setValue(true);
    close(g);
    EXPECT_EQ(stored("bonus"), "0");
    // Turning bonuses off takes the offered bonus away at once: caption 0, hidden, timer stopped.
    EXPECT_EQ(g.Label_bonus->Caption(), "0");
    EXPECT_FALSE(g.Label_bonus->Visible());
    EXPECT_FALSE(g.Shape_bonus->Visible());
    EXPECT_FALSE(g.Timer_bonus->Enabled());
    // A right answer now earns 100 points.
    const int cell = g.Label_question->Caption().toInt();
    for (int k = 0; k <= 14; ++k)
        g.frame(1, k).setBorderColor(k == cell ? Form_jeux::kCursor1 : Form_jeux::kWhite);
    ASSERT_EQ(g.cursorCell(1), cell);
    const int before = g.Label_score->Caption().toInt();  // the mascot's ticks cost points
    g.ValidateAnswer(1);
    // With no bonus, a right answer adds exactly 100.
    EXPECT_EQ(g.Label_score->Caption().toInt(), before + 100);
}

// ---- Themes and instruments ---------------------------------------------------------

TEST_F(RealScreensTest, EachThemeReachesAllSixScreensFromEitherPanel)
{
    // The record starts with the "jaune" theme.
    Form_rythme& f = loadScreens({{"fond", "jaune"}});
    Form_jeux& g = get<Form_jeux>();
    game(true);
    // The picture each of the six surfaces shows now.
    auto shown = [&](options::ThemeSurface s) -> QPixmap {
        switch (s) {
        case options::ThemeSurface::Backdrop: return backdropShows();
        case options::ThemeSurface::Menu: return get<Form_choix_rythme>().Picture();
        case options::ThemeSurface::ExerciseScreen: return f.Picture();
        case options::ThemeSurface::ExercisePanel: return f.Picture_option->Picture();
        case options::ThemeSurface::GamesScreen: return g.Picture();
        case options::ThemeSurface::GamesPanel: return g.Picture_option->Picture();
        }
        return {};
    };
    // A theme picture ticks 2 boxes on the exercise panel and 4 on the games panel, player 2's
    // included.
    struct Copy { Form* screen; const char* name; int ticked; };
    for (const Copy copy : {Copy{&f, "exercise", 2}, Copy{&g, "games", 4}})
        for (const options::ThemePicture& theme : options::kThemePictures) {
            const QString word = QString::fromLatin1(theme.word);
            Form& screen = *copy.screen;
            // Opens the panel of the copy being tried.
            mouseClick(copy.screen == &f ? f.Label_option : g.Label_option);
            mouseClick(&screen.control<Image>(QString::fromLatin1(theme.picture)));
            EXPECT_EQ(holder().Label_fond->Caption(), word);
            const QImage wide = source(word + "1680");
            const QImage background = source(word);
            for (int s = 0; s < options::kThemeSurfaceCount; ++s) {
                const auto surface = options::ThemeSurface(s);
                // The backdrop is compared with the part of the wide picture it shows; every other
                // surface is compared with the 800-wide picture.
                EXPECT_TRUE(same(shown(surface), surface == options::ThemeSurface::Backdrop ? seenOfWide(wide) : background))
                    << copy.name << " " << theme.word << " surface " << s;
            }
            int ticked = 0;
            for (CheckBox* box : screen.findChildren<CheckBox*>())
                ticked += box->Value() == 1;
            EXPECT_EQ(ticked, copy.ticked) << copy.name << " " << theme.word;
            mouseClick(&screen.control<Image>("Image_cacher_options"));
            // The closing stores the theme word in the table.
            EXPECT_EQ(stored("fond"), word);
        }
}

TEST_F(RealScreensTest, AThemePictureThatCannotBeHadIsReported)
{
    Form_rythme& f = loadScreens();
    // The style file is not an archive of pictures, so no theme picture can be read from it.
    startup::setProgramFile(folder.filePath("rythme.sty"));
    open(f);
    mouseClick(&f.control<Image>("Image_coq"));
    // The failure is reported once, names the program file, and ends the program.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().contains("rythme.sty")) << errors.front().toStdString();
    EXPECT_GE(ends, 1);
}

TEST_F(RealScreensTest, AnInstrumentPictureChosenOnOnePanelIsStoredAndFramedOnTheOther)
{
    Form_rythme& f = loadScreens();
    Form_jeux& g = get<Form_jeux>();
    // The first, a middle and the last of the 44 pictures.
    for (int n : {0, 23, 43}) {
        open(f);
        mouseClick(&f.control<Image>(QStringLiteral("Image_instrument_%1").arg(n)));
        EXPECT_EQ(f.LIST_Bands->ListIndex(), n);
        // The list holds the fixture's bands in reverse order, so entry n is band kFixtureBands -
        // 1 - n.
        EXPECT_EQ(f.LIST_Bands->Text(), cad::testing::bandName(cad::testing::kFixtureBands - 1 - n)) << n;
        close(f);
        EXPECT_EQ(stored("instruments"), QString::number(n));
        open(g);
        // Exactly the chosen picture is framed on the other panel.
        for (int k = 0; k < 44; ++k)
            EXPECT_EQ(g.control<Image>(QStringLiteral("Image_instrument_%1").arg(k)).BorderStyle(), k == n ? 1 : 0)
                << n << " " << k;
        EXPECT_EQ(g.LIST_Bands->ListIndex(), n);
        close(g);
    }
}

} // namespace
