#pragma once
// Generators for tests: a scripted sequence of values that logs every call, and a seeded engine.

#include "runtime/Random.h"

#include <QStringList>

#include <deque>

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values = {}, std::uint64_t seed = 1)
        : values_(std::move(values)), fallback_([seed]() mutable { return seed++; }) {}

    void push(double value) { values_.push_back(value); }

    // "randomize" and "next" in the order they came.
    QStringList log;
    int draws() const { return int(log.count(QStringLiteral("next"))); }
    int reseeds() const { return int(log.count(QStringLiteral("randomize"))); }

    void rtcRandomize() override {
        log << QStringLiteral("randomize");
        fallback_.rtcRandomize();
    }
    double rtcRandomNext() override {
        log << QStringLiteral("next");
        if (values_.empty())
            return fallback_.rtcRandomNext();
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
    EngineRandom fallback_; // once the script has run out
};

// The real engine with a reproducible run of seeds.
inline EngineRandom seededRandom(std::uint64_t seed) {
    return EngineRandom([seed]() mutable { return seed++; });
}
