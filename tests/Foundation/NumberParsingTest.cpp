#include "Foundation/NumberParsing.h"

#include <QString>
#include <gtest/gtest.h>

using namespace pm;

TEST(NumberParsing, ReadsDoublesStrictly)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5}, {"-2", -2}, {"0", 0}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"16000", 16000},
        {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"\t1", std::nullopt},
        {"1,5", std::nullopt}, {"1,000", std::nullopt}, {"nan", std::nullopt}, {"NaN", std::nullopt},
        {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e400", std::nullopt}, {"12abc", std::nullopt},
        {"0x10", std::nullopt}, {"--1", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(NumberParsing::parseDouble(QString::fromLatin1(each.text)), each.value) << each.text;
}

TEST(NumberParsing, ReadsIntegersStrictly)
{
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"42", 42}, {"-7", -7}, {"0", 0}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt},
        {"", std::nullopt}, {" 4", std::nullopt}, {"4\n", std::nullopt}, {"1,000", std::nullopt},
        {"0x1F", std::nullopt}, {"seven", std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(NumberParsing::parseInteger(QString::fromLatin1(each.text)), each.value) << each.text;
}
