// A loaded style as a performance uses it: motifs and bands found by index or by name.
#pragma once

#include "music/Segment.h"
#include "style/Style.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cad::music {

class MusicStyle {
public:
    explicit MusicStyle(style::Style style);
    // Reads a style file; nothing (and a reason) when it cannot be read.
    static std::optional<MusicStyle> load(const std::string& path, std::string* error = nullptr);
    // The same, read once while any holder keeps it: the screens that load the
    // same file (same size and time) share one style and its motif segments.
    static std::shared_ptr<const MusicStyle> loadShared(const std::string& path, std::string* error = nullptr);

    // For each motif index, the segment of the first motif of that index's name;
    // built at the first call.
    const std::vector<Segment>& motifSegmentsByName() const;

    int motifCount() const { return int(style_.motifs.size()); }
    // Empty text for an index out of range.
    std::string motifName(int index) const;
    std::optional<Segment> motif(const std::string& name) const;
    std::optional<Segment> motif(int index) const;

    int bandCount() const { return int(style_.bands.size()); }
    std::string bandName(int index) const;
    std::optional<style::Band> band(const std::string& name) const;

    uint16_t ticksPerQuarter() const { return style_.ticksPerQuarter; }
    const style::Style& data() const { return style_; }

private:
    style::Style style_;
    mutable std::optional<std::vector<Segment>> byName_;
};

} // namespace cad::music
