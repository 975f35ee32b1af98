// The music engine a screen owns, on a host screen, rendered into memory.
#include "ScopedEnvironment.h"
#include "HostScreen.h"
#include "engine/MusicEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace cad;
using namespace cad::engine;
using namespace cad::testing;

namespace {

// The engine's launch-key and gate callbacks capture this, so a Host stays where it was built (on
// the stack or behind a unique_ptr), and a test that changes launchKey or gate afterwards changes
// what the engine reads on its next call.
struct Host {
    Form_hote form;
    // "0" is in neither key table, as the beat-picture cases show, so by default the tempo picture
    // plays no motif.
    QString launchKey = "0";
    // Any gate other than exactly "ok" keeps the instrument demo off, so "Label1" lets band
    // choices be tested without demo notes.
    QString gate = "Label1";
    // Declared after form, so it is destroyed before the form whose band list it was given.
    std::unique_ptr<MusicEngine> engine;

    Host(ErrorPolicy policy, std::optional<KeyTable> keys, bool demo, std::shared_ptr<music::Engine> synth)
    {
        // Each text key comes back as "texte de " plus the key, which is how the tests recognise a
        // message, for instance "texte de Label_directx".
        engine = std::make_unique<MusicEngine>(
            form.c<forms::ListBox>("LIST_Bands"), MusicEngineOptions{policy, keys, demo},
            [this] { return launchKey; }, [this] { return gate; },
            [](const char* key) { return QStringLiteral("texte de ") + QLatin1String(key); });
        engine->setSynth(std::move(synth));
    }
    forms::ListBox& list() { return form.c<forms::ListBox>("LIST_Bands"); }
};

class MusicEngineTest : public EngineFixture {
protected:
    // Writes the fixture style into the test folder first unless withStyle is false; demo defaults
    // to true, and the synth is the fixture's shared one.
    std::unique_ptr<Host> host(ErrorPolicy policy, std::optional<KeyTable> keys = std::nullopt, bool demo = true,
                               bool withStyle = true)
    {
        if (withStyle)
            writeStyle(dir.filePath("rythme.sty"));
        auto h = std::make_unique<Host>(policy, keys, demo, synth);
        return h;
    }
};

} // namespace

TEST_F(MusicEngineTest, SetUpFillsTheMotifTableAndListsBandsLastFirst)
{
    auto h = host(ErrorPolicy::Report);
    ASSERT_TRUE(h->engine->setUp(dir.path()));
    // With the fixture style, motifs 0 to 560 are read (561 in all), and the stop index is one
    // past the last, which is why motif 561 does not exist.
    EXPECT_EQ(h->engine->stopIndex(), 561);
    EXPECT_TRUE(h->engine->hasMotif(0));
    EXPECT_TRUE(h->engine->hasMotif(560));
    EXPECT_FALSE(h->engine->hasMotif(561));
    ASSERT_EQ(h->list().ListCount(), kFixtureBands);
    // Entry j holds band kFixtureBands - 1 - j: the bands are added last first.
    for (int j = 0; j < kFixtureBands; ++j)
        EXPECT_EQ(h->list().List(j), bandName(kFixtureBands - 1 - j)) << j;
    // The list reads in alphabetical order, as a sorted list would show it.
    for (int j = 1; j < kFixtureBands; ++j)
        EXPECT_LT(h->list().List(j - 1), h->list().List(j));
    // A clean set-up neither shows a message nor ends the exercise.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ends, 0);
}

// The folder ".../pre" has no rythme.sty inside it, so success here shows the style name is also
// appended to the folder text as is, giving the file "prerythme.sty" beside the folder.
TEST_F(MusicEngineTest, StyleIsTriedAtTheJoinedPathThenDirectlyAfterTheFolder)
{
    // Only "<folder>rythme.sty" exists for the folder text ".../pre".
    writeStyle(dir.filePath("prerythme.sty"));
    Host h(ErrorPolicy::Report, std::nullopt, true, synth);
    ASSERT_TRUE(h.engine->setUp(dir.filePath("pre")));
    EXPECT_TRUE(h.engine->hasStyle());
    EXPECT_EQ(h.engine->stopIndex(), 561);
}

TEST_F(MusicEngineTest, MissingStyleEndsTheExerciseAndGamesLoadsButNotTheListeningOne)
{
    // Report and Silent both show the Label_directx text once and end once, so even Silent reports
    // a style that cannot be found; Raise lets setUp succeed with nothing said.
    struct Case { ErrorPolicy policy; bool setUp; int messages; int ends; };
    const Case cases[] = {{ErrorPolicy::Report, false, 1, 1}, {ErrorPolicy::Silent, false, 1, 1},
                          {ErrorPolicy::Raise, true, 0, 0}};
    for (const auto& c : cases) {
        messages.clear();
        ends = 0;
        Host h(c.policy, KeyTable::Levels, true, synth);
        // "nowhere" holds no style at either place tried.
        EXPECT_EQ(h.engine->setUp(dir.filePath("nowhere")), c.setUp) << int(c.policy);
        ASSERT_EQ(int(messages.size()), c.messages) << int(c.policy);
        if (c.messages)
            EXPECT_EQ(messages[0], "texte de Label_directx");
        EXPECT_EQ(ends, c.ends) << int(c.policy);
        if (c.policy == ErrorPolicy::Raise) {
            // The listening screen goes on silent: nothing listed, motifs play nothing.
            EXPECT_EQ(h.list().ListCount(), 0);
            // With no style, no motif plays, and stopAll and ChangeTempo must return without
            // throwing.
            EXPECT_FALSE(h.engine->playMotif(0));
            h.engine->stopAll();
            h.engine->ChangeTempo(100);
        }
    }
}

// When the performance cannot be made, what the screen says: the SoundFont file
// that could not be loaded, by the message of its own; any other failure (here
// every performance of the synthesizer taken), the text of "Label_directx".
// (The program's engine is made at its first use, so this holds for a process
// whose first engine is made here, as under CTest.)
TEST_F(MusicEngineTest, APerformanceThatCannotBeMadeNamesTheSoundFontThatCouldNotBeLoaded)
{
    // The %1 in the returned text is left open so a caller may fill it: the sound-font text gets
    // the file's path, while the Label_directx text keeps "%1" as is.
    auto texts = [](const char* key) { return QStringLiteral("<%1: %2>").arg(QLatin1String(key), "%1"); };
    Form_hote form;
    const QString soundFont = dir.filePath("no-such-soundfont.sf2");
    {
        // Only inside this block does the variable name a sound font that does not exist, and this
        // engine never gets setSynth, so createPerformance has to load a synth itself and fails.
        const cad::testing::ScopedEnvironment missing("CADENCELLO_SOUNDFONT", soundFont.toStdString());
        MusicEngine withoutSynth(form.c<forms::ListBox>("LIST_Bands"), MusicEngineOptions{}, {}, {}, texts);
        EXPECT_THROW(withoutSynth.createPerformance(), forms::RuntimeError);
        EXPECT_FALSE(withoutSynth.hasSynth());
        // The failing path is kept so the failure text can name it.
        EXPECT_EQ(withoutSynth.unloadableSoundFont(), soundFont);
        EXPECT_EQ(withoutSynth.performanceFailureText(),
                  QStringLiteral("<banque_de_sons_illisible: %1>").arg(soundFont));
    }

    // Takes every performance the shared synth will give until createPerformance returns none, so
    // the next engine's failure comes from the synth and not from the sound font.
    std::vector<std::unique_ptr<music::Performance>> taken;
    while (auto p = synth->createPerformance())
        taken.push_back(std::move(p));
    MusicEngine full(form.c<forms::ListBox>("LIST_Bands"), MusicEngineOptions{}, {}, {}, texts);
    full.setSynth(synth);
    EXPECT_THROW(full.createPerformance(), forms::RuntimeError);
    // No sound font was at fault, so the text falls back to Label_directx.
    EXPECT_TRUE(full.unloadableSoundFont().isEmpty());
    EXPECT_EQ(full.performanceFailureText(), QStringLiteral("<Label_directx: %1>"));
}

TEST_F(MusicEngineTest, TooManyMotifsIsABoundsFailure)
{
    // This style is written with more motifs than the table holds; under Silent the bounds failure
    // still makes setUp false and ends the exercise once, like a missing style.
    writeStyle(dir.filePath("rythme.sty"), 563, 2);
    Host h(ErrorPolicy::Silent, std::nullopt, true, synth);
    EXPECT_FALSE(h.engine->setUp(dir.path()));
    EXPECT_EQ(ends, 1);
}

TEST_F(MusicEngineTest, ListEntryChoosesTheReversedBandAndItsProgram)
{
    auto h = host(ErrorPolicy::Report);
    ASSERT_TRUE(h->engine->setUp(dir.path()));
    // Entries 0, 20 and 43 are checked; entry 20, for instance, picks band kFixtureBands - 21.
    for (int entry : {0, 20, 43}) {
        h->list().setListIndex(entry);
        const int band = kFixtureBands - 1 - entry;
        ASSERT_TRUE(h->engine->currentBand());
        EXPECT_EQ(*h->engine->currentBand(), bandName(band));
        // The program is checked only after rendering, as the band's program reaches the rhythm
        // part through the rendered performance.
        render(20);
        // The rhythm part's program number equals the band's index, not its list entry.
        EXPECT_EQ(h->engine->performance()->program(style::Part::Rhythm).program, band) << entry;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MusicEngineTest, UnknownBandNameKeepsThePreviousBandByPolicy)
{
    struct Case { ErrorPolicy policy; int messages; bool throws; };
    const Case cases[] = {{ErrorPolicy::Report, 1, false}, {ErrorPolicy::Silent, 0, false},
                          {ErrorPolicy::Raise, 0, true}};
    writeStyle(dir.filePath("rythme.sty"));
    for (const auto& c : cases) {
        messages.clear();
        Host h(c.policy, std::nullopt, false, synth);
        ASSERT_TRUE(h.engine->setUp(dir.path()));
        // Entry 3 is chosen first, so band kFixtureBands - 4 is the one that must be kept.
        h.list().setListIndex(3);
        h.list().AddItem("pas de bande");
        // Clearing the Click handler means selecting the unknown entry does not call ChangeBand;
        // the test calls it itself so a throw can be caught.
        h.list().Click = {};
        // Index kFixtureBands is the "pas de bande" entry just added after the fixture bands.
        h.list().setListIndex(kFixtureBands);
        if (c.throws)
            EXPECT_THROW(h.engine->ChangeBand(), forms::RuntimeError);
        else
            h.engine->ChangeBand();
        EXPECT_EQ(int(messages.size()), c.messages) << int(c.policy);
        if (c.messages)
            EXPECT_EQ(messages[0], "erreur Bands");
        // Under every policy, the failed change leaves the band chosen before.
        EXPECT_EQ(*h.engine->currentBand(), bandName(kFixtureBands - 1 - 3));
    }
}

TEST_F(MusicEngineTest, InstrumentDemoOnlyWhenTheGateIsExactlyOk)
{
    struct Case { const char* gate; bool demoScreen; bool demo; };
    // Only "ok" on a demo screen plays the demo: other case, a trailing space, an empty gate, or a
    // screen made without demo all keep it silent.
    const Case cases[] = {{"ok", true, true},     {"OK", true, false},   {"Label1", true, false},
                          {"ok ", true, false},   {"", true, false},     {"ok", false, false}};
    writeStyle(dir.filePath("rythme.sty"));
    for (const auto& c : cases) {
        Host host2(ErrorPolicy::Report, std::nullopt, c.demoScreen, synth);
        ASSERT_TRUE(host2.engine->setUp(dir.path()));
        // The note log is hooked to the new performance and cleared after set-up, so only notes
        // from the selection are counted; each motif is told apart by its velocity.
        hook(host2.engine->performance());
        host2.gate = c.gate;
        clearLog();
        host2.list().setListIndex(5);
        const auto started = startedVelocities();
        if (c.demo)
            EXPECT_EQ(started, std::vector<int>({motifVelocity(kDemoMotif)})) << c.gate;
        else
            EXPECT_TRUE(started.empty()) << c.gate;
        // The band changes in every case, demo or not.
        EXPECT_EQ(*host2.engine->currentBand(), bandName(kFixtureBands - 1 - 5));
    }
}

TEST_F(MusicEngineTest, BeatPictureByKeyTable)
{
    struct Case { KeyTable table; const char* key; std::optional<int> motif; };
    // Motifs 0, 368 and 464 are beatMotif of the quarter, ternary and half series, so each case
    // follows seriesOfKey for its table; a key with no series plays nothing.
    const Case cases[] = {
        {KeyTable::Levels, "1a", 0},   {KeyTable::Levels, "46", 0},    {KeyTable::Levels, "101", 368},
        {KeyTable::Levels, "212", 464}, {KeyTable::Levels, "0", std::nullopt}, {KeyTable::Levels, "score1", std::nullopt},
        {KeyTable::Games, "1", 0},     {KeyTable::Games, "score8", 0}, {KeyTable::Games, "3", 368},
        {KeyTable::Games, "score12", 368}, {KeyTable::Games, "2", 464}, {KeyTable::Games, "score11", 464},
        {KeyTable::Games, "46", std::nullopt}, {KeyTable::Games, "0", std::nullopt}};
    writeStyle(dir.filePath("rythme.sty"));
    for (const auto& c : cases) {
        Host h(ErrorPolicy::Report, c.table, true, synth);
        ASSERT_TRUE(h.engine->setUp(dir.path()));
        hook(h.engine->performance());
        h.launchKey = c.key;
        clearLog();
        h.engine->Image_tempo_Click();
        const auto started = startedVelocities();
        if (c.motif)
            EXPECT_EQ(started, std::vector<int>({motifVelocity(*c.motif)})) << c.key;
        else
            EXPECT_TRUE(started.empty()) << c.key;
    }
}

TEST_F(MusicEngineTest, VolumeCurve)
{
    // For 1 to 100 the curve is 50 × (v − 50) mB, e.g. 1 gives −2450 and 100 gives 2500; 0 alone
    // drops to −10000.
    const std::pair<int, int32_t> cases[] = {{0, -10000}, {1, -2450}, {49, -50}, {50, 0}, {51, 50}, {100, 2500}};
    auto h = host(ErrorPolicy::Report);
    ASSERT_TRUE(h->engine->setUp(dir.path()));
    for (auto [v, mB] : cases) {
        EXPECT_EQ(volumeCurve(v), mB) << v;
        h->engine->ChangeVolume(v);
        // ChangeVolume sends the curve's value as the performance's master volume.
        EXPECT_EQ(h->engine->performance()->masterVolume(), mB) << v;
    }
}

TEST_F(MusicEngineTest, TempoGoesToThePerformanceAtItsMusicTime)
{
    auto h = host(ErrorPolicy::Report);
    ASSERT_TRUE(h->engine->setUp(dir.path()));
    // Rendering first starts the performance, and the few frames after each change let the tempo
    // take effect at its music time before it is read.
    render(100);
    // 450 and 600 lie above the typed limit of 300 because ChangeTempo takes tempos already
    // scaled, up to 300 doubled.
    for (int16_t t : {1, 100, 150, 450, 600}) {
        h->engine->ChangeTempo(t);
        render(5);
        EXPECT_DOUBLE_EQ(h->engine->performance()->tempo(), double(t));
    }
}

TEST_F(MusicEngineTest, StopAllSilencesMotifsAndBandAlike)
{
    auto h = host(ErrorPolicy::Report);
    ASSERT_TRUE(h->engine->setUp(dir.path()));
    hook(h->engine->performance());
    h->gate = "ok";
    // With gate "ok", the selection starts both the band and the demo motif, so stopAll has both
    // to silence.
    h->list().setListIndex(10);  // band and demo
    ASSERT_TRUE(h->engine->playMotif(0));
    ASSERT_TRUE(h->engine->playMotif(368));
    EXPECT_GT(rms(render(100)), 1e-4);
    h->engine->stopAll();
    // A short render lets the stop take effect before the log is cleared, so noteOns below counts
    // only notes started afterwards.
    render(3);
    clearLog();
    EXPECT_EQ(h->engine->performance()->playingSegments(), 0);
    const auto after = render(1500);
    // The first 4096 samples are left out so release tails may fade; everything after must be near
    // silence.
    EXPECT_LT(rms(std::vector<float>(after.begin() + 4096, after.end())), 1e-5);
    EXPECT_TRUE(noteOns().empty());
    // The stop index is not a motif, so playing it gives false.
    EXPECT_FALSE(h->engine->playMotif(h->engine->stopIndex()));
}

TEST_F(MusicEngineTest, ExerciseReportsTempoAndVolumeFailuresGamesDoNot)
{
    struct Case { ErrorPolicy policy; std::vector<QString> messages; };
    const Case cases[] = {{ErrorPolicy::Report, {"erreur tempo", "erreur volume"}}, {ErrorPolicy::Silent, {}}};
    for (const auto& c : cases) {
        messages.clear();
        // No performance: every engine call fails.
        Host h(c.policy, std::nullopt, true, synth);
        // setUp is never called here, so there is no performance for either call to reach.
        h.engine->ChangeTempo(100);
        h.engine->ChangeVolume(50);
        // Report names each failure in call order, tempo then volume; Silent says nothing.
        EXPECT_EQ(messages, c.messages) << int(c.policy);
    }
    // Raise throws on each call instead of reporting.
    Host listening(ErrorPolicy::Raise, std::nullopt, false, synth);
    EXPECT_THROW(listening.engine->ChangeTempo(100), forms::RuntimeError);
    EXPECT_THROW(listening.engine->ChangeVolume(50), forms::RuntimeError);
}
