/*
 * Implements the exercise rules as pure functions over level keys and numbers, with no state kept
 * between calls. The question tables feed askedSlot. The move lists serve both moveCursor and the
 * screen's own border-colour cursor, through moveList and moveAllowed. levelClass, built on the
 * series of a level key, drives both resultMessageKey and progressStep. captionNumber is how the
 * screens read numbers back out of label captions.
 */
#include "exercise/ExerciseRules.h"

#include "engine/Numbers.h"
#include "engine/TempoFactor.h"

#include <cmath>

namespace cad::exercise {

// Two questions in a row never ask the same slot, also from 32 back to 1.
const QuestionTable kQuestionTable1a = {6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6,
                                        7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7};
// Only slots 1..5 appear here, the ones answerOfCell gives for the 1b cells 4, 6, 7, 8 and 9.
const QuestionTable kQuestionTable1b = {1, 3, 4, 2, 5, 2, 3, 1, 4, 5, 3, 1, 4, 5, 2, 1,
                                        3, 2, 5, 4, 1, 4, 5, 3, 1, 4, 5, 2, 1, 3, 2, 5};
// Each run of eight questions asks every slot once.
const QuestionTable kQuestionTableGeneral = {1, 3, 6, 4, 8, 2, 5, 7, 8, 2, 3, 6, 1, 7, 4, 5,
                                             3, 6, 1, 4, 5, 8, 7, 2, 1, 3, 8, 2, 6, 5, 4, 7};

const QuestionTable& questionTable(const QString& levelKey)
{
    if (levelKey == QLatin1String("1a"))
        return kQuestionTable1a;
    if (levelKey == QLatin1String("1b"))
        return kQuestionTable1b;
    return kQuestionTableGeneral;
}

std::optional<int> askedSlot(const QString& levelKey, int questionIndex)
{
    // Index 0 or 33 gives nothing, and the screen then plays no question.
    if (questionIndex < 1 || questionIndex > kQuestions)
        return std::nullopt;
    return questionTable(levelKey)[size_t(questionIndex - 1)];
}

// Example: 31 gives 32, and 32 gives 1; any index of 32 or more also gives 1.
int nextQuestionIndex(int index) { return index < kQuestions ? index + 1 : 1; }

// Example: r = 0 gives 1, and r = 0.999 gives floor(23.976) + 1 = 24. Since the index is advanced
// before the first question, that question is at index 2..25.
int startQuestionIndex(double r) { return int(std::floor(r * 24)) + 1; }

namespace {

bool smallLevel(const QString& key) { return key == QLatin1String("1a") || key == QLatin1String("1b"); }

} // namespace

// The lists hold only moves that stay on the grid. A cell that is not the first element of any
// pair is at that move's edge, e.g. cells 3, 6 and 9 for Right.
const MoveList& moveList(Move move)
{
    static const MoveList right = {{{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}}};
    static const MoveList left = {{{9, 8}, {8, 7}, {6, 5}, {5, 4}, {3, 2}, {2, 1}}};
    static const MoveList up = {{{7, 4}, {4, 1}, {8, 5}, {5, 2}, {9, 6}, {6, 3}}};
    static const MoveList down = {{{1, 4}, {4, 7}, {2, 5}, {5, 8}, {3, 6}, {6, 9}}};
    switch (move) {
    case Move::Right: return right;
    case Move::Left: return left;
    case Move::Up: return up;
    case Move::Down: break;
    }
    return down;
}

bool moveAllowed(std::pair<int, int> step, const QString& levelKey)
{
    // Refused exactly when a step lands in the top row (1..3) from below in 1a or 1b. Example: Up
    // from 4 to 1 in 1a is refused, and Up from 7 to 4 is allowed.
    return !(step.second <= 3 && step.first > 3 && smallLevel(levelKey));
}

int moveCursor(Move move, int cell, const QString& levelKey)
{
    // The first pair starting at `cell` decides; a refused step keeps the cell without trying
    // other pairs.
    for (const auto& step : moveList(move))
        if (step.first == cell)
            return moveAllowed(step, levelKey) ? step.second : cell;
    return cell;
}

// Example: cell 8 answers slot 7 in general levels and in 1a, and slot 2 in 1b. Cell 4 answers
// slot 4 except in 1a, where it is empty.
CellAnswer answerOfCell(int cell, const QString& levelKey)
{
    const bool is1a = levelKey == QLatin1String("1a");
    const bool is1b = levelKey == QLatin1String("1b");
    switch (cell) {
    case 1:
    case 2:
    case 3:
        if (is1a || is1b)
            return {};
        return {CellAnswer::Slot, cell};
    case 4:
        if (is1a)
            return {};
        return {CellAnswer::Slot, 4};
    case 5: return {CellAnswer::Replay, 0};
    case 6:
        if (is1a)
            return {};
        return {CellAnswer::Slot, 5};
    case 7:
    case 8:
    case 9: return {CellAnswer::Slot, is1b ? cell - 6 : cell - 1};
    default: return {};
    }
}

std::optional<int> imageOfCell(int cell)
{
    // The centre cell has no picture, so cells 6..9 use Image5..Image8.
    if (cell < 1 || cell > kCells || cell == 5)
        return std::nullopt;
    return cell < 5 ? cell : cell - 1;
}

ClockTick clockTick(int64_t remaining, int64_t score, bool mascotShown)
{
    // The point comes off before the end test: a score of 1000 with the mascot shown becomes 999,
    // and the clock goes on.
    ClockTick t{remaining - 1, mascotShown ? score - 1 : score, false};
    t.ends = t.remaining <= 0 || t.score >= kPassScore;
    return t;
}

LevelClass levelClass(const QString& levelKey)
{
    const auto series = engine::seriesOfLevelKey(levelKey);
    if (!series)
        return LevelClass::None;
    // The last keys are tested only after the series check, so a key with no series never gets
    // here.
    if (levelKey == QLatin1String("46") || levelKey == QLatin1String("112") || levelKey == QLatin1String("212"))
        return LevelClass::LastOfSeries;
    switch (*series) {
    case engine::Series::Quarter: return LevelClass::Quarter;
    case engine::Series::Ternary: return LevelClass::Ternary;
    case engine::Series::Half: break;
    }
    return LevelClass::Half;
}

std::optional<const char*> resultMessageKey(LevelClass cls, int64_t score)
{
    const bool passed = score >= kPassScore;
    switch (cls) {
    case LevelClass::None: return std::nullopt;
    // The last level of a series has its own pair of messages; all other levels share the other
    // pair.
    case LevelClass::LastOfSeries: return passed ? "Label_resultat4" : "Label_resultat3";
    default: return passed ? "Label_resultat2" : "Label_resultat1";
    }
}

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

std::optional<ProgressStep> progressStep(const QString& levelKey)
{
    if (levelKey == QLatin1String("1a"))
        return ProgressStep{"Label_binaire1", QStringLiteral("1b"), QStringLiteral("Label_1b")};
    if (levelKey == QLatin1String("1b"))
        return ProgressStep{"Label_binaire1", QStringLiteral("1"), QStringLiteral("Niveau1")};
    const LevelClass cls = levelClass(levelKey);
    // Past 1a and 1b, every key with a class is numeric; keys without a class return nothing
    // below.
    const int n = levelKey.toInt();
    switch (cls) {
    case LevelClass::Quarter:
        // Example: "7" gives value "8" and button "Niveau8", and "45" gives "46" and "Niveau46".
        return ProgressStep{"Label_binaire1", QString::number(n + 1), QStringLiteral("Niveau%1").arg(n + 1)};
    case LevelClass::Ternary:
        // Example: "103" gives value "4" and button "Niveau04T", the next level counted from 1
        // within its series. Half keys use 199 the same way: "205" gives "6" and "Niveau06B".
        return ProgressStep{"Label_ternaire", QString::number(n - 99),
                            QStringLiteral("Niveau%1T").arg(twoDigits(n - 99))};
    case LevelClass::Half:
        return ProgressStep{"Label_binaire2", QString::number(n - 199),
                            QStringLiteral("Niveau%1B").arg(twoDigits(n - 199))};
    default: return std::nullopt;
    }
}

std::optional<int64_t> captionNumber(const QString& text)
{
    const auto v = engine::readNumber(text);
    // The 9e15 bound keeps the rounded value well inside int64_t, so the cast is defined.
    // Infinities, NaN and texts that are no number give nothing.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 9.0e15)
        return std::nullopt;
    return int64_t(engine::roundHalfEven(*v));
}

} // namespace cad::exercise
