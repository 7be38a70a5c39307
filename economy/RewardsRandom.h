#pragma once
// The random source of the slot machine and the reward flight: uniform integers and
// floats from one process-wide generator. Tests replace it with a scripted source.
#include <functional>
#include <random>

struct RewardsRandom {
    // An integer from min (inclusive) to max (exclusive); a replacement is given both bounds.
    static inline std::function<int(int minInclusive, int maxExclusive)> intSource;
    // A float from min to max (both inclusive).
    static inline std::function<float(float min, float max)> floatSource;

    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        if (intSource) return intSource(minInclusive, maxExclusive);
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
    }
    static float Range(float min, float max) {
        if (floatSource) return floatSource(min, max);
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(generator());
    }
    static void Seed(unsigned seed) { generator().seed(seed); }
    static void Reset() {
        intSource = nullptr;
        floatSource = nullptr;
    }

  private:
    static std::mt19937& generator() {
        static std::mt19937 g{std::random_device{}()};
        return g;
    }
};
