#include "music/MusicStyle.h"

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
