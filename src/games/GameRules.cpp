/*
 * The game's rules as functions of their inputs, with no state of their own: the question cycle
 * and its random start, the bonus draw, cursor moves over the grid, both players' keys, the
 * scoring of a validation and one clock tick. Scores and times travel as text; valueOf reads them,
 * with unreadable text counting as 0, and scoreText writes them back rounded.
 */
#include "games/GameRules.h"

#include "engine/Numbers.h"
#include "forms/Keys.h"

#include <cmath>

namespace cad::games {

namespace {

constexpr int E = kListenCell;
constexpr int kNone = -1;

// Three rounds of 14 questions; each row of 14 names every answer cell 1..14 exactly once.
constexpr std::array<int, kQuestionCount> kQuestions = {
    11, 9,  12, 3, 5, 10, 1, 8,  6,  13, 2, 14, 4, 7,   //
    12, 6,  13, 7, 2, 14, 5, 11, 3,  8,  10, 1, 9, 4,   //
    12, 11, 13, 3, 10, 6, 14, 7, 2,  9,  4, 5,  1, 8};

// Neighbours by cell (E first, then 1..14): right, left, up, down.
constexpr std::array<std::array<int, 4>, kCellCount> kNeighbours = {{
    /* E  */ {8, 7, 5, 10},
    /* 1  */ {2, kNone, kNone, 4},
    /* 2  */ {3, 1, kNone, 5},
    /* 3  */ {kNone, 2, kNone, 6},
    /* 4  */ {5, kNone, 1, 7},
    /* 5  */ {6, 4, 2, E},
    /* 6  */ {kNone, 5, 3, 8},
    /* 7  */ {E, kNone, 4, 9},
    /* 8  */ {kNone, E, 6, 11},
    /* 9  */ {10, kNone, 7, 12},
    /* 10 */ {11, 9, E, 13},
    /* 11 */ {kNone, 10, 8, 14},
    /* 12 */ {13, kNone, 9, kNone},
    /* 13 */ {14, 12, 10, kNone},
    /* 14 */ {kNone, 13, 11, kNone},
}};

// Each order lists only cells with a neighbour in its direction (Right leaves out 3, 6, 8, 11 and
// 14), so moveCursor's neighbour lookup is never empty. The grid is five rows of three: 1 2 3, 4 5
// 6, 7 E 8, 9 10 11, 12 13 14.
constexpr int kRightOrder[] = {1, 2, 4, 5, 7, E, 9, 10, 12, 13};
constexpr int kLeftOrder[] = {3, 2, 6, 5, 8, E, 11, 10, 14, 13};
constexpr int kUpOrder[] = {12, 9, 7, 4, 13, 10, E, 5, 14, 11, 8, 6};
constexpr int kDownOrder[] = {1, 4, 7, 9, 2, 5, E, 10, 3, 6, 8, 11};
constexpr int kValidateOrder[] = {1, 2, 3, 4, E, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

struct KeyRow {
    int code;
    KeyCommand command;
};
constexpr KeyRow kKeys[] = {
    {forms::key::Right, {1, false, Direction::Right}},
    {forms::key::Left, {1, false, Direction::Left}},
    {forms::key::Down, {1, false, Direction::Down}},
    {forms::key::Up, {1, false, Direction::Up}},
    {forms::key::Space, {1, true, Direction::Right}},
    {forms::key::Numpad0 + 3, {2, false, Direction::Right}},
    {forms::key::Numpad0 + 1, {2, false, Direction::Left}},
    {forms::key::Numpad0 + 2, {2, false, Direction::Down}},
    {forms::key::Numpad0 + 5, {2, false, Direction::Up}},
    {forms::key::Numpad0, {2, true, Direction::Right}},
};

} // namespace

// Positions count from 1, and at() throws std::out_of_range outside the table; position 1 asks for
// cell 11.
int questionCell(int position) { return kQuestions.at(size_t(position - 1)); }

int nextPosition(int position) { return position < kQuestionCount ? position + 1 : 1; }

// For r in [0, 1) the start is one of positions 1..24; for example, r = 0.5 gives 13.
int startPosition(double r) { return int(std::floor(24 * r)) + 1; }

int bonusRoll(double x) { return int(std::floor(100 * x)) + 1; }

// With bonusRoll's 1..100, a roll of 1..90 gives no bonus, 91..94 give +50, 95..97 give +100, 98
// and 99 give +150, and 100 or more gives +200.
Bonus bonusOfRoll(int r)
{
    if (r <= 90)
        return {QStringLiteral("0"), false};
    if (r <= 94)
        return {QStringLiteral("+50"), true};
    if (r <= 97)
        return {QStringLiteral("+100"), true};
    if (r <= 99)
        return {QStringLiteral("+150"), true};
    return {QStringLiteral("+200"), true};
}

std::optional<int> neighbour(int cell, Direction d)
{
    if (cell < 0 || cell >= kCellCount)
        return std::nullopt;
    const int n = kNeighbours[size_t(cell)][size_t(d)];
    if (n == kNone)
        return std::nullopt;
    return n;
}

std::span<const int> moveOrder(Direction d)
{
    switch (d) {
    case Direction::Right: return kRightOrder;
    case Direction::Left: return kLeftOrder;
    case Direction::Up: return kUpOrder;
    case Direction::Down: return kDownOrder;
    }
    return {};
}

std::optional<std::pair<int, int>> moveCursor(const CursorFrames& frames, Direction d)
{
    for (int cell : moveOrder(d))
        if (frames[size_t(cell)])
            return std::pair{cell, *neighbour(cell, d)};
    return std::nullopt;
}

std::optional<int> validatedCell(const CursorFrames& frames)
{
    for (int cell : kValidateOrder)
        if (frames[size_t(cell)])
            return cell;
    return std::nullopt;
}

KeyCommand commandOfKey(int keyCode)
{
    for (const KeyRow& row : kKeys)
        if (row.code == keyCode)
            return row.command;
    return {};
}

double valueOf(const QString& text) { return engine::readNumber(text).value_or(0.0); }

// std::round takes halves away from zero, so 2.5 gives "3" and -2.5 gives "-3".
QString scoreText(double value) { return QString::number(std::round(value), 'f', 0); }

Validation validate(const ValidationInput& in)
{
    // The checks run in this order: the player's own shown wrong mark swallows the key first, then
    // a player out of the game or without a framed cell gets nothing, and the listen cell replays
    // without scoring.
    if (in.ownWrongMarkShown)
        return {Outcome::Ignored, in.score};
    if (!in.playerInGame || !in.cell)
        return {Outcome::Nothing, in.score};
    if (*in.cell == kListenCell)
        return {Outcome::Replay, in.score};
    // The question's cell is compared as text with the cell's own number.
    if (in.question == QString::number(*in.cell))
        return {Outcome::Right, scoreText(valueOf(in.score) + kRightPoints + valueOf(in.bonus))};
    return {Outcome::Wrong, scoreText(valueOf(in.score) - kWrongPoints)};
}

MarkCountEnd marksAtCountEnd(const MarksShown& shown) { return {shown.right, shown}; }

ClockTick clockTick(const ClockState& before, bool mascotShown)
{
    ClockTick t;
    t.after = before;
    const double left = valueOf(before.remaining) - 1;
    t.after.remaining = scoreText(left);
    if (mascotShown) {
        t.after.score1 = scoreText(valueOf(before.score1) - 1);
        t.after.score2 = scoreText(valueOf(before.score2) - 1);
    }
    // The clock ends at 0 or less, so "1" becomes "0" and ends; unreadable remaining text reads as
    // 0 and ends at once.
    t.ended = left <= 0;
    return t;
}

} // namespace cad::games
