// The rules of a game as tables: the question walk, the bonus draw, moves and
// keys of both players, validation and scoring, and the clock.
#include "games/GameRules.h"

#include <gtest/gtest.h>

#include <set>

using namespace cad::games;

namespace {

// Short name used by the tables below; in the Moves grid it is the cell at index 0.
constexpr int E = kListenCell;

TEST(QuestionTable, EachRunAsksEveryCellOnceAndNoCellTwiceInARow)
{
    // Positions run*14 + 1 through run*14 + 14: 14 distinct cells between 1 and 14, so every cell
    // appears once.
    for (int run = 0; run < 3; ++run) {
        std::set<int> cells;
        for (int p = 1; p <= 14; ++p)
            cells.insert(questionCell(run * 14 + p));
        EXPECT_EQ(cells.size(), 14u) << "run " << run;
        EXPECT_EQ(*cells.begin(), 1);
        EXPECT_EQ(*cells.rbegin(), 14);
    }
    int position = 1;
    // 84 steps go twice around the 42 positions, wrap from 42 to 1 included, and two successive
    // positions never ask the same cell.
    for (int i = 0; i < 84; ++i) {
        const int next = nextPosition(position);
        EXPECT_NE(questionCell(position), questionCell(next)) << "positions " << position << ", " << next;
        position = next;
    }
}

TEST(QuestionTable, WalkFromTheStartPositionAndWrap)
{
    struct Case {
        int position, next, cell;
    } cases[] = {
        {24, 25, 10},  // the last start position asks position 25 first
        {1, 2, 9},     // the first start position asks position 2 first
        {41, 42, 8},
        {42, 1, 11},   // after the last position comes the first again
        {14, 15, 12},
        {28, 29, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextPosition(c.position), c.next) << c.position;
        EXPECT_EQ(questionCell(c.next), c.cell) << c.position;
    }
}

TEST(Draws, StartPositionAndBonusRollCoverTheirRanges)
{
    // startPosition maps r in [0, 1) to 1..24 (0.5 gives 13); bonusRoll maps it to 1..100 (0.905
    // gives 91).
    EXPECT_EQ(startPosition(0.0), 1);
    EXPECT_EQ(startPosition(0.5), 13);
    EXPECT_EQ(startPosition(0.99999), 24);
    EXPECT_EQ(bonusRoll(0.0), 1);
    EXPECT_EQ(bonusRoll(0.905), 91);
    EXPECT_EQ(bonusRoll(0.99999), 100);
}

TEST(Draws, BonusOfEachRoll)
{
    struct Case {
        int r;
        const char* caption;
        bool onOffer;
    } cases[] = {
        {1, "0", false},     {90, "0", false},    {91, "+50", true},   {94, "+50", true},
        {95, "+100", true},  {97, "+100", true},  {98, "+150", true},  {99, "+150", true},
        {100, "+200", true},
    };
    // Rolls 1..90 give no bonus, 91..94 give +50, 95..97 give +100, 98..99 give +150 and 100 gives
    // +200.
    for (const Case& c : cases) {
        const Bonus b = bonusOfRoll(c.r);
        EXPECT_EQ(b.caption, QLatin1String(c.caption)) << c.r;
        EXPECT_EQ(b.onOffer, c.onOffer) << c.r;
    }
    // Over every roll: 10 bonuses in 100, in the ratio 4 : 3 : 2 : 1.
    std::map<QString, int> counts;
    for (int r = 1; r <= 100; ++r)
        ++counts[bonusOfRoll(r).caption];
    EXPECT_EQ(counts["0"], 90);
    EXPECT_EQ(counts["+50"], 4);
    EXPECT_EQ(counts["+100"], 3);
    EXPECT_EQ(counts["+150"], 2);
    EXPECT_EQ(counts["+200"], 1);
}

// Builds a frame array with true at each listed cell, cell 0 being the listen cell; an empty list
// gives no cursor at all.
CursorFrames cursorOn(std::initializer_list<int> cells)
{
    CursorFrames frames{};
    for (int c : cells)
        frames[size_t(c)] = true;
    return frames;
}

TEST(Moves, EveryCellInEveryDirection)
{
    // cell: right, left, up, down (-1: stays).
    const int grid[kCellCount][4] = {
        /* E  */ {8, 7, 5, 10},  /* 1  */ {2, -1, -1, 4},  /* 2  */ {3, 1, -1, 5},  /* 3  */ {-1, 2, -1, 6},
        /* 4  */ {5, -1, 1, 7},  /* 5  */ {6, 4, 2, E},    /* 6  */ {-1, 5, 3, 8},  /* 7  */ {E, -1, 4, 9},
        /* 8  */ {-1, E, 6, 11}, /* 9  */ {10, -1, 7, 12}, /* 10 */ {11, 9, E, 13}, /* 11 */ {-1, 10, 8, 14},
        /* 12 */ {13, -1, 9, -1}, /* 13 */ {14, 12, 10, -1}, /* 14 */ {-1, 13, 11, -1},
    };
    // Same order as the grid's columns: right, left, up, down.
    const Direction dirs[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
    for (int cell = 0; cell < kCellCount; ++cell) {
        for (int d = 0; d < 4; ++d) {
            const auto move = moveCursor(cursorOn({cell}), dirs[d]);
            // A -1 in the grid means no move is returned; otherwise the move is a (from, to) pair.
            if (grid[cell][d] < 0) {
                EXPECT_FALSE(move) << "cell " << cell << " direction " << d;
            } else {
                ASSERT_TRUE(move) << "cell " << cell << " direction " << d;
                EXPECT_EQ(move->first, cell);
                EXPECT_EQ(move->second, grid[cell][d]) << "cell " << cell << " direction " << d;
            }
        }
    }
}

TEST(Moves, TwoStepsThroughTheListenCell)
{
    auto step = [](int cell, Direction d) { return moveCursor(cursorOn({cell}), d)->second; };
    // Down from 5 leads to the listen cell and down again to 10; right from 7 goes through it to
    // 8.
    EXPECT_EQ(step(step(5, Direction::Down), Direction::Down), 10);
    EXPECT_EQ(step(step(7, Direction::Right), Direction::Right), 8);
    EXPECT_EQ(step(E, Direction::Up), 5);
}

TEST(Moves, WithTwoCursorFramesOnlyTheFirstInTheMoveOrderMoves)
{
    struct Case {
        std::initializer_list<int> cells;
        Direction d;
        int from, to;
    } cases[] = {
        {{5, 1}, Direction::Right, 1, 2},
        {{13, 12}, Direction::Up, 12, 9},
        {{6, 3}, Direction::Left, 3, 2},
        {{11, 2}, Direction::Down, 2, 5},
    };
    // In each case the lower-numbered of the two cells moves: 1 rather than 5, 12 rather than 13,
    // 3 rather than 6, 2 rather than 11.
    for (const Case& c : cases) {
        const auto move = moveCursor(cursorOn(c.cells), c.d);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->first, c.from);
        EXPECT_EQ(move->second, c.to);
    }
    // Without any cursor frame there is no move.
    EXPECT_FALSE(moveCursor(cursorOn({}), Direction::Right));
}

TEST(Validation, TheCellFoundFirstIsListenAfterFour)
{
    // Cells 1..4 are searched before the listen cell and the listen cell before 5, so {4, E} gives
    // 4 and {5, E} gives E.
    EXPECT_EQ(validatedCell(cursorOn({5, E})), E);
    EXPECT_EQ(validatedCell(cursorOn({4, E})), 4);
    EXPECT_EQ(validatedCell(cursorOn({14})), 14);
    EXPECT_FALSE(validatedCell(cursorOn({})));
}

TEST(Keys, BothPlayersKeysAndNothingElse)
{
    struct Case {
        int code;
        int player;
        bool validate;
        Direction d;
    } cases[] = {
        {39, 1, false, Direction::Right}, {37, 1, false, Direction::Left}, {40, 1, false, Direction::Down},
        {38, 1, false, Direction::Up},    {32, 1, true, Direction::Right},  {99, 2, false, Direction::Right},
        {97, 2, false, Direction::Left},  {98, 2, false, Direction::Down},  {101, 2, false, Direction::Up},
        {96, 2, true, Direction::Right},
    };
    for (const Case& c : cases) {
        const KeyCommand k = commandOfKey(c.code);
        EXPECT_EQ(k.player, c.player) << c.code;
        EXPECT_EQ(k.validate, c.validate) << c.code;
        if (!c.validate)
            EXPECT_EQ(k.direction, c.d) << c.code;
    }
    // Main keyboard digits, other keypad digits, Enter, Home/End (keypad without Num Lock).
    for (int code : {int('0'), int('1'), int('2'), int('3'), int('5'), 100, 102, 104, 13, 35, 36, 45, 0})
        EXPECT_EQ(commandOfKey(code).player, 0) << code;
}

TEST(Validation, OutcomesAndScores)
{
    struct Case {
        const char* what;
        ValidationInput in;
        Outcome outcome;
        const char* score;
    } cases[] = {
        {"right, no bonus", {false, true, 7, "7", "0", "0"}, Outcome::Right, "100"},
        {"right with +200", {false, true, 7, "7", "100", "+200"}, Outcome::Right, "400"},
        {"right with +150 from 0", {false, true, 12, "12", "0", "+150"}, Outcome::Right, "250"},
        {"right from a negative score", {false, true, 3, "3", "-300", "+50"}, Outcome::Right, "-150"},
        {"wrong", {false, true, 7, "8", "0", "+200"}, Outcome::Wrong, "-100"},
        {"second wrong", {false, true, 7, "8", "-100", "0"}, Outcome::Wrong, "-200"},
        {"cell 1 against question 11", {false, true, 1, "11", "0", "0"}, Outcome::Wrong, "-100"},
        {"listen-again cell", {false, true, E, "7", "300", "+50"}, Outcome::Replay, "300"},
        {"no cursor", {false, true, std::nullopt, "7", "300", "0"}, Outcome::Nothing, "300"},
        {"own wrong mark shown", {true, true, 7, "7", "300", "0"}, Outcome::Ignored, "300"},
        {"player 2 in a one-player game", {false, false, 7, "7", "0", "0"}, Outcome::Nothing, "0"},
        {"before any game", {false, true, 1, "0", "0", "0"}, Outcome::Wrong, "-100"},
    };
    for (const Case& c : cases) {
        const Validation v = validate(c.in);
        EXPECT_EQ(v.outcome, c.outcome) << c.what;
        EXPECT_EQ(v.score, QLatin1String(c.score)) << c.what;
    }
}

TEST(Clock, TicksChargeTheMascotAndEndAtZeroOrBelow)
{
    struct Case {
        const char* remaining;
        bool mascot;
        const char* s1;
        const char* s2;
        const char* after;
        const char* after1;
        const char* after2;
        bool ended;
    } cases[] = {
        {"300", false, "100", "-100", "299", "100", "-100", false},
        {"300", true, "100", "-100", "299", "99", "-101", false},
        {"2", true, "0", "0", "1", "-1", "-1", false},
        {"1", true, "-299", "0", "0", "-300", "-1", true},  // the last tick charges, then ends
        {"1", false, "0", "0", "0", "0", "0", true},
        {"0", false, "0", "0", "-1", "0", "0", true},       // a countdown from 0 still ends
        {"abc", false, "0", "0", "-1", "0", "0", true},     // no number: nothing left
    };
    for (const Case& c : cases) {
        const ClockTick t = clockTick({c.remaining, c.s1, c.s2}, c.mascot);
        EXPECT_EQ(t.after.remaining, QLatin1String(c.after)) << c.remaining;
        EXPECT_EQ(t.after.score1, QLatin1String(c.after1)) << c.remaining;
        EXPECT_EQ(t.after.score2, QLatin1String(c.after2)) << c.remaining;
        EXPECT_EQ(t.ended, c.ended) << c.remaining;
    }
}

} // namespace
