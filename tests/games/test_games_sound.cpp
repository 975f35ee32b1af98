// The games screen's sounds after a game launch: the beat picture of the
// options panel plays the beat motif of the game's series.
#include "GamesScreen.h"

#include "engine/MusicEngine.h"

#include <gtest/gtest.h>

using namespace cad;
using namespace cad::testing;

namespace {

class GamesSound : public GamesScreen {
protected:
    forms::Image& image(const char* name) { return screen().c<forms::Image>(name); }

    // The velocities of the rhythm notes a click on the beat picture starts,
    // with the options panel open as the player has it.
    std::vector<int> beatPictureClick(int clicks = 1)
    {
        screen().Label_option_Click();
        render(100);
        clearLog();
        for (int i = 0; i < clicks; ++i)
            image("Image_tempo").Click();
        return startedVelocities();
    }
};

} // namespace

// Every series' games, one player or two: the beat motif of the series (0 for
// quarter-note beats, 464 for half notes, 368 for dotted quarters).
TEST_F(GamesSound, TheBeatPictureAfterALaunchPlaysTheBeatOfTheGamesSeries)
{
    struct Case { bool twoPlayers; const char* key; int motif; };
    const Case cases[] = {
        {false, "score1", 0},     {false, "score8", 0},    {false, "score9", 464}, {false, "score11", 464},
        {false, "score12", 368},  {false, "score14", 368}, {true, "1", 0},         {true, "2", 464},
        {true, "3", 368},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        launch(c.twoPlayers, c.key);
        EXPECT_EQ(beatPictureClick(), std::vector<int>{motifVelocity(c.motif)});
        screen().Image_cacher_options_Click();
    }
}

// A second click while the first beat still plays starts it once more,
// without stopping the first; before any launch the key is "0" and the
// picture plays nothing.
TEST_F(GamesSound, TheBeatPictureStartsAgainOnEachClickAndPlaysNothingBeforeALaunch)
{
    load();
    Form_menu_hote::wire();
    EXPECT_TRUE(beatPictureClick().empty());
    screen().Image_cacher_options_Click();
    launch(false, "score9");
    EXPECT_EQ(beatPictureClick(2), (std::vector<int>{motifVelocity(464), motifVelocity(464)}));
}
