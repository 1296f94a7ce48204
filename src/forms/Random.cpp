// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Random.h"

#include <chrono>

namespace vuklan {

// Turns a 64-bit engine's output into doubles, seeding the engine from the stored seeder at
// construction and again at each reseed. The default constructor passes systemSeed as that seeder.
EngineRandom::EngineRandom() : EngineRandom(&EngineRandom::systemSeed) {}

// seeder_ is declared before engine_ in the class, so it is already set when its call gives the
// first seed.
EngineRandom::EngineRandom(Seeder seeder) : seeder_(std::move(seeder)), engine_(seeder_()) {}

void EngineRandom::reseed() {
    engine_.seed(seeder_());
}

double EngineRandom::next() {
    // The top 53 bits make a double exactly; the result never reaches 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

std::uint64_t EngineRandom::systemSeed() {
    std::random_device device;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{device(), device(), std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    std::uint32_t words[2];
    seq.generate(words, words + 2);
    return (std::uint64_t(words[0]) << 32) | words[1];
}

} // namespace vuklan
