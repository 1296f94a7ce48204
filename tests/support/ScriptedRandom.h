// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generators for tests: a scripted sequence of values that logs every call, and a seeded engine.

#include "forms/Random.h"

#include <QStringList>

#include <deque>

namespace vuklan {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values = {}, std::uint64_t seed = 1)
        : values_(std::move(values)), fallback_([seed]() mutable { return seed++; }) {}

    void push(double value) { values_.push_back(value); }

    // "randomize" and "next" in the order they came (unless keepLog is off, for long runs).
    QStringList log;
    bool keepLog = true;
    int draws() const { return draws_; }
    int reseeds() const { return reseeds_; }

    void reseed() override {
        ++reseeds_;
        if (keepLog)
            log << QStringLiteral("randomize");
        fallback_.reseed();
    }
    double next() override {
        ++draws_;
        if (keepLog)
            log << QStringLiteral("next");
        if (values_.empty())
            return fallback_.next();
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
    int draws_ = 0;
    int reseeds_ = 0;
    EngineRandom fallback_; // once the script has run out
};

// The real engine with a reproducible run of seeds.
inline EngineRandom seededRandom(std::uint64_t seed) {
    return EngineRandom([seed]() mutable { return seed++; });
}

} // namespace vuklan
