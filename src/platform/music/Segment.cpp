/*
 * Turns style data into playable segments: a motif becomes note-on and note-off pairs sorted by
 * tick, and a band becomes one band-change event at tick zero.
 */
#include "music/Segment.h"

#include <algorithm>

namespace cad::music {

Segment Segment::fromMotif(const style::Motif& motif, uint16_t ticksPerQuarter)
{
    Segment s;
    s.name = motif.name;
    s.ticksPerQuarter = ticksPerQuarter == 0 ? 480 : ticksPerQuarter;
    s.lengthTicks = motif.lengthTicks;
    s.noteCount = uint32_t(motif.notes.size());
    for (uint32_t i = 0; i < motif.notes.size(); ++i) {
        const style::Note& n = motif.notes[i];
        const uint8_t velocity = std::clamp<uint8_t>(n.velocity, 1, 127);
        s.events.push_back({n.tick, SegmentEvent::Kind::NoteOn, n.part, velocity, i});
        // A note always ends, at the latest when the next notes start sounding.
        s.events.push_back({n.tick + std::max<uint32_t>(n.duration, 1), SegmentEvent::Kind::NoteOff, n.part, 0, i});
        // Notes that run past the motif's stated length stretch it. For example, a note at tick
        // 900 lasting 200 turns a length of 960 into 1100.
        s.lengthTicks = std::max(s.lengthTicks, n.tick + std::max<uint32_t>(n.duration, 1));
    }
    // At one tick, NoteOff sorts before NoteOn by enum order, so a repeated key is released before
    // it sounds again. The stable sort keeps note order otherwise.
    std::stable_sort(s.events.begin(), s.events.end(), [](const SegmentEvent& a, const SegmentEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.kind < b.kind;
    });
    return s;
}

Segment Segment::fromBand(const style::Band& band)
{
    Segment s;
    s.name = band.name;
    s.band = band;
    s.events.push_back({0, SegmentEvent::Kind::BandChange, style::Part::Rhythm, 0, 0});
    return s;
}

} // namespace cad::music
