/*
 * Converts millibels to linear gain: 2000 gives 10, and -2000 gives 0.1.
 */
#include "audio/Gain.h"

#include <cmath>

namespace cad::audio {

float gainFromMillibels(int32_t mB)
{
    if (mB <= kSilentMillibels)
        return 0.0f;
    return float(std::pow(10.0, double(mB) / 2000.0));
}

} // namespace cad::audio
