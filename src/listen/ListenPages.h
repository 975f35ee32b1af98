// The pages of the listening catalogue: 560 figures, 27 to a page, on 22 pages
// grouped by series (14 quarter-note pages, then 4 of 6/8, then 4 half-note
// pages). One table gives every page its button, caption, series, first
// figure, number of figures shown and beat picture; the screen and its tests
// read it, nothing else describes a page.
#pragma once

#include "content/Series.h"

#include <QString>

#include <optional>
#include <span>

namespace cad::listen {

using content::Series;

inline constexpr int kSlots = 27;       // figure pictures on a page
inline constexpr int kPageButtons = 22;

struct Page {
    int button = 0;         // page button n: Label<n>
    int caption = 0;        // its caption: the page's number within its series
    Series series = Series::Quarter;
    int start = 0;          // first figure of the page minus 1
    int shown = kSlots;     // slots in use: 27, or fewer on a series' last page
    const char* beatPicture = nullptr;  // the menu picture of the series' beat
};

// The 22 pages in figure order (buttons 1..14, 15..18, 19..22).
std::span<const Page> pages();
// The page whose button is n (1..22).
const Page& pageOfButton(int n);
// The page that starts at a page start; nothing for any other value.
std::optional<Page> pageAt(int start);

// Figure shown in slot k (1..27) of the page that starts at `start`.
inline int figureOfSlot(int start, int k) { return start + k; }
// Its picture: resource number figure + 100 of type IMAGES.
inline int pictureOfSlot(int start, int k) { return start + 100 + k; }
// Its motif: the figure's number minus 1.
inline int motifOfSlot(int start, int k) { return start + k - 1; }
// Whether slot k is in use on the page that starts at `start` (every slot of a
// page start that names no page).
bool slotShown(int start, int k);

// Where the page buttons of a series stand: two columns from the group's first row.
struct ButtonPlace {
    int left = 0;
    int top = 0;
};
ButtonPlace buttonPlace(const Page& page);

} // namespace cad::listen
