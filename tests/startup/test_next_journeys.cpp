// "Suivant": the screens it sets up, the backdrop and the lock keys, its
// failure, and the player screen coming back after a change of player.
#include "ScopedEnvironment.h"
#include "JourneySupport.h"

#include "res/Resources.h"

#include <algorithm>
#include <cstdlib>

using namespace cad::forms;
using namespace cad::testing;

namespace {

// Builds on JourneyTest with helpers for a two-player start, for the menu's change of player and
// for the order in which forms were loaded.
class NextJourney : public JourneyTest {
protected:
    // A player "Pia" (with a password) and "Max" (without), and the screen back.
    Form_joueurs& twoPlayers()
    {
        start();
        // create returns the player screen, so twoPlayers returns the reference from the second
        // create.
        create("Pia", QString("clé"));
        return create("Max");
    }

    // What the menu's change of player does to the screens.
    void changePlayer()
    {
        // This value makes the current player's record get written, as the input test below shows
        // with a backdrop stored in the rows.
        holder().Command_UpdateRecord->setValue(true);
        // The later screens are unloaded in a fixed order, and only then does the player screen
        // come back.
        for (auto* f : std::initializer_list<void (*)()>{&unload<Form_rythme>, &unload<Form_jeux>,
                                                         &unload<Form_choix_rythme>, &unload<Form_accueil>})
            f();
        get<Form_joueurs>().comeBack();
        // Processes the deferred deletions so later isLoaded checks see the unloads.
        flushDeletes();
    }

    static int loadPosition(Form* f)
    {
        const auto all = loadedForms();
        // A form that is not loaded gets the list's size, which places it after every loaded form.
        return int(std::find(all.begin(), all.end(), f) - all.begin());
    }
};

} // namespace

TEST_F(NextJourney, NextLoadsTheScreensInOrderAndShowsTheMenuLast)
{
    Form_joueurs& j = twoPlayers();
    // Logs in the player at list position 1 with an empty password.
    login(j, 1, "");
    ASSERT_TRUE(boxes.empty());
    ASSERT_TRUE(isLoaded<Form_choix_rythme>() && isLoaded<Form_accueil>() && isLoaded<Form_rythme>() &&
                isLoaded<Form_jeux>());
    Form* menu = &get<Form_choix_rythme>();
    Form* backdrop = &get<Form_accueil>();
    Form* exercise = &get<Form_rythme>();
    Form* games = &get<Form_jeux>();
    // Load order must be menu, then backdrop, then exercise, then games.
    EXPECT_LT(loadPosition(menu), loadPosition(backdrop));
    EXPECT_LT(loadPosition(backdrop), loadPosition(exercise));
    EXPECT_LT(loadPosition(exercise), loadPosition(games));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_FALSE(exercise->isVisible());
    EXPECT_FALSE(games->isVisible());
    // The player screen stays loaded, out of sight and out of reach (a desktop's
    // window switcher would otherwise bring it over the menu).
    EXPECT_TRUE(j.isLoaded());
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(j.isEnabled());
    EXPECT_EQ(holder().Text_nom->Text(), "Max");
    EXPECT_EQ(holder().Label_fond->Caption(), "jaune");
    EXPECT_TRUE(errors.empty());
}

TEST_F(NextJourney, TheLaterScreensHaveTheirSizesAndTheExerciseLoadsTheGames)
{
    const struct {
        std::function<Form&()> get;
        QSize size;
    } cases[] = {
        {[]() -> Form& { return get<Form_choix_rythme>(); }, {800, 600}},
        {[]() -> Form& { return get<Form_jeux>(); }, {800, 600}},
        {[]() -> Form& { return get<Form_rythme>(); }, {800, 599}},
    };
    for (const auto& c : cases) {
        Form& f = c.get();
        SCOPED_TRACE(f.Name().toStdString());
        // Scale units are 15 per pixel: 800x600 gives 12000x9000. The exercise screen is one pixel
        // shorter, 599 high.
        EXPECT_EQ(QSize(f.ScaleWidth(), f.ScaleHeight()), QSize(c.size.width() * 15, c.size.height() * 15));
        f.Show();
        EXPECT_EQ(f.size(), c.size);
        EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(f.geometry().center(), QRect(0, 0, 1024, 768).center());
        // Unloading everything makes each case load its form afresh.
        End();
        flushDeletes();
    }
    // Loading only the exercise screen must also load the games screen.
    get<Form_rythme>();
    EXPECT_TRUE(isLoaded<Form_jeux>());
}

// The wide picture is 1680x1050. At 1280x1024 it sits at (-200, -13), half of each difference:
// (1280-1680)/2 and (1024-1050)/2. "Coq" shows the theme name is case-sensitive.
TEST_F(NextJourney, TheBackdropShowsTheThemesWideBackgroundPlacedForTheScreen)
{
    const struct {
        int width, height;
        const char* theme;
        int left, top;
        bool picture;
    } cases[] = {
        {1280, 1024, "coq", -200, -13, true},    {960, 600, "jaune", -360, -225, true},
        {1440, 900, "espace", -120, -75, true},  {1024, 768, "train", 0, 0, true},
        {1680, 1050, "cheval", 0, 0, true},      {1280, 1024, "Coq", -200, -13, false},
        {800, 600, "", 0, 0, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.theme);
        cad::shell::setScreenSize(c.width, c.height);
        // With the player database removed, the single new player is at position 0.
        QFile::remove(path("JOUEURS.MDB"));
        start();
        create("Théo");
        Form_joueurs& j = get<Form_joueurs>();
        clickItem(j.DBCombo1, 0);
        holder().Label_fond->setCaption(c.theme);
        mouseClick(j.Label_jouer);

        ASSERT_TRUE(isLoaded<Form_accueil>());
        Form_accueil& b = get<Form_accueil>();
        EXPECT_EQ(b.geometry(), QRect(0, 0, c.width, c.height));
        EXPECT_EQ(b.Picture_fond->widget()->geometry(), QRect(c.left, c.top, 1680, 1050));
        if (c.picture) {
            const auto data = cad::res::find("FOND", std::string(c.theme) + "1680");
            ASSERT_TRUE(data.has_value());
            const QImage want = QImage::fromData(*data).convertToFormat(QImage::Format_RGB32);
            // The screen shows the wide picture placed at (left, top); only
            // the part on the screen is kept.
            EXPECT_EQ(b.grab().toImage().convertToFormat(QImage::Format_RGB32),
                      want.copy(-c.left, -c.top, c.width, c.height));
            // The picture kept is clipped to both the screen and 1680x1050: at 960x600 it is
            // 960x600, and at 1280x1024 it is 1280x1024.
            EXPECT_EQ(b.Picture_fond->Picture().size(), QSize(std::min(c.width, 1680), std::min(c.height, 1050)));
        } else {
            EXPECT_TRUE(b.Picture_fond->Picture().isNull());
        }
        EXPECT_TRUE(get<Form_choix_rythme>().isVisible());
        End();
        flushDeletes();
    }
}

TEST_F(NextJourney, TheBackdropSetsTheLockKeysOnceAndKeepsAnIdleTimer)
{
    const struct {
        cad::shell::LockState state;
        cad::shell::LockActions wanted;
    } cases[] = {
        {{false, true, true}, {true, true, true}},
        {{false, false, false}, {true, false, false}},
        {{true, true, false}, {false, true, false}},
        {{true, false, true}, {false, false, true}},
        {{true, false, false}, {false, false, false}},
    };
    for (auto c : cases) {
        // The recorder is reset so each case counts its own reads and apply calls.
        locks = {};
        locks.state = c.state;
        QFile::remove(path("JOUEURS.MDB"));
        Form_joueurs& j = start();
        EXPECT_EQ(locks.reads, 0) << "the player screen leaves the keys alone";
        create("Kim");
        login(get<Form_joueurs>(), 0, "");
        (void)j;
        EXPECT_EQ(locks.reads, 1);
        cad::shell::LockActions done;
        // Actions may be spread over several apply calls, so only their union is compared.
        for (const auto& a : locks.applied) {
            done.turnNumLockOn |= a.turnNumLockOn;
            done.turnCapsLockOff |= a.turnCapsLockOff;
            done.turnScrollLockOff |= a.turnScrollLockOff;
        }
        EXPECT_EQ(done, c.wanted);

        Form_accueil& b = get<Form_accueil>();
        EXPECT_EQ(b.Timer1->Interval(), 1000);
        EXPECT_TRUE(b.Timer1->Enabled());
        // 5000 ms is five ticks of the 1000 ms timer.
        clock->advance(5000);
        EXPECT_EQ(locks.reads, 1) << "ticks change nothing";
        EXPECT_TRUE(errors.empty());
        End();
        flushDeletes();
    }
}

TEST_F(NextJourney, AFailureDuringNextStopsItQuietly)
{
    Form_joueurs& j = twoPlayers();
    // A program path that does not exist leaves the menu without its background.
    cad::startup::setProgramFile(path("no-such-program"));
    login(j, 1, "");
    // The menu cannot find its background: it says so and is unloaded.
    EXPECT_FALSE(isLoaded<Form_choix_rythme>());
    EXPECT_FALSE(isLoaded<Form_accueil>());
    EXPECT_FALSE(isLoaded<Form_rythme>());
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(path("no-such-program"))) << messages[0].toStdString();
    EXPECT_TRUE(errors.empty());
    // The failure neither ends the program nor leaves the player screen hidden.
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(j.isVisible() && j.isEnabled());
}

// A machine without the SoundFont the game plays (CADENCELLO_SOUNDFONT names a
// file that is not there): "Suivant" says once which file could not be loaded,
// in the player's language, then stops as any failure of its screens stops it,
// and the player screen stays there to try again. (The program's engine is
// made at its first use, so this holds for a process whose first engine is
// made here, as under CTest.)
TEST_F(NextJourney, WithoutItsSoundFontNextSaysOnceWhichFileAndStops)
{
    const struct {
        int flag;  // the player screen's flag: 0 French, 1 English, 5 German
        const char* text;
    } cases[] = {
        {0, "Impossible de charger la banque de sons (SoundFont) « %1 » : la musique ne peut pas être jouée."},
        {1, "The SoundFont \"%1\" could not be loaded, so no music can be played."},
        {5, "Die Klangbank (SoundFont) „%1“ kann nicht geladen werden, deshalb kann keine Musik gespielt werden."},
    };
    const QString soundFont = path("no-such-soundfont.sf2");
    // The variable is set only for this test's scope.
    const cad::testing::ScopedEnvironment missing("CADENCELLO_SOUNDFONT", soundFont.toStdString());
    Form_joueurs& j = twoPlayers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        mouseClick(&j.control<Image>(Form_joueurs::flagName(c.flag)));
        // Cleared after the flag click, so only the login's message is counted.
        messages.clear();
        login(j, 1, "");
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(soundFont)});
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(isLoaded<Form_rythme>());
        EXPECT_FALSE(isLoaded<Form_jeux>());
        // The short-circuit means get is called, and could load the menu, only when the menu is
        // already loaded.
        EXPECT_FALSE(isLoaded<Form_choix_rythme>() && get<Form_choix_rythme>().isVisible());
        EXPECT_TRUE(j.isVisible() && j.isEnabled());
    }
}

TEST_F(NextJourney, AfterAChangeOfPlayerTheNameStaysButThePasswordMustBeTypedAgain)
{
    Form_joueurs& j = twoPlayers();
    // Positions are looked up by name rather than assumed from the order of creation.
    const int pia = indexOf(j, "Pia");
    login(j, pia, "clé");
    ASSERT_TRUE(get<Form_choix_rythme>().isVisible());

    changePlayer();
    Form_joueurs& back = get<Form_joueurs>();
    EXPECT_EQ(&back, &j) << "not loaded again";
    EXPECT_TRUE(back.isVisible());
    EXPECT_FALSE(isLoaded<Form_choix_rythme>());
    EXPECT_FALSE(isLoaded<Form_accueil>());
    EXPECT_EQ(back.DBCombo1->Text(), "Pia");
    EXPECT_EQ(back.Text_password_test->Text(), "");
    EXPECT_TRUE(back.Text_password_test->Enabled());

    mouseClick(back.Label_jouer);
    ASSERT_EQ(boxes.size(), 1u);
    // The name is kept, but the cleared password now fails with the French message box.
    EXPECT_EQ(boxes[0], "Mot de passe incorrect");
    EXPECT_FALSE(isLoaded<Form_choix_rythme>());

    back.Text_password_test->setText("clé");
    mouseClick(back.Label_jouer);
    // Still one box: the second attempt, with the right password, raises no new box.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(get<Form_choix_rythme>().isVisible());
    EXPECT_EQ(holder().Text_nom->Text(), "Pia");
}

TEST_F(NextJourney, WhileThePlayerPlaysThePlayerScreenTakesNoInput)
{
    Form_joueurs& j = twoPlayers();
    const int pia = indexOf(j, "Pia");
    const int max = indexOf(j, "Max");
    EXPECT_FALSE(j.Text_password->isVisible()) << "the stored password is never on screen";
    EXPECT_FALSE(j.Text_password->isEnabled()) << "nor reachable by the keyboard";

    login(j, max, "");
    ASSERT_TRUE(get<Form_choix_rythme>().isVisible());
    ASSERT_TRUE(j.isLoaded()) << "it stays loaded behind the backdrop";
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(j.isEnabled());
    // Nor does the desktop's close reach it.
    j.close();
    // The player screen stays loaded after a close request while the menu is up.
    EXPECT_TRUE(isLoaded<Form_joueurs>());

    // A click on the player screen neither logs in another player nor quits.
    mouseClick(j.Label_quitter);
    flushDeletes();
    EXPECT_TRUE(isLoaded<Form_joueurs>());
    EXPECT_EQ(ends, 0);
    holder().Label_fond->setCaption("coq");
    holder().Command_UpdateRecord->setValue(true);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    // Only the logged-in player's row takes the new backdrop.
    EXPECT_EQ(stored[size_t(max)].at("fond"), "coq");
    EXPECT_NE(stored[size_t(pia)].at("fond"), "coq");

    changePlayer();
    EXPECT_TRUE(get<Form_joueurs>().isEnabled()) << "the change of player gives it back its input";
}

TEST_F(NextJourney, QuitEndsTheProgramEvenWithTheMenuLoaded)
{
    Form_joueurs& j = twoPlayers();
    login(j, indexOf(j, "Max"), "");
    ASSERT_TRUE(isLoaded<Form_choix_rythme>());
    // The handler is called directly, since a mouse click on the disabled screen does nothing, as
    // the previous test shows.
    j.Label_quitter_Click();
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_nouveau_joueur>());
    EXPECT_EQ(ends, 1);
}
