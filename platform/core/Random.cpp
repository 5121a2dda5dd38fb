/*
 * Produces the game's random numbers from one 64-bit state that every draw advances, so the same
 * seed repeats a run only if the draws come in the same order.
 */
#include "platform/core/Random.h"

namespace platform {
namespace {
uint64_t state = 0x9E3779B97F4A7C15ull;
}

void Random::Seed(uint64_t seed) {
    state = seed * 0x9E3779B97F4A7C15ull + 1;
}

// splitmix64: small, fast, and the same on every standard library.
uint64_t Random::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as INT_MIN to INT_MAX would overflow an int.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly.
    return float(Next() >> 40) / float(1ull << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace platform
