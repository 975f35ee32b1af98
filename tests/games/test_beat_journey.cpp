// The beat picture on a real display, heard in the stream a player hears: a new
// player takes a game of each series from its game button, opens the games
// screen's options with the mouse and clicks the beat picture; SDL's disk
// driver writes the program's sound to a file, and the beat motif of the game's
// series starts there, every count-in click and note within one 64-frame block
// of its time at the game's tempo.
#include "DeviceStream.h"
#include "JourneySupport.h"

#include "audio/Device.h"
#include "games/Form_jeux.h"
#include "menu/Form_choix_rythme.h"

#include <QElapsedTimer>

#include <cstdlib>

using namespace cad;
using namespace cad::forms;
using namespace cad::testing;

namespace {

class BeatJourney : public JourneyTest {
protected:
    QString raw;

    void SetUp() override
    {
        // Before anything opens the audio device.
        raw = folder.filePath("sdlaudio.raw");
        streamDeviceTo(raw);
        JourneyTest::SetUp();
    }

    static int64_t deviceFrames()
    {
        auto* device = audio::SdlDevice::shared();
        return device ? device->framesRendered() : 0;
    }

    // Lets the program run until the device has handed out `frames` more frames,
    // or until a deadline far beyond what any machine needs.
    static void letPlay(int64_t frames)
    {
        const int64_t until = deviceFrames() + frames;
        QElapsedTimer t;
        t.start();
        while (deviceFrames() < until && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_GE(deviceFrames(), until) << "the device stopped";
    }

    static Image& image(Form_jeux& f, const char* name) { return f.c<Image>(name); }
};

} // namespace

TEST_F(BeatJourney, TheBeatPictureOfEachSeriesPlaysItsBeatInTheDeviceStream)
{
    start();
    create("Zoé");
    Form_joueurs& j = get<Form_joueurs>();
    j.DBCombo1->setListIndex(indexOf(j, "Zoé"));
    mouseClick(j.Label_jouer);
    ASSERT_TRUE(isLoaded<Form_choix_rythme>());
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    ASSERT_TRUE(audio::SdlDevice::shared());

    // A new player's tempo is 100. At 44100 frames a second:
    // - "score4", quarter-note beats at 100: figure 1, four quarters (26460
    //   frames each) after a count-in of four;
    // - "score14", dotted quarters at 100 x 3/2 = 150: figure 369, two dotted
    //   quarters (26460 frames) after a count-in of two;
    // - "score10", half notes at 100 x 2 = 200: figure 465, two half notes
    //   (26460 frames) after a count-in of two.
    struct Game {
        const char* button;
        const char* key;
        std::vector<int64_t> onsets;
    };
    const Game games[] = {
        {"Label23a", "score4", {0, 26460, 52920, 79380, 105840, 132300, 158760, 185220}},
        {"LabelT3", "score14", {0, 26460, 52920, 79380}},
        {"LabelB2", "score10", {0, 26460, 52920, 79380}},
    };
    struct Heard {
        int64_t clicked;
        const Game* game;
    };
    std::vector<Heard> heard;
    bool first = true;
    for (const Game& g : games) {
        SCOPED_TRACE(g.key);
        mouseClick(menu.control<Label>(g.button).widget());
        Form_jeux& f = get<Form_jeux>();
        ASSERT_TRUE(f.isVisible());
        ASSERT_EQ(menu.Label_NN->Caption(), g.key);
        mouseClick(f.Label_option->widget());
        ASSERT_TRUE(f.Picture_option->Visible());
        if (first) {
            // The knock (picture 12): a sharp attack the stream shows to the
            // frame. Its demonstration plays out before the beat is asked.
            mouseClick(image(f, "Image_instrument_12").widget());
            letPlay(3 * 44100);
            first = false;
        }
        // The launch started the instrument demonstration and the opening of
        // the options stopped it: on a busy machine its first note may have
        // sounded. Half a second passes, as it would for a player, before the
        // beat is asked, so that the beat's first click stands apart from it.
        letPlay(22050);
        const int64_t clicked = deviceFrames();
        mouseClick(image(f, "Image_tempo").widget());
        letPlay(g.onsets.back() + 44100);
        heard.push_back({clicked, &g});
        mouseClick(image(f, "Image_cacher_options").widget());
        mouseClick(f.Image_retour->widget());
    }
    ASSERT_FALSE(HasFailure());
    j.Label_quitter_Click();

    const auto stream = readDeviceStream(raw);
    const auto onsets = streamOnsets(stream);
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.game->key);
        const auto& exact = h.game->onsets;
        // The beat's first click is the first onset after the click on the
        // picture, and nothing else starts while the beat plays.
        auto from = std::find_if(onsets.begin(), onsets.end(), [&](int64_t o) { return o >= h.clicked; });
        ASSERT_NE(from, onsets.end());
        const int64_t origin = *from;
        EXPECT_LT(origin - h.clicked, 44100) << "the beat starts at the click";
        std::vector<int64_t> during;
        for (auto o = from; o != onsets.end() && *o < origin + exact.back() + 22050; ++o)
            during.push_back(*o - origin);
        std::string seen;
        for (int64_t o : during)
            seen += " " + std::to_string(o);
        ASSERT_EQ(during.size(), exact.size()) << "onsets from the first:" << seen << "; first at " << origin
                                               << ", clicked at " << h.clicked << ", stream of "
                                               << stream.size() / 2 << " frames";
        for (size_t i = 0; i < exact.size(); ++i)
            EXPECT_LT(std::llabs(during[i] - exact[i]), kOnsetBlock) << "onset " << i << " exact " << exact[i];
    }
}
