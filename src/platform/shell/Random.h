// The one pseudo-random generator of the whole program.
#pragma once

#include <cstdint>

namespace cad::shell {

class Random {
public:
    explicit Random(uint64_t seed = 0x2545F4914F6CDD1DULL);
    // Sets the state exactly (tests).
    void seed(uint64_t s);
    // Reseeds from the clock; the clock is mixed into the current state, so two
    // reseeds within one clock tick still lead to different draws.
    void Randomize();
    // A number r with 0 <= r < 1.
    double Rnd();
    // A draw among n values starting at a: a + int(n * Rnd()).
    int draw(int a, int n);
private:
    uint64_t next();
    uint64_t state_;
};

// The program's generator.
Random& random();
inline void Randomize() { random().Randomize(); }
inline double Rnd() { return random().Rnd(); }

} // namespace cad::shell
