/*
 * Parses numbers typed or stored as text, accepting a comma as the decimal point, and rounds
 * halves to even. The three converters differ in what they do outside their range: toInt16 and
 * typedValue return nothing, while storedValue clamps to the bounds.
 */
#include "engine/Numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace cad::engine {

std::optional<double> readNumber(const QString& text)
{
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^\s*([+-]?)(\d+(?:[.,]\d*)?|[.,]\d+)(?:[eE]([+-]?\d+))?\s*$)"));
    const auto m = kNumber.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString mantissa = m.captured(2);
    // The match is rebuilt with a dot, so " -1,5e2 " becomes "-1.5e2", which is -150.
    mantissa.replace(QLatin1Char(','), QLatin1Char('.'));
    QString literal = m.captured(1) + mantissa;
    if (m.capturedLength(3) > 0)
        literal += QLatin1Char('e') + m.captured(3);
    bool ok = false;
    const double v = literal.toDouble(&ok);
    // Values that are not finite are rejected, so every result is an ordinary double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double roundHalfEven(double v)
{
    const double floorV = std::floor(v);
    const double diff = v - floorV;
    if (diff < 0.5)
        return floorV;
    if (diff > 0.5)
        return floorV + 1;
    // -2.5 gives floor -3 and a difference of 0.5; fmod(-3, 2) is -1, so the result is -2.
    return std::fmod(floorV, 2.0) == 0 ? floorV : floorV + 1;
}

std::optional<int16_t> toInt16(const QString& text)
{
    const auto v = readNumber(text);
    if (!v)
        return std::nullopt;
    // Rounding happens before the range check: "32767.4" gives 32767, while "32767.5" rounds to
    // 32768 and is rejected.
    const double r = roundHalfEven(*v);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int> typedValue(const QString& text, const TypedRule& rule)
{
    const auto v = readNumber(text);
    if (!v)
        return std::nullopt;
    const bool aboveLow = rule.lowInclusive ? *v >= rule.low : *v > rule.low;
    // The bounds test uses the unrounded value. With the tempo rule, "0.4" passes the bounds but
    // rounds to 0, below spinMin 1, and "300.6" rounds to 301, above spinMax 300.
    if (!aboveLow || !(*v < rule.highExclusive))
        return std::nullopt;
    const double r = roundHalfEven(*v);
    if (r < rule.spinMin || r > rule.spinMax)
        return std::nullopt;
    return static_cast<int>(r);
}

int storedValue(const QString& text, int fallback, int lo, int hi)
{
    const auto v = readNumber(text);
    if (!v)
        return fallback;
    const double r = roundHalfEven(*v);
    // Out-of-range values are clamped, not rejected: "150" within 0..100 gives 100.
    if (r < lo)
        return lo;
    if (r > hi)
        return hi;
    return static_cast<int>(r);
}

} // namespace cad::engine
