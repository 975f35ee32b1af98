// The 72 progressive levels of the menu, one row per level button, in menu
// order: the quarter-note grid ("1a", "1b", then levels 1..46), the half-note
// grid (keys 201..212) and the 6/8 grid (keys 101..112).
//
// A row says everything a launch writes: the launch key, the number shown on
// the button and in the level title, the beat of its series, the picture of
// each of the eight picture slots and the figure of each answer slot the level
// asks. The two introductory levels are rows of their own kind: they use the
// two lower rows of the answer grid only and ask three and five figures.
//
// The same table gives the refresh rule: the progress value that names a
// level as the highest one unlocked in its series.
#pragma once

#include "engine/TempoFactor.h"

#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace cad::levels {

using engine::Series;

enum class LevelKind {
    Regular,       // eight figures on the full 3 x 3 grid
    Introductory,  // "1a" and "1b": the top row hidden, fewer figures
};

inline constexpr int kSlots = 8;
inline constexpr int kBlankPicture = 100;

struct LevelRow {
    QString button;      // "Label_1a", "Niveau12", "Niveau07B", "Niveau12T"
    QString key;         // launch key: "1a", "12", "207", "112"
    int menuNumber = 0;  // caption of the button and number in the level title
    Series series = Series::Quarter;
    int place = 0;       // 1-based place in its series' grid (= menu number)
    LevelKind kind = LevelKind::Regular;
    // Picture number of picture slot k (figure + 100, 100 the blank picture).
    std::array<int, kSlots> pictures{};
    // Figure of answer slot k, for the slots the level asks; the others are
    // left as the previous level wrote them.
    std::array<std::optional<int>, kSlots> figures{};
    // The progress value of its series that names this level as the highest
    // unlocked; none for the first level of a series, which is always open.
    std::optional<QString> progressValue;
    // The first place of its grid that this progress value enables: a level
    // number of the quarter-note series enables from "1a" on, "1b" and the
    // levels of the other series from the second button on (the first one is
    // open from the start either way).
    int enablesFrom = 2;
};

// The 72 rows, in menu order.
std::span<const LevelRow> levelRows();
// The row of a button name; nullptr for any other name.
const LevelRow* levelRow(const QString& button);

// The level buttons to enable for three progress values, in the order they are
// enabled: in each series, the buttons from the named level's `enablesFrom` up
// to the level that the value names exactly (letter case and every character
// count; no trimming, no number conversion). A value that names no level
// enables nothing there.
std::vector<const LevelRow*> levelsToEnable(const QString& quarter, const QString& half,
                                            const QString& ternary);

} // namespace cad::levels
