#include "Foundation/DoubleText.h"

#include <gtest/gtest.h>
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
