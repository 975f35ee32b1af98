// The music style "rythme.sty": motifs (one bar each, in quarter-note ticks)
// and bands (which instrument plays each part of a motif).
// The file format itself is described in docs/rythme-sty.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cad::style {

// A motif's notes belong to parts; a band says how each part sounds.
enum class Part : uint8_t {
    Rhythm = 0,  // the figure itself, played on the band's instrument at one pitch
    Click = 1,   // beat clicks (count-in), always a percussion sound
};

struct Note {
    uint32_t tick = 0;      // onset, in ticks from the motif's start
    uint32_t duration = 0;  // in ticks
    Part part = Part::Rhythm;
    uint8_t velocity = 100; // 1..127
};

struct Motif {
    std::string name;
    uint32_t lengthTicks = 0;     // whole motif, count-in included
    uint8_t numerator = 4;        // time signature of the figure's bar
    uint8_t denominator = 4;
    std::vector<Note> notes;      // sorted by tick
};

// How one part sounds in a band: a General MIDI program (or drum kit) and the key it plays.
struct PartVoice {
    bool drums = false;     // true: the MIDI percussion channel, program = drum kit (bank 128)
    uint8_t program = 0;    // GM program 0..127 (drum kit number when drums)
    uint8_t key = 60;       // the single key the part plays
    // Change to the instrument's release once a note ends, in timecents added to
    // the SoundFont's own (-1200 halves it, -4800 divides it by 16; 0 keeps it):
    // a ringing instrument falls quiet between repeated notes. -12000..0.
    int16_t release = 0;
};

constexpr int16_t kMinRelease = -12000;

struct Band {
    std::string name;
    PartVoice rhythm;       // voice of Part::Rhythm
    PartVoice click;        // voice of Part::Click
};

struct Style {
    uint16_t ticksPerQuarter = 480;
    std::vector<Motif> motifs;  // 561 in the shipped file
    std::vector<Band> bands;    // 44 in the shipped file
};

// Reads a style file; on failure returns nothing and puts a reason in *error.
std::optional<Style> loadStyle(const std::string& path, std::string* error = nullptr);
std::optional<Style> parseStyle(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Writes a style file (used by the generator and by test fixtures).
std::vector<uint8_t> serializeStyle(const Style& style);
bool saveStyle(const Style& style, const std::string& path, std::string* error = nullptr);

} // namespace cad::style
