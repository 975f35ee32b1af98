// Typed and stored numbers, the tempo factor and the key tables.
#include "engine/Numbers.h"
#include "engine/TempoFactor.h"

#include <gtest/gtest.h>

using namespace cad::engine;

TEST(TypedValues, TempoVolumeAndDurationRules)
{
    // Tempo takes 1 to 300, volume 0 to 100 and duration 1 to 998; the text is trimmed, may use a
    // comma, an exponent or a plus sign, and is rounded half to even before the range check, so
    // "0.4" becomes 0, valid only as a volume.
    struct Case { const char* text; std::optional<int> tempo, volume, duration; };
    const Case cases[] = {
        {"0", std::nullopt, 0, std::nullopt},
        {"1", 1, 1, 1},
        {"12.5", 12, 12, 12},
        {"12.7", 13, 13, 13},
        {"13.5", 14, 14, 14},
        {"300", 300, std::nullopt, 300},
        {"301", std::nullopt, std::nullopt, 301},
        {"100", 100, 100, 100},
        {"101", 101, std::nullopt, 101},
        {"100.5", 100, 100, 100},    // below 101, rounds to the even 100
        {"100.7", 101, std::nullopt, 101},
        {"300.6", std::nullopt, std::nullopt, 301},  // below 301 but rounds past the spin
        {"0.4", std::nullopt, 0, std::nullopt},      // above 0 but rounds to 0
        {"998", std::nullopt, std::nullopt, 998},
        {"999", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {" 42 ", 42, 42, 42},
        {"1e2", 100, 100, 100},
        {"12,5", 12, 12, 12},
        {"-5", std::nullopt, std::nullopt, std::nullopt},
        {"+7", 7, 7, 7},
        {"4 2", std::nullopt, std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // Each text is tried against all three rules, so one row shows how the same input fares as
        // tempo, volume and duration.
        EXPECT_EQ(typedValue(text, kTempoRule), c.tempo) << "tempo '" << c.text << "'";
        EXPECT_EQ(typedValue(text, kVolumeRule), c.volume) << "volume '" << c.text << "'";
        EXPECT_EQ(typedValue(text, kDurationRule), c.duration) << "duration '" << c.text << "'";
    }
}

TEST(TypedValues, RoundingHalvesToEven)
{
    // Ties go to the even neighbour for either sign: 2.5 gives 2, 3.5 gives 4, −1.5 gives −2;
    // anything off the tie, like 2.5001, goes to the nearest.
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                               {2.4999, 2}, {2.5001, 3}, {151.5, 152}, {154.5, 154}, {7, 7}};
    for (auto [v, r] : cases)
        EXPECT_EQ(roundHalfEven(v), r) << v;
}

TEST(TypedValues, SixteenBitConversion)
{
    struct Case { const char* text; std::optional<int16_t> value; };
    // The text is rounded the same way and must then fit in 16 bits: 32767 and −32768 pass, one
    // step past either fails.
    const Case cases[] = {{"23", 23}, {"-1", -1}, {"44", 44}, {"x", std::nullopt}, {"", std::nullopt},
                          {"2.5", 2}, {"3.5", 4}, {"32767", 32767}, {"32768", std::nullopt},
                          {"-32768", -32768}, {"-32769", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(toInt16(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(StoredValues, NonNumbersFallBackAndNumbersStayInRange)
{
    struct Case { const char* text; int fallback, lo, hi, expected; };
    // Non-numbers give the fallback (here 100 for volume, 100 for tempo, 300 for duration, 23 for
    // band); numbers are rounded and clamped, so 5000 gives 999, 0 gives 1 and −3 gives 0.
    const Case cases[] = {
        {"80", kDefaultVolume, 0, 100, 80},   {"abc", kDefaultVolume, 0, 100, 100}, {"", kDefaultTempo, 1, 300, 100},
        {"x", kDefaultDuration, 1, 999, 300}, {"5000", kDefaultDuration, 1, 999, 999}, {"0", kDefaultDuration, 1, 999, 1},
        {"-3", kDefaultVolume, 0, 100, 0},    {"12.5", kDefaultTempo, 1, 300, 12},  {"n/a", kDefaultBand, 0, 43, 23},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedValue(QString::fromLatin1(c.text), c.fallback, c.lo, c.hi), c.expected) << c.text;
}

TEST(TempoFactor, ScaledTempoBySeries)
{
    struct Case { int tempo; Series series; int16_t sent; };
    // Quarter keeps the tempo, half doubles it, and ternary multiplies it by 1.5 rounded half to
    // even: 101 gives 151.5 and so 152, 103 gives 154.5 and so 154, 1 gives 1.5 and so 2.
    const Case cases[] = {
        {1, Series::Ternary, 2},     {3, Series::Ternary, 4},     {5, Series::Ternary, 8},
        {101, Series::Ternary, 152}, {103, Series::Ternary, 154}, {299, Series::Ternary, 448},
        {300, Series::Ternary, 450}, {100, Series::Ternary, 150}, {120, Series::Half, 240},
        {121, Series::Half, 242},    {300, Series::Half, 600},    {1, Series::Half, 2},
        {1, Series::Quarter, 1},     {300, Series::Quarter, 300}, {150, Series::Half, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaledTempo(c.tempo, c.series), c.sent) << c.tempo << " series " << int(c.series);
}

TEST(TempoFactor, KeyTablesAreExactTexts)
{
    using S = std::optional<Series>;
    struct Case { const char* key; S level; S game; };
    // Keys match only as exact texts, so "01", "1A", " 1" and "Score1" find nothing; the cases
    // mark range ends: level keys 1a, 1b and 1 to 46 are quarter, 101 to 112 ternary, 201 to 212
    // half, and game keys 1, 2, 3 and score1 to score14 split quarter, half, ternary at 8/9 and
    // 11/12.
    const Case cases[] = {
        {"1a", Series::Quarter, std::nullopt},   {"1b", Series::Quarter, std::nullopt},
        {"1", Series::Quarter, Series::Quarter}, {"2", Series::Quarter, Series::Half},
        {"3", Series::Quarter, Series::Ternary}, {"46", Series::Quarter, std::nullopt},
        {"47", std::nullopt, std::nullopt},      {"100", std::nullopt, std::nullopt},
        {"101", Series::Ternary, std::nullopt},  {"112", Series::Ternary, std::nullopt},
        {"113", std::nullopt, std::nullopt},     {"201", Series::Half, std::nullopt},
        {"212", Series::Half, std::nullopt},     {"213", std::nullopt, std::nullopt},
        {"0", std::nullopt, std::nullopt},       {"", std::nullopt, std::nullopt},
        {"01", std::nullopt, std::nullopt},      {"1A", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},      {"score1", std::nullopt, Series::Quarter},
        {"score8", std::nullopt, Series::Quarter}, {"score9", std::nullopt, Series::Half},
        {"score11", std::nullopt, Series::Half}, {"score12", std::nullopt, Series::Ternary},
        {"score14", std::nullopt, Series::Ternary}, {"score15", std::nullopt, std::nullopt},
        {"score0", std::nullopt, std::nullopt},  {"Score1", std::nullopt, std::nullopt},
        {"score01", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(seriesOfKey(KeyTable::Levels, key), c.level) << "level key '" << c.key << "'";
        EXPECT_EQ(seriesOfKey(KeyTable::Games, key), c.game) << "game key '" << c.key << "'";
    }
}

TEST(TempoFactor, MeterCodesAndListeningPages)
{
    // Meter codes are exact texts too: "44", "68" and "22" map to quarter, ternary and half, and
    // "24" to none.
    EXPECT_EQ(seriesOfMeterCode("44"), Series::Quarter);
    EXPECT_EQ(seriesOfMeterCode("68"), Series::Ternary);
    EXPECT_EQ(seriesOfMeterCode("22"), Series::Half);
    EXPECT_EQ(seriesOfMeterCode("24"), std::nullopt);
    struct Case { int start; std::optional<Series> series; };
    // The starts that count here step by 27 from each series' first motif: 0 to 351 quarter, 368
    // to 449 ternary, 464 to 545 half; 13 falls between steps, while 378, 476, 572 and −27 lie
    // outside the ranges.
    const Case cases[] = {{0, Series::Quarter},   {27, Series::Quarter},  {351, Series::Quarter},
                          {378, std::nullopt},    {13, std::nullopt},     {368, Series::Ternary},
                          {449, Series::Ternary}, {476, std::nullopt},    {464, Series::Half},
                          {545, Series::Half},    {572, std::nullopt},    {-27, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(seriesOfPageStart(c.start), c.series) << c.start;
    // Each series' beat motif is the first page start of its range.
    EXPECT_EQ(beatMotif(Series::Quarter), 0);
    EXPECT_EQ(beatMotif(Series::Ternary), 368);
    EXPECT_EQ(beatMotif(Series::Half), 464);
}
