#include "games/GameButtons.h"

#include <algorithm>
#include <array>

namespace cad::games {

namespace {

// The pools by game number: the quarter-note games grow with the stages of the
// course (levels 1a..5, ..12, ..18, ..23, ..30, ..38, ..43, ..46); the half-note
// and 6/8 games take the first 4, 8 or 12 levels of their series.
constexpr std::array<int, 8> kQuarterCounts = {40, 96, 144, 184, 240, 304, 344, 368};
constexpr std::array<int, 3> kOtherCounts = {32, 64, 96};
constexpr int kQuarterFirst = 1, kTernaryFirst = 369, kHalfFirst = 465;

struct SeriesRow {
    Series series;
    int firstFigure;
    int twoPlayerKey;    // also the order of the series on the menu
    int firstScoreTable;
};
constexpr SeriesRow kSeriesRows[] = {
    {Series::Quarter, kQuarterFirst, 1, 1},
    {Series::Half, kHalfFirst, 2, 9},
    {Series::Ternary, kTernaryFirst, 3, 12},
};

// The quarter-note buttons are named after the last level of their pool; the
// half-note and 6/8 buttons are numbered along the one-player row, then the
// two-player row.
constexpr std::array<const char*, 8> kQuarterOne = {"Label15a", "Label12a", "Label18a", "Label23a",
                                                    "Label30a", "Label38a", "Label43a", "Label46a"};
constexpr std::array<const char*, 8> kQuarterTwo = {"Label15b", "Label12b", "Label18b", "Label23b",
                                                    "Label30b", "Label38b", "Label43b", "Label46b"};
constexpr std::array<const char*, 6> kHalfNames = {"LabelB1", "LabelB2", "LabelB3", "LabelB4", "LabelB5", "LabelB6"};
constexpr std::array<const char*, 6> kTernaryNames = {"LabelT1", "LabelT2", "LabelT3",
                                                      "LabelT4", "LabelT5", "LabelT6"};

const SeriesRow& seriesRow(Series s)
{
    return *std::find_if(std::begin(kSeriesRows), std::end(kSeriesRows),
                         [s](const SeriesRow& r) { return r.series == s; });
}

std::array<GameButton, 28> makeRows()
{
    std::array<GameButton, 28> rows{};
    size_t i = 0;
    for (bool two : {false, true}) {
        for (int g = 0; g < 8; ++g)
            rows[i++] = {two ? kQuarterTwo[g] : kQuarterOne[g], Series::Quarter, g + 1, two,
                         {kQuarterFirst, kQuarterCounts[size_t(g)]}};
        for (Series s : {Series::Half, Series::Ternary})
            for (int g = 0; g < 3; ++g) {
                const auto& names = s == Series::Half ? kHalfNames : kTernaryNames;
                rows[i++] = {names[size_t(g + (two ? 3 : 0))], s, g + 1, two,
                             {seriesRow(s).firstFigure, kOtherCounts[size_t(g)]}};
            }
    }
    return rows;
}

} // namespace

std::span<const GameButton> gameButtons()
{
    static const std::array<GameButton, 28> rows = makeRows();
    return rows;
}

const GameButton* gameButton(const QString& name)
{
    for (const GameButton& row : gameButtons())
        if (name == QLatin1String(row.button))
            return &row;
    return nullptr;
}

QString launchKey(const GameButton& row)
{
    const SeriesRow& s = seriesRow(row.series);
    if (row.twoPlayers)
        return QString::number(s.twoPlayerKey);
    return QStringLiteral("score%1").arg(s.firstScoreTable + row.game - 1);
}

QString meterCode(Series series)
{
    switch (series) {
    case Series::Half: return QStringLiteral("22");
    case Series::Ternary: return QStringLiteral("68");
    case Series::Quarter: break;
    }
    return QStringLiteral("44");
}

} // namespace cad::games
