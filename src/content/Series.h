// The three series of the course and the motif slots the catalogue fills.
#pragma once

namespace cad::content {

// The catalogue writes a series as its letter.
enum class Series : char {
    Quarter = 'Q',  // 2/4, 3/4, 4/4: the beat is a quarter note
    Ternary = 'T',  // 6/8: the beat is a dotted quarter
    Half = 'H',     // 2/2, 3/2, 4/2: the beat is a half note
};

// Figures 1..560 fill motifs 0..559; the instrument demonstration follows them.
inline constexpr int kFigureCount = 560;
inline constexpr int kDemoMotif = kFigureCount;

} // namespace cad::content
