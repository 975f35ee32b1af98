// ShowInstrument and ClearInstrumentFrames on a host screen with 44 pictures.
#include "HostScreen.h"
#include "engine/InstrumentChoice.h"
#include "engine/MusicEngine.h"

#include <gtest/gtest.h>

using namespace cad;
using namespace cad::engine;
using namespace cad::testing;

namespace {

// The engine plays over the LIST_Bands box and opens its demo only when the gate lambda returns
// the member gate. The saved index is read through the saved lambda. The text lambda wraps each
// key in angle brackets, so a message reads like "Error 3 - <Label_directx>".
class InstrumentChoiceTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        writeStyle(dir.filePath("rythme.sty"));
        form = std::make_unique<Form_hote>();
        engine = std::make_unique<MusicEngine>(list(), MusicEngineOptions{ErrorPolicy::Report, KeyTable::Levels, true},
                                               [] { return QString("1"); }, [this] { return gate; });
        engine->setSynth(synth);
        ASSERT_TRUE(engine->setUp(dir.path()));
        choice = std::make_unique<InstrumentChoice>(*form, list(), [this] { return saved; },
                                                    [](const char* key) { return QStringLiteral("<%1>").arg(key); });
    }
    void TearDown() override
    {
        choice.reset();
        engine.reset();
        form.reset();
        EngineFixture::TearDown();
    }
    forms::ListBox& list() { return form->c<forms::ListBox>("LIST_Bands"); }
    // Indices of the pictures whose BorderStyle is 1, in ascending order.
    std::vector<int> framed()
    {
        std::vector<int> f;
        for (int k = 0; k < kInstrumentCount; ++k)
            if (choice->picture(k).BorderStyle() == 1)
                f.push_back(k);
        return f;
    }

    QString saved = "23";
    QString gate = "Label1";
    std::unique_ptr<Form_hote> form;
    std::unique_ptr<MusicEngine> engine;
    std::unique_ptr<InstrumentChoice> choice;
};

} // namespace

TEST_F(InstrumentChoiceTest, SavedIndexSelectsTheBandAndFramesItsPicture)
{
    struct Case { const char* saved; int listIndex; std::vector<int> framed; int messages; };
    // Indices 0 to 43 select and frame their picture, and "-1" clears the selection without a
    // message. Out-of-range or non-numeric values leave the index at 7 and post one message.
    // "22.5" selects 22 with no frame and no message.
    const Case cases[] = {
        {"23", 23, {23}, 0}, {"0", 0, {0}, 0},   {"43", 43, {43}, 0}, {"-1", -1, {}, 0},
        {"44", 7, {}, 1},    {"x", 7, {}, 1},    {"", 7, {}, 1},      {"22.5", 22, {}, 0},
        {"-2", 7, {}, 1},    {"70000", 7, {}, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from index 7 with no frames, so an index left unchanged shows as 7.
        list().setListIndex(7);
        choice->ClearInstrumentFrames();
        messages.clear();
        saved = c.saved;
        choice->ShowInstrument();
        EXPECT_EQ(list().ListIndex(), c.listIndex) << c.saved;
        EXPECT_EQ(framed(), c.framed) << c.saved;
        ASSERT_EQ(int(messages.size()), c.messages) << c.saved;
        if (c.messages)
            EXPECT_EQ(messages[0], "Error 3 - <Label_directx>");
        if (c.listIndex >= 0)
            EXPECT_EQ(*engine->currentBand(), bandName(kFixtureBands - 1 - c.listIndex)) << c.saved;
    }
}

TEST_F(InstrumentChoiceTest, OpeningThePanelTwiceLeavesOneFrame)
{
    saved = "23";
    choice->ShowInstrument();
    saved = "5";
    choice->ShowInstrument();  // a start of a game adds a second frame while the panel is hidden
    // Frames from successive shows add up. Clearing before the next show leaves only the current
    // band framed, however often it is repeated.
    EXPECT_EQ(framed(), std::vector<int>({5, 23}));
    for (int i = 0; i < 2; ++i) {
        choice->ClearInstrumentFrames();
        choice->ShowInstrument();
        EXPECT_EQ(framed(), std::vector<int>({5}));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(InstrumentChoiceTest, ChosenBandPlaysTheDemoOnceTheGateIsOpen)
{
    hook(engine->performance());
    saved = "12";
    gate = "Label1";
    clearLog();
    choice->ShowInstrument();
    // While the gate returns "Label1", 200 ms of rendering gives no note-ons. Once it returns
    // "ok", demo notes appear, recognised by kDemoMotif's velocity.
    render(200);
    EXPECT_TRUE(noteOns().empty());
    gate = "ok";
    clearLog();
    choice->ShowInstrument();
    render(200);
    int demo = 0;
    for (const auto& d : noteOns())
        demo += d.velocity == motifVelocity(kDemoMotif);
    EXPECT_GT(demo, 0);
    EXPECT_EQ(engine->performance()->program(style::Part::Rhythm).program, kFixtureBands - 1 - 12);
}
