// What the save driver writes for each generation, shared with the test that
// checks the game folder after killing it.
#pragma once

#include <QString>

#include <array>

namespace cad::safety {

inline constexpr const char* kPlayerName = "Crash";
// The fields of the player's record that one save sets to the generation's
// number: a record read back with different numbers in them is torn.
inline constexpr std::array<const char*, 5> kGenerationFields = {"volume", "tempo", "chrono", "fond", "bonus"};

inline int languageOf(long generation) { return int(generation % 6) + 1; }
inline int tableOf(long generation) { return int(generation % 14) + 1; }
inline QString scoreFileOf(int table) { return QStringLiteral("Score%1.bln").arg(table); }
inline QString scoreName(long generation) { return QStringLiteral("G%1").arg(generation); }

}  // namespace cad::safety
