// Seeded randomness for the game, so headless runs repeat frame for frame.
#pragma once

#include <cstdint>

namespace platform {

class Random {
  public:
    static void Seed(uint64_t seed);
    // min inclusive, max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    // Both ends inclusive.
    static float Range(float min, float max);
    static float Value();  // 0..1

  private:
    static uint64_t Next();
};

}  // namespace platform
