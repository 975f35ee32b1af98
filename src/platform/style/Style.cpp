// Reader and writer of the style file: a Standard MIDI File (format 1) whose
// tracks are, in order, one conductor track, the motifs and the bands.
// The layout is described in docs/rythme-sty.md.
#include "Style.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace cad::style {

namespace {

// The channel numbers double as indexes into readBand's voices and seen arrays, so rhythm must
// stay 0 and click 1.
constexpr uint8_t kRhythmChannel = 0;
constexpr uint8_t kClickChannel = 1;
constexpr uint8_t kDrumBank = 127;   // bank select value that marks a drum kit
constexpr uint32_t kMaxCount = 10000; // sanity bound on motif and band counts
constexpr uint32_t kMaxMotifQuarters = 256;   // the longest motif, in quarter notes
constexpr uintmax_t kMaxStyleBytes = 4u << 20; // the shipped style is far smaller
// Written as the conductor track's name. The reader never checks the conductor's name.
const char* const kConductorName = "Cadencello style";

// ---------------------------------------------------------------- writing

void putBE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Most significant byte first: the value 6 written in 4 bytes is 00 00 00 06.
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

// Seven bits per byte, collected from the low end and written high group first, with the top bit
// set on every byte but the last: 480 becomes 0x83 0x60. Five bytes are enough for any 32-bit
// value.
void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = value & 0x7F;
    while ((value >>= 7) != 0)
        buf[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
    while (n > 0)
        out.push_back(buf[--n]);
}

struct TimedEvent {
    uint32_t tick;
    int order;  // at one tick: metas, then note offs, then note ons
    // The complete event without its delta time, which putTrack adds.
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> meta(uint8_t type, const std::string& text)
{
    // A meta event is 0xFF, its type, the variable-length size and then the text bytes.
    std::vector<uint8_t> b{0xFF, type};
    putVarLen(b, static_cast<uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

void putTrack(std::vector<uint8_t>& out, std::vector<TimedEvent> events, uint32_t endTick)
{
    // The order key puts a note's end before a note that starts on the same key at the same tick.
    // Otherwise readMotif would see the second start while the first is still open and refuse the
    // file. stable_sort keeps insertion order among events with equal tick and order.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
    });
    std::vector<uint8_t> data;
    uint32_t now = 0;
    for (const TimedEvent& e : events) {
        // Events are stored as deltas from the previous event, so the sort must come first or a
        // delta would underflow.
        putVarLen(data, e.tick - now);
        now = e.tick;
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end-of-track event goes at endTick, or right after the last event if that is later.
    putVarLen(data, endTick > now ? endTick - now : 0);
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The chunk length counts the event data only, not the "MTrk" tag or the length field itself.
    putBE(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
}

// The time signature stores the denominator as a power of two: 8 gives 3. readMotif turns it back
// with 1 << p.
uint8_t log2Denominator(uint8_t denominator)
{
    uint8_t p = 0;
    while ((1u << p) < denominator && p < 7)
        ++p;
    return p;
}

void putVoice(std::vector<TimedEvent>& ev, uint8_t channel, const char* part, const PartVoice& v)
{
    // Bank select (controller 0) is 127 for a drum kit and 0 otherwise, at tick 0 with order 1, so
    // it follows the track name (order 0).
    ev.push_back({0, 1, {static_cast<uint8_t>(0xB0 | channel), 0x00, v.drums ? kDrumBank : uint8_t(0)}});
    ev.push_back({0, 1, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(v.program & 0x7F)}});
    // The key is not MIDI data; it travels as marker text such as "rhythm key 60", which readBand
    // parses back.
    ev.push_back({0, 1, meta(0x06, std::string(part) + " key " + std::to_string(v.key))});
    // Only a changed release is written, so a band without one reads as before.
    if (v.release != 0)
        ev.push_back({0, 1, meta(0x06, std::string(part) + " release " + std::to_string(v.release))});
}

// ---------------------------------------------------------------- reading

struct Fail {
    std::string reason;
};

// Every reading error ends here. parseStyle turns the exception into the error string.
[[noreturn]] void fail(const std::string& reason) { throw Fail{reason}; }

// A bounds-checked reader over a byte range it does not own. Every read past the end fails with
// the cursor's where text, so a truncated file is reported rather than overrun.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size, std::string where)
        : p_(data), end_(data + size), where_(std::move(where)) {}
    bool atEnd() const { return p_ >= end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    uint8_t byte()
    {
        if (p_ >= end_)
            fail(where_ + ": unexpected end of data");
        return *p_++;
    }
    uint8_t peek() const
    {
        if (p_ >= end_)
            fail(where_ + ": unexpected end of data");
        return *p_;
    }
    uint32_t be(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // At most four bytes, 28 bits. A fourth byte with its top bit still set fails instead of being
    // read further.
    uint32_t varLen()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        fail(where_ + ": variable-length number longer than 4 bytes");
    }
    std::string text(uint32_t n)
    {
        // The length is checked before the copy, so a damaged length field cannot read beyond the
        // data.
        if (n > left())
            fail(where_ + ": unexpected end of data");
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    const uint8_t* pos() const { return p_; }
    const std::string& where() const { return where_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    std::string where_;
};

// One decoded track event.
struct Event {
    uint32_t tick = 0;
    uint8_t status = 0;       // channel status, or 0xFF for a meta event
    uint8_t metaType = 0;
    uint8_t d1 = 0, d2 = 0;
    std::string text;         // meta payload
};

struct Track {
    std::vector<Event> events;
    // The time of the end-of-track event, which becomes the motif's length in readMotif.
    uint32_t endTick = 0;
};

// Reads one chunk at the file cursor and decodes its events, with absolute ticks, into a Track. A
// second cursor covers exactly the chunk, and the file cursor skips past it, so an error inside a
// track never desynchronizes the following chunk.
Track readTrack(Cursor& file, const std::string& where)
{
    if (file.left() < 8)
        fail(where + ": missing track chunk");
    if (file.text(4) != "MTrk")
        fail(where + ": chunk is not a track (MTrk expected)");
    uint32_t length = file.be(4);
    if (length > file.left())
        fail(where + ": track is truncated");
    Cursor c(file.pos(), length, where);
    // This read only advances the file cursor past the chunk; the copy it returns is discarded.
    file.text(length);

    Track track;
    // The sum is kept in 64 bits so that many large deltas cannot wrap around before the range
    // check below.
    uint64_t now = 0;
    uint8_t running = 0;
    bool ended = false;
    while (!c.atEnd()) {
        if (ended)
            fail(where + ": data after the end-of-track event");
        now += c.varLen();
        if (now > 0x7FFFFFFFu)
            fail(where + ": time out of range");
        Event e;
        e.tick = static_cast<uint32_t>(now);
        uint8_t status = c.peek();
        if (status & 0x80) {
            c.byte();
        } else {
            if (!running)
                fail(where + ": data byte without a status");
            status = running;
        }
        if (status == 0xFF) {
            e.status = 0xFF;
            e.metaType = c.byte();
            if (e.metaType & 0x80)
                fail(where + ": bad meta event type");
            e.text = c.text(c.varLen());
            if (e.metaType == 0x2F) {
                if (!e.text.empty())
                    fail(where + ": bad end-of-track event");
                ended = true;
                track.endTick = e.tick;
                // End-of-track is not stored as an event. It marks the track ended, so any later
                // byte fails at the top of the loop.
                continue;
            }
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            c.text(c.varLen());  // system exclusive data carries nothing for us
            running = 0;
            continue;
        } else if (status >= 0xF0) {
            fail(where + ": unsupported system event");
        } else {
            e.status = status;
            running = status;
            e.d1 = c.byte();
            if (e.d1 & 0x80)
                fail(where + ": bad channel event data");
            uint8_t kind = status & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte; every other
            // channel event carries two.
            if (kind != 0xC0 && kind != 0xD0) {
                e.d2 = c.byte();
                if (e.d2 & 0x80)
                    fail(where + ": bad channel event data");
            }
        }
        track.events.push_back(std::move(e));
    }
    if (!ended)
        fail(where + ": track has no end-of-track event");
    return track;
}

std::string trackName(const Track& t, const std::string& where)
{
    // Only the first name event counts: it must be at tick 0 and non-empty, and later ones are
    // ignored.
    for (const Event& e : t.events)
        if (e.status == 0xFF && e.metaType == 0x03) {
            if (e.tick != 0)
                fail(where + ": track name not at time 0");
            if (e.text.empty())
                fail(where + ": empty track name");
            return e.text;
        }
    fail(where + ": track has no name");
}

// Whole decimal number in text, no sign, at most 9 digits.
bool readNumber(std::istringstream& in, uint32_t& value)
{
    std::string word;
    // The nine-digit limit keeps the value below the uint32_t maximum, so std::stoul cannot fail.
    // Digits only, so "-1" and "+5" are refused.
    if (!(in >> word) || word.empty() || word.size() > 9)
        return false;
    for (char ch : word)
        if (ch < '0' || ch > '9')
            return false;
    value = static_cast<uint32_t>(std::stoul(word));
    return true;
}

// Pairs each note start with its end on the same channel and key; a note-on with velocity 0 counts
// as an end. The channel chooses the part and the key is not kept, since the band supplies it. The
// end-of-track time becomes lengthTicks.
Motif readMotif(const Track& t, const std::string& where)
{
    Motif m;
    m.name = trackName(t, where);
    m.lengthTicks = t.endTick;
    bool haveTimeSignature = false;
    // open notes: (channel, key) -> index in m.notes
    std::map<std::pair<uint8_t, uint8_t>, size_t> open;
    for (const Event& e : t.events) {
        if (e.status == 0xFF) {
            if (e.metaType == 0x58) {
                if (haveTimeSignature || e.tick != 0 || e.text.size() != 4)
                    fail(where + ": one time signature at time 0 expected");
                // Only the numerator and the denominator's power are used; the last two bytes of
                // the time signature are not read.
                uint8_t num = static_cast<uint8_t>(e.text[0]);
                uint8_t pow = static_cast<uint8_t>(e.text[1]);
                if (num == 0 || pow > 6)
                    fail(where + ": bad time signature");
                m.numerator = num;
                m.denominator = static_cast<uint8_t>(1u << pow);
                haveTimeSignature = true;
            }
            continue;  // names and other texts carry nothing more
        }
        uint8_t kind = e.status & 0xF0;
        uint8_t channel = e.status & 0x0F;
        if (kind != 0x80 && kind != 0x90)
            fail(where + ": only notes belong in a motif");
        if (channel != kRhythmChannel && channel != kClickChannel)
            fail(where + ": note on a channel that is no part");
        auto key = std::make_pair(channel, e.d1);
        // A velocity of 0 makes a note-on an end, the form many MIDI writers use instead of
        // note-off.
        bool on = kind == 0x90 && e.d2 > 0;
        auto it = open.find(key);
        if (on) {
            if (it != open.end())
                fail(where + ": note starts again before it ends");
            Note n;
            n.tick = e.tick;
            n.velocity = e.d2;
            n.part = channel == kRhythmChannel ? Part::Rhythm : Part::Click;
            // An index is stored rather than a pointer because push_back may move the notes
            // already held.
            open[key] = m.notes.size();
            m.notes.push_back(n);
        } else {
            if (it == open.end())
                fail(where + ": note ends without having started");
            Note& n = m.notes[it->second];
            if (e.tick == n.tick)
                fail(where + ": note of zero length");
            // The duration is the end tick minus the start tick, e.g. on at 1440 and off at 1860
            // gives 420.
            n.duration = e.tick - n.tick;
            open.erase(it);
        }
    }
    if (!haveTimeSignature)
        fail(where + ": motif has no time signature");
    if (!open.empty())
        fail(where + ": note still sounding at the end of the motif");
    // Orders notes by start tick; notes that start together keep their file order.
    std::stable_sort(m.notes.begin(), m.notes.end(),
                     [](const Note& a, const Note& b) { return a.tick < b.tick; });
    return m;
}

// Every event must be at tick 0. Bank select and program change on channel 0 or 1 set the rhythm
// or click voice, and "key" and "release" markers complete them. Bank, program and key are
// required for both parts. A repeated bank or program keeps the last one, while a repeated key or
// release fails. A missing release keeps the default set by Band's own type.
Band readBand(const Track& t, const std::string& where)
{
    Band b;
    b.name = trackName(t, where);
    struct Seen {
        bool bank = false, program = false, key = false, release = false;
    } seen[2];
    PartVoice* voices[2] = {&b.rhythm, &b.click};
    const char* partNames[2] = {"rhythm", "click"};
    for (const Event& e : t.events) {
        if (e.tick != 0)
            fail(where + ": band events belong at time 0");
        if (e.status == 0xFF) {
            if (e.metaType != 0x06)
                continue;
            // "<part> key K" (0..127) or "<part> release C" (kMinRelease..0).
            std::istringstream in(e.text);
            std::string part, word, extra;
            long value = 0;
            // value is read as a long, so an out-of-range number is still read and then refused by
            // the range checks below; the extra read rejects any trailing word.
            if (!(in >> part >> word >> value) || (word != "key" && word != "release") || (in >> extra))
                fail(where + ": bad marker \"" + e.text + "\"");
            int i = part == partNames[0] ? 0 : part == partNames[1] ? 1 : -1;
            if (i < 0)
                fail(where + ": " + word + " marker for an unknown part");
            if (word == "key") {
                if (value < 0 || value > 127)
                    fail(where + ": bad key marker \"" + e.text + "\"");
                if (seen[i].key)
                    fail(where + ": two key markers for one part");
                voices[i]->key = static_cast<uint8_t>(value);
                seen[i].key = true;
            } else {
                if (value < kMinRelease || value > 0)
                    fail(where + ": release out of range in \"" + e.text + "\"");
                if (seen[i].release)
                    fail(where + ": two release markers for one part");
                voices[i]->release = static_cast<int16_t>(value);
                seen[i].release = true;
            }
            continue;
        }
        uint8_t kind = e.status & 0xF0;
        uint8_t channel = e.status & 0x0F;
        if (channel > kClickChannel)
            fail(where + ": band event on a channel that is no part");
        if (kind == 0xB0 && e.d1 == 0x00) {
            if (e.d2 != 0 && e.d2 != kDrumBank)
                fail(where + ": bank must be 0 or 127");
            // The channel, already limited to 0 or 1, selects the voice directly.
            voices[channel]->drums = e.d2 == kDrumBank;
            seen[channel].bank = true;
        } else if (kind == 0xC0) {
            voices[channel]->program = e.d1;
            seen[channel].program = true;
        } else {
            fail(where + ": only bank, program, key and release belong in a band");
        }
    }
    for (int i = 0; i < 2; ++i)
        if (!seen[i].bank || !seen[i].program || !seen[i].key)
            fail(where + ": " + partNames[i] + " voice incomplete");
    return b;
}

// The header must be "MThd", length 6, format 1, at least one track, and ticks per quarter with
// the top bit clear. The conductor track comes first and gives the counts as "motifs N bands M";
// then come N motif tracks and M band tracks, in that order.
Style parse(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        fail("empty file");
    Cursor file(bytes.data(), bytes.size(), "header");
    if (bytes.size() < 14 || file.text(4) != "MThd")
        fail("not a style file (no MThd header)");
    if (file.be(4) != 6)
        fail("header: bad length");
    if (file.be(2) != 1)
        fail("header: format 1 expected");
    uint32_t trackCount = file.be(2);
    uint32_t division = file.be(2);
    if (division == 0 || (division & 0x8000))
        fail("header: ticks per quarter note expected");

    Style style;
    style.ticksPerQuarter = static_cast<uint16_t>(division);
    if (trackCount == 0)
        fail("header: no tracks");

    Track conductor = readTrack(file, "conductor track");
    uint32_t motifCount = 0, bandCount = 0;
    bool counted = false;
    // Any meta event may appear in the conductor track. If the counts appear twice, the later ones
    // win.
    for (const Event& e : conductor.events) {
        if (e.status == 0xFF && e.metaType == 0x01) {
            std::istringstream in(e.text);
            std::string w1, w2, extra;
            if (!(in >> w1) || w1 != "motifs" || !readNumber(in, motifCount) || !(in >> w2) || w2 != "bands" ||
                !readNumber(in, bandCount) || (in >> extra))
                fail("conductor track: bad counts \"" + e.text + "\"");
            counted = true;
        } else if (e.status != 0xFF) {
            fail("conductor track: channel events do not belong here");
        }
    }
    if (!counted)
        fail("conductor track: no motif and band counts");
    // The counts are bounded before they are added, so the sum checked against the header stays
    // small.
    if (motifCount > kMaxCount || bandCount > kMaxCount)
        fail("conductor track: counts out of range");
    if (trackCount != 1 + motifCount + bandCount)
        fail("header: track count " + std::to_string(trackCount) + " does not match " +
             std::to_string(motifCount) + " motifs and " + std::to_string(bandCount) + " bands");

    std::set<std::string> names;
    for (uint32_t i = 0; i < motifCount; ++i) {
        std::string where = "motif " + std::to_string(i);
        Motif m = readMotif(readTrack(file, where), where);
        // A motif is a bar or two; a longer one is a damaged file, and its times
        // would not fit the engine's clock.
        if (m.lengthTicks / style.ticksPerQuarter > kMaxMotifQuarters)
            fail(where + ": longer than " + std::to_string(kMaxMotifQuarters) + " quarter notes");
        if (!names.insert(m.name).second)
            fail(where + ": duplicate motif name \"" + m.name + "\"");
        style.motifs.push_back(std::move(m));
    }
    // Names must be unique among motifs and among bands separately; a band may share a motif's
    // name.
    names.clear();
    for (uint32_t i = 0; i < bandCount; ++i) {
        std::string where = "band " + std::to_string(i);
        Band b = readBand(readTrack(file, where), where);
        if (!names.insert(b.name).second)
            fail(where + ": duplicate band name \"" + b.name + "\"");
        style.bands.push_back(std::move(b));
    }
    // The header's track count covers the whole file; any bytes after the last declared track
    // fail.
    if (!file.atEnd())
        fail("data after the last track");
    return style;
}

} // namespace

// Builds the same layout parse accepts: the header, a conductor track with its name and the
// counts, one track per motif (name, time signature, notes), and one track per band (name, both
// voices).
std::vector<uint8_t> serializeStyle(const Style& style)
{
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    putBE(out, 6, 4);
    putBE(out, 1, 2);
    putBE(out, static_cast<uint32_t>(1 + style.motifs.size() + style.bands.size()), 2);
    putBE(out, style.ticksPerQuarter, 2);

    putTrack(out,
             {{0, 0, meta(0x03, kConductorName)},
              {0, 0,
               meta(0x01, "motifs " + std::to_string(style.motifs.size()) + " bands " +
                              std::to_string(style.bands.size()))}},
             0);

    for (const Motif& m : style.motifs) {
        std::vector<TimedEvent> ev;
        ev.push_back({0, 0, meta(0x03, m.name)});
        ev.push_back({0, 0, {0xFF, 0x58, 0x04, m.numerator, log2Denominator(m.denominator), 24, 8}});
        // The track ends at the motif's length, or later if a note sounds past it, so the
        // end-of-track event never comes before an event.
        uint32_t end = m.lengthTicks;
        for (const Note& n : m.notes) {
            uint8_t ch = n.part == Part::Rhythm ? kRhythmChannel : kClickChannel;
            uint8_t key = n.part == Part::Rhythm ? 60 : 37;  // the band decides the real key
            // The note-on uses order 2 and the note-off order 1, so at a shared tick one note ends
            // before the next begins.
            ev.push_back({n.tick, 2, {static_cast<uint8_t>(0x90 | ch), key, n.velocity}});
            ev.push_back({n.tick + n.duration, 1, {static_cast<uint8_t>(0x80 | ch), key, 0}});
            end = std::max(end, n.tick + n.duration);
        }
        putTrack(out, std::move(ev), end);
    }

    for (const Band& b : style.bands) {
        std::vector<TimedEvent> ev;
        ev.push_back({0, 0, meta(0x03, b.name)});
        putVoice(ev, kRhythmChannel, "rhythm", b.rhythm);
        putVoice(ev, kClickChannel, "click", b.click);
        putTrack(out, std::move(ev), 0);
    }
    return out;
}

std::optional<Style> parseStyle(const std::vector<uint8_t>& bytes, std::string* error)
{
    // Beyond Fail, any standard exception from parsing, such as a failed allocation, is reported
    // by its what() text.
    try {
        return parse(bytes);
    } catch (const Fail& f) {
        if (error)
            *error = f.reason;
    } catch (const std::exception& ex) {
        if (error)
            *error = ex.what();
    }
    return std::nullopt;
}

std::optional<Style> loadStyle(const std::string& path, std::string* error)
{
    // Only a regular file of a sensible size is read: a device, a pipe or a
    // huge file is refused before a byte of it is read.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    // At most 4 MiB is accepted; the size is checked before any byte is read.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxStyleBytes) {
        if (error)
            *error = path + " is too large to be a style file";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error)
                *error = "cannot open " + path;
            return std::nullopt;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // bad() separates a failed read from reaching the end of the file, which is the normal end
        // of the read.
        if (in.bad())
            throw std::runtime_error("read error");
    } catch (const std::exception&) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return parseStyle(bytes, error);
}

bool saveStyle(const Style& style, const std::string& path, std::string* error)
{
    // Writes to path + ".tmp" and renames that over path, so a write that fails part way leaves
    // the existing style file as it was.
    std::vector<uint8_t> bytes = serializeStyle(style);
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error)
                *error = "cannot write " + tmp;
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            if (error)
                *error = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        // When the rename fails, the temporary file is removed and the old file is left in place.
        std::remove(tmp.c_str());
        if (error)
            *error = "cannot replace " + path;
        return false;
    }
    return true;
}

} // namespace cad::style
