#include "shell/Random.h"

#include "shell/Clock.h"

#include <cmath>
#include <cstring>

namespace cad::shell {

namespace {

uint64_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

Random::Random(uint64_t s) : state_(s) {}

void Random::seed(uint64_t s) { state_ = s; }

void Random::Randomize()
{
    const double t = clock().secondsSinceMidnight();
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof t);
    std::memcpy(&bits, &t, sizeof bits);
    // Mixing, not replacing: the state already advanced since the last reseed
    // (or is advanced here), so an unchanged clock never restores an old state.
    uint64_t mix = state_ ^ bits;
    state_ = splitmix(mix) ^ static_cast<uint64_t>(clock().nowMs());
    next();
}

uint64_t Random::next() { return splitmix(state_); }

double Random::Rnd()
{
    // 53 random bits make a double in [0, 1).
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::draw(int a, int n)
{
    return a + static_cast<int>(std::floor(n * Rnd()));
}

Random& random()
{
    static Random r;
    return r;
}

} // namespace cad::shell
