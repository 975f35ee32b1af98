// The rules of the exercise and of the level result as plain functions over
// values: the question order, the cursor moves on the 3 x 3 answer grid, what a
// validated cell answers, one tick of the exercise clock, the classes of level
// keys, the result message and the progress step, and which menu buttons a
// player's progress unlocks. The screens only wire them to their controls.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace cad::exercise {

// ---- Questions --------------------------------------------------------------

inline constexpr int kQuestions = 32;
// Answer slots (1..8) by question index 1..32 (entry i - 1).
using QuestionTable = std::array<int, kQuestions>;

extern const QuestionTable kQuestionTable1a;
extern const QuestionTable kQuestionTable1b;
extern const QuestionTable kQuestionTableGeneral;

// "1a" and "1b" have their own tables; every other text (exact comparison) the general one.
const QuestionTable& questionTable(const QString& levelKey);
// The slot asked at a question index; nothing outside 1..32.
std::optional<int> askedSlot(const QString& levelKey, int questionIndex);
// The index after `index`: 32 is followed by 1.
int nextQuestionIndex(int index);
// The index an exercise starts from for a draw 0 <= r < 1: 1..24 (the first
// question asked is the one after it).
int startQuestionIndex(double r);

// ---- Answer grid --------------------------------------------------------------

inline constexpr int kCells = 9;
enum class Move { Right, Left, Up, Down };

// A move's (from, to) pairs, in the order they are tested.
using MoveList = std::array<std::pair<int, int>, 6>;
const MoveList& moveList(Move move);
// Whether a pair of the list is made in a level ("1a" and "1b" never enter the top row).
bool moveAllowed(std::pair<int, int> step, const QString& levelKey);
// The cursor's cell after a move from `cell` (1..9), the same cell at an edge.
// In levels "1a" and "1b" the top row cannot be reached.
int moveCursor(Move move, int cell, const QString& levelKey);

struct CellAnswer {
    enum Kind { Nothing, Replay, Slot } kind = Nothing;
    int slot = 0;  // 1..8 for Slot
    bool operator==(const CellAnswer&) const = default;
};
// What validating a cell answers in a level: the slot judged, the replay of the
// question (the centre cell), or nothing (a cell the level leaves empty).
CellAnswer answerOfCell(int cell, const QString& levelKey);
// The picture of cell n: Image1..Image8 for the figure cells, nothing for the centre.
std::optional<int> imageOfCell(int cell);

// ---- Exercise clock -----------------------------------------------------------

struct ClockTick {
    int64_t remaining;
    int64_t score;
    bool ends;
    bool operator==(const ClockTick&) const = default;
};
// One tick: a second less, a point less while the mascot is shown, then the end
// test on both new values (no time left, or 1000 points or more).
ClockTick clockTick(int64_t remaining, int64_t score, bool mascotShown);

// ---- Level result -------------------------------------------------------------

enum class LevelClass {
    None,           // not a level key (a game or score-table key, "0")
    Quarter,        // "1a", "1b", "1".."45"
    Ternary,        // "101".."111"
    Half,           // "201".."211"
    LastOfSeries,   // "46", "112", "212"
};
LevelClass levelClass(const QString& levelKey);

inline constexpr int64_t kPassScore = 1000;
// The text key of the result message, nothing for a key of no class.
std::optional<const char*> resultMessageKey(LevelClass cls, int64_t score);

// The progress step of a passed ordinary level: the record holder's progress
// label, the value written into it and the menu button of the next level, whose
// Enabled state says whether the step is already taken.
struct ProgressStep {
    const char* progressLabel;  // Label_binaire1, Label_ternaire or Label_binaire2
    QString value;
    QString nextButton;
    // The label is compared as text: two copies of one literal need not share an address.
    bool operator==(const ProgressStep& o) const
    {
        return std::string_view(progressLabel) == std::string_view(o.progressLabel) && value == o.value &&
               nextButton == o.nextButton;
    }
};
std::optional<ProgressStep> progressStep(const QString& levelKey);

// A number read from a caption, rounded to a whole number; nothing when the text is no number.
std::optional<int64_t> captionNumber(const QString& text);

} // namespace cad::exercise
