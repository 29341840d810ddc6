/*
 * Checks that numbers turn into the shortest text that still identifies them, for double and float
 * arguments alike. Float text must also read back as the very same float.
 */
#include "Foundation/DoubleText.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace pm;

TEST(DoubleText, WritesTheShortestDigitsWithAFractionForWholeNumbers)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {48000, "48000.0"}, {44100, "44100.0"}, {44100.5, "44100.5"}, {0.1, "0.1"}, {0, "0.0"},
        {-2, "-2.0"}, {1.0 / 3, "0.3333333333333333"}, {1e21, "1e+21"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleText::text(c.value), QLatin1String(c.text)) << c.text;
}

TEST(DoubleText, WritesAFloatWithTheFewestDigitsThatReadBackAsThatFloat)
{
    // The float overload needs its own digits: 0.1f must give 0.1, not 0.10000000149011612, which
    // is what its value looks like once widened to double. 0.49999997 is the float next below 0.5.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"}, {1.0f, "1.0"}, {0.1f, "0.1"}, {0.00001f, "1e-05"},
        {std::nextafter(0.5f, 0.0f), "0.49999997"}, {0.35355338f, "0.35355338"}, {1.0f / 3, "0.33333334"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleText::text(c.value), QLatin1String(c.text)) << c.text;
        EXPECT_EQ(DoubleText::text(c.value).toFloat(), c.value) << c.text;
    }
}
