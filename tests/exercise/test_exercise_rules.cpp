// The rules of the exercise by tables: the question order, the cursor moves,
// what a validated cell answers, one clock tick, the level classes, the result
// message, the progress step and the menu buttons a progress unlocks.
#include "exercise/ExerciseRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace cad::exercise;

namespace {

// Two small levels and one standard level; the grid test below treats every key other than "7" as
// a small level.
const QString kLevelKeys[] = {"1a", "1b", "7"};

} // namespace

// The modulo makes the last index compare its entry with the first, so even a run of questions
// that wraps from the end back to the start never asks the same slot twice in a row.
TEST(QuestionTables, EachTableHasItsOwnSlotsAndNoTwoEqualNeighboursEvenAcrossTheWrap)
{
    struct Case {
        const QuestionTable* table;
        std::set<int> members;
    };
    const Case cases[] = {
        {&kQuestionTable1a, {6, 7, 8}},
        {&kQuestionTable1b, {1, 2, 3, 4, 5}},
        {&kQuestionTableGeneral, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        const QuestionTable& t = *c.table;
        // Building a set drops order and repeats, so this checks only which slots a table uses;
        // the counts further down check how often.
        EXPECT_EQ(std::set<int>(t.begin(), t.end()), c.members);
        for (int i = 0; i < kQuestions; ++i)
            EXPECT_NE(t[size_t(i)], t[size_t((i + 1) % kQuestions)]) << "index " << i + 1;
    }
    // The general table asks every slot once in each run of eight.
    for (int run = 0; run < 4; ++run) {
        // The four runs start at entries 0, 8, 16 and 24, so this reads the first 32 entries of
        // the general table.
        std::vector<int> eight(kQuestionTableGeneral.begin() + 8 * run, kQuestionTableGeneral.begin() + 8 * run + 8);
        std::sort(eight.begin(), eight.end());
        EXPECT_EQ(eight, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "run " << run;
    }
    // Level 1a: 6 and 7 eleven times, 8 ten times; 1b: 1 and 5 seven times, the others six.
    auto count = [](const QuestionTable& t, int slot) { return std::count(t.begin(), t.end(), slot); };
    // With 32 entries, fixing slot 6 at 11 and slot 8 at 10 leaves 11 for slot 7; in 1b, 7 + 7 + 6
    // + 6 + 6 also makes 32.
    EXPECT_EQ(count(kQuestionTable1a, 6), 11);
    EXPECT_EQ(count(kQuestionTable1a, 8), 10);
    EXPECT_EQ(count(kQuestionTable1b, 1), 7);
    EXPECT_EQ(count(kQuestionTable1b, 5), 7);
    EXPECT_EQ(count(kQuestionTable1b, 3), 6);
}

TEST(QuestionTables, KeysIndexesAndTheStart)
{
    struct Case {
        QString key;
        int index;
        std::optional<int> slot;
    };
    // Only the exact keys "1a" and "1b" pick their own tables; "1A", "" and "score3" read the
    // general table, so "1a" at index 3 gives 8 but "1A" gives 6. Index 0 and index 33 lie outside
    // 1..32 and ask nothing.
    const Case cases[] = {
        {"1a", 3, 8},  {"1b", 2, 3},  {"1b", 32, 5}, {"12", 5, 8},  {"101", 5, 8},  {"201", 1, 1},
        {"1A", 3, 6},  {"", 3, 6},    {"score3", 2, 3}, {"1a", 0, std::nullopt}, {"12", 33, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(askedSlot(c.key, c.index), c.slot) << c.key.toStdString() << " @" << c.index;

    EXPECT_EQ(nextQuestionIndex(1), 2);
    EXPECT_EQ(nextQuestionIndex(31), 32);
    EXPECT_EQ(nextQuestionIndex(32), 1);
    // Index 0 is treated like a finished run and goes to the first question.
    EXPECT_EQ(nextQuestionIndex(0), 1);
    // A draw gives 1..24; the first question asked follows it (2..25).
    EXPECT_EQ(startQuestionIndex(0.0), 1);
    // The draw maps to floor(24 × r) + 1: 0.5 gives 12 + 1 = 13, and 0.999999 gives 23 + 1 = 24,
    // so 1.0 is never reached.
    EXPECT_EQ(startQuestionIndex(0.999999), 24);
    EXPECT_EQ(startQuestionIndex(0.5), 13);
}

TEST(AnswerGrid, EveryMoveFromEveryCellInEachLevelClass)
{
    // Expected destination of each move from cells 1..9, standard levels.
    struct Row {
        Move move;
        int to[9];
    };
    // Cells are numbered 1..9 row by row, three to a row; a move off an edge leaves the cursor
    // where it is, so Right from 3 stays 3 and Down from 7 stays 7.
    const Row standard[] = {
        {Move::Right, {2, 3, 3, 5, 6, 6, 8, 9, 9}},
        {Move::Left, {1, 1, 2, 4, 4, 5, 7, 7, 8}},
        {Move::Up, {1, 2, 3, 1, 2, 3, 4, 5, 6}},
        {Move::Down, {4, 5, 6, 7, 8, 9, 7, 8, 9}},
    };
    for (const QString& key : kLevelKeys) {
        const bool small = key != "7";
        for (const Row& r : standard)
            for (int cell = 1; cell <= 9; ++cell) {
                // The standard table is the default for every level; only the small-level
                // exception below changes it.
                int expected = r.to[cell - 1];
                // Levels 1a and 1b never enter the top row from the middle one.
                if (small && r.move == Move::Up && cell >= 4 && cell <= 6)
                    expected = cell;
                EXPECT_EQ(moveCursor(r.move, cell, key), expected)
                    << key.toStdString() << " move " << int(r.move) << " from " << cell;
            }
    }
}

TEST(AnswerGrid, WhatEachCellAnswersInEachLevel)
{
    using A = CellAnswer;
    const A none{}, replay{A::Replay, 0};
    auto slot = [](int k) { return A{A::Slot, k}; };
    struct Row {
        int cell;
        A standard, level1b, level1a;
    };
    // In standard levels cells 1..4 answer slots 1..4 and cells 6..9 answer slots 5..8. Level 1b
    // moves slots 1..3 to the bottom row and keeps 4 and 5 in the middle. Level 1a answers only in
    // the bottom row, with slots 6..8. Cell 5 always replays.
    const Row rows[] = {
        {1, slot(1), none, none},       {2, slot(2), none, none},       {3, slot(3), none, none},
        {4, slot(4), slot(4), none},    {5, replay, replay, replay},    {6, slot(5), slot(5), none},
        {7, slot(6), slot(1), slot(6)}, {8, slot(7), slot(2), slot(7)}, {9, slot(8), slot(3), slot(8)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(answerOfCell(r.cell, "12"), r.standard) << r.cell;
        EXPECT_EQ(answerOfCell(r.cell, "1b"), r.level1b) << r.cell;
        EXPECT_EQ(answerOfCell(r.cell, "1a"), r.level1a) << r.cell;
    }
    // Cell 0 is outside the grid and answers nothing.
    EXPECT_EQ(answerOfCell(0, "12"), none);
    // The pictures: Image1..4 in cells 1..4, Image5..8 in cells 6..9.
    EXPECT_EQ(imageOfCell(4), 4);
    EXPECT_EQ(imageOfCell(5), std::nullopt);
    EXPECT_EQ(imageOfCell(6), 5);
    EXPECT_EQ(imageOfCell(9), 8);
}

TEST(ExerciseClock, OneTickCountsThenTestsTheEnd)
{
    struct Case {
        int64_t remaining, score;
        bool mascot;
        ClockTick after;
    };
    // The clock counts down first and the mascot takes its point next; only then is the end
    // tested, at a clock of 0 or less or a score of 1000 or more. So with the mascot shown, 1000
    // becomes 999 and play goes on, while 1001 becomes 1000 and ends it.
    const Case cases[] = {
        {300, 0, true, {299, -1, false}},
        {300, 0, false, {299, 0, false}},
        {1, 500, false, {0, 500, true}},       // the last second ends it
        {0, 0, false, {-1, 0, true}},          // a clock at 0 or below ends at once
        {-5, 0, true, {-6, -1, true}},
        {200, 1000, true, {199, 999, false}},  // the mascot's point comes off before the test
        {200, 1000, false, {199, 1000, true}},
        {200, 1001, true, {199, 1000, true}},
        {200, -4000, true, {199, -4001, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clockTick(c.remaining, c.score, c.mascot), c.after) << c.remaining << " " << c.score;
}

TEST(LevelResult, ClassesMessagesAndProgressSteps)
{
    struct Case {
        QString key;
        LevelClass cls;
        std::optional<ProgressStep> step;
    };
    // Keys 1..45 step to the next quarter level, and ternary 101..111 and half 201..211 step
    // within their series. The next key drops the series offset, so "111" gives "12" and button
    // "Niveau12T". 46, 112 and 212 end a series with no step, and "07", "47", "100" and "1A" are
    // not level keys.
    const Case cases[] = {
        {"1a", LevelClass::Quarter, ProgressStep{"Label_binaire1", "1b", "Label_1b"}},
        {"1b", LevelClass::Quarter, ProgressStep{"Label_binaire1", "1", "Niveau1"}},
        {"1", LevelClass::Quarter, ProgressStep{"Label_binaire1", "2", "Niveau2"}},
        {"7", LevelClass::Quarter, ProgressStep{"Label_binaire1", "8", "Niveau8"}},
        {"45", LevelClass::Quarter, ProgressStep{"Label_binaire1", "46", "Niveau46"}},
        {"46", LevelClass::LastOfSeries, std::nullopt},
        {"101", LevelClass::Ternary, ProgressStep{"Label_ternaire", "2", "Niveau02T"}},
        {"111", LevelClass::Ternary, ProgressStep{"Label_ternaire", "12", "Niveau12T"}},
        {"112", LevelClass::LastOfSeries, std::nullopt},
        {"201", LevelClass::Half, ProgressStep{"Label_binaire2", "2", "Niveau02B"}},
        {"211", LevelClass::Half, ProgressStep{"Label_binaire2", "12", "Niveau12B"}},
        {"212", LevelClass::LastOfSeries, std::nullopt},
        {"0", LevelClass::None, std::nullopt},
        {"47", LevelClass::None, std::nullopt},
        {"100", LevelClass::None, std::nullopt},
        {"07", LevelClass::None, std::nullopt},
        {"1A", LevelClass::None, std::nullopt},
        {"score1", LevelClass::None, std::nullopt},
        {"", LevelClass::None, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelClass(c.key), c.cls) << c.key.toStdString();
        EXPECT_EQ(progressStep(c.key), c.step) << c.key.toStdString();
    }

    struct Message {
        LevelClass cls;
        int64_t score;
        std::optional<const char*> key;
    };
    // Below 1000 points a class gets the first message of its pair and at 1000 or more the second,
    // so Ternary at 1099 passes. A key outside every class gets no message.
    const Message messages[] = {
        {LevelClass::Quarter, 999, "Label_resultat1"},      {LevelClass::Quarter, 1000, "Label_resultat2"},
        {LevelClass::Half, -100, "Label_resultat1"},        {LevelClass::Ternary, 1099, "Label_resultat2"},
        {LevelClass::LastOfSeries, 999, "Label_resultat3"}, {LevelClass::LastOfSeries, 1000, "Label_resultat4"},
        {LevelClass::None, 1000, std::nullopt},
    };
    for (const Message& m : messages) {
        const auto key = resultMessageKey(m.cls, m.score);
        // Asserting the presence first stops the string comparison from reading an empty optional.
        ASSERT_EQ(key.has_value(), m.key.has_value());
        if (key)
            EXPECT_STREQ(*key, *m.key) << m.score;
    }
}

TEST(Captions, NumbersReadFromCaptions)
{
    EXPECT_EQ(captionNumber("300"), 300);
    EXPECT_EQ(captionNumber("-100"), -100);
    // Surrounding spaces are ignored, while text that is not a number and an empty caption give no
    // value.
    EXPECT_EQ(captionNumber(" 42 "), 42);
    EXPECT_EQ(captionNumber("-40000"), -40000);
    EXPECT_EQ(captionNumber("abc"), std::nullopt);
    EXPECT_EQ(captionNumber(""), std::nullopt);
}
