// A level launch from the menu, as the player does it: the button's row of
// the level table written on the exercise screen in French and in English,
// the screen shown ready to start; a dirty exercise screen fully reset; a
// run going on stopped first; a missing picture replaced by the blank one.
#include "MenuTestSupport.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "levels/ExerciseSetUp.h"
#include "levels/LevelTable.h"
#include "music/Performance.h"

using namespace cad::forms;
using namespace cad::testing;
using cad::levels::Series;

namespace {

// The expected state after one button is clicked: the key shown in the menu's Label_NN, the
// picture and figure of each of the eight slots, the beat picture, the number in the level title,
// whether the full grid shows, and the tempo the performance holds afterwards.
struct LaunchRow {
    const char* button;
    const char* key;
    std::array<int, 8> pictures;
    std::array<int, 8> figures;  // 0: not written by this level
    Series beat;
    const char* title;           // the number after "NIVEAU " / "LEVEL "
    bool fullGrid;
    // UpDown_Tempo is set to 101 before any launch; quarter rows expect 101 to stay, while ternary
    // rows expect 152 and half rows expect 202.
    int tempoSent;               // for a tempo of 101
};

// Pixels only, whatever the stored format.
QImage argb(const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32); }

// Eight consecutive numbers from first, e.g. run(109) gives 109 to 116, the pictures of Niveau2
// that the missing-picture tests list.
std::array<int, 8> run(int first)
{
    std::array<int, 8> a{};
    for (int k = 0; k < 8; ++k)
        a[k] = first + k;
    return a;
}

// Regular rows pair each figure with picture figure + 100. 1a and 1b put picture 100 in the slots
// they leave unwritten, and their figure 0 means NB keeps "kept".
const LaunchRow kRows[] = {
    {"Niveau1", "1", run(101), run(1), Series::Quarter, "3", true, 101},
    {"Niveau2", "2", run(109), run(9), Series::Quarter, "4", true, 101},
    {"Niveau46", "46", run(461), run(361), Series::Quarter, "48", true, 101},
    {"Niveau01T", "101", run(469), run(369), Series::Ternary, "1", true, 152},
    {"Niveau12T", "112", run(557), run(457), Series::Ternary, "12", true, 152},
    {"Niveau01B", "201", run(565), run(465), Series::Half, "1", true, 202},
    {"Niveau12B", "212", run(653), run(553), Series::Half, "12", true, 202},
    {"Label_1a", "1a", {100, 100, 100, 100, 100, 106, 107, 108}, {0, 0, 0, 0, 0, 6, 7, 8}, Series::Quarter, "1",
     false, 101},
    {"Label_1b", "1b", {100, 100, 100, 104, 105, 101, 102, 103}, {1, 2, 3, 4, 5, 0, 0, 0}, Series::Quarter, "2",
     false, 101},
};

// Menu tests that launch levels from the menu and read the exercise screen the launch prepares.
class LevelLaunch : public MenuTest {
protected:
    // A player with every level open, the menu shown over the exercise screen.
    Form_choix_rythme& everyLevelOpen(int language = 0)
    {
        // These progress values make levelsToEnable return 70 buttons, so every button in kRows
        // can be clicked.
        pickPlayer({"46", "12", "12"});
        // Flag 0 is French and 1 English; the message test below also uses 2 for Spanish and 5 for
        // German.
        get<Form_joueurs>().languageFlag_Click(language);
        mouseClick(get<Form_joueurs>().Label_jouer);
        EXPECT_TRUE(isLoaded<Form_rythme>());
        // Jouer shows the menu and loads the exercise screen behind it; the menu is returned so
        // tests click its level buttons.
        return get<Form_choix_rythme>();
    }

    // Picks the menu's picture for a series; a launched screen's Image_note must equal it.
    static QImage beatOf(Form_choix_rythme& menu, Series s)
    {
        const Image* beat = s == Series::Quarter ? menu.Image_noire
                            : s == Series::Half  ? menu.Image_blanche
                                                 : menu.Image_noire_pointee;
        return beat->Picture().toImage();
    }
};

} // namespace

TEST_F(LevelLaunch, EachRowIsWrittenOnTheExerciseScreenInEachLanguage)
{
    // Each language pass picks its player again and ends the program, so both passes start the
    // same way.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "French" : "English");
        Form_choix_rythme& menu = everyLevelOpen(language);
        Form_rythme& ex = get<Form_rythme>();
        const QString word = language == 0 ? "NIVEAU " : "LEVEL ";
        // Set once per pass; each launch below must turn it into the row's tempoSent.
        ex.control<UpDown>("UpDown_Tempo").setValue(101);
        for (const LaunchRow& r : kRows) {
            SCOPED_TRACE(r.button);
            // Marks every NB label so that a slot the level does not write can be told from one it
            // does.
            for (int k = 1; k <= 8; ++k)
                ex.control<Label>(QString("NB%1").arg(k)).setCaption("kept");
            auto* performance = ex.music().performance();
            ASSERT_NE(performance, nullptr);
            // A tempo of 77 before each launch means the check on tempoSent proves this launch
            // sent the tempo.
            performance->sendTempo(performance->musicTime(), 77);
            // Hidden first, so isVisible afterwards shows that the launch itself showed the
            // screen.
            ex.Hide();

            mouseClick(menu.control<Label>(r.button).widget());

            EXPECT_EQ(menu.Label_NN->Caption(), r.key);
            for (int k = 0; k < 8; ++k) {
                SCOPED_TRACE(k + 1);
                EXPECT_EQ(menu.Label_image_jeu[k]->Caption(), QString::number(r.pictures[k]));
                const QImage shown = ex.control<Image>(QString("Image%1").arg(k + 1)).Picture().toImage();
                EXPECT_FALSE(shown.isNull());
                // Compared as ARGB pixels because the loaded picture and the stored one may differ
                // in format.
                EXPECT_EQ(argb(shown), argb(cad::levels::figurePicture(QString::number(r.pictures[k]))));
                EXPECT_EQ(ex.control<Label>(QString("NB%1").arg(k + 1)).Caption(),
                          r.figures[k] ? QString::number(r.figures[k]) : QString("kept"));
            }
            EXPECT_EQ(ex.control<Image>("Image_note").Picture().toImage(), beatOf(menu, r.beat));
            EXPECT_EQ(ex.control<Label>("Label_niveau").Caption(), word + r.title);
            const Shape& panel = ex.control<Shape>("Shape11");
            // A full-grid level shows Shape11 from 180 with height 3495; 1a and 1b show it from
            // 1240 with height 2475.
            EXPECT_EQ(panel.Top(), r.fullGrid ? 180 : 1240);
            EXPECT_EQ(panel.Height(), r.fullGrid ? 3495 : 2475);
            // Visibility of the top row follows fullGrid, but its Top stays 540 either way.
            for (const char* top : {"Image1", "Image2", "Image3", "Shape1", "Shape2", "Shape3"}) {
                EXPECT_EQ(ex.control<Control>(top).Visible(), r.fullGrid) << top;
                EXPECT_EQ(ex.control<Control>(top).Top(), 540) << top;
            }
            // Each launch resets the countdown to the duration written in Text_chrono.
            EXPECT_EQ(ex.control<Label>("Label_timer").Caption(), ex.control<TextBox>("Text_chrono").Text());
            EXPECT_DOUBLE_EQ(performance->tempo(), r.tempoSent);
            EXPECT_EQ(menu.Label_instruments->Caption(), "ok");
            EXPECT_TRUE(ex.isVisible());
            EXPECT_FALSE(ex.control<Timer>("Timer2").Enabled()) << "nothing starts before Jouer/Rejouer";
        }
        EXPECT_TRUE(errors.empty());
        End();
        flushDeletes();
        // The player file is removed before the next language pass picks its player again.
        QFile::remove(path("JOUEURS.MDB"));
    }
}

// Leaves the screen as an interrupted 1b exercise might, then checks that launching Niveau5 clears
// each mark.
TEST_F(LevelLaunch, ALaunchResetsADirtyExerciseScreen)
{
    Form_choix_rythme& menu = everyLevelOpen();
    Form_rythme& ex = get<Form_rythme>();
    mouseClick(menu.control<Label>("Label_1b").widget());
    // What an interrupted exercise may leave behind.
    for (int cell = 1; cell <= 9; ++cell)
        ex.control<Shape>(QString("Shape%1").arg(cell)).setBorderColor(cell == 3 ? 255 : 0xFFFFFF);
    ex.control<Label>("Label_vrai").setVisible(true);
    ex.control<Label>("Label_faux").setVisible(true);
    ex.control<Label>("Label_score").setCaption("700");
    ex.control<Label>("Label_timer").setCaption("12");
    ex.Hide();

    // Niveau5 is a full-grid level, so Shape11 and the top row must return after 1b had hidden
    // them.
    mouseClick(menu.control<Label>("Niveau5").widget());

    for (int cell = 1; cell <= 9; ++cell)
        EXPECT_EQ(ex.control<Shape>(QString("Shape%1").arg(cell)).BorderColor(), cell == 5 ? 255u : 0xFFFFFFu)
            << cell;
    EXPECT_FALSE(ex.control<Label>("Label_vrai").Visible());
    EXPECT_FALSE(ex.control<Label>("Label_faux").Visible());
    EXPECT_EQ(ex.control<Label>("Label_score").Caption(), "0");
    EXPECT_EQ(ex.control<Label>("Label_timer").Caption(), ex.control<TextBox>("Text_chrono").Text());
    EXPECT_EQ(ex.control<Shape>("Shape11").Top(), 180);
    EXPECT_EQ(ex.control<Shape>("Shape11").Height(), 3495);
    for (const char* top : {"Image1", "Image2", "Image3", "Shape1", "Shape2", "Shape3"})
        EXPECT_TRUE(ex.control<Control>(top).Visible()) << top;
}

// Launching Niveau01T while Niveau3 runs must stop Timer1 and Timer2 first.
TEST_F(LevelLaunch, ALaunchStopsTheExerciseThatRunsAndTheScreenKeepsItsOwnKey)
{
    Form_choix_rythme& menu = everyLevelOpen();
    Form_rythme& ex = get<Form_rythme>();
    mouseClick(menu.control<Label>("Niveau3").widget());
    mouseClick(ex.control<Label>("question").widget());
    ASSERT_TRUE(ex.control<Timer>("Timer2").Enabled());

    mouseClick(menu.control<Label>("Niveau01T").widget());
    EXPECT_FALSE(ex.control<Timer>("Timer2").Enabled()) << "the run stopped before the new level was set up";
    EXPECT_FALSE(ex.control<Timer>("Timer1").Enabled());
    // The menu carries the new button's key, 101 for Niveau01T.
    EXPECT_EQ(menu.Label_NN->Caption(), "101");
}

TEST_F(LevelLaunch, AMissingPictureShowsTheBlankOneAndTheLevelStillOpens)
{
    // An unknown picture number falls back to picture 100, which is itself readable and differs
    // from a real figure picture.
    EXPECT_EQ(cad::levels::figurePicture("9999"), cad::levels::figurePicture("100"));
    EXPECT_FALSE(cad::levels::figurePicture("100").isNull());
    EXPECT_NE(cad::levels::figurePicture("101"), cad::levels::figurePicture("100"));

    Form_choix_rythme& menu = everyLevelOpen();
    mouseClick(menu.control<Label>("Niveau1").widget());
    EXPECT_TRUE(messages.empty()) << "every picture of a real level reads";
    // The Niveau1 launch before this still reads every picture; pointing the program file into a
    // missing folder makes the next launch's pictures unreadable.
    cad::startup::setProgramFile(path("nowhere/cadencello"));
    Form_rythme& ex = get<Form_rythme>();
    mouseClick(menu.control<Label>("Niveau2").widget());
    EXPECT_TRUE(ex.isVisible());
    // One message names the eight pictures that could not be read.
    ASSERT_EQ(messages.size(), 1u);
    // 109 to 116 are Niveau2's pictures; all of them are named in one message, not one message
    // each.
    for (int picture = 109; picture <= 116; ++picture)
        EXPECT_TRUE(messages[0].contains(QString::number(picture))) << picture;
    EXPECT_EQ(menu.Label_NN->Caption(), "2");
    // The figures are still written: Niveau2's slot 8 holds 16, from run(9).
    EXPECT_EQ(ex.control<Label>("NB8").Caption(), "16");
    EXPECT_TRUE(errors.empty());
    // No end of the program was recorded; the failed pictures only cause a message.
    EXPECT_EQ(ends, 0);
}

// The pictures that cannot be read are named in the language the player chose.
TEST_F(LevelLaunch, TheMessageOnPicturesThatCannotBeReadIsInThePlayersLanguage)
{
    // Each case expects the exact text, with the eight picture numbers in ascending order.
    const struct {
        int flag;  // the player screen's flag: 1 English, 2 Spanish, 5 German
        const char* text;
    } cases[] = {
        {1, "These figure pictures cannot be read; they stay blank: 109, 110, 111, 112, 113, 114, 115, 116"},
        {2, "Estas imágenes de figuras no se pueden leer; se quedan en blanco: "
            "109, 110, 111, 112, 113, 114, 115, 116"},
        {5, "Diese Figurenbilder können nicht gelesen werden; sie bleiben leer: "
            "109, 110, 111, 112, 113, 114, 115, 116"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        Form_choix_rythme& menu = everyLevelOpen(c.flag);
        cad::startup::setProgramFile(path("nowhere/cadencello"));
        // Earlier messages are dropped, so only the launch's message is compared.
        messages.clear();
        mouseClick(menu.control<Label>("Niveau2").widget());
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text)});
        EXPECT_TRUE(get<Form_rythme>().isVisible());
        // The program file is cleared again so the next case starts from the same point.
        cad::startup::setProgramFile({});
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
    }
}

// The exercise must record its progress under the key it was launched with, even when the menu's
// Label_NN is later overwritten.
TEST_F(LevelLaunch, AKeyWrittenOnTheMenuDuringAnExerciseCannotTakeItsProgressElsewhere)
{
    std::vector<QString> results;
    // Records each result screen and closes it by its back arrow, as a player would.
    setModalObserver([&](Form& shown) {
        if (auto* r = dynamic_cast<Form_resultat*>(&shown)) {
            results.push_back(r->Label_resultat->Caption());
            mouseClick(r->Image_cacher_options->widget());
        }
    });
    pickPlayer({"3", "1", "1"});
    mouseClick(get<Form_joueurs>().Label_jouer);
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    Form_rythme& ex = get<Form_rythme>();
    mouseClick(menu.control<Label>("Niveau3").widget());
    mouseClick(ex.control<Label>("question").widget());

    // A score table opened from the menu meanwhile writes its own key there.
    mouseClick(menu.control<Label>("Label_score2").widget());
    // Opening a score table writes "score2" into Label_NN while the exercise still reports "3" as
    // its launch key.
    ASSERT_EQ(menu.Label_NN->Caption(), "score2");
    EXPECT_EQ(Form_rythme::launchKey(), "3");

    // With the score set to 1010, the next one-second tick ends the level and shows one result
    // screen.
    ex.control<Label>("Label_score").setCaption("1010");  // the mascot takes a point a second
    clock->advance(1000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(holder().Label_binaire1->Caption(), "4") << "level 3 was passed, so level 4 opens";
    EXPECT_TRUE(menu.control<Label>("Niveau4").Enabled());
    // The stored progress in the first row follows the launch key: 4 after level 3, not something
    // derived from "score2".
    EXPECT_EQ(rows().at(0).at("jeu_binaire"), "4");
}
