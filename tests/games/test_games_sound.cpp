// The games screen's sounds after a game launch: the beat picture of the
// options panel plays the beat motif of the game's series; both players'
// answer sounds and the panel's previews share one sound-effect performance.
#include "GamesScreen.h"

#include "audio/Wav.h"
#include "engine/MusicEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace cad;
using namespace cad::testing;

namespace {

// A tone of `seconds` at 440 Hz, as a WAV image.
QByteArray toneOf(double seconds)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < int(seconds * 22050); ++i)
        samples.push_back(int16_t(12000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
    const auto wav = audio::encodeWav16(samples, 1, 22050);
    return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
}

class GamesSound : public GamesScreen {
protected:
    void SetUp() override
    {
        GamesScreen::SetUp();
        // The music silent, so that only the answer sounds are heard; every
        // wrong sound lasts 3 seconds, every right one a twentieth of one.
        record["volume"] = "0";
        Form_jeux::links().sounds = [](const QString& name) {
            return std::optional<QByteArray>(toneOf(name.endsWith("_faux") ? 3.0 : 0.05));
        };
    }

    // Validates the current question right or wrong for a player.
    void answer(int player, bool right)
    {
        const int cell = screen().Label_question->Caption().toInt();
        cursorTo(player, right ? cell : (cell % 14) + 1);
        press(player == 1 ? Qt::Key_Space : Qt::Key_0, player == 1 ? Qt::NoModifier : Qt::KeypadModifier);
    }

    // The level of a preview from the options panel, the panel opened and closed again.
    double previewLevel()
    {
        screen().Label_option_Click();
        image("Son_jaune_V").Click();  // the prof set's right sound
        const double level = rms(render(40));
        render(100);
        screen().Image_cacher_options_Click();
        return level;
    }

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

// Player 2's wrong sound still plays when player 1 answers right: player 1's
// sound takes its place, and once it has ended nothing more is heard.
TEST_F(GamesSound, ALaterAnswerSoundCutsTheEarlierOneWhicheverPlayerAnswered)
{
    launch(true);
    start();
    answer(2, false);
    EXPECT_TRUE(screen().Label_faux2->Visible());
    EXPECT_GT(rms(render(200)), 0.01);  // the 3-second wrong sound plays
    answer(1, true);
    EXPECT_TRUE(screen().Label_vrai->Visible());
    render(100);  // the right sound, a twentieth of a second, plays out
    EXPECT_EQ(rms(render(500)), 0.0);
}

// The previews sound at full level until an answer sound has played on the
// screen, then 10 dB lower (an RMS ratio of 0.316), even when only player 2
// has answered.
TEST_F(GamesSound, PreviewsPlayTenDecibelsLowerOnceEitherPlayerHasHeardAnAnswer)
{
    launch(true);
    const double full = previewLevel();
    ASSERT_GT(full, 0.01);
    start();
    answer(2, false);
    render(3200);
    EXPECT_NEAR(previewLevel() / full, 0.316, 0.01);
}

// Without the SoundFont the load says once what to install, and its failure
// goes back to whatever loaded the screen. (The program's engine is made at its
// first use, so this holds for a process whose first engine is made here, as
// under CTest.)
TEST_F(GamesSound, WithoutItsSoundFontTheLoadSaysOnceWhatToInstall)
{
    const char* old = std::getenv("CADENCELLO_SOUNDFONT");
    const std::string saved = old ? old : "";
    setenv("CADENCELLO_SOUNDFONT", folder.filePath("no-such-soundfont.sf2").toLocal8Bit().constData(), 1);
    Form_jeux::links().synth = nullptr;
    writeStyle(folder.filePath("rythme.sty"));
    EXPECT_THROW(forms::get<Form_jeux>(), std::exception);
    if (old)
        setenv("CADENCELLO_SOUNDFONT", saved.c_str(), 1);
    else
        unsetenv("CADENCELLO_SOUNDFONT");
    EXPECT_EQ(messages, std::vector<QString>{"Installez FluidSynth et une banque de sons General MIDI (SoundFont)"});
    EXPECT_FALSE(forms::isLoaded<Form_jeux>());
    EXPECT_EQ(ends, 0);
}
