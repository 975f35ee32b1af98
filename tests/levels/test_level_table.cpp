// The level table: the rows of the 72 level buttons and the refresh rule.
#include "levels/LevelTable.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <set>

using namespace cad::levels;

namespace {

// One regular level's expected row; its pictures are expected at firstFigure + 100 upward.
struct ExpectedRow {
    const char* button;
    const char* key;
    int menuNumber;
    Series series;
    int firstFigure;  // of answer slot 1 (regular levels)
};

// The first and last buttons of each series; for example, Niveau2 starts at 9 because Niveau1
// holds figures 1 to 8.
const ExpectedRow kRegular[] = {
    {"Niveau1", "1", 3, Series::Quarter, 1},       {"Niveau2", "2", 4, Series::Quarter, 9},
    {"Niveau46", "46", 48, Series::Quarter, 361},  {"Niveau01T", "101", 1, Series::Ternary, 369},
    {"Niveau12T", "112", 12, Series::Ternary, 457}, {"Niveau01B", "201", 1, Series::Half, 465},
    {"Niveau12B", "212", 12, Series::Half, 553},
};

} // namespace

TEST(LevelTable, RegularRowsHoldTheirKeyNumberAndEightConsecutiveFigures)
{
    for (const ExpectedRow& e : kRegular) {
        SCOPED_TRACE(e.button);
        const LevelRow* row = levelRow(e.button);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->key, e.key);
        EXPECT_EQ(row->menuNumber, e.menuNumber);
        EXPECT_EQ(row->series, e.series);
        EXPECT_EQ(row->kind, LevelKind::Regular);
        for (int k = 0; k < kSlots; ++k) {
            ASSERT_TRUE(row->figures[k].has_value());
            // For example, Niveau46 must hold figures 361 to 368 and pictures 461 to 468.
            EXPECT_EQ(*row->figures[k], e.firstFigure + k);
            EXPECT_EQ(row->pictures[k], e.firstFigure + k + 100);
        }
    }
}

// Slots whose figure is empty are expected to hold picture 100.
TEST(LevelTable, TheIntroductoryLevelsUseTheLowerCellsOnly)
{
    const struct {
        const char* button;
        const char* key;
        int menuNumber;
        std::array<int, 8> pictures;
        std::array<int, 8> figures;  // 0: the slot is not written
    } cases[] = {
        {"Label_1a", "1a", 1, {100, 100, 100, 100, 100, 106, 107, 108}, {0, 0, 0, 0, 0, 6, 7, 8}},
        {"Label_1b", "1b", 2, {100, 100, 100, 104, 105, 101, 102, 103}, {1, 2, 3, 4, 5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const LevelRow* row = levelRow(c.button);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->key, c.key);
        EXPECT_EQ(row->menuNumber, c.menuNumber);
        EXPECT_EQ(row->kind, LevelKind::Introductory);
        EXPECT_EQ(row->series, Series::Quarter);
        EXPECT_EQ(row->pictures, c.pictures);
        for (int k = 0; k < kSlots; ++k)
            EXPECT_EQ(row->figures[k].value_or(0), c.figures[k]) << "slot " << k + 1;
    }
}

TEST(LevelTable, EveryButtonAndKeyIsUniqueAndEveryFigureIsInItsSeries)
{
    std::set<QString> buttons, keys;
    // Quarter figures must lie in 1 to 368, ternary figures in 369 to 464, and half figures in 465
    // to 560.
    std::map<Series, std::pair<int, int>> range = {
        {Series::Quarter, {1, 368}}, {Series::Ternary, {369, 464}}, {Series::Half, {465, 560}}};
    std::map<Series, int> count;
    for (const LevelRow& row : levelRows()) {
        SCOPED_TRACE(row.button.toStdString());
        EXPECT_TRUE(buttons.insert(row.button).second);
        EXPECT_TRUE(keys.insert(row.key).second);
        ++count[row.series];
        for (const auto& f : row.figures)
            if (f)
                EXPECT_TRUE(*f >= range[row.series].first && *f <= range[row.series].second) << *f;
    }
    // 48 + 12 + 12 = 72 rows in all, one for each level button.
    EXPECT_EQ(count[Series::Quarter], 48);
    EXPECT_EQ(count[Series::Half], 12);
    EXPECT_EQ(count[Series::Ternary], 12);
    // Niveau47 is past the last quarter level, and the button lookup is case-sensitive.
    EXPECT_EQ(levelRow("Niveau47"), nullptr);
    EXPECT_EQ(levelRow("niveau1"), nullptr);
}

TEST(LevelTable, ProgressValuesEnableTheirButtonsInOrder)
{
    struct Case {
        QString b1, b2, t;
        QStringList buttons;
    };
    // b1 unlocks 1a, 1b and the quarter levels up to its number, b2 the half levels and t the
    // ternary levels. A b2 of 3 gives 02B and 03B only, while "47", "13" and "0" enable nothing.
    const Case cases[] = {
        {"1a", "1", "1", {}},
        {"1b", "1", "1", {"Label_1b"}},
        {"3", "1", "1", {"Label_1a", "Label_1b", "Niveau1", "Niveau2", "Niveau3"}},
        {"x", "3", "1", {"Niveau02B", "Niveau03B"}},
        {"", "1", "2", {"Niveau02T"}},
        {"47", "13", "0", {}},
    };
    auto names = [](const std::vector<const LevelRow*>& rows) {
        QStringList out;
        for (const LevelRow* r : rows)
            out << r->button;
        return out;
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(levelsToEnable(c.b1, c.b2, c.t)), c.buttons) << c.b1.toStdString();
    const QStringList all = names(levelsToEnable("46", "12", "12"));
    // 70 buttons: the two introductory ones, 46 quarter levels, and levels 02 to 12 in the half
    // and ternary series.
    EXPECT_EQ(all.size(), 2 + 46 + 11 + 11);
    EXPECT_TRUE(all.contains("Niveau46") && all.contains("Niveau12B") && all.contains("Niveau12T"));
}
