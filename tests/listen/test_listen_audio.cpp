// The listening screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file: a figure of a 6/8 page, clicked
// after the page's tempo was sent, starts every count-in click and note in the
// stream within one 64-frame block of its exact time at the page's tempo
// (the stored tempo times 3/2), in the player's band. Onsets are read from the
// stream itself, block by block.
#include "DeviceStreamScreens.h"

#include "audio/Device.h"
#include "forms/Controls.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;

class ListenAudioTest : public cad::testing::DeviceStreamScreensTest {
protected:
    // Frames the program's device has handed out so far.
    static int64_t deviceFrames()
    {
        auto* device = audio::SdlDevice::shared();
        return device ? device->framesRendered() : 0;
    }

    // Runs the event loop until the device has handed out `frames` frames, or
    // until a deadline far beyond what any machine needs; false at the deadline.
    static bool waitForDeviceFrames(int64_t frames)
    {
        QElapsedTimer t;
        t.start();
        while (deviceFrames() < frames) {
            if (t.elapsed() > 60000)
                return false;
            DoEvents();
        }
        return true;
    }
};

} // namespace

TEST_F(ListenAudioTest, AClickedFigureOfA68PageStartsOnTimeInTheDeviceStream)
{
    // A stored tempo of 120 on a 6/8 page sends 180 quarters a minute. Button 16
    // shows the second 6/8 page, figures 396 to 422; its slot 5 is figure 400:
    // 6/8, eighth, eighth rest, eighth, eighth, quarter. At 180 an eighth lasts
    // 7350 frames at 44100 frames a second: two count-in clicks a dotted
    // quarter (22050 frames) apart, then the notes from the bar's start (44100).
    constexpr int kTempo = 120;
    constexpr int kButton = 16;
    constexpr int kSlot = 5;
    const std::vector<int64_t> exact = {0, 22050, 44100, 58800, 66150, 73500};

    makePlayer(kTempo);
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    menu.Show();
    menu.Image_ecoute_Click();
    Form_ecouter& f = get<Form_ecouter>();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    ASSERT_TRUE(f.music().performance());
    ASSERT_TRUE(audio::SdlDevice::shared());
    // The page is chosen at once after the load, as fast as code can: the
    // band the load chose must still be the one that plays.
    f.Label_Click(kButton);
    // The page's tempo goes out with the timer's 20 ticks, 2 seconds on an idle
    // machine, longer on a busy one.
    QElapsedTimer t;
    t.start();
    while (f.Timer1->Enabled() && t.elapsed() < 60000)
        DoEvents();
    ASSERT_FALSE(f.Timer1->Enabled());
    EXPECT_EQ(f.EDIT_Tempo->Text(), "120");
    const int64_t clicked = deviceFrames();
    f.Image_Click(kSlot);
    // The whole figure and the fall of its last note reach the stream.
    ASSERT_TRUE(waitForDeviceFrames(clicked + exact.back() + 44100));
    f.Image_cacher_options_Click();
    End();

    const auto onsets = streamedOnsets();
    // Nothing sounds before the figure (the band and the page change play no
    // note): its first click is the stream's first onset, after the click.
    ASSERT_EQ(onsets.size(), exact.size());
    const int64_t origin = onsets.front();
    EXPECT_GE(origin, clicked);
    for (size_t i = 0; i < exact.size(); ++i)
        EXPECT_LT(std::llabs(onsets[i] - origin - exact[i]), kOnsetBlock) << "onset " << i << " exact " << exact[i];
}
