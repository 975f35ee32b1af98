#include "music/SoundFontSubset.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cad::music {

namespace {

uint32_t u32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t u16(const uint8_t* b)
{
    return uint16_t(b[0] | b[1] << 8);
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void set16(uint8_t* b, uint16_t v)
{
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

bool readAt(int fd, uint64_t offset, void* out, uint64_t count)
{
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0) {
        const ssize_t n = ::pread(fd, p, count, off_t(offset));
        if (n <= 0)
            return false;
        p += n;
        offset += uint64_t(n);
        count -= uint64_t(n);
    }
    return true;
}

// Generator numbers the tables are rewritten by.
constexpr uint16_t kGenKeyRange = 43;
constexpr uint16_t kGenInstrument = 41;
constexpr uint16_t kGenSampleId = 53;

// The preset tables, one record size each, in the order the format stores them.
enum Table { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, kTables };
constexpr std::array<const char*, kTables> kTableIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                        "ibag", "imod", "igen", "shdr"};
constexpr std::array<size_t, kTables> kRecordSize = {38, 4, 10, 4, 22, 4, 10, 4, 46};

struct Tables {
    std::array<std::vector<uint8_t>, kTables> t;
    size_t count(Table k) const { return t[k].size() / kRecordSize[k]; }
    const uint8_t* rec(Table k, size_t i) const { return t[k].data() + i * kRecordSize[k]; }
};

// One level of the tables: presets (whose zones name instruments) or instruments
// (whose zones name samples).
struct Level {
    Table headers;
    size_t bagAt;  // where a header keeps its first bag
    Table bags, mods, gens;
    uint16_t target;  // the generator naming what a zone plays
};
constexpr Level kPresetLevel{Phdr, 24, Pbag, Pmod, Pgen, kGenInstrument};
constexpr Level kInstrumentLevel{Inst, 20, Ibag, Imod, Igen, kGenSampleId};

struct KeptZone {
    size_t g0, g1, m0, m1;  // generators and modulators copied
};

// Splits the "pdta" list (its bytes after the list type) into its tables; each must
// be there once, hold whole records and end with its terminal record.
std::optional<Tables> splitTables(const std::vector<uint8_t>& list)
{
    Tables tables;
    std::array<bool, kTables> seen{};
    for (size_t p = 0; p + 8 <= list.size();) {
        const uint32_t size = u32(&list[p + 4]);
        if (size > list.size() - p - 8)
            return std::nullopt;
        for (int k = 0; k < kTables; ++k)
            if (std::memcmp(&list[p], kTableIds[size_t(k)], 4) == 0) {
                if (seen[size_t(k)] || size % kRecordSize[size_t(k)] != 0 || size == 0)
                    return std::nullopt;
                seen[size_t(k)] = true;
                tables.t[size_t(k)].assign(list.begin() + long(p + 8), list.begin() + long(p + 8 + size));
            }
        p += 8 + size + (size & 1);
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        return std::nullopt;
    return tables;
}

// The bag range [first, end) of header i, whose bag index sits at `at` in its record.
bool bagRange(const Tables& tb, Table headers, size_t at, Table bags, size_t i, size_t& first, size_t& end)
{
    first = u16(tb.rec(headers, i) + at);
    end = u16(tb.rec(headers, i + 1) + at);
    return first <= end && end < tb.count(bags);
}

// Generator [first, end) and modulator ranges of bag b.
bool zoneRange(const Tables& tb, Table bags, Table gens, Table mods, size_t b, size_t& g0, size_t& g1, size_t& m0,
               size_t& m1)
{
    g0 = u16(tb.rec(bags, b));
    m0 = u16(tb.rec(bags, b) + 2);
    g1 = u16(tb.rec(bags, b + 1));
    m1 = u16(tb.rec(bags, b + 1) + 2);
    return g0 <= g1 && g1 < tb.count(gens) && m0 <= m1 && m1 < tb.count(mods);
}

// The zone's key range (the whole keyboard when it gives none) and the value of
// generator `last` (its instrument or sample), when it has one. Read as FluidSynth
// reads a zone: a key range counts only as the zone's first generator, and the
// zone ends at its first instrument or sample generator (`end`: one past it).
struct ZoneSummary {
    int lo = 0, hi = 127;
    std::optional<uint16_t> target;
    size_t end = 0;
};

ZoneSummary summarise(const Tables& tb, Table gens, size_t g0, size_t g1, uint16_t last)
{
    ZoneSummary z;
    z.end = g1;
    for (size_t g = g0; g < g1; ++g) {
        const uint8_t* r = tb.rec(gens, g);
        if (u16(r) == kGenKeyRange && g == g0) {
            z.lo = r[2];
            z.hi = r[3];
        } else if (u16(r) == last) {
            z.target = u16(r + 2);
            z.end = g + 1;
            break;
        }
    }
    return z;
}

// Header bag indices, and bag generator and modulator indices, never go back (as
// FluidSynth requires): otherwise ranges could overlap and be copied many times.
bool indicesRise(const Tables& tb, const Level& l)
{
    for (size_t i = 0; i + 1 < tb.count(l.headers); ++i)
        if (u16(tb.rec(l.headers, i) + l.bagAt) > u16(tb.rec(l.headers, i + 1) + l.bagAt))
            return false;
    for (size_t b = 0; b + 1 < tb.count(l.bags); ++b)
        if (u16(tb.rec(l.bags, b)) > u16(tb.rec(l.bags, b + 1)) ||
            u16(tb.rec(l.bags, b) + 2) > u16(tb.rec(l.bags, b + 1) + 2))
            return false;
    return true;
}

void appendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    out.insert(out.end(), id, id + 4);
    put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

// The zones of header `i` worth keeping: its global zones, and those that sound
// one of `keys`, each copied up to its target generator, for which `use(target,
// the keys it covers)` is called. Nothing when an index points outside its table.
template <class Use>
std::optional<std::vector<KeptZone>> keptZones(const Tables& tb, const Level& l, size_t i, const std::set<int>& keys,
                                               size_t targets, Use use)
{
    size_t b0, b1;
    if (!bagRange(tb, l.headers, l.bagAt, l.bags, i, b0, b1))
        return std::nullopt;
    std::vector<KeptZone> zones;
    for (size_t b = b0; b < b1; ++b) {
        size_t g0, g1, m0, m1;
        if (!zoneRange(tb, l.bags, l.gens, l.mods, b, g0, g1, m0, m1))
            return std::nullopt;
        const ZoneSummary z = summarise(tb, l.gens, g0, g1, l.target);
        if (!z.target) {  // a global zone
            zones.push_back({g0, g1, m0, m1});
            continue;
        }
        if (*z.target >= targets)
            return std::nullopt;
        if (z.lo > z.hi)
            continue;  // a key range that runs backwards: FluidSynth plays the zone on no key
        std::set<int> covered(keys.lower_bound(z.lo), keys.upper_bound(z.hi));
        if (covered.empty())
            continue;
        use(*z.target, covered);
        zones.push_back({g0, z.end, m0, m1});
    }
    return zones;
}

// Builds the kept tables (see the header). Nothing when an index points outside its table.
std::optional<std::vector<uint8_t>> keptTables(const Tables& tb, const std::vector<SoundFontVoice>& voices)
{
    if (!indicesRise(tb, kPresetLevel) || !indicesRise(tb, kInstrumentLevel))
        return std::nullopt;
    std::map<std::pair<int, int>, std::set<int>> wanted;  // (bank, program) -> keys
    for (const SoundFontVoice& v : voices)
        wanted[{v.bank, v.program}].insert(v.key);

    const size_t presets = tb.count(Phdr) - 1, instruments = tb.count(Inst) - 1, samples = tb.count(Shdr) - 1;
    Tables out;
    std::map<uint16_t, std::set<int>> instrumentKeys;  // instrument -> keys it must sound

    // Presets first: their kept zones name the instruments, and the keys each must
    // sound; both levels are written once instruments and samples are renumbered.
    std::vector<std::pair<size_t, std::vector<KeptZone>>> keptPresets;
    for (size_t i = 0; i < presets; ++i) {
        const uint8_t* h = tb.rec(Phdr, i);
        const auto found = wanted.find({u16(h + 22), u16(h + 20)});
        if (found == wanted.end())
            continue;
        auto zones = keptZones(tb, kPresetLevel, i, found->second, instruments,
                               [&](uint16_t inst, const std::set<int>& keys) {
                                   instrumentKeys[inst].insert(keys.begin(), keys.end());
                               });
        if (!zones)
            return std::nullopt;
        keptPresets.emplace_back(i, std::move(*zones));
    }

    // Instruments: the zones that cover a key the instrument must sound.
    std::map<uint16_t, uint16_t> newInstrument;
    std::set<uint16_t> usedSamples;
    std::vector<std::pair<size_t, std::vector<KeptZone>>> keptInstruments;
    for (const auto& [inst, keys] : instrumentKeys) {
        auto zones = keptZones(tb, kInstrumentLevel, inst, keys, samples,
                               [&](uint16_t sample, const std::set<int>&) { usedSamples.insert(sample); });
        if (!zones)
            return std::nullopt;
        newInstrument[inst] = uint16_t(keptInstruments.size());
        keptInstruments.emplace_back(inst, std::move(*zones));
    }

    // Samples: those the kept zones play, and the samples they are linked to.
    for (std::vector<uint16_t> todo(usedSamples.begin(), usedSamples.end()); !todo.empty();) {
        const uint16_t s = todo.back();
        todo.pop_back();
        const uint8_t* r = tb.rec(Shdr, s);
        const uint16_t type = u16(r + 44), link = u16(r + 42);
        if ((type & 0x0E) != 0 && link < samples && usedSamples.insert(link).second)
            todo.push_back(link);
    }
    std::map<uint16_t, uint16_t> newSample;
    for (uint16_t s : usedSamples)
        newSample.emplace(s, uint16_t(newSample.size()));

    // Writes one level (presets or instruments): headers, bags, modulators and
    // generators, the target generator renumbered.
    auto writeLevel = [&](const Level& l, const std::map<uint16_t, uint16_t>& renumber,
                          const std::vector<std::pair<size_t, std::vector<KeptZone>>>& kept, size_t terminal) {
        const Table headers = l.headers, mods = l.mods, gens = l.gens;
        auto& H = out.t[headers];
        auto& B = out.t[l.bags];
        auto& M = out.t[mods];
        auto& G = out.t[gens];
        auto bag = [&] {
            uint8_t r[4];
            set16(r, uint16_t(G.size() / 4));
            set16(r + 2, uint16_t(M.size() / 10));
            B.insert(B.end(), r, r + 4);
        };
        auto header = [&](size_t original) {
            const size_t at = H.size();
            H.insert(H.end(), tb.rec(headers, original), tb.rec(headers, original) + kRecordSize[headers]);
            set16(&H[at + l.bagAt], uint16_t(B.size() / 4));
        };
        for (const auto& [original, zones] : kept) {
            header(original);
            for (const KeptZone& z : zones) {
                bag();
                M.insert(M.end(), tb.rec(mods, z.m0), tb.rec(mods, z.m1));
                for (size_t g = z.g0; g < z.g1; ++g) {
                    const size_t at = G.size();
                    G.insert(G.end(), tb.rec(gens, g), tb.rec(gens, g) + 4);
                    // A zone's copy ends at its own instrument or sample generator.
                    if (g + 1 == z.g1 && u16(&G[at]) == l.target) {
                        const auto to = renumber.find(u16(&G[at + 2]));
                        if (to != renumber.end())
                            set16(&G[at + 2], to->second);
                    }
                }
            }
        }
        header(terminal);
        bag();
        M.insert(M.end(), tb.rec(mods, tb.count(mods) - 1), tb.rec(mods, tb.count(mods) - 1) + 10);
        G.insert(G.end(), tb.rec(gens, tb.count(gens) - 1), tb.rec(gens, tb.count(gens) - 1) + 4);
    };
    writeLevel(kPresetLevel, newInstrument, keptPresets, presets);
    writeLevel(kInstrumentLevel, newSample, keptInstruments, instruments);
    for (uint16_t s : usedSamples) {
        const size_t at = out.t[Shdr].size();
        out.t[Shdr].insert(out.t[Shdr].end(), tb.rec(Shdr, s), tb.rec(Shdr, s) + 46);
        const uint16_t link = u16(&out.t[Shdr][at + 42]);
        const auto relinked = newSample.find(link);
        set16(&out.t[Shdr][at + 42], relinked != newSample.end() ? relinked->second : 0);
    }
    out.t[Shdr].insert(out.t[Shdr].end(), tb.rec(Shdr, samples), tb.rec(Shdr, samples) + 46);
    for (int k = 0; k < kTables; ++k)
        if (out.count(Table(k)) > 0xFFFF)
            return std::nullopt;

    std::vector<uint8_t> body{'p', 'd', 't', 'a'};
    for (int k = 0; k < kTables; ++k)
        appendChunk(body, kTableIds[size_t(k)], out.t[size_t(k)]);
    std::vector<uint8_t> list;
    appendChunk(list, "LIST", body);
    return list;
}

// Reads the "pdta" list's bytes after its type.
std::optional<Tables> readTables(const std::string& path, uint64_t at, uint64_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<uint8_t> list(length >= 12 ? length - 12 : 0);
    const bool ok = !list.empty() && readAt(fd, at + 12, list.data(), list.size());
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return splitTables(list);
}

} // namespace

bool SoundFontView::read(int fd, uint64_t offset, void* out, uint64_t count) const
{
    if (offset > size() || count > size() - offset)
        return false;
    auto* to = static_cast<uint8_t*>(out);
    for (const Piece& p : pieces) {
        if (count == 0)
            break;
        if (offset >= p.at + p.length)
            continue;
        const uint64_t within = offset - p.at, n = std::min(count, p.length - within);
        if (!p.bytes.empty())
            std::memcpy(to, p.bytes.data() + within, n);
        else if (!readAt(fd, p.fileOffset + within, to, n))
            return false;
        to += n;
        offset += n;
        count -= n;
    }
    return count == 0;
}

std::optional<SoundFontSubset> SoundFontSubset::open(const std::string& path, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<SoundFontSubset> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail("the SoundFont cannot be opened");
    struct stat st {};
    uint8_t head[12];
    const bool readable = ::fstat(fd, &st) == 0 && readAt(fd, 0, head, sizeof head);
    SoundFontSubset s;
    s.path_ = path;
    s.fileSize_ = readable ? uint64_t(st.st_size) : 0;
    if (!readable || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0) {
        ::close(fd);
        return fail("the file is not a SoundFont");
    }
    // The top-level lists; the preset tables are the "pdta" one.
    const uint64_t end = std::min<uint64_t>(s.fileSize_, uint64_t(u32(head + 4)) + 8);
    for (uint64_t p = 12; p + 12 <= end;) {
        uint8_t chunk[12];
        if (!readAt(fd, p, chunk, sizeof chunk))
            break;
        const uint64_t size = u32(chunk + 4), length = 8 + size + (size & 1);
        if (std::memcmp(chunk, "LIST", 4) == 0 && std::memcmp(chunk + 8, "pdta", 4) == 0 && p + 8 + size <= end) {
            s.pdtaAt_ = p;
            s.pdtaLength_ = std::min(length, s.fileSize_ - p);
            break;
        }
        p += length;
    }
    ::close(fd);
    if (s.pdtaLength_ == 0)
        return fail("the SoundFont has no preset tables");
    const auto tables = readTables(path, s.pdtaAt_, s.pdtaLength_);
    if (!tables)
        return fail("the SoundFont's preset tables are damaged");
    for (size_t i = 0; i + 1 < tables->count(Phdr); ++i) {
        const uint8_t* h = tables->rec(Phdr, i);
        const int program = u16(h + 20), bank = u16(h + 22);
        if (program < 128 && bank == 0)
            s.melodicPresets_.set(size_t(program));
        else if (program < 128 && bank == 128)
            s.drumPresets_.set(size_t(program));
    }
    return s;
}

std::optional<SoundFontView> SoundFontSubset::view(const std::vector<SoundFontVoice>& voices) const
{
    const auto tables = readTables(path_, pdtaAt_, pdtaLength_);
    if (!tables)
        return std::nullopt;
    auto list = keptTables(*tables, voices);
    if (!list)
        return std::nullopt;
    // The file's bytes with the new list in the old one's place, under a RIFF header
    // that gives the new size.
    SoundFontView v;
    v.file = path_;
    auto add = [&](std::vector<uint8_t> bytes, uint64_t fileOffset, uint64_t length) {
        if (length == 0)
            return;
        const uint64_t at = v.size();
        v.pieces.push_back({at, length, std::move(bytes), fileOffset});
    };
    const uint64_t after = pdtaAt_ + pdtaLength_;
    const uint64_t total = pdtaAt_ + list->size() + (fileSize_ - after);
    std::vector<uint8_t> head{'R', 'I', 'F', 'F'};
    put32(head, uint32_t(total - 8));
    head.insert(head.end(), {'s', 'f', 'b', 'k'});
    add(std::move(head), 0, 12);
    add({}, 12, pdtaAt_ - 12);
    const uint64_t listSize = list->size();
    add(std::move(*list), 0, listSize);
    add({}, after, fileSize_ - after);
    return v;
}

// ---------------------------------------------------------------- FluidSynth's side

namespace {

constexpr const char* kViewPrefix = "cadencello-soundfont-view:";

struct Views {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SoundFontView>> byName;
    uint64_t next = 1;
};

Views& views()
{
    // Never destroyed: engines forget their views as they go, down to the last
    // static one at exit.
    static Views& v = *new Views;
    return v;
}

struct OpenView {
    std::shared_ptr<const SoundFontView> view;
    int fd = -1;
    uint64_t position = 0;
};

void* openView(const char* name)
{
    if (!name || std::strncmp(name, kViewPrefix, std::strlen(kViewPrefix)) != 0)
        return nullptr;
    std::shared_ptr<const SoundFontView> view;
    {
        Views& v = views();
        std::lock_guard lock(v.mutex);
        const auto it = v.byName.find(name);
        if (it == v.byName.end())
            return nullptr;
        view = it->second;
    }
    const int fd = ::open(view->file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return new OpenView{std::move(view), fd, 0};
}

int readView(void* buf, fluid_long_long_t count, void* handle)
{
    auto* h = static_cast<OpenView*>(handle);
    if (count < 0 || !h->view->read(h->fd, h->position, buf, uint64_t(count)))
        return FLUID_FAILED;
    h->position += uint64_t(count);
    return FLUID_OK;
}

int seekView(void* handle, fluid_long_long_t offset, int origin)
{
    auto* h = static_cast<OpenView*>(handle);
    const int64_t base = origin == SEEK_SET ? 0
                         : origin == SEEK_CUR ? int64_t(h->position)
                         : origin == SEEK_END ? int64_t(h->view->size())
                                              : -1;
    if (base < 0 || base + offset < 0 || uint64_t(base + offset) > h->view->size())
        return FLUID_FAILED;
    h->position = uint64_t(base + offset);
    return FLUID_OK;
}

fluid_long_long_t tellView(void* handle)
{
    return fluid_long_long_t(static_cast<OpenView*>(handle)->position);
}

int closeView(void* handle)
{
    auto* h = static_cast<OpenView*>(handle);
    ::close(h->fd);
    delete h;
    return FLUID_OK;
}

} // namespace

fluid_sfloader_t* SoundFontSubset::newViewLoader(fluid_settings_t* settings)
{
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader)
        fluid_sfloader_set_callbacks(loader, openView, readView, seekView, tellView, closeView);
    return loader;
}

std::string SoundFontSubset::registerView(std::shared_ptr<const SoundFontView> view)
{
    Views& v = views();
    std::lock_guard lock(v.mutex);
    std::string name = kViewPrefix + std::to_string(v.next++);
    v.byName.emplace(name, std::move(view));
    return name;
}

void SoundFontSubset::forgetView(const std::string& name)
{
    Views& v = views();
    std::lock_guard lock(v.mutex);
    v.byName.erase(name);
}

} // namespace cad::music
