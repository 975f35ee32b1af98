// Reading numbers typed or stored as text, and the rounding the screens use.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace cad::engine {

// The value of a text that reads as a number: blanks around it, a sign, digits
// with a decimal point (or comma) and an exponent are accepted; nothing else.
std::optional<double> readNumber(const QString& text);

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
double roundHalfEven(double v);

// A text as a 16-bit whole number (rounded halves to even); nothing when it is
// not a number or falls outside -32768..32767.
std::optional<int16_t> toInt16(const QString& text);

// The rule of a typed value: the text reads as a number v with
// low < v (or low <= v when lowInclusive) and v < highExclusive, and v rounded
// lies within spinMin..spinMax. Returns the rounded value, or nothing.
struct TypedRule {
    double low;
    bool lowInclusive;
    double highExclusive;
    int spinMin;
    int spinMax;
};
std::optional<int> typedValue(const QString& text, const TypedRule& rule);

inline constexpr TypedRule kTempoRule{0, false, 301, 1, 300};
inline constexpr TypedRule kVolumeRule{0, true, 101, 0, 100};
inline constexpr TypedRule kDurationRule{0, false, 999, 1, 999};

// A value stored as text: its rounded number, kept within lo..hi, when it reads
// as a number; the fallback otherwise.
int storedValue(const QString& text, int fallback, int lo, int hi);

// Defaults of a stored value that does not read as a number.
inline constexpr int kDefaultVolume = 100;
inline constexpr int kDefaultTempo = 100;
inline constexpr int kDefaultDuration = 300;
inline constexpr int kDefaultBand = 23;

} // namespace cad::engine
