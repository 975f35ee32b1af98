/*
 * Wraps a loaded style, turning its motifs into segments at the style's ticks per quarter and
 * finding bands by name. loadShared keeps a process-wide map of weak pointers keyed by absolute
 * path, file size and last write time. Callers loading an unchanged file therefore share one copy
 * while any of them holds it. An edited file gets a new key and is loaded again.
 */
#include "music/MusicStyle.h"

#include <filesystem>
#include <map>
#include <tuple>

namespace cad::music {

MusicStyle::MusicStyle(style::Style style)
    : style_(std::move(style))
{
}

std::optional<MusicStyle> MusicStyle::load(const std::string& path, std::string* error)
{
    auto style = style::loadStyle(path, error);
    if (!style)
        return std::nullopt;
    return MusicStyle(std::move(*style));
}

std::shared_ptr<const MusicStyle> MusicStyle::loadShared(const std::string& path, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path where = fs::absolute(path, ec);
    const auto size = fs::file_size(where, ec);
    const auto time = fs::last_write_time(where, ec).time_since_epoch().count();
    using Key = std::tuple<std::string, uintmax_t, long long>;
    static std::map<Key, std::weak_ptr<const MusicStyle>> held;
    // Drops the entries whose styles nobody holds any more, so the static map only keeps live
    // styles.
    for (auto it = held.begin(); it != held.end();)
        it = it->second.expired() ? held.erase(it) : std::next(it);
    // When the last filesystem query failed, size and time become zero and the key is neither
    // looked up nor stored. Each such call then loads the file afresh.
    const Key key{where.string(), ec ? 0 : size, ec ? 0 : static_cast<long long>(time)};
    if (!ec)
        if (auto it = held.find(key); it != held.end())
            if (auto style = it->second.lock())
                return style;
    auto loaded = load(path, error);
    if (!loaded)
        return nullptr;
    auto style = std::make_shared<const MusicStyle>(std::move(*loaded));
    if (!ec)
        held[key] = style;
    return style;
}

const std::vector<Segment>& MusicStyle::motifSegmentsByName() const
{
    if (!byName_) {
        std::vector<Segment> segments;
        segments.reserve(size_t(motifCount()));
        for (int i = 0; i < motifCount(); ++i)
            segments.push_back(*motif(motifName(i)));
        // Built on first call and kept, so later calls return the same vector.
        byName_ = std::move(segments);
    }
    return *byName_;
}

std::string MusicStyle::motifName(int index) const
{
    if (index < 0 || index >= motifCount())
        return {};
    return style_.motifs[size_t(index)].name;
}

std::optional<Segment> MusicStyle::motif(int index) const
{
    if (index < 0 || index >= motifCount())
        return std::nullopt;
    // Builds a new segment on every call; nothing here caches it.
    return Segment::fromMotif(style_.motifs[size_t(index)], style_.ticksPerQuarter);
}

std::optional<Segment> MusicStyle::motif(const std::string& name) const
{
    for (const auto& m : style_.motifs)
        if (m.name == name)
            return Segment::fromMotif(m, style_.ticksPerQuarter);
    return std::nullopt;
}

std::string MusicStyle::bandName(int index) const
{
    if (index < 0 || index >= bandCount())
        return {};
    return style_.bands[size_t(index)].name;
}

std::optional<style::Band> MusicStyle::band(const std::string& name) const
{
    for (const auto& b : style_.bands)
        if (b.name == name)
            return b;
    return std::nullopt;
}

} // namespace cad::music
