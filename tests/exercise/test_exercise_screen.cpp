// The exercise screen and the level result, driven as a player does: a level
// set up as a launcher does it, "Jouer/Rejouer", answers by key and by game
// controller, the manual clock for the marks and the exercise clock, the
// result screen, and the player's record and the menu afterwards. The music
// renders into memory; a fixture style tells the motifs apart by velocity.
#include "HostScreen.h"

#include "GameFolder.h"
#include "exercise/ExerciseRules.h"
#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "input/Joystick.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "texts/Texts.h"

#include <SDL.h>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace cad;
using namespace cad::forms;
using cad::testing::EngineFixture;
using cad::testing::mouseClick;

namespace {

constexpr VbColor kRed = 0x0000FF;
constexpr VbColor kWhite = 0xFFFFFF;

// The menu's controls the exercise reads and writes, for as long as the menu
// screen does not carry them itself: the launch key, the demo gate and the
// level buttons (only the design ones enabled).
void menuControls()
{
    Form& menu = get<Form_choix_rythme>();
    QStringList names{"Label_NN", "Label_instruments", "Label_1a", "Label_1b"};
    for (int n = 1; n <= 46; ++n)
        names << QStringLiteral("Niveau%1").arg(n);
    for (int n = 1; n <= 12; ++n)
        names << QStringLiteral("Niveau%1B").arg(n, 2, 10, QLatin1Char('0'))
              << QStringLiteral("Niveau%1T").arg(n, 2, 10, QLatin1Char('0'));
    for (const QString& name : names)
        if (!menu.findControl(name)) {
            auto* label = new Label(&menu, name);
            label->setVisible(false);
            const bool design = name == "Label_1a" || name == "Niveau01B" || name == "Niveau01T" ||
                                name == "Label_NN" || name == "Label_instruments";
            label->setEnabled(design);
            label->setCaption(name == "Label_NN" ? "0" : "Label1");
        }
}

Label& menuLabel(const char* name) { return get<Form_choix_rythme>().control<Label>(QString::fromLatin1(name)); }

class ExerciseTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        cad::testing::writeStyle(folder.filePath("rythme.sty"));
        Form_rythme::setAudio(synth, &device.mixer());
        setModalObserver([this](Form& shown) {
            if (auto* r = dynamic_cast<Form_resultat*>(&shown)) {
                results.push_back(r->Label_resultat->Caption());
                progressAtResult = holder().Label_binaire1->Caption();
                menuShownAtResult = get<Form_choix_rythme>().isVisible();
                mouseClick(r->Image_cacher_options);
            }
        });
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        Form_rythme::setAudio({}, nullptr);
        if (joystickIndex >= 0)
            SDL_JoystickDetachVirtual(joystickIndex);
    }

    static Form_nouveau_joueur& holder() { return get<Form_nouveau_joueur>(); }

    // A new player's record, with some fields changed, then the exercise screen's load.
    Form_rythme& load(const std::map<std::string, QString>& fields = {})
    {
        Form_nouveau_joueur& h = holder();
        h.Command1->setValue(true);
        h.Text_nom->setText("Zoé");
        for (const auto& [field, value] : fields)
            h.setField(field, value);
        menuControls();
        return get<Form_rythme>();
    }

    // What a level launcher writes before it shows the screen.
    Form_rythme& launch(Form_rythme& f, const QString& key)
    {
        hook(f.music().performance());
        menuLabel("Label_NN").setCaption(key);
        menuLabel("Label_instruments").setCaption("ok");
        const bool small = key == "1a" || key == "1b";
        f.Shape11->Move(240, small ? 1240 : 180, 11415, small ? 2475 : 3495);
        for (int k = 1; k <= 3; ++k) {
            f.Image[k]->setVisible(!small);
            f.Shape[k]->setVisible(!small);
        }
        const int first = key == "1a" ? 6 : 1;
        const int last = key == "1b" ? 5 : 8;
        const int base = small ? 0 : 8 * (key.toInt() - 1);
        for (int k = first; k <= last; ++k)
            f.NB[k]->setCaption(QString::number(base + k));
        f.centreCursor();
        f.Label_score->setCaption("0");
        f.Label_faux->setVisible(false);
        f.Label_vrai->setVisible(false);
        f.Label_niveau->setCaption(texts::text("niveau") + "1");
        f.Label_timer->setCaption(f.Text_chrono->Text());
        f.Command_tempo->setValue(true);
        f.Show();
        return f;
    }

    // The answer cell of a slot in a level.
    static int cellOf(int slot, const QString& key)
    {
        for (int cell = 1; cell <= 9; ++cell) {
            const auto a = exercise::answerOfCell(cell, key);
            if (a.kind == exercise::CellAnswer::Slot && a.slot == slot)
                return cell;
        }
        return 0;
    }

    static void key(Form& f, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&f, &e);
    }

    // Walks the cursor to a cell with the arrow keys.
    static void walkTo(Form_rythme& f, int cell)
    {
        for (int guard = 0; guard < 8 && f.cursorCell() != cell; ++guard) {
            const int at = f.cursorCell();
            const int dr = (cell - 1) / 3 - (at - 1) / 3, dc = (cell - 1) % 3 - (at - 1) % 3;
            key(f, dr < 0 ? Qt::Key_Up : dr > 0 ? Qt::Key_Down : dc < 0 ? Qt::Key_Left : Qt::Key_Right);
        }
        ASSERT_EQ(f.cursorCell(), cell);
    }

    // Answers the question asked, rightly or not, with the keys.
    void answer(Form_rythme& f, bool right)
    {
        const QString levelKey = Form_rythme::launchKey();
        const int asked = f.Label_question->Caption().toInt();
        int slot = asked;
        if (!right)
            for (int k = 1; k <= 8; ++k)
                if (k != asked && cellOf(k, levelKey)) {
                    slot = k;
                    break;
                }
        walkTo(f, cellOf(slot, levelKey));
        key(f, Qt::Key_Space);
    }

    // The velocities of the notes started since the last call.
    std::vector<int> notesPlayed(int ms = 300)
    {
        render(ms);
        std::vector<int> v;
        for (const auto& d : noteOns())
            v.push_back(d.velocity);
        clearLog();
        return v;
    }
    static bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

    void attachController()
    {
        ASSERT_TRUE(input::initialize());
        joystickIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 8, 2);
        ASSERT_GE(joystickIndex, 0) << SDL_GetError();
    }

    cad::testing::GameFolder folder;
    std::vector<QString> results;
    QString progressAtResult;
    bool menuShownAtResult = false;
    int joystickIndex = -1;
};

} // namespace

// ---- The load -------------------------------------------------------------------

TEST_F(ExerciseTest, LoadCopiesTheRecordIntoTheScreenAndItsPanel)
{
    Form_rythme& f = load({{"balancino", "0"}, {"compteur", "1"}, {"reponse", ""}, {"prof_f", "0"},
                           {"espace_v", "1"}, {"coq_f", "1"}, {"volume", "40"}, {"tempo", "90"},
                           {"chrono", "120"}, {"instruments", "5"}});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ends, 0);
    // Display options: the mascot and the score hidden, "Non" chosen for them.
    EXPECT_FALSE(f.Metronome_stop->Visible());
    EXPECT_TRUE(f.Label_timer->Visible() && f.Shape_chrono->Visible());
    EXPECT_FALSE(f.Label_score->Visible() || f.Label_scoreb->Visible());
    EXPECT_TRUE(f.control<OptionButton>("Option_MN").Value());
    EXPECT_TRUE(f.control<OptionButton>("Option_CO").Value());
    EXPECT_TRUE(f.control<OptionButton>("Option_RN").Value());
    // Sound switches, each box from its own field.
    const std::map<QString, int> boxes{{"Check_prof_V", 1}, {"Check_prof_F", 0}, {"Check_espace_V", 1},
                                       {"Check_espace_F", 0}, {"Check_coq_V", 0}, {"Check_coq_F", 1}};
    for (const auto& [name, value] : boxes)
        EXPECT_EQ(f.control<CheckBox>(name).Value(), value) << name.toStdString();
    // Inputs and the band.
    EXPECT_EQ(f.control<UpDown>("UpDown_Volume").Value(), 40);
    EXPECT_EQ(f.control<TextBox>("EDIT_Tempo").Text(), "90");
    EXPECT_EQ(f.Text_chrono->Text(), "120");
    EXPECT_EQ(f.Label_timer->Caption(), "120");
    EXPECT_EQ(f.LIST_Bands->ListCount(), cad::testing::kFixtureBands);
    EXPECT_EQ(f.LIST_Bands->ListIndex(), 5);
    EXPECT_EQ(f.instruments().picture(5).BorderStyle(), 1);
    // Captions from the text table; the clock stopped, the panel hidden.
    EXPECT_EQ(f.question->Caption(), texts::text("jouer_rejouer"));
    EXPECT_EQ(f.Label_option->Caption(), texts::text("Label_options"));
    EXPECT_EQ(f.control<OptionButton>("Option_joystick2").Caption(), texts::text("non"));
    EXPECT_FALSE(f.Timer1->Enabled() || f.Timer2->Enabled() || f.Picture_option->Visible());
    EXPECT_EQ(f.cursorCell(), 5);
    EXPECT_FALSE(f.lstJoySticks->Enabled());
    // The theme backgrounds: this screen, the menu and the games screen.
    EXPECT_FALSE(f.Picture().isNull());
    EXPECT_FALSE(get<Form_choix_rythme>().Picture().isNull());
}

TEST_F(ExerciseTest, LoadErrorRegions)
{
    // Stored numbers that do not read as numbers, or out of range, fall back or are held.
    {
        Form_rythme& f = load({{"volume", "abc"}, {"tempo", ""}, {"chrono", "5000"}});
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(f.control<UpDown>("UpDown_Volume").Value(), 100);
        EXPECT_EQ(f.control<UpDown>("UpDown_Tempo").Value(), 100);
        EXPECT_EQ(f.Label_timer->Caption(), "999");
        f.Unload();
        flushDeletes();
        EXPECT_EQ(load({{"chrono", "x"}}).Label_timer->Caption(), "300");
        unload<Form_rythme>();
        flushDeletes();
    }
    // A failure inside a procedure the load calls (the theme pictures from a
    // program file that cannot be opened): the same end.
    {
        startup::setProgramFile(folder.filePath("missing.exe"));
        load();
        startup::setProgramFile({});
        EXPECT_EQ(messages, std::vector<QString>{texts::text("Label_directx")});
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(isLoaded<Form_rythme>());
        messages.clear();
        ends = 0;
        flushDeletes();
    }
    // No style: the message of "Label_directx", then the program ends.
    {
        QFile::remove(folder.filePath("rythme.sty"));
        load();
        EXPECT_EQ(messages, std::vector<QString>{texts::text("Label_directx")});
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(isLoaded<Form_rythme>());
    }
}

TEST_F(ExerciseTest, FailingMusicEngineGoesBackToTheCallerQuietly)
{
    // Every performance of the synthesizer taken: the screen's cannot be made.
    std::vector<std::unique_ptr<music::Performance>> taken;
    while (auto p = synth->createPerformance())
        taken.push_back(std::move(p));
    EXPECT_THROW(load(), std::exception);
    EXPECT_FALSE(isLoaded<Form_rythme>());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ends, 0);
}

// ---- A scripted level ---------------------------------------------------------------

TEST_F(ExerciseTest, Level1aByKeysAndControllerUntilTheTimeRunsOut)
{
    attachController();
    Form_rythme& f = launch(load({{"chrono", "20"}}), "1a");
    // Nothing acts before "Jouer/Rejouer".
    key(f, Qt::Key_Down);
    EXPECT_EQ(f.cursorCell(), 5);
    f.control<OptionButton>("Option_joystick1").setValue(true);
    ASSERT_TRUE(f.joystick().device());

    mouseClick(f.question);
    EXPECT_TRUE(f.Timer2->Enabled());
    EXPECT_EQ(f.Label_timer->Caption(), "20");
    EXPECT_GE(f.questionIndex(), 2);
    EXPECT_LE(f.questionIndex(), 25);
    const int asked = exercise::kQuestionTable1a[size_t(f.questionIndex() - 1)];
    EXPECT_EQ(f.Label_question->Caption(), QString::number(asked));
    // The figure of that slot plays: figure NBk, motif NBk - 1.
    EXPECT_TRUE(has(notesPlayed(), cad::testing::motifVelocity(f.NB[asked]->Caption().toInt() - 1)));

    // The top row is out of reach in this level; a held arrow repeats.
    key(f, Qt::Key_Up);
    EXPECT_EQ(f.cursorCell(), 5);
    key(f, Qt::Key_Left);
    key(f, Qt::Key_Right, true);
    key(f, Qt::Key_Right, true);
    EXPECT_EQ(f.cursorCell(), 6);

    // A right answer by key: +100, the right mark, a right sound, the mark timer at 2.
    answer(f, true);
    EXPECT_EQ(f.Label_score->Caption(), "100");
    EXPECT_TRUE(f.Label_vrai->Visible());
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Label_timer1->Caption(), "2");
    EXPECT_TRUE(f.answerSounds().lastSound().contains("prof", Qt::CaseInsensitive));
    // During the right mark every key is ignored.
    const int at = f.cursorCell();
    key(f, Qt::Key_Up);
    key(f, Qt::Key_Space);
    EXPECT_EQ(f.cursorCell(), at);
    EXPECT_EQ(f.Label_score->Caption(), "100");
    // Two ticks of the mark timer: the next question, the mark hidden.
    const int index = f.questionIndex();
    clock->advance(1000);
    EXPECT_TRUE(f.Label_vrai->Visible());
    EXPECT_EQ(f.Label_timer1->Caption(), "1");
    clock->advance(1000);
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_EQ(f.questionIndex(), exercise::nextQuestionIndex(index));
    // The clock took a point a second with the mascot shown.
    EXPECT_EQ(f.Label_timer->Caption(), "18");
    EXPECT_EQ(f.Label_score->Caption(), "98");

    // A wrong answer by the controller: stick to a wrong cell, a button.
    const QString question = f.Label_question->Caption();
    const int wrongCell = question == "6" ? 8 : 7;
    walkTo(f, 8);
    auto* stick = SDL_JoystickOpen(joystickIndex);
    ASSERT_TRUE(stick);
    if (wrongCell == 7)
        SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    f.joystick().DirectXEvent8_DXCallback(1);
    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    f.joystick().DirectXEvent8_DXCallback(1);
    EXPECT_EQ(f.cursorCell(), wrongCell);
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    f.joystick().DirectXEvent8_DXCallback(1);
    EXPECT_EQ(f.Label_score->Caption(), "-2");
    EXPECT_TRUE(f.Label_faux->Visible());
    // A second validation during the wrong mark does nothing; the cursor still moves.
    SDL_JoystickSetVirtualButton(stick, 0, 0);
    f.joystick().DirectXEvent8_DXCallback(1);
    key(f, Qt::Key_Space);
    EXPECT_EQ(f.Label_score->Caption(), "-2");
    key(f, Qt::Key_Right);
    EXPECT_NE(f.cursorCell(), wrongCell);
    SDL_JoystickClose(stick);
    clock->advance(2000);
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_EQ(f.Label_question->Caption(), question);  // the same question stays asked

    // The time runs out: the level fails, nothing is unlocked.
    clock->advance(20000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], texts::text("Label_resultat1"));
    EXPECT_EQ(f.Label_timer->Caption(), "0");
    EXPECT_FALSE(f.Timer1->Enabled() || f.Timer2->Enabled());
    EXPECT_EQ(holder().Label_binaire1->Caption(), "1a");
    EXPECT_FALSE(get<Form_choix_rythme>().control<Label>("Label_1b").Enabled());
    EXPECT_TRUE(menuShownAtResult);
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_resultat>());
    // The finished exercise stays loaded but is not left shown behind the menu.
    EXPECT_TRUE(isLoaded<Form_rythme>());
    EXPECT_FALSE(f.Visible());
}

TEST_F(ExerciseTest, TenRightAnswersWithoutTheMascotPassTheLevelAndUnlockTheNext)
{
    Form_rythme& f = launch(load({{"balancino", "0"}}), "1a");
    holder().Command_UpdateRecord->setValue(true);
    mouseClick(f.question);
    for (int i = 0; i < 10; ++i) {
        answer(f, true);
        ASSERT_EQ(f.Label_score->Caption(), QString::number(100 * (i + 1)));
        if (i < 9)
            clock->advance(2000);
    }
    // The next clock tick ends the exercise, before the next question.
    const int index = f.questionIndex();
    clock->advance(1000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], texts::text("Label_resultat2"));
    EXPECT_EQ(progressAtResult, "1b");
    EXPECT_EQ(f.questionIndex(), index);
    EXPECT_TRUE(f.Label_vrai->Visible());  // the mark stays shown
    EXPECT_FALSE(f.Timer2->Enabled());
    EXPECT_TRUE(get<Form_choix_rythme>().control<Label>("Label_1b").Enabled());
    // The record holds the new progress.
    const auto rows = holder().Data1.list("jeu_binaire");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "1b");
}

TEST_F(ExerciseTest, WithTheMascotShown1000PointsBecome999AndTheExerciseGoesOn)
{
    Form_rythme& f = launch(load(), "12");
    mouseClick(f.question);
    f.Label_score->setCaption("900");
    answer(f, true);
    EXPECT_EQ(f.Label_score->Caption(), "1000");
    clock->advance(1000);
    EXPECT_EQ(f.Label_score->Caption(), "999");
    EXPECT_TRUE(f.Timer2->Enabled());
    EXPECT_TRUE(results.empty());
}

TEST_F(ExerciseTest, ValidationOfTheCentreAndOfEmptyCellsOnlyRestartsTheMarkTimer)
{
    Form_rythme& f = launch(load(), "1a");
    mouseClick(f.question);
    const int velocity = cad::testing::motifVelocity(f.NB[f.Label_question->Caption().toInt()]->Caption().toInt() - 1);
    notesPlayed();
    // The centre replays the same figure.
    key(f, Qt::Key_Space);
    EXPECT_TRUE(has(notesPlayed(), velocity));
    EXPECT_EQ(f.Label_timer1->Caption(), "2");
    EXPECT_TRUE(f.Timer1->Enabled());
    clock->advance(1000);
    EXPECT_EQ(f.Label_timer1->Caption(), "1");
    // Cell 4 answers nothing in level 1a, and sets the mark timer back to 2.
    key(f, Qt::Key_Left);
    key(f, Qt::Key_Space);
    EXPECT_EQ(f.Label_score->Caption(), "-1");  // only the clock's point
    EXPECT_FALSE(f.Label_vrai->Visible() || f.Label_faux->Visible());
    EXPECT_EQ(f.Label_timer1->Caption(), "2");
}

TEST_F(ExerciseTest, StopAndReturnSilenceTheMusicWithinOneBlock)
{
    struct Case {
        const char* name;
        void (Form_rythme::*stop)();
    };
    const Case cases[] = {{"Arrêter", &Form_rythme::Label_arret_Click},
                          {"Image_retour", &Form_rythme::Image_retour_Click}};
    for (const Case& c : cases) {
        Form_rythme& f = launch(load(), "12");
        mouseClick(f.question);
        render(50);
        ASSERT_GT(f.music().performance()->playingSegments(), 0) << c.name;
        (f.*c.stop)();
        EXPECT_EQ(f.music().performance()->playingSegments(), 0) << c.name;
        EXPECT_FALSE(f.Timer2->Enabled() || f.Timer1->Enabled()) << c.name;
        // One block for the stop to reach the synthesizer, then silence.
        clearLog();
        render(2);
        const std::vector<float> after = render(100);
        float peak = 0;
        for (float s : after)
            peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 1e-3f) << c.name;
        EXPECT_TRUE(noteOns().empty()) << c.name;
        unload<Form_rythme>();
        flushDeletes();
    }
}

TEST_F(ExerciseTest, StopResetsTheClockAndScoreAndKeepsTheMark)
{
    Form_rythme& f = launch(load({{"chrono", "60"}}), "12");
    mouseClick(f.question);
    answer(f, false);
    clock->advance(1000);
    mouseClick(f.Label_arret);
    EXPECT_EQ(f.Label_timer->Caption(), "60");
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_EQ(f.cursorCell(), 5);
    EXPECT_TRUE(f.Label_faux->Visible());
    // The duration box holding no number: the spin's duration is copied.
    f.Text_chrono->setText("abc");
    mouseClick(f.Label_arret);
    EXPECT_EQ(f.Label_timer->Caption(), "60");
    // A clock started at 0 still ends the exercise.
    f.Text_chrono->setText("0");
    mouseClick(f.question);
    EXPECT_EQ(f.Label_timer->Caption(), "1");
    clock->advance(1000);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ExerciseTest, JouerRejouerDuringARunStartsItAgainFromZero)
{
    Form_rythme& f = launch(load({{"chrono", "60"}}), "12");
    mouseClick(f.question);
    answer(f, true);
    ASSERT_EQ(f.Label_score->Caption(), "100");
    clock->advance(3000);
    answer(f, false);
    ASSERT_NE(f.Label_score->Caption(), "0");
    ASSERT_EQ(f.Label_timer->Caption(), "57");
    ASSERT_TRUE(f.Label_faux->Visible());
    // "Jouer/Rejouer" again, the exercise running: score, clock, marks and
    // cursor start again, and the clock keeps running.
    mouseClick(f.question);
    EXPECT_EQ(f.Label_score->Caption(), "0");
    EXPECT_EQ(f.Label_timer->Caption(), "60");
    EXPECT_FALSE(f.Label_faux->Visible());
    EXPECT_FALSE(f.Label_vrai->Visible());
    EXPECT_EQ(f.cursorCell(), 5);
    EXPECT_TRUE(f.Timer2->Enabled());
    clock->advance(1000);
    EXPECT_EQ(f.Label_timer->Caption(), "59");
    EXPECT_EQ(f.Label_score->Caption(), "-1");  // the mascot's point, from 0
}

// ---- The level result -------------------------------------------------------------

TEST_F(ExerciseTest, ResultMessagesAndTheProgressStep)
{
    struct Case {
        QString key;
        QString score;
        bool nextEnabled;  // the next level's button before the result
        const char* message;  // nullptr: the label keeps its design text
        const char* label;
        QString progress;  // the progress value afterwards
        bool saved;
    };
    const Case cases[] = {
        {"7", "1000", false, "Label_resultat2", "Label_binaire1", "8", true},
        {"7", "1000", true, "Label_resultat2", "Label_binaire1", "1a", false},
        {"7", "999", false, "Label_resultat1", "Label_binaire1", "1a", false},
        {"7", "-40000", false, "Label_resultat1", "Label_binaire1", "1a", false},
        {"1a", "1200", false, "Label_resultat2", "Label_binaire1", "1b", true},
        {"1b", "1000", false, "Label_resultat2", "Label_binaire1", "1", true},
        {"45", "1000", false, "Label_resultat2", "Label_binaire1", "46", true},
        {"46", "1000", false, "Label_resultat4", "Label_binaire1", "1a", false},
        {"46", "10", false, "Label_resultat3", "Label_binaire1", "1a", false},
        {"111", "1000", false, "Label_resultat2", "Label_ternaire", "12", true},
        {"211", "1000", false, "Label_resultat2", "Label_binaire2", "12", true},
        {"212", "1000", false, "Label_resultat4", "Label_binaire2", "1", false},
        {"score3", "5000", false, nullptr, "Label_binaire1", "1a", false},
    };
    Form_rythme& f = load();
    holder().Command_UpdateRecord->setValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.score.toStdString());
        const auto step = exercise::progressStep(c.key);
        menuLabel("Label_NN").setCaption(c.key);
        f.Label_score->setCaption(c.score);
        if (step)
            get<Form_choix_rythme>().control<Label>(step->nextButton).setEnabled(c.nextEnabled);
        const QString before = holder().control<Label>(c.label).Caption();
        Form_resultat& r = get<Form_resultat>();
        EXPECT_EQ(r.Label_resultat->Caption(), c.message ? texts::text(c.message) : QString("Label1"));
        EXPECT_EQ(holder().control<Label>(c.label).Caption(), c.progress);
        const auto stored = holder().Data1.list(c.label == QString("Label_binaire1")   ? "jeu_binaire"
                                                : c.label == QString("Label_ternaire") ? "jeu_ternaire"
                                                                                       : "jeu_binaire2");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(QString::fromStdString(stored[0].text), c.saved ? c.progress : before);
        // The menu is refreshed and in front.
        if (step && c.saved)
            EXPECT_TRUE(get<Form_choix_rythme>().control<Label>(step->nextButton).Enabled());
        EXPECT_TRUE(get<Form_choix_rythme>().isVisible());
        r.Image_cacher_options_Click();
        flushDeletes();
        // Back to a new player's progress for the next case.
        holder().Label_binaire1->setCaption("1a");
        holder().Label_binaire2->setCaption("1");
        holder().Label_ternaire->setCaption("1");
        holder().Command_UpdateRecord->setValue(true);
    }
}

TEST_F(ExerciseTest, ResultScreenWaitsForItsBackArrowOnly)
{
    load();
    menuLabel("Label_NN").setCaption("3");
    Form_resultat& r = get<Form_resultat>();
    for (int k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space})
        key(r, k);
    flushDeletes();
    EXPECT_TRUE(isLoaded<Form_resultat>());
    EXPECT_FALSE(r.Picture().isNull());  // the theme background
    mouseClick(r.Image_cacher_options);
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_resultat>());
}

TEST_F(ExerciseTest, AFailedSaveOfTheProgressIsReportedAndTheGameGoesOn)
{
    Form_rythme& f = load();
    holder().Command_UpdateRecord->setValue(true);
    // Another program holds the player file locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.filePath("JOUEURS.MDB").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    menuLabel("Label_NN").setCaption("7");
    f.Label_score->setCaption("1000");
    Form_resultat& r = get<Form_resultat>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("JOUEURS.MDB")) << messages[0].toStdString();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(r.Label_resultat->Caption(), texts::text("Label_resultat2"));
    // The progress is kept in memory and the menu is refreshed all the same.
    EXPECT_EQ(holder().Label_binaire1->Caption(), "8");
    EXPECT_TRUE(get<Form_choix_rythme>().control<Label>("Niveau8").Enabled());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    r.Image_cacher_options_Click();
    // The next save stores it.
    holder().Command_UpdateRecord->setValue(true);
    const auto rows = holder().Data1.list("jeu_binaire");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "8");
}
