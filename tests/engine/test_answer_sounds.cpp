// Answer sounds: the draw among ticked sets, the sound played into memory, the
// level after an answer, and silence on failure.
#include "HostScreen.h"
#include "audio/Wav.h"
#include "engine/AnswerSounds.h"
#include "shell/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace cad;
using namespace cad::engine;
using namespace cad::testing;

namespace {

// A short tone whose pitch tells the sound apart.
QByteArray tone(int index)
{
    // 4410 samples at 22050 Hz last 0.2 seconds. The pitch is 200 + 50 × index Hz, so set 0 gives
    // 200 Hz and set 7 gives 550 Hz. The amplitude of 8000 stays well inside the 16-bit range.
    std::vector<int16_t> samples;
    for (int i = 0; i < 4410; ++i)
        samples.push_back(int16_t(8000 * std::sin(2 * M_PI * (200 + 50 * index) * i / 22050.0)));
    // The tone is encoded as mono 16-bit at 22050 Hz. Its bytes are then copied into a QByteArray,
    // which is the form the loader hands back.
    const auto wav = audio::encodeWav16(samples, 1, 22050);
    return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
}

// Builds AnswerSounds over a fresh host form and the memory device's mixer. A loader lambda stands
// in for the sound files, so each test sees which names were asked for and can make any of them
// fail.
class AnswerSoundsTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        form = std::make_unique<Form_hote>();
        // Every request is logged in loads before anything else. Names in missing, or names that
        // match none of the first eight sets with "_vrai" or "_faux" (ignoring case), give no
        // bytes. A set's right and wrong sounds share the same tone.
        sounds = std::make_unique<AnswerSounds>(*form, &device.mixer(), [this](const QString& name) {
            loads.push_back(name);
            if (missing.contains(name))
                return std::optional<QByteArray>();
            for (int i = 0; i < 8; ++i)
                for (const char* kind : {"_vrai", "_faux"})
                    if (name.compare(QLatin1String(kSoundSets[size_t(i)]) + QLatin1String(kind), Qt::CaseInsensitive) == 0)
                        return std::optional<QByteArray>(tone(i));
            return std::optional<QByteArray>();
        });
    }
    void TearDown() override
    {
        // The sounds object and then the form are destroyed before the base fixture's teardown.
        // The sounds were built on this form and this device's mixer.
        sounds.reset();
        form.reset();
        ScreensTest::TearDown();
    }
    // All eight boxes with the suffix are cleared first, so only the listed sets carry the value.
    // For example, tick("_V", {0}) leaves only set 0's "_V" box set, which makes the right sound
    // "prof_vrai".
    void tick(const char* suffix, std::initializer_list<int> sets, int value = 1)
    {
        for (int i = 0; i < 8; ++i)
            form->c<forms::CheckBox>(qPrintable(QStringLiteral("Check_%1%2").arg(kSoundSets[size_t(i)], suffix)))
                .setValue(0);
        for (int i : sets)
            form->c<forms::CheckBox>(qPrintable(QStringLiteral("Check_%1%2").arg(kSoundSets[size_t(i)], suffix)))
                .setValue(value);
    }
    // Renders kSampleRate × ms / 1000 frames from the device and returns the root mean square of
    // the floats. It reads near zero when nothing is playing.
    double level(int ms)
    {
        const auto s = device.render(audio::kSampleRate * ms / 1000);
        double sum = 0;
        for (float v : s)
            sum += double(v) * v;
        return std::sqrt(sum / double(s.size()));
    }

    // Declared first, so the device outlives the form and the sounds that use its mixer.
    audio::MemoryDevice device;
    std::unique_ptr<Form_hote> form;
    std::unique_ptr<AnswerSounds> sounds;
    std::vector<QString> loads;
    QStringList missing;
};

} // namespace

// Player 1's boxes end in "_V" and "_F", and player 2's in "_V2" and "_F2". With only set 5
// ticked, each of the 20 draws must load exactly that set's sound.
TEST_F(AnswerSoundsTest, OneTickedSetIsPlayedEveryTime)
{
    struct Case { int player; AnswerKind kind; const char* suffix; const char* sound; };
    const Case cases[] = {{1, AnswerKind::Right, "_V", "cheval_vrai"}, {1, AnswerKind::Wrong, "_F", "cheval_faux"},
                          {2, AnswerKind::Right, "_V2", "cheval_vrai"}, {2, AnswerKind::Wrong, "_F2", "cheval_faux"}};
    for (const auto& c : cases) {
        tick(c.suffix, {5});
        for (int i = 0; i < 20; ++i) {
            // Cleared before each play, so loads shows the single load that play made.
            loads.clear();
            EXPECT_TRUE(sounds->playAnswer(c.player, c.kind));
            EXPECT_EQ(loads, std::vector<QString>({c.sound}));
        }
    }
}

TEST_F(AnswerSoundsTest, TheSoundIsHeardThenTheLevelDropsTenDecibels)
{
    // The master volume is 0 until an answer has played, and a played answer sets it to
    // kAnswerSoundLevel.
    EXPECT_EQ(sounds->performance().masterVolume(), 0);
    tick("_V", {0});
    sounds->PlayRightSound();
    EXPECT_EQ(sounds->lastSound(), "prof_vrai");
    EXPECT_EQ(sounds->performance().masterVolume(), kAnswerSoundLevel);
    // A level above 0.01 within 50 ms shows the tone actually reached the device.
    EXPECT_GT(level(50), 0.01);
    // A preview plays at the level answers left, without changing it.
    EXPECT_TRUE(sounds->preview("coq", AnswerKind::Wrong));
    EXPECT_EQ(sounds->lastSound(), "coq_faux");
    EXPECT_EQ(sounds->performance().masterVolume(), kAnswerSoundLevel);
}

TEST_F(AnswerSoundsTest, NothingTickedOrGreyIsSilentAndLeavesTheLevel)
{
    // A value of 0 is unticked and 2 is grey, and neither counts as ticked. In both cases nothing
    // is loaded, the volume stays 0 and the output stays below 1e-6.
    for (int value : {0, 2}) {
        tick("_F", {0, 3, 7}, value);
        loads.clear();
        EXPECT_FALSE(sounds->playAnswer(1, AnswerKind::Wrong)) << value;
        EXPECT_TRUE(loads.empty());
        EXPECT_EQ(sounds->performance().masterVolume(), 0);
        EXPECT_LT(level(50), 1e-6);
    }
}

TEST_F(AnswerSoundsTest, PlayersBoxesAreIndependent)
{
    tick("_V", {1});
    tick("_V2", {6});
    for (int i = 0; i < 10; ++i) {
        loads.clear();
        sounds->PlayRightSound();
        sounds->PlayRightSoundB();
        EXPECT_EQ(loads, std::vector<QString>({"espace_vrai", "train_vrai"}));
    }
    tick("_V2", {});
    loads.clear();
    sounds->PlayRightSoundB();
    EXPECT_TRUE(loads.empty());
}

TEST_F(AnswerSoundsTest, DrawsAreFreshWithinOneClockTick)
{
    // The clock never moves: every attempt reseeds from the same time.
    shell::random().seed(12345);
    tick("_F", {7});
    loads.clear();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(sounds->playAnswer(1, AnswerKind::Wrong));  // returns: the retries do not repeat
    // One ticked set and 50 calls: each call loaded once and none gave up.
    EXPECT_EQ(loads.size(), 50u);
    // With every set ticked, fast answers still spread over the sets.
    tick("_F", {0, 1, 2, 3, 4, 5, 6, 7});
    std::map<QString, int> heard;
    // 800 draws over eight sets average 100 a set, so each set must be heard more than 50 times.
    for (int i = 0; i < 800; ++i) {
        loads.clear();
        sounds->PlayWrongSound();
        ASSERT_EQ(loads.size(), 1u);
        ++heard[loads[0]];
    }
    EXPECT_EQ(heard.size(), 8u);
    for (const auto& [name, n] : heard)
        EXPECT_GT(n, 50) << name.toStdString();
}

TEST_F(AnswerSoundsTest, TickedSetsAreEquallyLikelyAndOthersNeverHeard)
{
    tick("_V", {2, 4});
    std::map<QString, int> heard;
    // 600 draws over two sets average 300 each. More than 240 apiece rules out a strong lean
    // toward either set.
    for (int i = 0; i < 600; ++i) {
        loads.clear();
        sounds->PlayRightSound();
        ++heard[loads.at(0)];
    }
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_GT(heard["cowboy_vrai"], 240);
    EXPECT_GT(heard["ordinateur_vrai"], 240);
}

TEST_F(AnswerSoundsTest, MissingOrBrokenSoundIsSilent)
{
    tick("_V", {0});
    // The loader now returns nothing for prof_vrai. The play reports failure, the volume stays 0,
    // and no message or error is posted. "jaune" is no known set, so its preview fails the same
    // way.
    missing << "prof_vrai";
    EXPECT_FALSE(sounds->playAnswer(1, AnswerKind::Right));
    EXPECT_EQ(sounds->performance().masterVolume(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(sounds->preview("prof", AnswerKind::Right));
    EXPECT_FALSE(sounds->preview("jaune", AnswerKind::Right));
    // The program's own resources, when the test program carries none, are silent too.
    AnswerSounds own(*form, &device.mixer());
    EXPECT_FALSE(own.playAnswer(1, AnswerKind::Right));
    EXPECT_EQ(own.performance().masterVolume(), 0);
}
