// Reading the figure catalogue and the band table, and making the motifs.
#include "Catalogue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace cad::style {

namespace {

// Exception that carries the whole error message, place included; parsed is the only place that
// catches it, so it never leaves parseCatalogue or parseBandTable.
struct Fail {
    std::string reason;
};

// Cuts the line at its first '#', then trims spaces, tabs and carriage returns from both ends, so
// "  7 Q 3/4 2. # slow" becomes "7 Q 3/4 2.". A line that is all blanks or all comment gives the
// empty string.
std::string stripComment(const std::string& line)
{
    std::string s = line.substr(0, line.find('#'));
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    // When a is npos the text holds only blanks, and b is npos as well, so the empty string must
    // be returned before b is used.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Calls entry(content, where) for each line of the text that is not blank once
// its comment is stripped; where names the line in error messages as the label
// followed by the line's number, counted from 1.
template <class F> void forEachEntry(const std::string& text, const std::string& label, F&& entry)
{
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        // The counter advances on blank and comment lines too, so a message names the line as it
        // stands in the file.
        ++lineNo;
        const std::string s = stripComment(line);
        if (!s.empty())
            entry(s, label + " " + std::to_string(lineNo));
    }
}

// Ticks of one written value (1, 2, 4, 8, 16, 32) with dots and a tuplet
// ratio num/den (3/2 triplet: 2/3 of the value, duplet: 3/2 of it).
uint32_t valueTicks(int value, int dots, int mul, int div, const std::string& where)
{
    // A whole note is four quarters, 1920 ticks, so value 8 gives 240 and value 32 gives 60.
    uint32_t base = 4u * kTicksPerQuarter / static_cast<uint32_t>(value);
    uint32_t t = base;
    uint32_t add = base;
    // Each dot adds half of what the previous dot added: a double-dotted quarter is 480 + 240 +
    // 120 = 840. A 32nd (60) takes two dots (30, then 15), but a third would need half of 15 and
    // fails.
    for (int i = 0; i < dots; ++i) {
        if (add % 2)
            throw Fail{where + ": dotted value too short"};
        add /= 2;
        t += add;
    }
    // The ratio is applied to the dotted length. A triplet eighth is 240 * 2 / 3 = 160; a length
    // whose product is not divisible by div is refused rather than rounded.
    if ((t * mul) % div)
        throw Fail{where + ": tuplet value not a whole number of ticks"};
    return t * mul / div;
}

// Splits the rhythm at whitespace into tokens: an optional 'r' for a rest, the value, its dots,
// and an optional '~' that ties the note to the next one. A tuplet group opens with "t[" or "d["
// on its first token and closes with "]" on its last. total returns the length of the bar, rests
// included, and each Sound starts at the total reached before it.
std::vector<Sound> parseRhythm(const std::string& rhythm, const std::string& where, uint32_t& total)
{
    static const std::regex token(R"(^(r?)(1|2|4|8|16|32)(\.*)(~?)$)");
    std::vector<Sound> sounds;
    total = 0;
    bool tieOpen = false;
    int mul = 1, div = 1;
    bool inGroup = false;
    std::istringstream in(rhythm);
    std::string word;
    while (in >> word) {
        // The prefix is removed here and "]" below, so one word can both open and close a group
        // ("t[4]"). The size test sends a bare "t[" to the token check, where it fails.
        if (word.size() > 2 && word[1] == '[' && (word[0] == 't' || word[0] == 'd')) {
            if (inGroup)
                throw Fail{where + ": nested tuplet"};
            inGroup = true;
            mul = word[0] == 't' ? 2 : 3;
            div = word[0] == 't' ? 3 : 2;
            word = word.substr(2);
        }
        // The closing word's own ticks are still computed with the group's ratio; the ratio is
        // reset only after the note is counted.
        bool closes = !word.empty() && word.back() == ']';
        if (closes) {
            if (!inGroup)
                throw Fail{where + ": ']' without a tuplet"};
            word.pop_back();
        }
        std::smatch m;
        if (!std::regex_match(word, m, token))
            throw Fail{where + ": bad rhythm token \"" + word + "\""};
        uint32_t ticks = valueTicks(std::stoi(m[2]), static_cast<int>(m[3].length()), mul, div, where);
        bool rest = m[1].length() > 0;
        if (rest) {
            if (tieOpen)
                throw Fail{where + ": tie into a rest"};
            if (m[4].length() > 0)
                throw Fail{where + ": tied rest"};
        } else if (tieOpen) {
            // A note tied from the previous one only lengthens that sound, with no new onset: "4~
            // 8" gives one Sound at 0 lasting 720.
            sounds.back().duration += ticks;
        } else {
            sounds.push_back({total, ticks});
        }
        // Only a note can leave a tie open, because a rest carrying '~' has already been refused.
        tieOpen = !rest && m[4].length() > 0;
        total += ticks;
        if (closes) {
            inGroup = false;
            mul = div = 1;
        }
    }
    if (inGroup)
        throw Fail{where + ": tuplet not closed"};
    if (tieOpen)
        throw Fail{where + ": tie at the end of the bar"};
    return sounds;
}

// Each entry reads "NUMBER SERIES METER rhythm...", and everything after the meter is the rhythm.
// Figures come out in catalogue order, so the figure numbered n sits at index n - 1.
std::vector<Figure> parseFigures(const std::string& text)
{
    std::vector<Figure> figures;
    forEachEntry(text, "line", [&](const std::string& s, const std::string& where) {
        std::istringstream in(s);
        Figure f;
        std::string series, meter;
        if (!(in >> f.number >> series >> meter))
            throw Fail{where + ": expected number, series and meter"};
        // The remainder keeps its leading blank, which stripComment removes.
        std::getline(in, f.rhythm);
        f.rhythm = stripComment(f.rhythm);
        if (series != "Q" && series != "T" && series != "H")
            throw Fail{where + ": unknown series \"" + series + "\""};
        // The enumerators have the series letters as their values, so the letter itself selects Q,
        // T or H.
        f.series = static_cast<Series>(series[0]);
        static const std::regex meterForm(R"(^([1-9])/(2|4|8)$)");
        std::smatch m;
        if (!std::regex_match(meter, m, meterForm))
            throw Fail{where + ": bad meter \"" + meter + "\""};
        f.numerator = static_cast<uint8_t>(std::stoi(m[1]));
        f.denominator = static_cast<uint8_t>(std::stoi(m[2]));
        // Each figure must be numbered one more than the count already read, so a gap, a repeat or
        // a swapped pair fails here.
        if (f.number != static_cast<int>(figures.size()) + 1)
            throw Fail{where + ": figure " + std::to_string(f.number) + " out of order"};
        uint32_t total = 0;
        f.sounds = parseRhythm(f.rhythm, where, total);
        // In 6/8, barTicks is 1920 * 6 / 8 = 1440, which "4. 4." (720 + 720) fills. An empty
        // rhythm fails here because every meter has at least one beat. A bar of rests only fills
        // the bar and fails at the next check.
        if (total != f.barTicks())
            throw Fail{where + ": rhythm does not fill the bar"};
        if (f.sounds.empty())
            throw Fail{where + ": a figure needs at least one note"};
        figures.push_back(std::move(f));
    });
    return figures;
}

// "gm PROGRAM KEY" or "kit KIT KEY", optionally followed by "release C".
PartVoice parseVoice(const std::string& text, const std::string& where)
{
    // Program and key must both lie within 0..127. The release word is optional and needs a number
    // between kMinRelease and 0.
    std::istringstream in(text);
    std::string kind, word, extra;
    int program = -1, key = -1, release = 0;
    if (!(in >> kind >> program >> key) || (kind != "gm" && kind != "kit") || program < 0 || program > 127 ||
        key < 0 || key > 127)
        throw Fail{where + ": bad voice \"" + text + "\""};
    // Any fourth word must be "release" followed by a readable number within range; a number that
    // cannot be read counts as a bad release.
    if ((in >> word) && (word != "release" || !(in >> release) || release < kMinRelease || release > 0))
        throw Fail{where + ": bad release in \"" + text + "\""};
    if (in >> extra)
        throw Fail{where + ": bad voice \"" + text + "\""};
    return {kind == "kit", static_cast<uint8_t>(program), static_cast<uint8_t>(key), static_cast<int16_t>(release)};
}

// Each entry reads "PICTURE | NAME | RHYTHM VOICE | CLICK VOICE", and every column is trimmed.
// Entries are returned in table order.
std::vector<BandEntry> parseBands(const std::string& text)
{
    std::vector<BandEntry> bands;
    forEachEntry(text, "band table line", [&](const std::string& s, const std::string& where) {
        std::vector<std::string> cols;
        std::istringstream in(s);
        std::string col;
        while (std::getline(in, col, '|'))
            cols.push_back(stripComment(col));
        if (cols.size() != 4)
            throw Fail{where + ": expected 4 columns"};
        BandEntry e;
        try {
            // std::stoi signals an unreadable number with its own exceptions, so it is turned into
            // Fail here; otherwise parsed would not catch it.
            e.picture = std::stoi(cols[0]);
        } catch (...) {
            throw Fail{where + ": bad picture number"};
        }
        // Pictures are numbered from 0 with no gaps, so each entry's picture equals its row index.
        if (e.picture != static_cast<int>(bands.size()))
            throw Fail{where + ": pictures must be listed in order"};
        if (cols[1].empty())
            throw Fail{where + ": empty band name"};
        e.band.name = cols[1];
        e.band.rhythm = parseVoice(cols[2], where);
        e.band.click = parseVoice(cols[3], where);
        bands.push_back(std::move(e));
    });
    return bands;
}

// The parser's result, or nothing with the reason it failed in *error.
template <class T>
std::optional<T> parsed(T (*parse)(const std::string&), const std::string& text, std::string* error)
{
    try {
        // Only Fail is caught. The parsers turn their own input errors into Fail, and anything
        // else passes on to the caller.
        return parse(text);
    } catch (const Fail& f) {
        if (error)
            *error = f.reason;
    }
    return std::nullopt;
}

} // namespace

uint32_t Figure::barTicks() const
{
    // A 3/4 bar is 1920 * 3 / 4 = 1440 ticks.
    return 4u * kTicksPerQuarter * numerator / denominator;
}

uint32_t Figure::beatTicks() const
{
    // The click spacing comes from the series and not from the meter. T gives a dotted quarter
    // (720), H a half (960), and Q or any other value a quarter (480).
    switch (series) {
    case Series::SixEight:
        return kTicksPerQuarter * 3 / 2;
    case Series::Half:
        return kTicksPerQuarter * 2;
    case Series::Quarter:
        break;
    }
    return kTicksPerQuarter;
}

std::optional<std::vector<Figure>> parseCatalogue(const std::string& text, std::string* error)
{
    return parsed(parseFigures, text, error);
}

std::optional<std::vector<BandEntry>> parseBandTable(const std::string& text, std::string* error)
{
    return parsed(parseBands, text, error);
}

std::optional<std::string> readTextFile(const std::string& path, std::string* error)
{
    // Binary mode hands the bytes over unchanged; stripComment already trims a '\r' that is left
    // before the line break.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t articulated(uint32_t written)
{
    // A quarter loses min(120, 60) = 60 and sounds for 420 ticks; a 32nd (60) loses 15 and sounds
    // for 45.
    return written - std::min<uint32_t>(written / 4, 60);
}

// A figure numbered n becomes "motif" followed by n - 1 in three digits, so figure 1 is "motif
// 000". Clicks fall every beat through the first bar, and the rhythm sits in the second. For
// series T in 6/8, the bar is 1440 and the beat 720, giving clicks at 0 and 720, rhythm from 1440,
// and a length of 2880.
Motif figureMotif(const Figure& figure)
{
    char name[16];
    std::snprintf(name, sizeof name, "motif %03d", figure.number - 1);
    Motif m;
    m.name = name;
    m.numerator = figure.numerator;
    m.denominator = figure.denominator;
    const uint32_t bar = figure.barTicks();
    const uint32_t beat = figure.beatTicks();
    m.lengthTicks = 2 * bar;
    for (uint32_t t = 0; t < bar; t += beat)
        m.notes.push_back({t, 60, Part::Click, static_cast<uint8_t>(t == 0 ? 112 : 84)});
    for (const Sound& s : figure.sounds)
        m.notes.push_back({bar + s.tick, articulated(s.duration), Part::Rhythm, 100});
    return m;
}

// One 4/4 bar of two eighths, a quarter and a half, 240 + 240 + 480 + 960 = 1920 ticks, so it
// exactly fills lengthTicks.
Motif demoMotif()
{
    Motif m;
    char name[16];
    // kDemoMotif (560) places the demo's name right after the last figure motif when the figures
    // run 1..560, so the names stay distinct.
    std::snprintf(name, sizeof name, "motif %03d", kDemoMotif);
    m.name = name;
    m.numerator = 4;
    m.denominator = 4;
    const uint32_t q = kTicksPerQuarter;
    m.lengthTicks = 4 * q;
    const uint32_t onsets[][2] = {{0, q / 2}, {q / 2, q / 2}, {q, q}, {2 * q, 2 * q}};
    for (const auto& o : onsets)
        m.notes.push_back({o[0], articulated(o[1]), Part::Rhythm, 100});
    return m;
}

Style buildStyle(const std::vector<Figure>& figures, const std::vector<BandEntry>& bands)
{
    // The style's tick rate is the same constant all figure ticks were computed in, so the
    // writer's header matches the note times.
    Style s;
    s.ticksPerQuarter = kTicksPerQuarter;
    for (const Figure& f : figures)
        s.motifs.push_back(figureMotif(f));
    // The demo always comes after every figure motif.
    s.motifs.push_back(demoMotif());
    // Bands go into the style in reverse table order: the table's last row becomes the first band.
    for (auto it = bands.rbegin(); it != bands.rend(); ++it)
        s.bands.push_back(it->band);
    return s;
}

} // namespace cad::style
