// The theme picker, the instrument grid and the sound previews of both copies.
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <set>

using namespace cad;
using namespace cad::options;
using namespace cad::testing;
using engine::AnswerKind;

namespace {

// Fixture helpers that read a screen's state back through its controls: which sound boxes are
// ticked and which instrument pictures are framed.
class PickerTest : public PanelsTest {
protected:
    // The names of the ticked sound boxes of a screen.
    std::set<QString> ticked(PanelHost& h)
    {
        std::set<QString> out;
        // The games screen has player-two boxes in both layouts, so it is always read for two
        // players and the exercise screen for one.
        const int players = h.panel->which() == PanelScreen::Games ? 2 : 1;
        for (int player = 1; player <= players; ++player)
            for (int set = 0; set < kThemeCount; ++set)
                for (AnswerKind kind : {AnswerKind::Right, AnswerKind::Wrong})
                    if (h.form->control<forms::CheckBox>(soundBoxName(set, kind, player)).Value() == 1)
                        out.insert(soundBoxName(set, kind, player));
        return out;
    }
    std::vector<int> framed(PanelHost& h)
    {
        std::vector<int> out;
        for (int n = 0; n < engine::kInstrumentCount; ++n)
            if (h.form->control<forms::Image>(instrumentName(n)).BorderStyle() == 1)
                out.push_back(n);
        return out;
    }
};

} // namespace

TEST_F(PickerTest, AThemePictureMakesItsWordTheThemeAndItsSetTheOnlyOneOn)
{
    for (int t = 0; t < kThemeCount; ++t) {
        // An empty optional stands for the exercise screen; each layout stands for the games
        // screen set to that layout.
        for (std::optional<GamesLayout> layout : {std::optional<GamesLayout>(), std::optional(GamesLayout::OnePlayer),
                                                  std::optional(GamesLayout::TwoPlayer)}) {
            PanelHost& h = layout ? games() : exercise();
            PanelHost& other = layout ? exercise() : games();
            if (layout)
                h.panel->setLayout(*layout);
            // Ticking a box on the other screen first shows whether the click reaches past its own
            // screen.
            other.c<forms::CheckBox>("Check_train_F").setValue(1);
            const auto otherBefore = ticked(other);
            const int saves = record.saves;
            h.panel->Label_option_Click();
            h.c<forms::CheckBox>("Check_train_V").setValue(1);  // ticked by hand, cleared by the click
            // The click goes through the simulated mouse onto the theme's picture, found by its
            // name.
            mouseClick(&h.c<forms::Image>(qPrintable(themePictureName(t))), {5, 5});

            const QString word = kThemePictures[size_t(t)].word;
            EXPECT_EQ(record.fields["fond"], word);
            std::set<QString> expected;
            // Both kinds of the clicked set are expected ticked for player one, and on the games
            // screen also for player two, even in the one-player layout; all other boxes are
            // cleared.
            for (int player = 1; player <= (layout ? 2 : 1); ++player)
                for (AnswerKind kind : {AnswerKind::Right, AnswerKind::Wrong})
                    expected.insert(soundBoxName(t, kind, player));
            EXPECT_EQ(ticked(h), expected) << word.toStdString();
            EXPECT_EQ(ticked(other), otherBefore) << "the other screen's boxes stay";
            // The word is already in the record fields, yet the save count is unchanged until the
            // closing.
            EXPECT_EQ(record.saves, saves) << "a theme click saves nothing";
            EXPECT_TRUE(errors.empty());
            // Both screens and the menu show the new theme at once.
            EXPECT_EQ(other.form->Picture().toImage(), h.form->Picture().toImage());
            EXPECT_EQ(menu->Picture().toImage(), h.panel->Picture_option.Picture().toImage());
            EXPECT_FALSE(menu->Picture().isNull());

            // Closing right after stores the word and the switches in the same save.
            h.panel->Image_cacher_options_Click();
            // Exactly one save follows the closing, holding the word together with the set's _v
            // and _f switches as "1".
            ASSERT_EQ(record.saves, saves + 1);
            EXPECT_EQ(record.saved.back().at("fond"), word);
            const std::string set = engine::kSoundSets[size_t(t)];
            EXPECT_EQ(record.saved.back().at(set + "_v"), "1");
            EXPECT_EQ(record.saved.back().at(set + "_f"), "1");
            // For every theme but 6, the train_v box ticked by hand above is stored cleared.
            if (t != 6)
                EXPECT_EQ(record.saved.back().at("train_v"), "0");
        }
    }
}

TEST_F(PickerTest, AnInstrumentPictureFramesItselfAndChoosesItsBand)
{
    struct Case { int number; int left; int top; };
    // Each case gives an instrument number and the position its picture must have in the grid.
    const Case cases[] = {{0, 8880, 540}, {23, 8880, 1260}, {43, 10320, 1980}};
    for (PanelHost* h : {&exercise(), &games()}) {
        PanelHost& other = h == &exercise() ? games() : exercise();
        hook(h->music->performance());
        for (const Case& c : cases) {
            h->panel->Label_option_Click();
            // Several frames before: the click leaves exactly one.
            for (int n : {3, 17, 40})
                h->c<forms::Image>(qPrintable(instrumentName(n))).setBorderStyle(1);
            const QString stored = record.fields["instruments"];
            // The other screen's band and list row are saved before the clicks, to show the choice
            // stays on this screen until stored.
            const auto otherBand = other.music->currentBand();
            const int otherRow = other.c<forms::ListBox>("LIST_Bands").ListIndex();
            auto& picture = h->c<forms::Image>(qPrintable(instrumentName(c.number)));
            EXPECT_EQ(picture.Left(), c.left);
            EXPECT_EQ(picture.Top(), c.top);
            // The second click hits the already framed picture and must give the same frame, row,
            // band and a single demo as the first.
            for (int click = 0; click < 2; ++click) {  // the framed picture again: the same again
                // The log is cleared before each click so startedVelocities() holds only what this
                // click started.
                clearLog();
                mouseClick(&picture, {5, 5});
                EXPECT_EQ(framed(*h), std::vector<int>{c.number});
                auto& bands = h->c<forms::ListBox>("LIST_Bands");
                EXPECT_EQ(bands.ListIndex(), c.number);
                // Row n holds the band whose name comes (n+1)-th alphabetically.
                EXPECT_EQ(bands.Text(), bandName(kFixtureBands - 1 - c.number));
                EXPECT_EQ(h->music->currentBand(), bands.Text());
                EXPECT_EQ(startedVelocities(), std::vector<int>{motifVelocity(engine::kDemoMotif)})
                    << "the instrument demo plays once";
            }
            EXPECT_EQ(other.music->currentBand(), otherBand);
            EXPECT_EQ(other.c<forms::ListBox>("LIST_Bands").ListIndex(), otherRow);
            // Clicks alone leave the stored instrument unchanged; only the closing writes the
            // number.
            EXPECT_EQ(record.fields["instruments"], stored) << "stored only by the closing";
            h->panel->Image_cacher_options_Click();
            EXPECT_EQ(record.fields["instruments"], QString::number(c.number));
            // The next opening of either panel shows the stored choice.
            other.panel->Label_option_Click();
            EXPECT_EQ(framed(other), std::vector<int>{c.number});
            other.panel->Image_cacher_options_Click();
        }
    }
}

TEST_F(PickerTest, TheGridShowsEachInstrumentOnce)
{
    std::set<int> numbers;
    // The grid's numbers are collected into a set; a size equal to kInstrumentCount, with 0 as the
    // lowest and kInstrumentCount - 1 as the highest, means every number in that range appears.
    for (const auto& row : kInstrumentGrid)
        for (int n : row)
            numbers.insert(n);
    EXPECT_EQ(numbers.size(), size_t(engine::kInstrumentCount));
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), engine::kInstrumentCount - 1);
    // Every instrument picture found by name must have an image loaded and a width of 675.
    for (int n = 0; n < engine::kInstrumentCount; ++n) {
        const auto& picture = exercise().c<forms::Image>(qPrintable(instrumentName(n)));
        EXPECT_FALSE(picture.Picture().isNull()) << n;
        EXPECT_EQ(picture.Width(), 675);
    }
}

TEST_F(PickerTest, APreviewPlaysItsSetsSoundAndChangesNothing)
{
    // Each preview picture and the sound it plays; the jaune theme plays the prof sounds.
    const std::pair<const char*, const char*> previews[] = {
        {"Son_jaune_V", "prof_vrai"},           {"Son_espace_V", "espace_vrai"}, {"Son_cowboy_V", "cowboy_vrai"},
        {"Son_voiture_V", "voiture_vrai"},      {"Son_jaune_F", "prof_faux"},    {"Son_espace_F", "espace_faux"},
        {"Son_cowboy_F", "cowboy_faux"},        {"Son_voiture_F", "voiture_faux"}, {"Son_ordinateur_V", "ordinateur_vrai"},
        {"Son_cheval_V", "cheval_vrai"},        {"Son_train_V", "train_vrai"},   {"Son_coq_V", "coq_vrai"},
        {"Son_ordinateur_F", "ordinateur_faux"}, {"Son_cheval_F", "cheval_faux"}, {"Son_train_F", "train_faux"},
        {"Son_coq_F", "coq_faux"},
    };
    for (std::optional<GamesLayout> layout : {std::optional<GamesLayout>(), std::optional(GamesLayout::OnePlayer),
                                              std::optional(GamesLayout::TwoPlayer)}) {
        PanelHost& h = layout ? games() : exercise();
        if (layout)
            h.panel->setLayout(*layout);
        h.panel->Label_option_Click();
        // Ticked boxes and record fields are copied before the previews so that any change they
        // make would show at the end.
        const auto boxes = ticked(h);
        const auto fields = record.fields;
        for (const auto& [preview, sound] : previews) {
            // Stopping and rendering 20 passes before each click leaves the previous preview
            // silent, so the sound heard next comes only from this click.
            h.sounds->performance().stop();
            render(20);
            mouseClick(&h.c<forms::Image>(preview), {5, 5});
            EXPECT_EQ(h.sounds->lastSound(), QLatin1String(sound)) << preview;
            EXPECT_TRUE(h.sounds->performance().isPlaying()) << preview;
            // An RMS above 1e-3 over 50 rendered passes means the preview was audible, not merely
            // reported as playing.
            EXPECT_GT(rms(render(50)), 1e-3) << preview;
        }
        EXPECT_EQ(ticked(h), boxes);
        EXPECT_EQ(record.fields, fields);
        EXPECT_EQ(h.sounds->performance().masterVolume(), 0) << "a preview sets no level";
        h.panel->Image_cacher_options_Click();
    }
}
