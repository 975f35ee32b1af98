// The games screen's sounds and controllers after a game launch: the beat
// picture of the options panel plays the beat motif of the game's series; both
// players' answer sounds and the panel's previews share one sound-effect
// performance; the band list is sorted, so each instrument picture plays its
// own band whatever order the style gives the bands in; the controllers' axis
// lines stay empty.
#include "ScopedEnvironment.h"
#include "GamesScreen.h"
#include "Language.h"

#include "audio/Wav.h"
#include "engine/JoystickInput.h"
#include "engine/MusicEngine.h"
#include "input/Joystick.h"
#include "style/Style.h"

#include <SDL.h>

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

class GamesMedia : public GamesScreen {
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
TEST_F(GamesMedia, TheBeatPictureAfterALaunchPlaysTheBeatOfTheGamesSeries)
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
TEST_F(GamesMedia, TheBeatPictureStartsAgainOnEachClickAndPlaysNothingBeforeALaunch)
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
TEST_F(GamesMedia, ALaterAnswerSoundCutsTheEarlierOneWhicheverPlayerAnswered)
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
TEST_F(GamesMedia, PreviewsPlayTenDecibelsLowerOnceEitherPlayerHasHeardAnAnswer)
{
    launch(true);
    const double full = previewLevel();
    ASSERT_GT(full, 0.01);
    start();
    answer(2, false);
    render(3200);
    EXPECT_NEAR(previewLevel() / full, 0.316, 0.01);
}

// Without the SoundFont (CADENCELLO_SOUNDFONT names a file that is not there)
// the load says once, in the player's language, which file could not be
// loaded, and its failure goes back to whatever loaded the screen. (The
// program's engine is made at its first use, so this holds for a process whose
// first engine is made here, as under CTest.)
TEST_F(GamesMedia, WithoutItsSoundFontTheLoadSaysOnceWhichFile)
{
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"francais", "Impossible de charger la banque de sons (SoundFont) « %1 » : la musique ne peut pas être jouée."},
        {"espagnol", "No se puede cargar el banco de sonidos (SoundFont) «%1»: la música no se puede reproducir."},
        {"allemand", "Die Klangbank (SoundFont) „%1“ kann nicht geladen werden, deshalb kann keine Musik gespielt "
                     "werden."},
    };
    const QString soundFont = folder.filePath("no-such-soundfont.sf2");
    const cad::testing::ScopedEnvironment missing("CADENCELLO_SOUNDFONT", soundFont.toStdString());
    Form_jeux::links().synth = nullptr;
    writeStyle(folder.filePath("rythme.sty"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        cad::testing::chooseLanguage(c.language);
        messages.clear();
        EXPECT_THROW(forms::get<Form_jeux>(), std::exception);
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(soundFont)});
        EXPECT_FALSE(forms::isLoaded<Form_jeux>());
        EXPECT_EQ(ends, 0);
    }
}

namespace {

// The game's 44 bands (name, rhythm voice), in an order of no sense.
struct ShuffledBand { const char* name; bool drums; uint8_t program; uint8_t key; };
const ShuffledBand kShuffledBands[] = {
    {"15 Flute", false, 73, 79}, {"30 Saxophone", false, 65, 67}, {"32 Whistle", false, 78, 76},
    {"09 Harpsichord", false, 6, 67}, {"21 Harp", false, 46, 67}, {"43 Voice", false, 53, 67},
    {"05 Music box", false, 10, 84}, {"34 Synth keys", false, 5, 72}, {"22 Bird", false, 123, 72},
    {"02 Banjo", false, 105, 67}, {"33 Sine wave", false, 79, 72}, {"10 Bell", false, 14, 72},
    {"37 Telephone", false, 124, 72}, {"35 Drum kit", true, 0, 38}, {"19 Halo", false, 94, 72},
    {"44 Xylophone", false, 13, 79}, {"42 Car", false, 86, 60}, {"24 Keyboard", false, 4, 72},
    {"29 Synthesizer", false, 81, 60}, {"04 Rock guitar", false, 29, 55}, {"23 Orchestra", false, 55, 60},
    {"16 Vibraphone", false, 11, 72}, {"40 Marimba", false, 12, 72}, {"12 Strings", false, 48, 67},
    {"18 Electric guitar", false, 27, 64}, {"06 Tap shoes", true, 0, 85}, {"27 Hair dryer", false, 122, 84},
    {"11 Cello", false, 42, 48}, {"36 Taiko", false, 116, 60}, {"26 Grand piano", false, 0, 72},
    {"38 Timpani", false, 47, 45}, {"13 Knock", false, 115, 67}, {"08 Barking dog", false, 85, 50},
    {"07 Upright piano", false, 3, 67}, {"28 Violin", false, 40, 76}, {"41 Pizzicato", false, 45, 67},
    {"39 Trumpet", false, 56, 72}, {"17 Acoustic guitar", false, 24, 64}, {"03 Double bass", false, 32, 43},
    {"31 Turntables", true, 25, 39}, {"20 Harmonica", false, 22, 72}, {"14 Brass", false, 61, 60},
    {"01 Accordion", false, 21, 67}, {"25 Organ", false, 19, 60},
};

// A style of 561 motifs whose bands come in the order above.
void writeShuffledStyle(const QString& path)
{
    style::Style s;
    s.ticksPerQuarter = 480;
    for (int i = 0; i < 561; ++i) {
        style::Motif m;
        m.name = "motif " + std::to_string(i);
        m.lengthTicks = 1920;
        m.notes.push_back({0, 240, style::Part::Rhythm, 100});
        s.motifs.push_back(std::move(m));
    }
    for (const ShuffledBand& b : kShuffledBands) {
        style::Band band;
        band.name = b.name;
        band.rhythm = {b.drums, b.program, b.key};
        band.click = {true, 0, 37};
        s.bands.push_back(band);
    }
    std::string error;
    ASSERT_TRUE(style::saveStyle(s, path.toStdString(), &error)) << error;
}

} // namespace

// The band list stands in alphabetical order, and a click on instrument
// picture N plays the band whose name comes (N+1)-th: the picture of the
// accordion (0), the barking dog (7), the keyboard (23), the drum kit (34) and
// the xylophone (43). A new player's band 23 is the keyboard.
TEST_F(GamesMedia, TheBandListIsSortedAndEachInstrumentPicturePlaysItsBand)
{
    writeShuffledStyle(folder.filePath("rythme.sty"));
    Form_jeux& f = load(false);
    ASSERT_EQ(f.LIST_Bands->ListCount(), 44);
    EXPECT_EQ(f.LIST_Bands->List(0), "01 Accordion");
    EXPECT_EQ(f.LIST_Bands->List(1), "02 Banjo");
    EXPECT_EQ(f.LIST_Bands->List(23), "24 Keyboard");
    EXPECT_EQ(f.LIST_Bands->List(42), "43 Voice");
    EXPECT_EQ(f.LIST_Bands->List(43), "44 Xylophone");
    render(50);
    EXPECT_EQ(f.music().currentBand(), "24 Keyboard");
    EXPECT_EQ(f.music().performance()->program(style::Part::Rhythm), (music::ChannelProgram{false, 0, 4}));

    struct Case { int picture; const char* band; music::ChannelProgram rhythm; };
    const Case cases[] = {
        {0, "01 Accordion", {false, 0, 21}}, {7, "08 Barking dog", {false, 0, 85}},
        {23, "24 Keyboard", {false, 0, 4}},  {34, "35 Drum kit", {true, 128, 0}},
        {43, "44 Xylophone", {false, 0, 13}},
    };
    f.Label_option_Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        image(("Image_instrument_" + std::to_string(c.picture)).c_str()).Click();
        render(50);
        EXPECT_EQ(f.LIST_Bands->ListIndex(), c.picture);
        EXPECT_EQ(f.music().currentBand(), c.band);
        EXPECT_EQ(f.music().performance()->program(style::Part::Rhythm), c.rhythm);
    }
}

// A controller with two axes for each player: on the games screen each
// notification writes an empty line per axis the device has, for player 1 as
// for player 2.
TEST_F(GamesMedia, TheControllersAxisLinesStayEmptyOnePerAxis)
{
    ASSERT_TRUE(input::initialize());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    Form_jeux& f = launch(true);
    start();
    f.c<forms::OptionButton>("Option_joystick1").setValue(true);
    f.c<forms::OptionButton>("Option_joystick1b").setValue(true);
    ASSERT_NE(f.joystick(1).device(), nullptr);
    ASSERT_NE(f.joystick(2).device(), nullptr);
    f.joystick(1).DirectXEvent8_DXCallback(0);
    f.joystick(2).DirectXEvent8_DXCallback(1);
    for (const char* name : {"lstJoyAxis", "lstJoyAxisB"}) {
        SCOPED_TRACE(name);
        auto& lines = f.c<forms::ListBox>(name);
        ASSERT_EQ(lines.ListCount(), 2);
        EXPECT_EQ(lines.List(0), "");
        EXPECT_EQ(lines.List(1), "");
    }
    f.Unload();
    flushDeletes();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}
