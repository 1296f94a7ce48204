// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vuklan {

namespace {
// Whether a decimal number ([-]digits[.digits][e[sign]digits]) that a double cannot hold is
// nearer to zero than any double, rather than beyond the largest.
bool tooSmallForADouble(const std::string& number) {
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const char* first = number.data() + e + 1;
        if (*first == '+')
            ++first;
        if (std::from_chars(first, number.data() + number.size(), exponent).ec != std::errc())
            exponent = *first == '-' ? -(1LL << 40) : (1LL << 40); // beyond any double either way
    }
    // The power of ten of the first digit that is not zero.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    if (firstDigit == std::string::npos)
        return true; // all zeros: nothing is smaller
    const long long power =
        firstDigit < point ? (long long)(point - firstDigit) - 1 : -(long long)(firstDigit - point);
    return power + exponent < 0;
}
} // namespace

double textToNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;

    // Collect the longest prefix that has the form of a decimal number.
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    qsizetype digits = 0;
    auto takeDigits = [&] {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            number += char(text[i++].unicode());
            ++digits;
        }
    };
    takeDigits();
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        takeDigits();
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        const qsizetype firstDigit = j;
        while (j < n && text[j] >= u'0' && text[j] <= u'9')
            exponent += char(text[j++].unicode());
        if (j > firstDigit)
            number += exponent;
    }
    if (number.front() == '+')
        number.erase(0, 1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for a double is infinity; too small is zero. Which one, the power of ten of
        // the first significant digit says, with the sign kept in both.
        const bool negative = number.front() == '-';
        return tooSmallForADouble(number) ? (negative ? -0.0 : 0.0)
                                          : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return value;
}

QString numberToText(double value) {
    if (value == 0.0)
        return QStringLiteral("0"); // no "-0"
    // Plain digits for every everyday magnitude, an exponent only for the very large or small.
    const double magnitude = std::fabs(value);
    const auto format = magnitude >= 1e-5 && magnitude < 1e15 ? std::chars_format::fixed
                                                              : std::chars_format::scientific;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
}

} // namespace vuklan
