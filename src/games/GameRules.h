// The rules of a game on the games screen, as pure functions over plain values:
// the question table and its walk, the bonus draw, the answer grid with its
// neighbours and the order in which a move looks for the cursor, the keys of
// both players, the validation of an answer with its score, the end of the
// answer-mark count and the game clock's tick. The screen only carries the
// values in its controls and applies what these return.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <span>
#include <utility>

namespace cad::games {

// Cells of the answer grid: the figure cells 1..14 in reading order around the
// listen-again cell, which is cell 0 here.
//    1  2  3
//    4  5  6
//    7  E  8
//    9 10 11
//   12 13 14
inline constexpr int kListenCell = 0;
inline constexpr int kCellCount = 15;
inline constexpr int kFigureCells = 14;

// The question table: 42 positions, three runs each asking every cell once.
inline constexpr int kQuestionCount = 42;
// Position 1..42 -> its cell.
int questionCell(int position);
// The position after `position`: one on, and after the last back to the first.
int nextPosition(int position);
// The start position of a game from a draw 0 <= r < 1: 1..24.
int startPosition(double r);

// The bonus of a question from a draw 0 <= x < 1 (r = whole part of 100x, plus 1).
struct Bonus {
    QString caption;  // "0", "+50", "+100", "+150", "+200"
    bool onOffer;     // shown and counted down
};
int bonusRoll(double x);
Bonus bonusOfRoll(int r);
// How long a bonus stays on offer, in ticks of one second.
inline constexpr int kBonusTicks = 20;

enum class Direction { Right, Left, Up, Down };

// The neighbour of a cell in a direction; nothing at the edge of the grid.
std::optional<int> neighbour(int cell, Direction d);
// The cells a move examines for the cursor, in order (those with a neighbour).
std::span<const int> moveOrder(Direction d);
// A player's frames: true where the frame carries the player's cursor colour.
using CursorFrames = std::array<bool, kCellCount>;
// The move: from the first cursor frame in the examining order to its
// neighbour; nothing when no examined frame carries the cursor.
std::optional<std::pair<int, int>> moveCursor(const CursorFrames& frames, Direction d);
// The cell a validation takes: the first cursor frame in the order 1, 2, 3, 4, E, 5 .. 14.
std::optional<int> validatedCell(const CursorFrames& frames);

// What a key code does (the shift state is not looked at).
struct KeyCommand {
    int player = 0;  // 0: the key does nothing
    bool validate = false;
    Direction direction = Direction::Right;
};
KeyCommand commandOfKey(int keyCode);

// A score or bonus text as a number (an optional sign); 0 for anything else.
double valueOf(const QString& text);
// A number as a score text: a whole number, a minus sign when negative.
QString scoreText(double value);

inline constexpr int kRightPoints = 100;
inline constexpr int kWrongPoints = 100;

// One validation of a player.
struct ValidationInput {
    bool ownWrongMarkShown = false;  // the player's wrong-answer mark
    bool playerInGame = true;        // player 2 only in a two-player game
    std::optional<int> cell;         // the validated cell, nothing without a cursor
    QString question;                // the cell of the current question, as text
    QString score;                   // the player's score
    QString bonus;                   // the bonus on offer
};
enum class Outcome {
    Ignored,  // the player's wrong mark shows: nothing happens
    Replay,   // the listen-again cell: the question plays again
    Right,
    Wrong,
    Nothing,  // no cursor, or player 2 outside a two-player game: only the count restarts
};
struct Validation {
    Outcome outcome = Outcome::Ignored;
    QString score;  // the player's score afterwards
};
Validation validate(const ValidationInput& in);

// The answer-mark count reached 0 with these marks shown: every shown mark is
// hidden, and the next question comes first when the right mark was one of them.
struct MarksShown {
    bool right = false, wrong1 = false, wrong2 = false;
};
struct MarkCountEnd {
    bool nextQuestion = false;
    MarksShown hide;
};
MarkCountEnd marksAtCountEnd(const MarksShown& shown);

// One tick of the game clock. The mascot costs each player one point a second
// while it is shown; the game ends when the remaining time reaches 0 or less.
struct ClockState {
    QString remaining;
    QString score1, score2;
};
struct ClockTick {
    ClockState after;
    bool ended = false;
};
ClockTick clockTick(const ClockState& before, bool mascotShown);

} // namespace cad::games
