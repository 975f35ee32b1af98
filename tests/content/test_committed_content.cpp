// The shipped content: the committed style file agrees with the catalogue and
// the band table, the course is laid out as the menus expect, and every
// figure has its picture.
#include "content/Catalogue.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using namespace cad::content;
using namespace cad::style;

namespace {

const std::string kRepo = CAD_REPO_DIR;

struct Content {
    std::vector<Figure> figures;
    std::vector<BandEntry> bands;
    Style style;
    std::vector<uint8_t> styleBytes;
};

const Content& content()
{
    static Content c = [] {
        Content c;
        std::string error;
        auto figText = readTextFile(kRepo + "/resources/catalogue/figures.txt", &error);
        EXPECT_TRUE(figText) << error;
        auto figs = figText ? parseCatalogue(*figText, &error) : std::nullopt;
        EXPECT_TRUE(figs) << error;
        auto bandText = readTextFile(kRepo + "/resources/catalogue/bands.txt", &error);
        auto bands = bandText ? parseBandTable(*bandText, &error) : std::nullopt;
        EXPECT_TRUE(bands) << error;
        auto style = loadStyle(kRepo + "/resources/rythme.sty", &error);
        EXPECT_TRUE(style) << error;
        auto bytes = readTextFile(kRepo + "/resources/rythme.sty", &error);
        if (figs)
            c.figures = *figs;
        if (bands)
            c.bands = *bands;
        if (style)
            c.style = *style;
        if (bytes)
            c.styleBytes.assign(bytes->begin(), bytes->end());
        return c;
    }();
    return c;
}

using EarKey = std::pair<std::pair<int, int>, std::vector<Sound>>;

EarKey earKey(const Figure& f)
{
    return {{f.numerator, f.denominator}, f.sounds};
}

std::string meter(const Figure& f)
{
    return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

// The onsets of a figure's notes with its meter: what a percussive band lets the ear tell.
EarKey onsetKey(const Figure& f)
{
    std::vector<Sound> onsets;
    for (const Sound& s : f.sounds)
        onsets.push_back({s.tick, 0});
    return {{f.numerator, f.denominator}, onsets};
}

void expectDistinct(const std::vector<Figure>& figs, int first, int count, const std::string& what,
                    EarKey (*key)(const Figure&) = earKey)
{
    std::map<EarKey, int> seen;
    for (int n = first; n < first + count; ++n) {
        ASSERT_LE(n, static_cast<int>(figs.size()));
        auto [it, fresh] = seen.emplace(key(figs[n - 1]), n);
        EXPECT_TRUE(fresh) << what << ": figures " << it->second << " and " << n
                           << (key == earKey ? " sound the same" : " start their notes at the same times");
    }
}

} // namespace

TEST(CommittedStyle, HoldsEveryFigureTheDemoAndTheBands)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    EXPECT_EQ(c.style.ticksPerQuarter, 480);
    EXPECT_EQ(c.style.motifs.size(), 561u);
    EXPECT_EQ(c.style.bands.size(), 44u);
    EXPECT_EQ(c.bands.size(), 44u);
}

// Regenerating the style from the sources gives the committed file byte for byte.
TEST(CommittedStyle, IsExactlyWhatTheSourcesGenerate)
{
    const Content& c = content();
    EXPECT_TRUE(serializeStyle(buildStyle(c.figures, c.bands)) == c.styleBytes)
        << "resources/rythme.sty is out of date: run tools/content/regenerate";
}

TEST(CommittedStyle, EachMotifPlaysItsFigureAfterACountIn)
{
    const Content& c = content();
    ASSERT_GE(c.style.motifs.size(), 560u);
    ASSERT_EQ(c.figures.size(), 560u);
    for (size_t i = 0; i < 560; ++i) {
        const Figure& f = c.figures[i];
        const Motif& m = c.style.motifs[i];
        SCOPED_TRACE("motif " + std::to_string(i));
        EXPECT_EQ(m.numerator, f.numerator);
        EXPECT_EQ(m.denominator, f.denominator);
        const uint32_t bar = 1920u * f.numerator / f.denominator;
        const uint32_t beat = f.series == Series::Ternary ? 720 : f.series == Series::Half ? 960 : 480;
        EXPECT_EQ(m.lengthTicks, 2 * bar);

        std::vector<uint32_t> clicks;
        std::vector<Note> rhythm;
        for (const Note& n : m.notes)
            n.part == Part::Click ? clicks.push_back(n.tick) : rhythm.push_back(n);
        std::vector<uint32_t> beats;
        for (uint32_t t = 0; t < bar; t += beat)
            beats.push_back(t);
        EXPECT_EQ(clicks, beats);

        ASSERT_EQ(rhythm.size(), f.sounds.size());
        for (size_t k = 0; k < rhythm.size(); ++k) {
            EXPECT_EQ(rhythm[k].tick, bar + f.sounds[k].tick);
            // Written length, less a breath of a quarter of it (60 ticks at most).
            uint32_t written = f.sounds[k].duration;
            EXPECT_EQ(rhythm[k].duration, written - std::min<uint32_t>(written / 4, 60));
        }
    }
}

TEST(CommittedStyle, DemoMotifIsAShortPhraseWithoutClicks)
{
    const Content& c = content();
    ASSERT_EQ(c.style.motifs.size(), 561u);
    const Motif& demo = c.style.motifs[560];
    EXPECT_LE(demo.lengthTicks, 1920u);
    EXPECT_GE(demo.notes.size(), 3u);
    for (const Note& n : demo.notes) {
        EXPECT_EQ(n.part, Part::Rhythm);
        EXPECT_LE(n.tick + n.duration, demo.lengthTicks);
    }
}

TEST(CommittedStyle, BandListReadsInAlphabeticalOrder)
{
    const Content& c = content();
    const auto& bands = c.style.bands;
    ASSERT_EQ(bands.size(), 44u);
    // List row j shows style band 43 - j; the rows must already be sorted.
    for (int j = 0; j + 1 < 44; ++j) {
        const std::string& a = bands[43 - j].name;
        const std::string& b = bands[43 - (j + 1)].name;
        EXPECT_LT(a, b) << "rows " << j << " and " << j + 1;
        EXPECT_LT(QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive), 0);
        EXPECT_LT(QString::fromStdString(a).localeAwareCompare(QString::fromStdString(b)), 0);
    }
    // Row j is the band of instrument picture j in the band table.
    ASSERT_EQ(c.bands.size(), 44u);
    for (int j = 0; j < 44; ++j) {
        const Band& want = c.bands[j].band;
        const Band& got = bands[43 - j];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.rhythm.program, want.rhythm.program) << want.name;
        EXPECT_EQ(got.rhythm.drums, want.rhythm.drums) << want.name;
        EXPECT_EQ(got.rhythm.key, want.rhythm.key) << want.name;
        EXPECT_EQ(got.rhythm.release, want.rhythm.release) << want.name;
        EXPECT_TRUE(got.click.drums) << want.name << ": clicks are percussion";
    }
}

// A new player starts on row 23, the portable keyboard picture: a clear,
// melodic keyboard sound (General MIDI pianos are programs 0-7).
TEST(CommittedStyle, NewPlayersBandIsAKeyboard)
{
    const Content& c = content();
    ASSERT_EQ(c.style.bands.size(), 44u);
    const Band& b = c.style.bands[43 - 23];
    EXPECT_FALSE(b.rhythm.drums);
    EXPECT_LE(b.rhythm.program, 7);
    EXPECT_GE(b.rhythm.key, 60);
    EXPECT_LE(b.rhythm.key, 84);
}

TEST(Catalogue, SeriesAndMetersFollowTheFigureRanges)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    const struct {
        int first, last;
        Series series;
        std::set<std::string> meters;
    } ranges[] = {
        {1, 368, Series::Quarter, {"2/4", "3/4", "4/4"}},
        {369, 464, Series::Ternary, {"6/8"}},
        {465, 560, Series::Half, {"2/2", "3/2", "4/2"}},
    };
    for (const auto& r : ranges) {
        std::set<std::string> used;
        for (int n = r.first; n <= r.last; ++n) {
            const Figure& f = c.figures[n - 1];
            EXPECT_EQ(f.series, r.series) << "figure " << n;
            EXPECT_TRUE(r.meters.count(meter(f))) << "figure " << n << " in " << meter(f);
            used.insert(meter(f));
        }
        EXPECT_EQ(used, r.meters) << "every meter of the series is taught";
    }
}

// The first figure of each series is its plain beat: one note on every beat.
TEST(Catalogue, EachSeriesStartsWithItsPlainBeat)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    for (int n : {1, 369, 465}) {
        const Figure& f = c.figures[n - 1];
        const uint32_t beat = f.beatTicks();
        ASSERT_EQ(f.sounds.size(), f.barTicks() / beat) << "figure " << n;
        for (size_t k = 0; k < f.sounds.size(); ++k)
            EXPECT_EQ(f.sounds[k], (Sound{static_cast<uint32_t>(k * beat), beat})) << "figure " << n;
    }
}

TEST(Catalogue, FiguresOfEachLevelSoundDifferent)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    expectDistinct(c.figures, 1, 5, "level 1b");
    expectDistinct(c.figures, 6, 3, "level 1a");
    for (int n = 1; n <= 46; ++n)
        expectDistinct(c.figures, 8 * n - 7, 8, "level " + std::to_string(n));
    for (int n = 1; n <= 12; ++n) {
        expectDistinct(c.figures, 368 + 8 * n - 7, 8, "level " + std::to_string(100 + n));
        expectDistinct(c.figures, 464 + 8 * n - 7, 8, "level " + std::to_string(200 + n));
    }
}

// The exercise offers the eight figures of a level at once, and on a band whose
// notes die away two figures that differ only in how long a note is held sound
// alike: within a level, no two figures of one meter start their notes at the
// same times. (Game pools may hold such pairs: a fair question on a band that
// holds its notes.)
TEST(Catalogue, FiguresOfEachLevelAndMeterDifferInTheirOnsets)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    for (int first = 1; first <= 553; first += 8)
        expectDistinct(c.figures, first, 8, "level of figures " + std::to_string(first) + "-" +
                                                std::to_string(first + 7), onsetKey);
}

TEST(Catalogue, FiguresOfEachGamePoolSoundDifferent)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    const struct {
        int first, count;
    } pools[] = {{1, 40},    {1, 96},    {1, 144},   {1, 184},  {1, 240},  {1, 304},
                 {1, 344},   {1, 368},   {465, 32},  {465, 64}, {465, 96}, {369, 32},
                 {369, 64},  {369, 96}};
    for (const auto& p : pools)
        expectDistinct(c.figures, p.first, p.count,
                       "pool of " + std::to_string(p.count) + " from " + std::to_string(p.first));
}

// The quarter-note course brings in each new element at its stage and not before.
TEST(Catalogue, QuarterSeriesIntroducesElementsStageByStage)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    auto tokens = [](const Figure& f) {
        std::vector<std::string> out;
        std::string w;
        for (char ch : f.rhythm + " ") {
            if (ch == ' ' || ch == '[' || ch == ']') {
                if (!w.empty())
                    out.push_back(w);
                w.clear();
                if (ch == '[')
                    out.push_back("[");
            } else {
                w += ch;
            }
        }
        return out;
    };
    const struct {
        const char* element;
        int firstLevel;  // first level that may use it; it must appear there
        bool (*uses)(const std::vector<std::string>&);
    } elements[] = {
        {"rest", 2, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s[0] == 'r'; }); }},
        {"eighth", 6, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s.rfind("8", 0) == 0; }); }},
        {"eighth rest", 13, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s.rfind("r8", 0) == 0; }); }},
        {"sixteenth", 19, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s.find("16") != std::string::npos; }); }},
        {"dotted quarter or eighth", 24, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s.find("4.") != std::string::npos || s.find("8.") != std::string::npos; }); }},
        {"tie", 32, [](const auto& t) { return std::any_of(t.begin(), t.end(), [](auto& s) { return s.back() == '~'; }); }},
        {"triplet", 39, [](const auto& t) { return std::find(t.begin(), t.end(), "[") != t.end(); }},
    };
    for (const auto& e : elements) {
        bool seenAtStage = false;
        for (int level = 1; level <= 46; ++level) {
            for (int n = 8 * level - 7; n <= 8 * level; ++n) {
                bool used = e.uses(tokens(c.figures[n - 1]));
                if (level < e.firstLevel)
                    EXPECT_FALSE(used) << e.element << " already in figure " << n;
                if (level == e.firstLevel && used)
                    seenAtStage = true;
            }
        }
        EXPECT_TRUE(seenAtStage) << e.element << " is not taught at level " << e.firstLevel;
    }
}

TEST(FigurePictures, EveryFigureHasItsPictureAtTheSameSize)
{
    std::set<QByteArray> seen;
    for (int n = 100; n <= 660; ++n) {
        QString path = QString::fromStdString(kRepo) + QString("/resources/IMAGES/%1.png").arg(n);
        QImage img(path);
        ASSERT_FALSE(img.isNull()) << path.toStdString();
        EXPECT_EQ(img.width(), 233) << n;
        EXPECT_EQ(img.height(), 57) << n;
        QImage gray = img.convertToFormat(QImage::Format_Grayscale8);
        int dark = 0;
        for (int y = 0; y < gray.height(); ++y) {
            const uchar* row = gray.constScanLine(y);
            for (int x = 0; x < gray.width(); ++x)
                dark += row[x] < 128;
        }
        if (n == 100) {
            EXPECT_EQ(dark, 0) << "picture 100 is blank";
        } else {
            EXPECT_GT(dark, 200) << "picture " << n << " shows an engraved bar";
            QByteArray hash = QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(gray.constBits()), gray.sizeInBytes()),
                QCryptographicHash::Sha1);
            EXPECT_TRUE(seen.insert(hash).second) << "picture " << n << " repeats another figure's";
        }
    }
}

// Pictures are shown side by side on the exercise and game grids: the staff
// line, the darkest row across the picture, is on the same row in every one.
TEST(FigurePictures, StaffLineIsOnTheSameRowInEveryPicture)
{
    std::map<int, std::vector<int>> byRow;
    for (int n = 101; n <= 660; ++n) {
        QImage img(QString::fromStdString(kRepo) + QString("/resources/IMAGES/%1.png").arg(n));
        ASSERT_FALSE(img.isNull()) << n;
        const QImage gray = img.convertToFormat(QImage::Format_Grayscale8);
        int bestRow = -1, bestDark = -1;
        for (int y = 0; y < gray.height(); ++y) {
            const uchar* row = gray.constScanLine(y);
            const int dark = int(std::count_if(row, row + gray.width(), [](uchar v) { return v < 128; }));
            if (dark > bestDark)
                bestRow = y, bestDark = dark;
        }
        EXPECT_GE(bestDark, gray.width() * 9 / 10) << "picture " << n << ": the staff line spans the picture";
        byRow[bestRow].push_back(n);
    }
    std::string rows;
    for (const auto& [row, pictures] : byRow)
        rows += " row " + std::to_string(row) + ": " + std::to_string(pictures.size()) + " pictures (first " +
                std::to_string(pictures.front()) + ")";
    EXPECT_EQ(byRow.size(), 1u) << "staff lines on" << rows;
}

// Each picture was engraved from the rhythm the catalogue holds now: the
// manifest written with the pictures names the rhythm and the file's hash.
TEST(FigurePictures, ShowTheCatalogueAsItStands)
{
    const Content& c = content();
    ASSERT_EQ(c.figures.size(), 560u);
    std::string error;
    auto text = readTextFile(kRepo + "/resources/catalogue/pictures.txt", &error);
    ASSERT_TRUE(text) << error;
    std::vector<std::string> rows;
    std::string line;
    for (char ch : *text) {
        if (ch == '\n') {
            if (!line.empty() && line[0] != '#')
                rows.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    ASSERT_EQ(rows.size(), 560u);
    for (size_t i = 0; i < 560; ++i) {
        const Figure& f = c.figures[i];
        const int number = f.number + 100;
        QFile file(QString::fromStdString(kRepo) + QString("/resources/IMAGES/%1.png").arg(number));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << number;
        std::string digest =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
        std::string want = std::to_string(number) + " | " + meter(f) + " | " + f.rhythm + " | " + digest;
        EXPECT_EQ(rows[i], want) << "picture " << number
                                 << " does not show the catalogue's figure: run tools/content/regenerate";
    }
}

namespace {

// A level of the course as the catalogue's comments title it, with its figures' rhythms.
struct TitledLevel {
    std::string key;
    std::string title;
    std::vector<std::string> rhythms;
};

std::vector<TitledLevel> titledLevels(const std::string& text)
{
    std::vector<TitledLevel> levels;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("# level ", 0) == 0) {
            const size_t colon = line.find(": ");
            TitledLevel l;
            l.key = line.substr(8, line.find_first_of(" :", 8) - 8);
            l.title = colon == std::string::npos ? std::string() : line.substr(colon + 2);
            levels.push_back(l);
        } else if (!line.empty() && line[0] != '#' && !levels.empty()) {
            std::istringstream in(line);
            std::string number, series, meter, rhythm;
            in >> number >> series >> meter;
            std::getline(in, rhythm);
            levels.back().rhythms.push_back(rhythm);
        }
    }
    return levels;
}

// What a rhythm is written with: values and rests as written ("4.", "r8"),
// and "tie", "triplet", "duplet".
std::set<std::string> writtenElements(const std::string& rhythm)
{
    std::set<std::string> out;
    std::istringstream in(rhythm);
    std::string w;
    while (in >> w) {
        if (w.rfind("t[", 0) == 0 || w.rfind("d[", 0) == 0) {
            out.insert(w[0] == 't' ? "triplet" : "duplet");
            w = w.substr(2);
        }
        if (!w.empty() && w.back() == ']')
            w.pop_back();
        if (!w.empty() && w.back() == '~') {
            out.insert("tie");
            w.pop_back();
        }
        out.insert(w);
    }
    return out;
}

// The elements a level's title names. A word such as "eighth-note" only
// qualifies the next one ("the eighth-note triplet") and names nothing.
std::set<std::string> namedElements(std::string title)
{
    static const std::pair<const char*, const char*> phrases[] = {
        {"dotted quarter rest", "r4."}, {"whole rest", "r1"},     {"half rest", "r2"},
        {"quarter rest", "r4"},         {"eighth rest", "r8"},    {"sixteenth rest", "r16"},
        {"dotted whole", "1."},         {"dotted half", "2."},    {"dotted quarter", "4."},
        {"dotted eighth", "8."},        {"triplet", "triplet"},   {"duplet", "duplet"},
        {"tie", "tie"},                 {"whole", "1"},           {"half", "2"},
        {"quarter", "4"},               {"eighth", "8"},          {"sixteenth", "16"},
    };
    for (size_t at; (at = title.find("-note")) != std::string::npos;) {
        const size_t start = title.find_last_of(' ', at);
        title.replace(start == std::string::npos ? 0 : start, at + 5 - (start == std::string::npos ? 0 : start), "");
    }
    std::set<std::string> named;
    for (const auto& [phrase, element] : phrases)
        for (size_t at; (at = title.find(phrase)) != std::string::npos;) {
            named.insert(element);
            title.replace(at, std::string(phrase).size(), std::string(std::string(phrase).size(), ' '));
        }
    return named;
}

} // namespace

// The course's titles tell the truth: whatever a level's title names is in its
// figures, and whatever a level brings into its series for the first time is
// named by its title (the first level of each series starts from nothing).
TEST(Catalogue, LevelTitlesAgreeWithTheirFigures)
{
    std::string error;
    auto text = readTextFile(kRepo + "/resources/catalogue/figures.txt", &error);
    ASSERT_TRUE(text) << error;
    const auto levels = titledLevels(*text);
    ASSERT_EQ(levels.size(), 70u);
    std::map<char, std::set<std::string>> known;  // by series: the first digit of the level key
    std::set<char> started;
    for (const TitledLevel& l : levels) {
        SCOPED_TRACE("level " + l.key + ": " + l.title);
        ASSERT_EQ(l.rhythms.size(), 8u);
        std::set<std::string> used;
        for (const std::string& r : l.rhythms)
            used.merge(writtenElements(r));
        for (const std::string& e : namedElements(l.title))
            EXPECT_TRUE(used.count(e)) << "the title names " << e << ", no figure has it";
        const char series = l.key.size() == 3 ? l.key[0] : '0';
        std::set<std::string>& seen = known[series];
        if (started.insert(series).second) {
            seen = used;
            continue;
        }
        const std::set<std::string> named = namedElements(l.title);
        for (const std::string& e : used)
            if (!seen.count(e))
                EXPECT_TRUE(named.count(e)) << e << " appears here first and the title does not say so";
        seen.merge(used);
    }
}
