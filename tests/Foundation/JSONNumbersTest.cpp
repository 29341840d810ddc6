/*
 * Checks which JSON values are taken as integers: whole ones within range, however they are
 * written, but no fractions, no other kinds and no text that holds digits.
 */
#include "Foundation/JSONNumbers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;

TEST(JSONNumbers, AnIntegerIsAWholeNumberThatFitsAndAPositiveOneIsAboveZero)
{
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so it must not be rounded on the
    // way.
    const struct {
        const char* json;
        std::optional<qint64> integer;
    } cases[] = {
        {"441", 441},
        {"-3", -3},
        {"-7", -7},
        {"0", 0},
        {"5.0", 5},
        {"3.0", 3},
        {"1e3", 1000},
        {"9007199254740993", 9007199254740993},
        {"9223372036854775807", std::nullopt},
        {"1e19", std::nullopt},
        {"-1e19", std::nullopt},
        {"1.5", std::nullopt},
        {"2.5", std::nullopt},
        {"-0.25", std::nullopt},
        {"\"7\"", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& c : cases) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(R"({"n":)") + c.json + '}');
        ASSERT_TRUE(document.isObject()) << c.json;
        const QJsonValue value = document.object().value(QStringLiteral("n"));
        EXPECT_EQ(JSONNumbers::integer(value), c.integer) << c.json;
        // An empty optional compares as less than 0, so rows without an integer expect none here
        // too, as do 0 and -3.
        EXPECT_EQ(JSONNumbers::positiveInteger(value), c.integer > 0 ? c.integer : std::nullopt) << c.json;
    }
    EXPECT_EQ(JSONNumbers::integer(QJsonValue(QJsonValue::Undefined)), std::nullopt);
}
