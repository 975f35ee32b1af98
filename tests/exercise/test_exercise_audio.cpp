// The exercise screen on the program's own audio device, with SDL's disk
// driver writing the device stream to a file while a question is asked: the
// count-in clicks and then the figure's notes start in the stream within one
// 64-frame block of their exact times at the set tempo. Onsets are read from
// the stream itself, block by block; the exact times come from the style file.
#include "DeviceStreamScreens.h"

#include "audio/Source.h"
#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "menu/Form_choix_rythme.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace cad;
using namespace cad::forms;

namespace {

using cad::testing::kOnsetBlock;

class ExerciseAudioTest : public cad::testing::DeviceStreamScreensTest {};

} // namespace

TEST_F(ExerciseAudioTest, AQuestionsClicksAndFigureStartOnTimeInTheDeviceStream)
{
    constexpr int kTempo = 120;
    constexpr int kFigure = 8;  // 4/4: half note, quarter, quarter
    makePlayer(kTempo);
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
    waitUntil(t, 400);
    f.question_Click();
    waitUntil(t, 400 + 4600);
    f.Label_arret_Click();
    End();

    // The exact onsets of the motif at the tempo, from its start.
    const std::vector<int64_t> exact = exactMotifOnsets(kFigure - 1, kTempo);
    ASSERT_EQ(exact.size(), 4u + 3u);  // four clicks, then three notes

    const auto onsets = streamedOnsets();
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
