// Levels in hundredths of a decibel (millibels), as the volume controls give them.
#pragma once

#include <cstdint>

namespace cad::audio {

// The level at and below which nothing is heard.
inline constexpr int32_t kSilentMillibels = -10000;

// Linear gain of a level: 10^(mB / 2000), and 0 at kSilentMillibels and below.
float gainFromMillibels(int32_t mB);

} // namespace cad::audio
