// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reseedable random generator of the run time. The game draws through this interface so that
// tests can put in a seeded engine or a scripted sequence of values.

#include <cstdint>
#include <functional>
#include <random>

namespace vuklan {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Reseeds the generator; the game does it once before every deal.
    virtual void reseed() = 0;
    // The next value r, 0 <= r < 1.
    virtual double next() = 0;
};

// A 64-bit Mersenne Twister. Each reseed takes a fresh seed from the seeder; by default that mixes
// the operating system's entropy with a nanosecond clock, so two quick deals never share a seed.
class EngineRandom final : public RandomSource {
public:
    using Seeder = std::function<std::uint64_t()>;

    EngineRandom();
    explicit EngineRandom(Seeder seeder);

    void reseed() override;
    double next() override;

    static std::uint64_t systemSeed();

private:
    Seeder seeder_;
    std::mt19937_64 engine_;
};

} // namespace vuklan
