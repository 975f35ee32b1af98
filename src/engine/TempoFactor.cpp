/*
 * Maps the various keys and codes the screens use (level keys, game keys with "score" numbers,
 * meter codes and motif page starts) to one of three series. From a series it derives the scaled
 * tempo and the first beat motif slot.
 */
#include "engine/TempoFactor.h"

#include "engine/Numbers.h"

namespace cad::engine {

namespace {

// The whole number of a text made only of decimal digits (no sign, no blanks)
// within lo..hi, so that "01" or " 1" match no key.
std::optional<int> plainNumber(const QString& text, int lo, int hi)
{
    // A leading zero rejects "0" too, and more than four characters is refused before toInt is
    // called.
    if (text.isEmpty() || text.size() > 4 || text.startsWith(QLatin1Char('0')))
        return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int v = text.toInt();
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}

std::optional<int> scoreNumber(const QString& key)
{
    static const QString kPrefix = QStringLiteral("score");
    if (!key.startsWith(kPrefix))
        return std::nullopt;
    // "score7" gives 7, "score10" gives 10, and "score15" or "score07" give nothing.
    return plainNumber(key.mid(kPrefix.size()), 1, 14);
}

} // namespace

std::optional<Series> seriesOfLevelKey(const QString& key)
{
    if (key == QLatin1String("1a") || key == QLatin1String("1b"))
        return Series::Quarter;
    const auto n = plainNumber(key, 1, 212);
    if (!n)
        return std::nullopt;
    // Keys 47..100 and 113..200 fall through to nothing.
    if (*n <= 46)
        return Series::Quarter;
    if (*n >= 101 && *n <= 112)
        return Series::Ternary;
    if (*n >= 201 && *n <= 212)
        return Series::Half;
    return std::nullopt;
}

std::optional<Series> seriesOfGameKey(const QString& key)
{
    if (key == QLatin1String("1"))
        return Series::Quarter;
    if (key == QLatin1String("3"))
        return Series::Ternary;
    if (key == QLatin1String("2"))
        return Series::Half;
    const auto n = scoreNumber(key);
    if (!n)
        return std::nullopt;
    if (*n <= 8)
        return Series::Quarter;
    // Scores 9, 10 and 11 fall through to Half.
    if (*n >= 12)
        return Series::Ternary;
    return Series::Half;
}

std::optional<Series> seriesOfKey(KeyTable table, const QString& key)
{
    return table == KeyTable::Levels ? seriesOfLevelKey(key) : seriesOfGameKey(key);
}

std::optional<Series> seriesOfMeterCode(const QString& code)
{
    if (code == QLatin1String("44"))
        return Series::Quarter;
    if (code == QLatin1String("68"))
        return Series::Ternary;
    if (code == QLatin1String("22"))
        return Series::Half;
    return std::nullopt;
}

std::optional<Series> seriesOfPageStart(int pageStart)
{
    struct Pages { int first; int count; Series series; };
    // Each series spans count pages of 27 slots; the quarter pages start at 0, 27, …, 351.
    static constexpr Pages kPages[] = {{0, 14, Series::Quarter}, {368, 4, Series::Ternary}, {464, 4, Series::Half}};
    constexpr int kPerPage = 27;
    for (const auto& p : kPages) {
        const int offset = pageStart - p.first;
        // 395 is 368 + 27, the second ternary page; 476 lies 12 past 464 and matches nothing.
        if (offset >= 0 && offset % kPerPage == 0 && offset / kPerPage < p.count)
            return p.series;
    }
    return std::nullopt;
}

int16_t scaledTempo(int tempo, Series series)
{
    switch (series) {
    case Series::Quarter:
        return static_cast<int16_t>(tempo);
    case Series::Ternary:
        // A ternary tempo of 101 gives 151.5, which rounds to 152; 103 gives 154.5, which rounds
        // to 154.
        return static_cast<int16_t>(roundHalfEven(double(tempo) * 3.0 / 2.0));
    case Series::Half:
        return static_cast<int16_t>(tempo * 2);
    }
    return static_cast<int16_t>(tempo);
}

int beatMotif(Series series)
{
    switch (series) {
    case Series::Quarter:
        // These slots are the first page start of each series in kPages.
        return 0;
    case Series::Ternary:
        return 368;
    case Series::Half:
        return 464;
    }
    return 0;
}

} // namespace cad::engine
