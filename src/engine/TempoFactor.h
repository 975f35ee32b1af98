// The series a launch key, meter code or listening page belongs to, the tempo
// factor of each series and the beat motif that opens it.
#pragma once

#include "content/Series.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace cad::engine {

// Tempo factors: 1 for quarter-note beats, 3/2 for dotted quarters, 2 for half notes.
using content::Series;

// Which table of launch keys a screen reads.
enum class KeyTable {
    Levels,  // the exercise screen: "1a", "1b", "1".."46", "101".."112", "201".."212"
    Games,   // the games screen: "1", "2", "3", "score1".."score14"
};

// Keys are compared as exact texts; anything else has no series.
std::optional<Series> seriesOfLevelKey(const QString& key);
std::optional<Series> seriesOfGameKey(const QString& key);
std::optional<Series> seriesOfKey(KeyTable table, const QString& key);
// Meter codes "44", "68", "22".
std::optional<Series> seriesOfMeterCode(const QString& code);
// First figure (from 0) of a listening page: 0, 27, ..., 351; 368, ..., 449; 464, ..., 545.
std::optional<Series> seriesOfPageStart(int pageStart);

// The tempo sent to the music for a tempo value t counted in the series' beats:
// t, t * 3 / 2 rounded halves to even, or t * 2.
int16_t scaledTempo(int tempo, Series series);

// The beat motif of a series: 0, 368 or 464.
int beatMotif(Series series);

} // namespace cad::engine
