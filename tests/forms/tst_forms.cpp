// SPDX-License-Identifier: GPL-3.0-or-later
// The forms run time: text <-> number, the generator, colour values.

#include "forms/Colors.h"
#include "forms/Conversions.h"
#include "ScriptedRandom.h"

#include <QColor>
#include <QPalette>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>

using namespace vuklan;

// Runs the text and number conversions over tables of rows, then checks the generator and the
// colour lookup with direct calls. Qt Test calls a slot whose name ends in _data first, then runs
// the slot without that ending once per row, so the columns of such a pair must match what QFETCH
// asks for in name and type. The slots share no state.
class TestForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();
    void randomValuesStayInRange();
    void reseedsDifferEvenWhenQuick();
    void colorValues();
};

void TestForms::textToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("digits") << "100" << 100.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("number then letters") << "12abc" << 12.0;
    QTest::newRow("leading blanks") << "  42" << 42.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+8" << 8.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("dangling exponent") << "4e" << 4.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("comma is not a decimal point") << "3,5" << 3.0;
    QTest::newRow("cyrillic") << "сто" << 0.0;
    QTest::newRow("too small") << "1e-400" << 0.0;
    QTest::newRow("too small, negative") << "-1e-400" << -0.0;
    // The text stands for 1e-401, far below the smallest double, so the underflow has to be found
    // without an exponent to look at.
    QTest::newRow("too small without an exponent") << "0." + QString(400, u'0') + "1" << 0.0;
    // This is 1.23456e-325, less than half the smallest subnormal of about 4.94e-324, so it rounds
    // to zero despite the large digits before the e.
    QTest::newRow("too small, many digits") << "123456e-330" << 0.0;
    QTest::newRow("smallest subnormal") << "5e-324" << 4.9406564584124654e-324;
    QTest::newRow("too large") << "1e400" << qInf();
    QTest::newRow("too large, negative") << "-1e400" << -qInf();
    // The value is 1e309, just over the largest double of about 1.8e308, though the part before
    // the e is below one.
    QTest::newRow("too large, small fraction") << "0.001e312" << qInf();
    QTest::newRow("too large without an exponent") << "1" + QString(400, u'0') << qInf();
}

void TestForms::textToNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // The slot hides the free function of the same name, so the call needs the namespace.
    const double read = vuklan::textToNumber(text);
    QCOMPARE(read, value);
    // QCOMPARE takes 0.0 and -0.0 as equal, so the sign needs a check of its own.
    QCOMPARE(std::signbit(read), std::signbit(value)); // -0 keeps its sign
}

void TestForms::numberToText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("three") << 3.0 << "3";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("million stays plain") << 1e6 << "1000000";
    QTest::newRow("fraction") << 2.5 << "2.5";
    QTest::newRow("negative") << -1.0 << "-1";
    QTest::newRow("huge") << 1e20 << "1E+20";
}

void TestForms::numberToText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::numberToText(value), text);
}

void TestForms::randomValuesStayInRange() {
    EngineRandom random = seededRandom(7);
    std::array<int, 100> hits{};
    for (int i = 0; i < 200000; ++i) {
        const double r = random.next();
        // A failed QVERIFY leaves the function, which guards the index below: 0.995 counts in slot
        // 99, but 1.0 would reach slot 100, past the end.
        QVERIFY(r >= 0.0 && r < 1.0);
        ++hits[std::size_t(r * 100)];
    }
    // 200000 draws over 100 slots average 2000 each, so a slot may stray by just under 300.
    for (int h : hits)
        QVERIFY2(h > 1700 && h < 2300, "values are not spread over the whole range");
}

void TestForms::reseedsDifferEvenWhenQuick() {
    // Two deals in the same moment must not repeat each other.
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 1000; ++i)
        seeds.insert(EngineRandom::systemSeed());
    QCOMPARE(seeds.size(), std::size_t(1000));

    EngineRandom a = seededRandom(5), b = seededRandom(5);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(a.next(), b.next());
}

void TestForms::colorValues() {
    QPalette palette;
    // The two system colours must follow the palette, so its roles get values that none of the
    // fixed colours has.
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    QCOMPARE(toQColor(colors::Blue, palette), QColor(0, 0, 255));
    QCOMPARE(toQColor(colors::Red, palette), QColor(255, 0, 0));
    QCOMPARE(toQColor(colors::Yellow, palette), QColor(255, 255, 0));
    QCOMPARE(toQColor(colors::DarkBlue, palette), QColor(0, 0, 128));
    QCOMPARE(toQColor(colors::SystemWindow, palette), QColor(1, 2, 3));
    QCOMPARE(toQColor(colors::SystemWindowText, palette), QColor(4, 5, 6));
}

QTEST_GUILESS_MAIN(TestForms)
#include "tst_forms.moc"
