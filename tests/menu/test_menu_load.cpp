// The menu's load: the level refresh from the three progress values, the
// texts of the current language, the player names, the theme background, and
// a menu that cannot find its background.
#include "MenuTestSupport.h"

#include "menu/RefreshLevelMenu.h"
#include "texts/TextTable.h"

using namespace cad::forms;
using namespace cad::testing;
using cad::levels::Series;

namespace {

// The level buttons of a series up to a place of its grid.
std::set<QString> upTo(int quarter, int half, int ternary)
{
    // Walks every level row and keeps the button of each row whose place is at or below its
    // series' limit; upTo(2, 1, 1) gives the first two quarter-note buttons and the first button
    // of each other grid.
    std::set<QString> out;
    for (const auto& row : cad::levels::levelRows()) {
        // Any series that is neither Quarter nor Half takes the ternary limit.
        const int last = row.series == Series::Quarter ? quarter : row.series == Series::Half ? half : ternary;
        if (row.place <= last)
            out.insert(row.button);
    }
    return out;
}

// One refresh case: three progress texts and the last place each grid should show enabled, counted
// in menu places, so quarter "1" is place 3 after 1a and 1b.
struct RefreshCase {
    Progress progress;
    int quarter, half, ternary;  // the last place enabled in each grid
};

// Exact texts only: no trimming, no case folding, no numbers read from text.
const RefreshCase kRefreshCases[] = {
    {{"1a", "1", "1"}, 1, 1, 1},     // a new player: the design state
    {{"1b", "1", "1"}, 2, 1, 1},     // 1a and 1b
    {{"1", "2", "1"}, 3, 2, 1},      // 1a, 1b, level 1 (menu number 3); half-note 1 and 2
    {{"46", "12", "12"}, 48, 12, 12},
    {{"47", "13", "13"}, 1, 1, 1},   // no such levels
    {{"5", "1", "12"}, 7, 1, 12},
    {{"01", " 5", "1B"}, 1, 1, 1},
    {{"", "01", "2"}, 1, 1, 2},
    {{"1b", "1b", "1b"}, 2, 1, 1},   // a quarter-note value in another series
    {{"47", "12", "13"}, 1, 12, 1},  // one series unmatched, the others refreshed
    {{"1B", "5 ", "0"}, 1, 1, 1},
};

} // namespace

class MenuLoad : public MenuTest {};

TEST_F(MenuLoad, TheRefreshEnablesExactlyTheLevelsTheProgressNames)
{
    // Each case loads its own menu, then closes the program, deletes the forms and removes
    // JOUEURS.MDB before the next case loads.
    for (const RefreshCase& c : kRefreshCases) {
        // The three texts are quoted so that empty or spaced values such as " 5" show in a
        // failure.
        SCOPED_TRACE(("progress \"" + c.progress.quarter + "\" \"" + c.progress.half + "\" \"" +
                      c.progress.ternary + "\"").toStdString());
        Form_choix_rythme& menu = menuFor(c.progress);
        EXPECT_EQ(enabledLevels(menu), upTo(c.quarter, c.half, c.ternary));
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
    }
}

TEST_F(MenuLoad, ALaterRefreshOnlyAddsAndAChangeOfPlayerStartsFromTheDesign)
{
    // Progress 20 in the quarter grid is menu place 22, since 1a and 1b come before level 1.
    Form_choix_rythme& menu = menuFor({"20", "5", "7"});
    // RefreshLevelMenu reads the progress from these holder captions, so the test sets them and
    // calls the refresh itself.
    holder().Label_binaire1->setCaption("1a");
    holder().Label_binaire2->setCaption("1");
    holder().Label_ternaire->setCaption("3");
    RefreshLevelMenu();
    // "1a" would give place 1, yet places up to 22 stay enabled.
    EXPECT_EQ(enabledLevels(menu), upTo(22, 5, 7)) << "a lower value takes nothing back";

    // A higher value adds places: 21 is place 23.
    holder().Label_binaire1->setCaption("21");
    RefreshLevelMenu();
    EXPECT_EQ(enabledLevels(menu), upTo(23, 5, 7));

    // The next player's menu is a new screen: nothing carried over.
    menu.Image_retour_Click();
    flushDeletes();
    holder().Label_binaire1->setCaption("1b");
    holder().Label_binaire2->setCaption("1");
    holder().Label_ternaire->setCaption("1");
    EXPECT_EQ(enabledLevels(get<Form_choix_rythme>()), upTo(2, 1, 1));
}

TEST_F(MenuLoad, TheLoadWritesTheTextsOfTheCurrentLanguageAndTheNames)
{
    using cad::texts::TextTable;
    // One text to check: the control, whether its text is the tooltip (true) or the caption, and
    // its key in the text table.
    struct Expected {
        const char* control;
        bool toolTip;
        const char* key;
    };
    const Expected texts[] = {
        {"Label_jeu1", false, "un_joueur"},
        {"Label_2jeux", false, "Label_jeux"},
        {"Label_binaire1a", false, "Label_binaire1"},
        {"Label_binaire2a", false, "Label_binaire1"},
        {"Label_binaire3a", false, "Label_binaire1"},
        {"Label_binaire4a", false, "Label_binaire1"},
        {"Label_binaire1b", false, "Label_binaire2"},
        {"Label_binaire2b", false, "Label_binaire2"},
        {"Label_binaire3b", false, "Label_binaire2"},
        {"Label_binaire4b", false, "Label_binaire2"},
        {"Label_ternaire1", false, "Label_ternaire"},
        {"Label_ternaire2", false, "Label_ternaire"},
        {"Label_ternaire3", false, "Label_ternaire"},
        {"Label_ternaire4", false, "Label_ternaire"},
        {"Label_niveaux_progressifs", false, "Label_niveaux_progressifs"},
        {"Label_titre", false, "Label_titre"},
        {"Label_scores", false, "Label_scores"},
        {"Label_2joueurs", false, "Label_2joueurs"},
        {"Image_retour", true, "changer_utilisateur"},
        {"Image_ecoute", true, "Label_musique"},
        {"Label_aide", true, "aide"},
        {"Image_web", true, "balancino_web"},
        {"Image_quitter", true, "quitter"},
    };
    // Languages are numbered from 1 in the text table, while the player screen's flag index starts
    // at 0, hence language - 1.
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        pickPlayer();
        get<Form_joueurs>().languageFlag_Click(language - 1);
        Form_choix_rythme& menu = get<Form_choix_rythme>();
        for (const Expected& e : texts) {
            SCOPED_TRACE(e.control);
            const QString want = TextTable::textIn(language, e.key);
            const Control& c = menu.control<Control>(e.control);
            EXPECT_EQ(e.toolTip ? c.ToolTipText() : menu.control<Label>(e.control).Caption(), want);
        }
        // The first two name boxes hold the chosen player; the third holds the table's player-name
        // text followed by " 2".
        EXPECT_EQ(menu.Text_nom1->Text(), "Léa");
        EXPECT_EQ(menu.Text_nom2->Text(), "Léa");
        EXPECT_EQ(menu.Text_nom3->Text(), TextTable::textIn(language, "nom_du_joueur") + " 2");
        EXPECT_EQ(menu.Label_version->Caption(),
                  TextTable::textIn(language, "Label_version") + " - " + TextTable::textIn(language, "Label_copyright"));
        EXPECT_TRUE(menu.Label_jeux->Visible()) << "the menu-loaded flag";
        EXPECT_EQ(menu.Label_NN->Caption(), "0");
        EXPECT_EQ(menu.Label_instruments->Caption(), "Label1") << "the demo gate starts closed";
        // Each language round ends like a refresh case, so the second round picks its player again
        // from the same state.
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
    }
}

TEST_F(MenuLoad, TheBackgroundIsTheThemeWordsPictureAndAnyOtherWordLeavesWhite)
{
    // A theme picks a picture only when its word matches exactly: "Jaune" and "jaune " leave the
    // background null.
    const struct {
        const char* theme;
        bool picture;
    } cases[] = {{"jaune", true}, {"coq", true}, {"Jaune", false}, {"", false}, {"jaune ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        Form_choix_rythme& menu = menuFor({"1a", "1", "1"}, c.theme);
        const QPixmap& background = menu.Picture();
        // A found picture must be 800 by 600; in every case the names still load and no message
        // appears.
        EXPECT_EQ(!background.isNull(), c.picture);
        if (c.picture)
            EXPECT_EQ(background.size(), QSize(800, 600));
        EXPECT_EQ(menu.Text_nom1->Text(), "Léa") << "the load goes on";
        EXPECT_TRUE(messages.empty());
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
    }
}

// Points the program file at a folder that does not exist, so the menu's background cannot be
// found when "Suivant" is clicked.
TEST_F(MenuLoad, AMenuWithoutItsBackgroundSaysWhatIsMissingAndThePlayerScreenStaysUsable)
{
    pickPlayer();
    const QString missing = path("ailleurs/cadencello");
    cad::startup::setProgramFile(missing);
    Form_joueurs& j = get<Form_joueurs>();
    mouseClick(j.Label_jouer);

    // Exactly one message, naming both the path and the theme word; the menu is unloaded again,
    // the welcome screen is not loaded and End is never called.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(missing)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("jaune")) << messages[0].toStdString();
    EXPECT_FALSE(isLoaded<Form_choix_rythme>()) << "the half-loaded menu is unloaded";
    EXPECT_FALSE(isLoaded<Form_accueil>());
    EXPECT_TRUE(j.isEnabled() && j.isVisible());
    EXPECT_EQ(ends, 0);

    // With the program's file back, "Suivant" goes on to the menu.
    cad::startup::setProgramFile({});
    mouseClick(j.Label_jouer);
    EXPECT_TRUE(isLoaded<Form_choix_rythme>() && get<Form_choix_rythme>().isVisible());
}

// What is missing is said in the player's language.
TEST_F(MenuLoad, TheMissingBackgroundIsSaidInThePlayersLanguage)
{
    // Each flag's message has its first sentence in that language and its second in English; %1
    // becomes the missing path.
    const struct {
        int flag;  // the player screen's flag: 1 English, 4 Italian, 5 German
        const char* text;
    } cases[] = {
        {1, "The menu background \"jaune\" cannot be found in %1.\n\nCannot open %1. GetLastError returns: 2"},
        {4, "Lo sfondo del menu «jaune» non è stato trovato in %1.\n\nCannot open %1. GetLastError returns: 2"},
        {5, "Der Menühintergrund „jaune“ wurde in %1 nicht gefunden.\n\nCannot open %1. GetLastError returns: 2"},
    };
    const QString missing = path("ailleurs/cadencello");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        pickPlayer();
        get<Form_joueurs>().languageFlag_Click(c.flag);
        cad::startup::setProgramFile(missing);
        // Clears the messages so that only this click's messages are compared.
        messages.clear();
        mouseClick(get<Form_joueurs>().Label_jouer);
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(missing)});
        EXPECT_FALSE(isLoaded<Form_choix_rythme>());
        // The program file is cleared before End, so the next case picks its player normally.
        cad::startup::setProgramFile({});
        End();
        flushDeletes();
        QFile::remove(path("JOUEURS.MDB"));
    }
}
