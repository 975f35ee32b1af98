// The listening screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file: another instrument chosen while a
// figure plays. The SoundFont's samples of the new instrument are read when it
// is chosen, while the device goes on rendering; the stream keeps every count-in
// click and note of the figure where it is due, the notes after the change as
// well as those before.
#include "DeviceStreamScreens.h"

#include "engine/TempoFactor.h"
#include "forms/Controls.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"
#include "style/Style.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;

class ListenBandAudioTest : public cad::testing::DeviceStreamScreensTest {};

} // namespace

TEST_F(ListenBandAudioTest, AnotherInstrumentChosenWhileAFigurePlaysLeavesNoGapInTheDeviceStream)
{
    constexpr int kTempo = 120;
    constexpr int kButton = 1;  // 4/4, figures 1..27
    constexpr int kSlot = 1;    // figure 1: four quarter notes
    makePlayer(kTempo);         // instrument 12: a wood knock, a side stick
    // Another band whose parts are both drum kits (sharp attacks, onsets the
    // stream shows), from the style file; list entry j is style band 43 - j.
    const auto style = style::loadStyle(folder.filePath("rythme.sty").toStdString());
    ASSERT_TRUE(style);
    ASSERT_EQ(style->bands.size(), 44u);
    int other = -1;
    for (int j = 0; j < 44 && other < 0; ++j) {
        const style::Band& b = style->bands[size_t(43 - j)];
        const style::Band& mine = style->bands[size_t(43 - 12)];
        if (j != 12 && b.rhythm.drums && b.click.drums && (b.rhythm.key != mine.rhythm.key || b.rhythm.program != mine.rhythm.program))
            other = j;
    }
    ASSERT_GE(other, 0) << "no other percussive band in the style";

    Form_choix_rythme& menu = get<Form_choix_rythme>();
    menu.Show();
    menu.Image_ecoute_Click();
    Form_ecouter& f = get<Form_ecouter>();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    ASSERT_TRUE(f.music().performance());
    QElapsedTimer t;
    t.start();
    f.Label_Click(kButton);
    waitUntil(t, 2300);
    while (f.Timer1->Enabled() && t.elapsed() < 20000)
        DoEvents();
    ASSERT_FALSE(f.Timer1->Enabled());
    f.Image_Click(kSlot);
    const qint64 clicked = t.elapsed();
    // Between the third and the fourth count-in click.
    waitUntil(t, clicked + 1250);
    f.LIST_Bands->setListIndex(other);
    EXPECT_EQ(f.music().currentBand(), QString::fromStdString(style->bands[size_t(43 - other)].name));
    waitUntil(t, clicked + 4000);
    f.Image_cacher_options_Click();
    End();

    const listen::Page& page = listen::pageOfButton(kButton);
    const int sent = engine::scaledTempo(kTempo, page.series);
    const std::vector<int64_t> exact = exactMotifOnsets(size_t(listen::motifOfSlot(page.start, kSlot)), sent);
    ASSERT_EQ(exact.size(), 8u);  // four clicks, four notes

    // Each note of the figure stands out of the stream where it is due: loud,
    // and louder than what came just before, before and after the change. (A
    // note may start up to a block late: the attack of some SoundFonts' samples.)
    const std::vector<float> stereo = cad::testing::readDeviceStream(raw);
    const auto onsets = streamedOnsets();
    ASSERT_FALSE(onsets.empty());
    const int64_t origin = onsets.front();
    auto peak = [&](int64_t from, int64_t to) {
        float p = 0.0f;
        for (int64_t i = std::max<int64_t>(from, 0); i < to && size_t(2 * i) < stereo.size(); ++i)
            p = std::max(p, std::fabs(stereo[size_t(2 * i)]));
        return p;
    };
    for (size_t i = 0; i < exact.size(); ++i) {
        const int64_t due = origin + exact[i];
        const float at = peak(due - kOnsetBlock, due + 2 * kOnsetBlock);
        const float before = peak(due - 3 * kOnsetBlock, due - kOnsetBlock);
        EXPECT_GT(at, 0.02f) << "note " << i << " at frame " << exact[i] << " is missing";
        EXPECT_GT(at, 3 * before) << "note " << i << " at frame " << exact[i] << " does not stand out";
    }
}
