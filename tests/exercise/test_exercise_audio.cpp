// The exercise screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file while a question is asked: the
// count-in clicks and then the figure's notes start in the stream within one
// 64-frame block of their exact times at the set tempo. Onsets are read from
// the stream itself, block by block; the exact times come from the style file.
#include "DeviceStream.h"
#include "FormsTestSupport.h"
#include "GameFolder.h"

#include "audio/Source.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "menu/Form_choix_rythme.h"
#include "style/Style.h"
#include "startup/Form_nouveau_joueur.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;
using cad::testing::streamOnsets;

class ExerciseAudioTest : public cad::testing::ScreensTest {
protected:
    void SetUp() override
    {
        // Before anything opens the audio device.
        raw = folder.filePath("stream.raw");
        cad::testing::streamDeviceTo(raw);
        cad::testing::ScreensTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"), folder.filePath("rythme.sty")));
        // The real clock: the stream is written in real time.
        shell::setClock(nullptr);
    }
    cad::testing::GameFolder folder;
    QString raw;
};

} // namespace

TEST_F(ExerciseAudioTest, AQuestionsClicksAndFigureStartOnTimeInTheDeviceStream)
{
    constexpr int kTempo = 120;
    constexpr int kFigure = 8;  // 4/4: half note, quarter, quarter
    Form_nouveau_joueur& h = get<Form_nouveau_joueur>();
    h.Command1->setValue(true);
    h.Text_nom->setText("Onsets");
    h.setField("tempo", QString::number(kTempo));
    h.setField("instruments", "12");  // a wood knock and a side stick: sharp attacks
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    if (!menu.findControl("Label_NN"))
        new Label(&menu, "Label_NN");
    menu.control<Label>("Label_NN").setCaption("1");
    Form_rythme& f = get<Form_rythme>();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    for (int k = 1; k <= 8; ++k)
        f.NB[k]->setCaption(QString::number(kFigure));
    f.Command_tempo->setValue(true);
    f.Show();
    // Let the band settle, then ask.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 400)
        DoEvents();
    f.question_Click();
    while (t.elapsed() < 400 + 4600)
        DoEvents();
    f.Label_arret_Click();
    End();

    // The exact onsets of the motif at the tempo, from its start.
    const auto style = style::loadStyle(folder.filePath("rythme.sty").toStdString());
    ASSERT_TRUE(style);
    const style::Motif& motif = style->motifs.at(kFigure - 1);
    const std::vector<int64_t> exact = cad::testing::exactOnsets(*style, motif, kTempo);
    ASSERT_EQ(exact.size(), 4u + 3u);  // four clicks, then three notes

    const std::vector<float> stereo = cad::testing::readDeviceStream(raw);
    ASSERT_FALSE(stereo.empty());
    const auto onsets = streamOnsets(stereo);
    ASSERT_GE(onsets.size(), exact.size());
    // The question's first click is the first onset after the band settled;
    // every later onset keeps its distance from it to within one block.
    const int64_t asked = int64_t(0.3 * audio::kSampleRate);
    auto first = std::find_if(onsets.begin(), onsets.end(), [&](int64_t o) { return o > asked; });
    ASSERT_NE(first, onsets.end());
    const int64_t origin = *first;
    for (size_t i = 0; i < exact.size(); ++i) {
        const int64_t want = origin + exact[i];
        const auto near = std::min_element(onsets.begin(), onsets.end(), [&](int64_t a, int64_t b) {
            return std::llabs(a - want) < std::llabs(b - want);
        });
        EXPECT_LT(std::llabs(*near - want), kOnsetBlock) << "onset " << i << " exact " << exact[i];
    }
    // Nothing else starts while the question plays.
    const int64_t end = origin + exact.back() + 4 * kOnsetBlock;
    EXPECT_EQ(std::count_if(first, onsets.end(), [&](int64_t o) { return o < end; }), int64_t(exact.size()));
}
