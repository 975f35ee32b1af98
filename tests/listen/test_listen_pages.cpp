// The page table of the listening catalogue: where each series starts and
// ends, what each page shows and plays, the tempo each page sends.
#include "engine/TempoFactor.h"
#include "listen/ListenPages.h"

#include <gtest/gtest.h>

#include <set>

using namespace cad::listen;
using cad::engine::scaledTempo;
using cad::engine::seriesOfPageStart;

// Checks the first and last page of each of the three series against a table: the page's own
// fields, how its slots map to figures, pictures and motifs, and the tempo it sends.
TEST(ListenPages, FirstAndLastPageOfEachSeries)
{
    struct Case {
        int button, caption;
        Series series;
        int start, shown, firstFigure, lastFigure;
        const char* beat;
        // Tempo sent for a spin at 103: x1 for quarters, x3/2 for ternary (154.5 rounds half to
        // even, to 154), x2 for halves (206).
        int tempoAt103;
    };
    // The last page of each series is short: button 14 shows 17 slots (figures 352 to 368),
    // buttons 18 and 22 show 15.
    const Case cases[] = {
        {1, 1, Series::Quarter, 0, 27, 1, 27, "Image_noire", 103},
        {14, 14, Series::Quarter, 351, 17, 352, 368, "Image_noire", 103},
        {15, 1, Series::Ternary, 368, 27, 369, 395, "Image_noire_pointee", 154},
        {18, 4, Series::Ternary, 449, 15, 450, 464, "Image_noire_pointee", 154},
        {19, 1, Series::Half, 464, 27, 465, 491, "Image_blanche", 206},
        {22, 4, Series::Half, 545, 15, 546, 560, "Image_blanche", 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const Page& p = pageOfButton(c.button);
        EXPECT_EQ(p.button, c.button);
        EXPECT_EQ(p.caption, c.caption);
        EXPECT_EQ(p.series, c.series);
        EXPECT_EQ(p.start, c.start);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_STREQ(p.beatPicture, c.beat);
        // A slot's figure is the page start plus the slot (351 + 1 = 352). Its picture is the
        // figure plus 100, and its motif is the figure minus 1.
        EXPECT_EQ(figureOfSlot(p.start, 1), c.firstFigure);
        EXPECT_EQ(figureOfSlot(p.start, p.shown), c.lastFigure);
        EXPECT_EQ(pictureOfSlot(p.start, 1), c.firstFigure + 100);
        EXPECT_EQ(motifOfSlot(p.start, p.shown), c.lastFigure - 1);
        EXPECT_TRUE(slotShown(p.start, p.shown));
        // The slot after the last shown one is hidden, so short pages end where the table says.
        EXPECT_FALSE(slotShown(p.start, p.shown + 1));
        // The tempo the page sends: its series' factor, recognised from the page start.
        ASSERT_TRUE(seriesOfPageStart(p.start));
        EXPECT_EQ(*seriesOfPageStart(p.start), c.series);
        EXPECT_EQ(scaledTempo(103, *seriesOfPageStart(p.start)), c.tempoAt103);
    }
    // 6/8 at 101: 151.5 rounds to the even 152.
    EXPECT_EQ(scaledTempo(101, *seriesOfPageStart(pageOfButton(16).start)), 152);
}

// insert().second is false on a repeat, so any figure on two pages fails with its number.
TEST(ListenPages, TheTwentyTwoPagesHoldEveryFigureOnceAndNamesNoOtherStart)
{
    std::set<int> figures;
    int button = 0;
    for (const Page& p : pages()) {
        EXPECT_EQ(p.button, ++button);
        EXPECT_EQ(pageAt(p.start)->button, p.button);
        for (int k = 1; k <= p.shown; ++k)
            EXPECT_TRUE(figures.insert(figureOfSlot(p.start, k)).second) << figureOfSlot(p.start, k);
    }
    EXPECT_EQ(button, kPageButtons);
    // Since there are 560 distinct figures running from 1 to 560, the pages cover that range with
    // no gap.
    EXPECT_EQ(figures.size(), 560u);
    EXPECT_EQ(*figures.begin(), 1);
    EXPECT_EQ(*figures.rbegin(), 560);
    // None of these is a page start, so pageAt gives nothing for any of them.
    for (int start : {-27, 1, 26, 378, 572})
        EXPECT_FALSE(pageAt(start)) << start;
    EXPECT_THROW(pageOfButton(0), std::out_of_range);
    EXPECT_THROW(pageOfButton(23), std::out_of_range);
}

TEST(ListenPages, PageButtonsStandInTwoColumnsUnderTheirSeriesHeader)
{
    struct Case { int button, left, top; };
    // Buttons alternate between a left column at 360 and a right one at 720, with each row 300
    // lower. The half series' rows (5160) sit above the ternary ones (7260).
    const Case cases[] = {{1, 360, 1500}, {2, 720, 1500}, {13, 360, 3300}, {14, 720, 3300},
                          {15, 360, 7260}, {18, 720, 7560}, {19, 360, 5160}, {22, 720, 5460}};
    for (const Case& c : cases) {
        const auto place = buttonPlace(pageOfButton(c.button));
        EXPECT_EQ(place.left, c.left) << c.button;
        EXPECT_EQ(place.top, c.top) << c.button;
    }
}
