// Segments: what a performance plays. A motif segment is a bar of notes by part; a band
// segment changes the instruments (and the keys the parts play) when it plays.
#pragma once

#include "style/Style.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cad::music {

struct SegmentEvent {
    enum class Kind : uint8_t { NoteOff, NoteOn, BandChange };
    uint32_t tick = 0;
    Kind kind = Kind::NoteOn;
    style::Part part = style::Part::Rhythm;
    uint8_t velocity = 100;
    uint32_t note = 0;  // index of the note in its motif (pairs a note-off with its note-on)
};

struct Segment {
    std::string name;
    uint16_t ticksPerQuarter = 480;
    uint32_t lengthTicks = 0;
    std::vector<SegmentEvent> events;  // by tick; at one tick note-offs come first
    std::optional<style::Band> band;   // set on band segments
    uint32_t noteCount = 0;

    static Segment fromMotif(const style::Motif& motif, uint16_t ticksPerQuarter);
    static Segment fromBand(const style::Band& band);
};

} // namespace cad::music
