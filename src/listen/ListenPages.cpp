/*
 * Builds, at compile time, the table of all 22 listening pages by cutting each series' run of
 * figures into pages of kSlots, and answers lookups on it. A page can be found by button or by
 * first figure, a slot can be checked for use, and a page button gets its place. Each series' run
 * gives its first figure, its count, its beat picture and the top of its button rows. Worked: the
 * quarter-note run of 368 figures gives starts 0, 27 … 351, which is 14 pages, and the last shows
 * 368 - 351 = 17 figures.
 */
#include "listen/ListenPages.h"

#include <array>
#include <stdexcept>

namespace cad::listen {

namespace {

// The series in the order of their buttons: first figure, figure count, the
// beat picture on the menu and the top of the first row of page buttons.
struct SeriesRun {
    Series series;
    int first;
    int figures;
    const char* beatPicture;
    int firstRowTop;
};
// Runs must follow one another in figure order (0, 368, 464) so that the page buttons are numbered
// in figure order.
constexpr SeriesRun kRuns[] = {
    {Series::Quarter, 0, 368, "Image_noire", 1500},
    {Series::Ternary, 368, 96, "Image_noire_pointee", 7260},
    {Series::Half, 464, 96, "Image_blanche", 5160},
};

constexpr int kLeftColumn = 360;
constexpr int kColumnStep = 360;
constexpr int kRowStep = 300;

constexpr std::array<Page, kPageButtons> makePages()
{
    std::array<Page, kPageButtons> out{};
    int n = 0;
    for (const SeriesRun& run : kRuns)
        for (int start = run.first, caption = 1; start < run.first + run.figures; start += kSlots, ++caption) {
            // Figures left from this start; a run's last page shows only these (half notes: 560 -
            // 545 = 15).
            const int left = run.first + run.figures - start;
            out[size_t(n)] = Page{n + 1, caption, run.series, start, left < kSlots ? left : kSlots, run.beatPicture};
            ++n;
        }
    return out;
}

constexpr std::array<Page, kPageButtons> kPages = makePages();
// Checks at compile time that the three runs make exactly 22 buttons and that the final page is
// the short one.
static_assert(kPages.back().button == kPageButtons && kPages.back().start == 545 && kPages.back().shown == 15);

const SeriesRun& runOf(Series s)
{
    for (const SeriesRun& run : kRuns)
        if (run.series == s)
            return run;
    // Reached only for a series that has no run in kRuns.
    throw std::logic_error("unknown series");
}

} // namespace

std::span<const Page> pages() { return kPages; }

const Page& pageOfButton(int n)
{
    if (n < 1 || n > kPageButtons)
        throw std::out_of_range("no page button " + std::to_string(n));
    return kPages[size_t(n - 1)];
}

std::optional<Page> pageAt(int start)
{
    for (const Page& p : kPages)
        if (p.start == start)
            return p;
    return std::nullopt;
}

bool slotShown(int start, int k)
{
    const auto page = pageAt(start);
    // A start that names no page (pageAt empty) lets every slot 1..kSlots count as shown.
    return k >= 1 && k <= (page ? page->shown : kSlots);
}

ButtonPlace buttonPlace(const Page& page)
{
    const int index = page.caption - 1;
    // Two columns, captions filling rows left then right. Worked: quarter-note caption 3 gives
    // index 2, so left = 360 + 360 * 0 = 360 and top = 1500 + 300 * 1 = 1800.
    return {kLeftColumn + kColumnStep * (index % 2), runOf(page.series).firstRowTop + kRowStep * (index / 2)};
}

} // namespace cad::listen
