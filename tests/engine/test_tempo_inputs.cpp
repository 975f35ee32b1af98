// The tempo, volume and duration inputs on a host screen: spins, typed values,
// the tempo button and the listening screen's re-send timer.
#include "HostScreen.h"
#include "engine/TempoInputs.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cad;
using namespace cad::engine;
using namespace cad::testing;

namespace {

// A tempo set before each action; if it still reads 77 afterwards the action sent nothing, and no
// case expects 77 to be sent by the action itself.
constexpr int16_t kSentinel = 77;

class TempoInputsTest : public EngineFixture {
protected:
    // The style is written before setUp, and the gate is fixed at "Label1", so band selection
    // never starts the demo here.
    void SetUp() override
    {
        EngineFixture::SetUp();
        writeStyle(dir.filePath("rythme.sty"));
        form = std::make_unique<Form_hote>();
        engine = std::make_unique<MusicEngine>(form->c<forms::ListBox>("LIST_Bands"),
                                               MusicEngineOptions{ErrorPolicy::Report, KeyTable::Levels, true},
                                               [this] { return launchKey; }, [] { return QString("Label1"); });
        engine->setSynth(synth);
        ASSERT_TRUE(engine->setUp(dir.path()));
    }
    // Inputs are dropped first, as they hold the form's controls and the engine; the engine then
    // goes before the form whose list it was given.
    void TearDown() override
    {
        inputs.reset();
        engine.reset();
        form.reset();
        EngineFixture::TearDown();
    }

    // Each test calls make with its own series source, so nothing is built until the test says how
    // the tempo factor is found.
    void make(SeriesSource series)
    {
        TempoControls c;
        c.UpDown_Tempo = &spin("UpDown_Tempo");
        c.EDIT_Tempo = &box("EDIT_Tempo");
        c.UpDown_Volume = &spin("UpDown_Volume");
        c.EDIT_Volume = &box("EDIT_Volume");
        c.UpDown_chrono = &spin("UpDown_chrono");
        c.Text_chrono = &box("Text_chrono");
        c.Command_tempo = &form->c<forms::CommandButton>("Command_tempo");
        c.Timer1 = &form->c<forms::Timer>("Timer1");
        c.Label_timer = &form->c<forms::Label>("Label_timer");
        inputs = std::make_unique<TempoInputs>(c, *engine, std::move(series));
    }
    // The launch key is read through the lambda at each send, so a test may change launchKey
    // between actions.
    void makeForLevels() { make(seriesOfLaunchKey(KeyTable::Levels, [this] { return launchKey; })); }

    forms::UpDown& spin(const char* name) { return form->c<forms::UpDown>(name); }
    forms::TextBox& box(const char* name) { return form->c<forms::TextBox>(name); }

    // Replaces the box's text as a player would, then presses Enter.
    void type(const char* name, const QString& text)
    {
        auto& b = box(name);
        b.selectAll();
        QTest::keyClick(&b, Qt::Key_Backspace);
        QTest::keyClicks(&b, text);
        QTest::keyClick(&b, Qt::Key_Return);
    }

    // The tempo in force, after marking it with a sentinel before `action`.
    double tempoAfter(const std::function<void()>& action)
    {
        engine->ChangeTempo(kSentinel);
        action();
        return engine->performance()->tempo();
    }

    QString launchKey = "0";
    std::unique_ptr<Form_hote> form;
    std::unique_ptr<MusicEngine> engine;
    std::unique_ptr<TempoInputs> inputs;
};

} // namespace

TEST_F(TempoInputsTest, SpinSendsTheScaledTempoOfTheLaunchKey)
{
    makeForLevels();
    struct Case { const char* key; int value; double sent; };
    // Level key "201" is half, so 120 sends 240; "101" is ternary, so 101 sends 151.5 rounded to
    // 152; "0" and "score1" are not level keys and send nothing, yet the box still follows the
    // spin.
    const Case cases[] = {{"201", 120, 240}, {"201", 121, 242}, {"101", 101, 152}, {"101", 103, 154},
                          {"101", 1, 2},     {"5", 150, 150},   {"0", 150, kSentinel}, {"score1", 90, kSentinel}};
    for (const auto& c : cases) {
        launchKey = c.key;
        EXPECT_DOUBLE_EQ(tempoAfter([&] { spin("UpDown_Tempo").setValue(c.value); }), c.sent) << c.key;
        EXPECT_EQ(box("EDIT_Tempo").Text(), QString::number(c.value)) << c.key;
    }
    // The arrow sends the next value scaled.
    launchKey = "201";
    spin("UpDown_Tempo").setValue(120);
    // The step goes from 120 to 121, sent doubled as 242.
    EXPECT_DOUBLE_EQ(tempoAfter([&] { spin("UpDown_Tempo").stepUp(); }), 242);
}

TEST_F(TempoInputsTest, TempoButtonPressSendsForTheKey)
{
    make(seriesOfLaunchKey(KeyTable::Games, [this] { return launchKey; }));
    spin("UpDown_Tempo").setValue(100);
    struct Case { const char* key; double sent; };
    // With the games table, "score9" is half, so 100 sends 200; "3" and "score14" are ternary,
    // giving 150; "46" and "0" are not game keys.
    const Case cases[] = {{"1", 100}, {"score9", 200}, {"3", 150}, {"score14", 150}, {"46", kSentinel}, {"0", kSentinel}};
    for (const auto& c : cases) {
        launchKey = c.key;
        EXPECT_DOUBLE_EQ(tempoAfter([&] { form->c<forms::CommandButton>("Command_tempo").setValue(true); }), c.sent)
            << c.key;
    }
}

TEST_F(TempoInputsTest, TypedTempoByItsRule)
{
    makeForLevels();
    launchKey = "201";
    struct Case { const char* typed; int spin; QString shown; double sent; };
    // Under key "201", an accepted value goes to the spin and is sent doubled, "12.5" as 12 and so
    // 24; "0", "301", "abc" and an empty text are refused, leaving the spin at 100, the box reset
    // to "100" and the tempo unsent.
    const Case cases[] = {
        {"0", 100, "100", kSentinel},   {"1", 1, "1", 2},           {"12.5", 12, "12", 24},
        {"12.7", 13, "13", 26},          {"300", 300, "300", 600},   {"301", 100, "100", kSentinel},
        {"abc", 100, "100", kSentinel},  {"", 100, "100", kSentinel}, {"150", 150, "150", 300},
    };
    for (const auto& c : cases) {
        spin("UpDown_Tempo").setValue(100);
        EXPECT_DOUBLE_EQ(tempoAfter([&] { type("EDIT_Tempo", c.typed); }), c.sent) << c.typed;
        EXPECT_EQ(spin("UpDown_Tempo").Value(), c.spin) << c.typed;
        EXPECT_EQ(box("EDIT_Tempo").Text(), c.shown) << c.typed;
    }
    // The same value as the spin's is applied again, scaled.
    spin("UpDown_Tempo").setValue(150);
    // Typing the spin's current value still sends it.
    EXPECT_DOUBLE_EQ(tempoAfter([&] { type("EDIT_Tempo", "150"); }), 300);
    // Leaving the box follows the same rule.
    box("EDIT_Tempo").setText("abc");
    // Focus leaving the box refuses "abc" the same way and restores the spin's 150.
    EXPECT_DOUBLE_EQ(tempoAfter([&] { inputs->EDIT_Tempo_LostFocus(); }), kSentinel);
    EXPECT_EQ(box("EDIT_Tempo").Text(), "150");
}

TEST_F(TempoInputsTest, TypedVolumeByItsRule)
{
    makeForLevels();
    struct Case { const char* typed; int spin; int32_t mB; };
    // Refused texts leave the spin at 60, whose volume of 50 × (60 − 50) = 500 mB stays in force;
    // "12.5" becomes 12, giving −1900.
    const Case cases[] = {{"0", 0, -10000}, {"100", 100, 2500}, {"101", 60, 500}, {"1", 1, -2450},
                          {"12.5", 12, -1900}, {"abc", 60, 500}, {"", 60, 500}};
    for (const auto& c : cases) {
        spin("UpDown_Volume").setValue(60);
        type("EDIT_Volume", c.typed);
        EXPECT_EQ(spin("UpDown_Volume").Value(), c.spin) << c.typed;
        EXPECT_EQ(box("EDIT_Volume").Text(), QString::number(c.spin)) << c.typed;
        EXPECT_EQ(engine->performance()->masterVolume(), c.mB) << c.typed;
    }
    spin("UpDown_Volume").setValue(60);
    box("EDIT_Volume").setText("0");
    // Focus leaving with "0" applies the lowest volume, −10000 mB.
    inputs->EDIT_Volume_LostFocus();
    EXPECT_EQ(engine->performance()->masterVolume(), -10000);
}

TEST_F(TempoInputsTest, TypedDurationStaysWithinItsRange)
{
    makeForLevels();
    struct Case { const char* typed; int spin; };
    // Duration accepts 1 to 998; "999", "0", "-4" and non-numbers fall back to the spin's 300,
    // both on Enter and when the spin gains focus.
    const Case cases[] = {{"998", 998}, {"999", 300}, {"0", 300}, {"1", 1}, {"12.5", 12}, {"abc", 300}, {"", 300},
                          {"-4", 300}};
    for (const auto& c : cases) {
        for (bool enter : {true, false}) {
            spin("UpDown_chrono").setValue(300);
            if (enter) {
                type("Text_chrono", c.typed);
            } else {
                box("Text_chrono").setText(c.typed);
                inputs->UpDown_chrono_GotFocus();
            }
            EXPECT_EQ(spin("UpDown_chrono").Value(), c.spin) << c.typed << (enter ? " enter" : " focus");
            EXPECT_EQ(box("Text_chrono").Text(), QString::number(c.spin)) << c.typed;
        }
    }
    spin("UpDown_chrono").setValue(998);
    // The spin itself reaches 999 by its arrow, although 999 cannot be typed.
    spin("UpDown_chrono").stepUp();
    EXPECT_EQ(box("Text_chrono").Text(), "999");
}

TEST_F(TempoInputsTest, TypedTextIsCommittedBeforeItIsStored)
{
    makeForLevels();
    launchKey = "1";
    spin("UpDown_Tempo").setValue(100);
    spin("UpDown_Volume").setValue(50);
    spin("UpDown_chrono").setValue(300);
    box("EDIT_Tempo").setText("abc");
    box("EDIT_Volume").setText("80");
    box("Text_chrono").setText("4000");
    // Commits all three boxes at once: the "abc" tempo gives back 100, the "80" volume is applied
    // as 50 × 30 = 1500 mB, and the "4000" duration gives back 300.
    inputs->commitTypedValues();
    EXPECT_EQ(box("EDIT_Tempo").Text(), "100");
    EXPECT_EQ(spin("UpDown_Volume").Value(), 80);
    EXPECT_EQ(engine->performance()->masterVolume(), 1500);
    EXPECT_EQ(box("Text_chrono").Text(), "300");
}

TEST_F(TempoInputsTest, ASpinArrowStepsFromTheValueTypedInItsBox)
{
    makeForLevels();
    launchKey = "1";
    // The window is shown and active so that focus and real mouse clicks on the arrows work.
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Typed without Enter, then the spin's arrow clicked: the box's own rule
    // takes the typed value first, and the arrow steps from it.
    const struct {
        const char* box;
        const char* spin;
        const char* typed;
        bool up;
        int expected;
    } cases[] = {
        {"Text_chrono", "UpDown_chrono", "120", true, 121},
        {"Text_chrono", "UpDown_chrono", "120", false, 119},
        {"EDIT_Tempo", "UpDown_Tempo", "150", true, 151},
        {"EDIT_Volume", "UpDown_Volume", "40", false, 39},
        // Invalid text goes back to the spin's value, which then steps.
        {"Text_chrono", "UpDown_chrono", "abc", true, 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        // All three spins are reset each case, so "abc" in the duration box falls back to 300 and
        // then steps to 301.
        spin("UpDown_chrono").setValue(300);
        spin("UpDown_Tempo").setValue(100);
        spin("UpDown_Volume").setValue(100);
        auto& b = box(c.box);
        b.SetFocus();
        ASSERT_TRUE(b.hasFocus());
        b.selectAll();
        QTest::keyClick(&b, Qt::Key_Backspace);
        QTest::keyClicks(&b, c.typed);
        auto& s = spin(c.spin);
        QTest::mouseClick(c.up ? s.upArrow() : s.downArrow(), Qt::LeftButton);
        EXPECT_EQ(s.Value(), c.expected);
        EXPECT_EQ(b.Text(), QString::number(c.expected));
    }
}

TEST_F(TempoInputsTest, StoredTextsThatAreNotNumbersGiveTheDefaults)
{
    makeForLevels();
    struct Case { const char* volume; const char* tempo; const char* duration; int v, t, d; };
    const Case cases[] = {{"40", "90", "120", 40, 90, 120}, {"abc", "", "x", 100, 100, 300},
                          {"", "12.5", "5000", 100, 12, 999}};
    for (const auto& c : cases) {
        // Each stored text goes through storedValue: an "abc" volume and an empty tempo give 100,
        // an "x" duration gives 300, "12.5" gives 12, "5000" is clamped to 999, and the volume is
        // sent to the engine as well.
        inputs->applyStored(c.volume, c.tempo, c.duration);
        EXPECT_EQ(spin("UpDown_Volume").Value(), c.v);
        EXPECT_EQ(box("EDIT_Volume").Text(), QString::number(c.v));
        EXPECT_EQ(engine->performance()->masterVolume(), volumeCurve(c.v));
        EXPECT_EQ(spin("UpDown_Tempo").Value(), c.t);
        EXPECT_EQ(box("EDIT_Tempo").Text(), QString::number(c.t));
        EXPECT_EQ(spin("UpDown_chrono").Value(), c.d);
        EXPECT_EQ(box("Text_chrono").Text(), QString::number(c.d));
    }
}

TEST_F(TempoInputsTest, ListeningTimerSendsThePageTempoTwentyTimes)
{
    int pageStart = 0;
    // The page start is read at each send; start 0 is quarter, so 150 goes unscaled.
    make(seriesOfPage([&] { return pageStart; }));
    spin("UpDown_Tempo").setValue(150);
    EXPECT_DOUBLE_EQ(engine->performance()->tempo(), 150);  // page start 0: factor 1
    auto& timer = form->c<forms::Timer>("Timer1");
    auto& counter = form->c<forms::Label>("Label_timer");
    // Start 464 is half, so each tick sends 300.
    pageStart = 464;
    timer.setEnabled(true);
    for (int tick = 1; tick <= 20; ++tick) {
        engine->ChangeTempo(kSentinel);
        // Each 100 on the fixture clock is one tick; the counter shows 19 down to 1, then 20 again
        // as the twentieth tick stops the timer.
        clock->advance(100);
        EXPECT_DOUBLE_EQ(engine->performance()->tempo(), 300) << tick;
        EXPECT_EQ(counter.Caption(), QString::number(tick == 20 ? 20 : 20 - tick)) << tick;
    }
    EXPECT_FALSE(timer.Enabled());
    // With the timer stopped, a further second sends nothing.
    engine->ChangeTempo(kSentinel);
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(engine->performance()->tempo(), kSentinel);
    // A page turned while the timer runs does not restart the count.
    timer.setEnabled(true);
    clock->advance(500);
    // Five ticks after the restart, the counter reads 15.
    EXPECT_EQ(counter.Caption(), "15");
    pageStart = 368;
    // Enabling again while running keeps the count: the next tick reads 14 and sends ternary 150 ×
    // 1.5 = 225.
    timer.setEnabled(true);
    clock->advance(100);
    EXPECT_DOUBLE_EQ(engine->performance()->tempo(), 225);
    EXPECT_EQ(counter.Caption(), "14");
    // Outside the page table nothing is sent.
    pageStart = 13;
    engine->ChangeTempo(kSentinel);
    clock->advance(100);
    EXPECT_DOUBLE_EQ(engine->performance()->tempo(), kSentinel);
}
