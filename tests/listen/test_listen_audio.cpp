// The listening screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file: a figure of a 6/8 page, clicked
// after the page's tempo was sent, starts every count-in click and note in the
// stream within one 64-frame block of its exact time at the page's tempo
// (the stored tempo times 3/2). Onsets are read from the stream itself, block
// by block; the exact times come from the style file.
#include "DeviceStreamScreens.h"

#include "engine/TempoFactor.h"
#include "forms/Controls.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;

class ListenAudioTest : public cad::testing::DeviceStreamScreensTest {};

} // namespace

TEST_F(ListenAudioTest, AClickedFigureOfA68PageStartsOnTimeInTheDeviceStream)
{
    constexpr int kTempo = 120;
    constexpr int kButton = 16;  // 6/8, figures 396..422
    constexpr int kSlot = 5;
    makePlayer(kTempo);
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    menu.Show();
    menu.Image_ecoute_Click();
    Form_ecouter& f = get<Form_ecouter>();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    ASSERT_TRUE(f.music().performance());
    QElapsedTimer t;
    t.start();
    f.Label_Click(kButton);
    // The page's tempo goes out with the timer's ticks, for 2 seconds (longer
    // on a busy machine, whose timers fire late).
    waitUntil(t, 2300);
    while (f.Timer1->Enabled() && t.elapsed() < 20000)
        DoEvents();
    ASSERT_FALSE(f.Timer1->Enabled());
    f.Image_Click(kSlot);
    const qint64 clicked = t.elapsed();
    waitUntil(t, clicked + 3000);
    f.Image_cacher_options_Click();
    End();

    const listen::Page& page = listen::pageOfButton(kButton);
    const int sent = engine::scaledTempo(kTempo, page.series);
    ASSERT_EQ(sent, 180);
    const std::vector<int64_t> exact = exactMotifOnsets(size_t(listen::motifOfSlot(page.start, kSlot)), sent);
    ASSERT_GE(exact.size(), 4u);

    const auto onsets = streamedOnsets();
    // Nothing sounds before the figure (the band and the page change play no
    // note): its first click is the stream's first onset.
    ASSERT_EQ(onsets.size(), exact.size());
    const int64_t origin = onsets.front();
    for (size_t i = 0; i < exact.size(); ++i)
        EXPECT_LT(std::llabs(onsets[i] - origin - exact[i]), kOnsetBlock) << "onset " << i << " exact " << exact[i];
}
