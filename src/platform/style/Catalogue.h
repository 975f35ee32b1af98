// The figure catalogue and the band table: the text sources from which the
// style file is generated, and the way a figure becomes a motif.
#pragma once

#include "Style.h"

#include <compare>
#include <optional>
#include <string>
#include <vector>

namespace cad::style {

enum class Series : char { Quarter = 'Q', SixEight = 'T', Half = 'H' };

// One sounding note of a figure: ties merged, rests left out.
struct Sound {
    uint32_t tick = 0;
    uint32_t duration = 0;
    auto operator<=>(const Sound&) const = default;
};

struct Figure {
    int number = 0;             // 1..560
    Series series = Series::Quarter;
    uint8_t numerator = 4;
    uint8_t denominator = 4;
    std::string rhythm;         // the catalogue's rhythm text
    std::vector<Sound> sounds;  // in ticks of kTicksPerQuarter from the bar's start
    uint32_t barTicks() const;
    uint32_t beatTicks() const; // quarter, dotted quarter (6/8) or half
};

struct BandEntry {
    int picture = 0;            // instrument picture and band list row
    Band band;
};

constexpr uint16_t kTicksPerQuarter = 480;
constexpr int kDemoMotif = 560;

// Reads the catalogue text (format in its own header comment); figures must
// be numbered 1, 2, ... in order and each rhythm must fill its bar.
std::optional<std::vector<Figure>> parseCatalogue(const std::string& text, std::string* error = nullptr);
std::optional<std::vector<BandEntry>> parseBandTable(const std::string& text, std::string* error = nullptr);
std::optional<std::string> readTextFile(const std::string& path, std::string* error = nullptr);

// Sounding length of a written note: a breath of a quarter of it, 60 ticks at
// most, so that repeated notes are heard as separate attacks; a band whose
// instrument rings on after the note ends also shortens its release.
uint32_t articulated(uint32_t written);

// The motif of a figure: a bar of beat clicks, then the figure's bar.
Motif figureMotif(const Figure& figure);
// The instrument demonstration phrase (no clicks).
Motif demoMotif();
// The whole style: one motif per figure, the demo, the bands in style order.
Style buildStyle(const std::vector<Figure>& figures, const std::vector<BandEntry>& bands);

} // namespace cad::style
