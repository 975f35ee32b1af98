#include "levels/LevelTable.h"

#include <algorithm>

namespace cad::levels {

namespace {

// The regular levels of one series: the level buttons `first`..`count` of its
// grid, their names, keys and figures.
struct SeriesLevels {
    Series series;
    const char* namePattern;  // %1: the level number
    int digits;               // width of the number in the name (leading zeros)
    int count;
    int keyBase;              // key = keyBase + N
    int figureBase;           // figures of level N: figureBase + 8(N - 1) + 1..8
    int placeOffset;          // place in the grid = N + placeOffset
};

constexpr SeriesLevels kSeries[] = {
    {Series::Quarter, "Niveau%1", 1, 46, 0, 0, 2},
    {Series::Half, "Niveau%1B", 2, 12, 200, 464, 0},
    {Series::Ternary, "Niveau%1T", 2, 12, 100, 368, 0},
};

// The two introductory levels, cell by cell: picture slot k shows picture
// pictures[k]; answer slot k holds figure figures[k] when the level asks it.
LevelRow introductory(const char* button, const char* key, int menuNumber,
                      std::array<int, kSlots> pictures, std::array<std::optional<int>, kSlots> figures,
                      std::optional<QString> progressValue)
{
    return LevelRow{QString::fromLatin1(button), QString::fromLatin1(key), menuNumber, Series::Quarter,
                    menuNumber,                  LevelKind::Introductory,   pictures,   figures,
                    std::move(progressValue)};
}

std::vector<LevelRow> makeRows()
{
    std::vector<LevelRow> rows;
    rows.push_back(introductory("Label_1a", "1a", 1, {100, 100, 100, 100, 100, 106, 107, 108},
                                {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6, 7, 8},
                                std::nullopt));
    rows.push_back(introductory("Label_1b", "1b", 2, {100, 100, 100, 104, 105, 101, 102, 103},
                                {1, 2, 3, 4, 5, std::nullopt, std::nullopt, std::nullopt}, QStringLiteral("1b")));
    for (const SeriesLevels& s : kSeries) {
        for (int n = 1; n <= s.count; ++n) {
            LevelRow row;
            row.button = QString::fromLatin1(s.namePattern).arg(n, s.digits, 10, QLatin1Char('0'));
            row.key = QString::number(s.keyBase + n);
            row.place = n + s.placeOffset;
            row.menuNumber = row.place;
            row.series = s.series;
            for (int k = 0; k < kSlots; ++k) {
                const int figure = s.figureBase + 8 * (n - 1) + k + 1;
                row.figures[k] = figure;
                row.pictures[k] = figure + kBlankPicture;
            }
            // The first level of the half-note and 6/8 series is open from the start.
            if (s.series == Series::Quarter || n > 1)
                row.progressValue = QString::number(n);
            row.enablesFrom = s.series == Series::Quarter ? 1 : 2;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace

std::span<const LevelRow> levelRows()
{
    static const std::vector<LevelRow> rows = makeRows();
    return rows;
}

const LevelRow* levelRow(const QString& button)
{
    const auto rows = levelRows();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const LevelRow& r) { return r.button == button; });
    return it == rows.end() ? nullptr : &*it;
}

std::vector<const LevelRow*> levelsToEnable(const QString& quarter, const QString& half, const QString& ternary)
{
    const std::pair<Series, const QString*> values[] = {
        {Series::Quarter, &quarter}, {Series::Half, &half}, {Series::Ternary, &ternary}};
    std::vector<const LevelRow*> out;
    const auto rows = levelRows();
    for (const auto& [series, value] : values) {
        const auto named = std::find_if(rows.begin(), rows.end(), [&](const LevelRow& r) {
            return r.series == series && r.progressValue && *r.progressValue == *value;
        });
        if (named == rows.end())
            continue;
        for (const LevelRow& r : rows)
            if (r.series == series && r.place >= named->enablesFrom && r.place <= named->place)
                out.push_back(&r);
    }
    return out;
}

} // namespace cad::levels
