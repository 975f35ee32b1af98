// The listening screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file: a figure of a 6/8 page, clicked
// after the page's tempo was sent, starts every count-in click and note in the
// stream within one 64-frame block of its exact time at the page's tempo
// (the stored tempo times 3/2). Onsets are read from the stream itself, block
// by block; the exact times come from the style file.
#include "DeviceStream.h"
#include "FormsTestSupport.h"
#include "GameFolder.h"

#include "audio/Source.h"
#include "engine/TempoFactor.h"
#include "forms/Controls.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_nouveau_joueur.h"
#include "style/Style.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;
using cad::testing::streamOnsets;

class ListenAudioTest : public cad::testing::ScreensTest {
protected:
    void SetUp() override
    {
        // Before anything opens the audio device.
        raw = folder.filePath("stream.raw");
        cad::testing::streamDeviceTo(raw);
        cad::testing::ScreensTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"), folder.filePath("rythme.sty")));
        // The real clock: the stream is written in real time, and the page's
        // tempo timer ticks in it.
        shell::setClock(nullptr);
    }
    static void wait(QElapsedTimer& t, int untilMs)
    {
        while (t.elapsed() < untilMs)
            DoEvents();
    }
    cad::testing::GameFolder folder;
    QString raw;
};

} // namespace

TEST_F(ListenAudioTest, AClickedFigureOfA68PageStartsOnTimeInTheDeviceStream)
{
    constexpr int kTempo = 120;
    constexpr int kButton = 16;  // 6/8, figures 396..422
    constexpr int kSlot = 5;
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Command1->setValue(true);
    h.Text_nom->setText("Onsets");
    h.setField("tempo", QString::number(kTempo));
    h.setField("instruments", "12");  // a wood knock and a side stick: sharp attacks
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
    // on a busy machine).
    while (f.Timer1->Enabled() && t.elapsed() < 20000)
        DoEvents();
    ASSERT_FALSE(f.Timer1->Enabled());
    f.Image_Click(kSlot);
    wait(t, int(t.elapsed()) + 3000);
    f.Image_cacher_options_Click();
    End();

    const listen::Page& page = listen::pageOfButton(kButton);
    const int sent = engine::scaledTempo(kTempo, page.series);
    ASSERT_EQ(sent, 180);
    const auto style = style::loadStyle(folder.filePath("rythme.sty").toStdString());
    ASSERT_TRUE(style);
    const style::Motif& motif = style->motifs.at(size_t(listen::motifOfSlot(page.start, kSlot)));
    const std::vector<int64_t> exact = cad::testing::exactOnsets(*style, motif, sent);
    ASSERT_GE(exact.size(), 4u);

    const std::vector<float> stereo = cad::testing::readDeviceStream(raw);
    ASSERT_FALSE(stereo.empty());
    const auto onsets = streamOnsets(stereo);
    // Nothing sounds before the figure (the band and the page change play no
    // note): its first click is the stream's first onset.
    ASSERT_EQ(onsets.size(), exact.size());
    const int64_t origin = onsets.front();
    for (size_t i = 0; i < exact.size(); ++i)
        EXPECT_LT(std::llabs(onsets[i] - origin - exact[i]), kOnsetBlock) << "onset " << i << " exact " << exact[i];
}
