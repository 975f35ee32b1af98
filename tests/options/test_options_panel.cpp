// The options panel's opening and closing on both screens: the clock paused and
// resumed, what is stored, and the games screen's two layouts.
#include "PanelHost.h"
#include "db/DataControl.h"
#include "db/PlayerTable.h"
#include "startup/Form_nouveau_joueur.h"

#include <gtest/gtest.h>

using namespace cad;
using namespace cad::options;
using namespace cad::testing;
using engine::AnswerKind;

namespace {

class OptionsPanelTest : public PanelsTest {
protected:
    // Drives the panel through its click handler directly; the last tests in this file use
    // simulated mouse clicks to cover the real input path.
    void open(PanelHost& h) { h.panel->Label_option_Click(); }
    void close(PanelHost& h) { h.panel->Image_cacher_options_Click(); }
    // Advances the fixture clock by 1000 units per second asked, so seconds(5) moves it by 5000.
    void seconds(int n) { clock->advance(1000 * n); }
    // A counting clock is read as the form's clock being enabled, so a pause shows up as Enabled()
    // turning false.
    bool running(PanelHost& h) { return h.form->clock().Enabled(); }
    // The countdown is read from a caption, so the tests compare text and convert it with toInt()
    // only when they need arithmetic.
    QString countdown(PanelHost& h) { return h.form->countdown().Caption(); }
    // Launches a game as the one-player game buttons do.
    void launchOnePlayerGame()
    {
        // Disabling the duration box and its up-down here is what the two-player layout is later
        // expected to undo.
        games().panel->setLayout(GamesLayout::OnePlayer);
        games().c<forms::TextBox>("Text_chrono").setText("300");
        games().c<forms::TextBox>("Text_chrono").setEnabled(false);
        games().c<forms::UpDown>("UpDown_chrono").setEnabled(false);
        // The countdown caption is set by hand to the same 300 as the box, so the one-player game
        // starts with a full countdown.
        games().form->countdown().setCaption("300");
    }
};

} // namespace

TEST_F(OptionsPanelTest, OpeningPausesARunningClockAndClosingResumesItWhereItStood)
{
    // Each case pairs the seconds run before opening with the caption expected then, which is 300
    // minus elapsed: 50 gives "250", 255 gives "45".
    struct Case { int elapsed; const char* atOpening; };
    // 0 elapsed: the first second after the start, countdown still at the duration.
    const Case cases[] = {{50, "250"}, {255, "45"}, {0, "300"}};
    // The same cases run on the exercise host and then on the games host.
    for (PanelHost* h : {&exercise(), &games()}) {
        for (const Case& c : cases) {
            // Each run restarts from a duration of 300, so the expected captions hold whatever the
            // previous case left behind.
            h->c<forms::UpDown>("UpDown_chrono").setValue(300);
            h->start();
            seconds(c.elapsed);
            open(*h);
            EXPECT_FALSE(running(*h)) << c.atOpening;
            // Besides the clock being off, the panel must report that it was this opening that
            // stopped it.
            EXPECT_TRUE(h->panel->pausedClock());
            // Thirty seconds pass with the panel open; the caption must not move, so a case opened
            // at "250" still reads "250".
            seconds(30);
            EXPECT_EQ(countdown(*h), c.atOpening) << "the clock stands still behind the panel";
            close(*h);
            EXPECT_TRUE(running(*h)) << c.atOpening;
            EXPECT_EQ(countdown(*h), c.atOpening);
            // After closing, one second must take exactly one off the caption, for example 250 to
            // 249, proving the countdown resumed from where it stood rather than restarting.
            seconds(1);
            EXPECT_EQ(countdown(*h).toInt(), QString(c.atOpening).toInt() - 1);
            // The clock is stopped after each case so it does not keep counting into the next
            // case's setup.
            h->form->clock().setEnabled(false);
        }
    }
}

TEST_F(OptionsPanelTest, ClosingShowsTheDurationWhenTheClockWasNotPausedOrHasNoTimeWithinIt)
{
    // What stands before the opening, the duration typed in the panel, and after the closing.
    struct Case {
        const char* name;
        // For elapsed -1 the clock is never started and countdownBefore is written into the
        // caption instead.
        int elapsed;       // seconds run before the opening; -1: never started
        const char* countdownBefore;  // when never started
        const char* typed;            // a new duration, or nullptr
        bool runsAfter;
        const char* countdownAfter;
    };
    // Traced: with 300 started and 50 elapsed, 250 remain; typing 200 stops the clock and shows
    // 200, while typing 400 keeps it running at 250.
    const Case cases[] = {
        {"launched, not started", -1, "300", nullptr, false, "300"},
        {"launched, duration changed", -1, "300", "120", false, "120"},
        {"clock at 0", 300, nullptr, nullptr, false, "300"},
        {"left game's stale countdown", -1, "120", nullptr, false, "300"},
        {"duration lowered below the time left", 50, nullptr, "200", false, "200"},
        {"duration raised above the time left", 50, nullptr, "400", true, "250"},
    };
    for (const Case& c : cases) {
        PanelHost& h = exercise();
        h.c<forms::UpDown>("UpDown_chrono").setValue(300);
        // The stored duration is set to match the up-down, so a case that types nothing closes
        // with 300 on both sides.
        record.fields["chrono"] = "300";
        if (c.elapsed >= 0) {
            h.start();
            seconds(c.elapsed);
        } else {
            h.form->countdown().setCaption(c.countdownBefore);
        }
        open(h);
        if (c.typed)
            h.type("Text_chrono", c.typed);
        // Five seconds with the panel open must not count down in any case.
        seconds(5);
        close(h);
        EXPECT_EQ(running(h), c.runsAfter) << c.name;
        EXPECT_EQ(countdown(h), c.countdownAfter) << c.name;
        seconds(3);
        // Three more seconds come off the caption only for a case that runs after closing: 250
        // becomes 247, while 200 stays 200.
        EXPECT_EQ(countdown(h).toInt(), QString(c.countdownAfter).toInt() - (c.runsAfter ? 3 : 0)) << c.name;
        h.form->clock().setEnabled(false);
    }
}

TEST_F(OptionsPanelTest, ClosingStoresEverySettingAndAppliesTheDisplayOptions)
{
    PanelHost& h = exercise();
    h.c<forms::UpDown>("UpDown_chrono").setValue(300);
    open(h);
    // Option_MN stores balancino 0, Option_CN stores compteur 0 and Option_RO stores reponse 1 in
    // the map below.
    h.c<forms::OptionButton>("Option_MN").setValue(true);
    h.c<forms::OptionButton>("Option_CN").setValue(true);
    h.c<forms::OptionButton>("Option_RO").setValue(true);
    h.c<forms::CheckBox>("Check_prof_V").setValue(0);
    h.c<forms::CheckBox>("Check_train_V").setValue(1);
    // A greyed box (value 2) is stored as coq_f "0", the same as unticked.
    h.c<forms::CheckBox>("Check_coq_F").setValue(2);  // greyed counts as off
    h.c<forms::UpDown>("UpDown_Volume").setValue(35);
    h.c<forms::UpDown>("UpDown_Tempo").setValue(144);
    // The instrument handler is called directly with its index; closing then stores "7" as
    // instruments.
    h.panel->Image_instrument_Click(7);
    close(h);

    // prof_f is "1" with no change made here because Check_prof_F starts ticked as laid out; the
    // other fields follow the controls set above.
    const std::map<std::string, QString> expected = {
        {"balancino", "0"}, {"compteur", "0"}, {"reponse", "1"}, {"volume", "35"}, {"tempo", "144"},
        {"prof_v", "0"},    {"prof_f", "1"},   {"train_v", "1"}, {"coq_f", "0"},    {"instruments", "7"},
        {"chrono", "300"},  {"bonus", "1"},    {"prof_v2", "1"}};
    for (const auto& [field, value] : expected)
        EXPECT_EQ(record.fields[field], value) << field;
    // With the metronome and countdown options off, the metronome stop picture, the timer label
    // and the countdown shape are all hidden after closing, while score-on shows both score
    // labels.
    EXPECT_FALSE(h.c<forms::Image>("Metronome_stop").Visible());
    EXPECT_FALSE(h.c<forms::Label>("Label_timer").Visible());
    EXPECT_FALSE(h.c<forms::Shape>("Shape_chrono").Visible());
    EXPECT_TRUE(h.c<forms::Label>("Label_score").Visible());
    EXPECT_TRUE(h.c<forms::Label>("Label_scoreb").Visible());

    // Flipping the metronome and score options on a second opening shows the metronome stop
    // picture, hides both score labels and stores reponse as "0".
    open(h);
    h.c<forms::OptionButton>("Option_MO").setValue(true);
    h.c<forms::OptionButton>("Option_RN").setValue(true);
    close(h);
    EXPECT_TRUE(h.c<forms::Image>("Metronome_stop").Visible());
    EXPECT_FALSE(h.c<forms::Label>("Label_score").Visible());
    EXPECT_FALSE(h.c<forms::Label>("Label_scoreb").Visible());
    EXPECT_EQ(record.fields["reponse"], "0");
}

TEST_F(OptionsPanelTest, OnePanelStoringTheRecordGivesTheOtherWhatItStored)
{
    // The exercise panel turns the mascot off; the games panel, loaded with it on,
    // takes it, and opening and closing it without a change keeps the player's choice.
    exercise().panel->setFromRecord();
    games().panel->setFromRecord();
    open(exercise());
    exercise().c<forms::OptionButton>("Option_MN").setValue(true);
    exercise().c<forms::CheckBox>("Check_cheval_F").setValue(1);
    close(exercise());
    // ASSERT stops here if the exercise panel failed to store, because every check that follows
    // reads that stored value.
    ASSERT_EQ(record.fields["balancino"], "0");
    // The games panel shows the exercise panel's new values without being opened, so a store also
    // updates the other panel's controls.
    EXPECT_TRUE(games().c<forms::OptionButton>("Option_MN").Value());
    EXPECT_EQ(games().c<forms::CheckBox>("Check_cheval_F").Value(), 1);
    // Opening and closing the games panel unchanged must store balancino 0 and cheval_f 1 again,
    // not values it held before the exercise panel's save.
    open(games());
    close(games());
    EXPECT_EQ(record.fields["balancino"], "0");
    EXPECT_EQ(record.fields["cheval_f"], "1");
    // And back: the games panel's countdown option reaches the exercise panel.
    open(games());
    games().c<forms::OptionButton>("Option_CN").setValue(true);
    close(games());
    // The countdown option set on the games panel is likewise shown on the exercise panel's
    // Option_CN.
    EXPECT_TRUE(exercise().c<forms::OptionButton>("Option_CN").Value());
}

TEST_F(OptionsPanelTest, OpeningTakesVolumeTempoAndInstrumentOnlyFromTheRecord)
{
    // Values stored elsewhere (the listening screen): volume, tempo and instrument
    // show at the next opening; the rest keeps what the screen's load gave it.
    games().panel->setFromRecord();
    record.fields["volume"] = "42";
    record.fields["tempo"] = "77";
    // The stored 150 for chrono, 0 for compteur, 0 for bonus and 1 for cog_v2 are all ignored by
    // the opening: the box keeps 300, Option_CO, Option_bonus1 stay on and Check_coq_V2 stays 0.
    record.fields["chrono"] = "150";
    record.fields["instruments"] = "12";
    record.fields["compteur"] = "0";
    record.fields["bonus"] = "0";
    record.fields["cog_v2"] = "1";
    open(games());
    EXPECT_EQ(games().c<forms::UpDown>("UpDown_Volume").Value(), 42);
    EXPECT_EQ(games().c<forms::TextBox>("EDIT_Volume").Text(), "42");
    EXPECT_EQ(games().c<forms::TextBox>("EDIT_Tempo").Text(), "77");
    // The band list row and the framed picture both follow the stored instrument number, 12.
    EXPECT_EQ(games().c<forms::ListBox>("LIST_Bands").ListIndex(), 12);
    EXPECT_EQ(games().c<forms::Image>("Image_instrument_12").BorderStyle(), 1);
    EXPECT_EQ(games().c<forms::TextBox>("Text_chrono").Text(), "300");
    EXPECT_TRUE(games().c<forms::OptionButton>("Option_CO").Value());
    EXPECT_TRUE(games().c<forms::OptionButton>("Option_bonus1").Value());
    EXPECT_EQ(games().c<forms::CheckBox>("Check_coq_V2").Value(), 0);

    // A stored text that a load cannot read opens with the defaults.
    close(games());
    // "fort" and an empty text cannot be read as numbers, so the opening shows 100 for both volume
    // and tempo.
    record.fields["volume"] = "fort";
    record.fields["tempo"] = "";
    open(exercise());
    EXPECT_EQ(exercise().c<forms::TextBox>("EDIT_Volume").Text(), "100");
    EXPECT_EQ(exercise().c<forms::TextBox>("EDIT_Tempo").Text(), "100");
}

TEST_F(OptionsPanelTest, OpeningStopsAllMusic)
{
    PanelHost& h = exercise();
    // hook attaches the note log to this screen's music performance, so noteOns() below only sees
    // notes from it.
    hook(h.music->performance());
    ASSERT_TRUE(h.music->playMotif(5));
    // The motif is rendered for a while first so a segment is actually playing before the opening.
    render(50);
    ASSERT_GT(h.music->performance()->playingSegments(), 0);
    open(h);
    // Three render passes after opening are enough for no segment to be left playing.
    render(3);
    EXPECT_EQ(h.music->performance()->playingSegments(), 0);
    clearLog();
    // A further 500 render passes with a cleared log must produce no note-on, so nothing restarts
    // after the stop.
    render(500);
    EXPECT_TRUE(noteOns().empty());
}

TEST_F(OptionsPanelTest, GamesPanelStoresPlayerTwoAndTheDurationOnlyInTheTwoPlayerLayout)
{
    struct Case { GamesLayout layout; const char* cogV2; const char* espaceF2; const char* chrono; };
    const Case cases[] = {
        {GamesLayout::TwoPlayer, "1", "1", "240"},
        {GamesLayout::OnePlayer, "0", "0", "180"},  // the player's own duration and switches stay
    };
    for (const Case& c : cases) {
        // The record is reset each case, so a stored value other than 0 or 180 can only come from
        // this case's closing.
        record.fields["cog_v2"] = "0";
        record.fields["espace_f2"] = "0";
        record.fields["chrono"] = "180";
        PanelHost& h = games();
        if (c.layout == GamesLayout::OnePlayer) {
            // In the one-player layout the duration box is disabled, so nothing is typed into it;
            // its 300 must not replace the stored 180.
            launchOnePlayerGame();
        } else {
            h.panel->setLayout(GamesLayout::TwoPlayer);
            h.c<forms::UpDown>("UpDown_chrono").setValue(240);
        }
        open(h);
        if (c.layout == GamesLayout::TwoPlayer)
            h.type("Text_chrono", "240");
        h.c<forms::CheckBox>("Check_coq_V2").setValue(1);
        h.c<forms::CheckBox>("Check_espace_F2").setValue(1);
        // The second bonus option is "Non", which is stored as "0" in both layouts.
        h.c<forms::OptionButton>("Option_bonus2").setValue(true);
        close(h);
        EXPECT_EQ(record.fields["cog_v2"], c.cogV2);
        EXPECT_EQ(record.fields["espace_f2"], c.espaceF2);
        EXPECT_EQ(record.fields["chrono"], c.chrono);
        EXPECT_EQ(record.fields["bonus"], "0") << "\"Non\" is stored as 0";
    }
    // The one-player game keeps its fixed 300 in the box and the countdown.
    EXPECT_EQ(games().c<forms::TextBox>("Text_chrono").Text(), "300");
    EXPECT_EQ(countdown(games()), "300");
}

TEST_F(OptionsPanelTest, GamesScoreOptionShowsPlayerTwoOnlyWhileTwoPlay)
{
    // The games panel shows player two's label and score only when two are playing and the score
    // option is on; with the score off, even player one's are hidden.
    struct Case { bool twoPlayers; bool score; bool j1; bool j2; };
    const Case cases[] = {{false, true, true, false}, {true, true, true, true},
                          {true, false, false, false}, {false, false, false, false}};
    PanelHost& h = games();
    for (const Case& c : cases) {
        // Two players are signalled here by the visibility of Shape_ecouteB.
        h.c<forms::Shape>("Shape_ecouteB").setVisible(c.twoPlayers);
        open(h);
        h.c<forms::OptionButton>(c.score ? "Option_RO" : "Option_RN").setValue(true);
        close(h);
        EXPECT_EQ(h.c<forms::Label>("J1").Visible(), c.j1);
        EXPECT_EQ(h.c<forms::Label>("Label_score").Visible(), c.j1);
        EXPECT_EQ(h.c<forms::Label>("J2").Visible(), c.j2);
        EXPECT_EQ(h.c<forms::Label>("Label_scoreB").Visible(), c.j2);
    }
}

TEST_F(OptionsPanelTest, GamesLayoutsPlaceAndShowThePanelsControls)
{
    struct Case {
        GamesLayout layout;
        // Lefts of player one's sound boxes for the four columns; set % 4 picks the column, so set
        // 5 uses column 1, at 2580 in the one-player layout.
        std::array<int, 4> boxLefts;      // player 1, by column
        std::array<int, 4> previewLefts;
        bool playerTwo;
        int joystickListHeight;
    };
    const Case cases[] = {
        {GamesLayout::OnePlayer, {600, 2580, 4560, 6540}, {840, 2820, 4800, 6780}, false, 870},
        {GamesLayout::TwoPlayer, {480, 2460, 4440, 6420}, {960, 2940, 4920, 6900}, true, 420},
    };
    PanelHost& h = games();
    for (const Case& c : cases) {
        h.panel->setLayout(c.layout);
        // Every set and both answer kinds are checked for player one's box, its preview picture
        // and player two's box.
        for (int set = 0; set < 8; ++set)
            for (AnswerKind kind : {AnswerKind::Right, AnswerKind::Wrong}) {
                const QString box = soundBoxName(set, kind, 1);
                EXPECT_EQ(h.form->control<forms::CheckBox>(box).Left(), c.boxLefts[size_t(set % 4)]) << qPrintable(box);
                EXPECT_EQ(h.form->control<forms::Image>(previewName(set, kind)).Left(), c.previewLefts[size_t(set % 4)]);
                const auto& two = h.form->control<forms::CheckBox>(soundBoxName(set, kind, 2));
                EXPECT_EQ(two.Visible(), c.playerTwo);
                // Player two's box sits at the player-one box plus 240 when shown and plus 120
                // when hidden: 480 + 240 and 600 + 120 both give 720 for column 0.
                EXPECT_EQ(two.Left(), c.boxLefts[size_t(set % 4)] + (c.playerTwo ? 240 : 120));
            }
        for (const char* name : {"Frame_manette2", "lstJoySticksB", "Label_testb", "Label_test2", "Label_chronometre",
                                 "Text_chrono", "UpDown_chrono"})
            EXPECT_EQ(h.c<forms::Control>(name).Visible(), c.playerTwo) << name;
        // The joystick list is taller, 870 against 420, when the second joystick frame is hidden.
        EXPECT_EQ(h.c<forms::ListBox>("lstJoySticks").Height(), c.joystickListHeight);
        EXPECT_EQ(h.panel->twoPlayerLayout(), c.playerTwo);
    }
    // The two-player layout enables the duration that a one-player game disabled.
    launchOnePlayerGame();
    h.panel->setLayout(GamesLayout::TwoPlayer);
    EXPECT_TRUE(h.c<forms::TextBox>("Text_chrono").Enabled());
    EXPECT_TRUE(h.c<forms::UpDown>("UpDown_chrono").Enabled());
}

TEST_F(OptionsPanelTest, ExerciseLayoutAndCaptions)
{
    PanelHost& h = exercise();
    struct Place { const char* name; int left, top, width, height; };
    // Each entry gives the expected left, top, width and height of one exercise-screen control,
    // compared as a single tuple.
    const Place places[] = {
        {"Picture_option", 0, 0, 12015, 9015},  {"Image_cacher_options", 60, 8460, 600, 480},
        {"Label_option", 7073, 8640, 2055, 255}, {"Shape10", 8700, 120, 3195, 8715},
        {"Frame2", 2760, 6420, 1755, 615},       {"EDIT_Tempo", 7620, 6120, 540, 375},
        {"lstJoySticks", 2760, 7740, 4275, 810}, {"Check_prof_F", 600, 2040, 195, 375},
        {"Check_espace_F", 2580, 1980, 255, 375}, {"Son_coq_F", 6780, 4500, 1335, 300},
        {"Image_cheval", 2520, 2760, 1680, 1275},
    };
    for (const Place& p : places) {
        const auto& c = h.c<forms::Control>(p.name);
        EXPECT_EQ(std::make_tuple(c.Left(), c.Top(), c.Width(), c.Height()),
                  std::make_tuple(p.left, p.top, p.width, p.height)) << p.name;
    }
    // The games screen places Label_option at 7080, not the exercise screen's 7073.
    EXPECT_EQ(games().c<forms::Control>("Label_option").Left(), 7080);
    EXPECT_FALSE(h.panel->isOpen());
    EXPECT_EQ(h.c<forms::CheckBox>("Check_prof_F").Value(), 1) << "as laid out";
    EXPECT_EQ(h.c<forms::CheckBox>("Check_prof_V").Value(), 0);
    // The exercise screen has only one player, so no player-two box exists on it at all.
    EXPECT_EQ(h.form->findControl("Check_prof_V2"), nullptr) << "one player on the exercise screen";

    // After copyCaptions the fixture's captions read as bracketed keys, so each check shows which
    // key a control takes; Option_joystick2 takes "non", and Label_chronometre's tooltip takes
    // Label_timer.
    h.panel->copyCaptions();
    games().panel->copyCaptions();
    EXPECT_EQ(h.c<forms::Label>("Label_option").Caption(), "[Label_options]");
    EXPECT_EQ(h.c<forms::OptionButton>("Option_joystick2").Caption(), "[non]");
    EXPECT_EQ(h.c<forms::Label>("Label_test").Caption(), "[Label_test]");
    EXPECT_EQ(h.c<forms::Image>("Label_chronometre").ToolTipText(), "[Label_timer]");
    EXPECT_EQ(games().c<forms::Label>("Label_utiliser_bonus").Caption(), "[Label_bonus]");
    EXPECT_EQ(games().c<forms::OptionButton>("Option_bonus1").Caption(), "[oui]");
    EXPECT_EQ(games().c<forms::Label>("Label_testb").Caption(), "[Label_test]");
}

TEST_F(OptionsPanelTest, PressedLookOfTheOptionsButtonAndThePictures)
{
    PanelHost& h = exercise();
    auto& option = h.c<forms::Label>("Label_option");
    // The button starts grey so that the change to white on press can be seen.
    option.setBackColor(0xC0C0C0);
    // Both mouse buttons give the pressed look: Appearance 1 and a white background while down,
    // Appearance 0 after release, and the background stays white.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        mouseDown(&option, {4, 4}, button);
        EXPECT_EQ(option.Appearance(), 1);
        EXPECT_EQ(option.BackColor(), 0xFFFFFFu);
        mouseUp(&option, {4, 4}, button);
        EXPECT_EQ(option.Appearance(), 0);
        EXPECT_EQ(option.BackColor(), 0xFFFFFFu) << "stays white";
    }
    // A right-button press gives the same pressed look to a theme picture and to a preview
    // picture.
    for (const char* name : {"Image_coq", "Son_train_F"}) {
        auto& picture = h.c<forms::Image>(name);
        mouseDown(&picture, {4, 4}, Qt::RightButton);
        EXPECT_EQ(picture.Appearance(), 1) << name;
        mouseUp(&picture, {4, 4}, Qt::RightButton);
        EXPECT_EQ(picture.Appearance(), 0) << name;
    }
    auto& instrument = h.c<forms::Image>("Image_instrument_3");
    mouseDown(&instrument, {4, 4});
    EXPECT_EQ(instrument.Appearance(), 0) << "the instrument pictures have no pressed look";
    mouseUp(&instrument, {4, 4});

    // A click on Label_option with the mouse opens the panel.
    mouseClick(&option, {4, 4});
    EXPECT_TRUE(h.panel->isOpen());
    mouseClick(&h.c<forms::Image>("Image_cacher_options"), {4, 4});
    EXPECT_FALSE(h.panel->isOpen());
}

TEST_F(OptionsPanelTest, TheRecordHolderReceivesTheSettingsAndTheTableTheSave)
{
    // The default record is the record holder: its carriers and its record save.
    auto& holder = forms::get<Form_nouveau_joueur>();
    // The record holder is prepared through its own controls before the panel exists, so that the
    // panel's closing writes into this record and its save.
    holder.Command1->setValue(true);
    holder.Text_nom->setText("Zoé");
    holder.Command_UpdateRecord->setValue(true);
    // A screen and panel are built directly here rather than through PanelHost.
    PanelScreenForm screen(PanelScreen::Exercise);
    OptionsPanel panel(screen, PanelScreen::Exercise);
    panel.Label_option_Click();
    screen.control<forms::OptionButton>("Option_CN").setValue(true);
    screen.control<forms::CheckBox>("Check_voiture_F").setValue(1);
    panel.Image_cacher_options_Click();
    EXPECT_EQ(holder.field("compteur"), "0");
    EXPECT_EQ(holder.field("voiture_f"), "1");

    // Read back from the file by a fresh data source.
    cad::db::DataControl check;
    check.open(cad::db::kFileName);
    bool found = false;
    // The loop does not break, so if several entries match the name, the cursor is left on the
    // last one.
    for (const auto& entry : check.list("Nom"))
        if (entry.text == "Zoé") {
            check.moveTo(entry.bookmark);
            found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(check.field("compteur"), "0");
    EXPECT_EQ(check.field("voiture_f"), "1");
}
