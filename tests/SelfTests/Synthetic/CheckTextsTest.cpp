// The values the synthetic checks write into their failure lines.

#include "SelfTests/Synthetic/CheckTexts.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(CheckTexts, QuotesAndEscapesTextsAndLists)
{
    const struct {
        QString text;
        const char* quoted;
    } cases[] = {
        {"Line one\nLine two", R"("Line one\nLine two")"},
        {"say \"hi\"\t\\", R"("say \"hi\"\t\\")"},
        {QString("bell") + QChar(7), R"("bell\u{7}")"},
        {"", R"("")"},
        {"caf\u00E9 \u2026", "\"caf\u00E9 \u2026\""},
    };
    // The expected texts are UTF-8 bytes and have to be decoded before comparing, which matters
    // for the accented case. Accents and the ellipsis stay as they are, while the bell character
    // is written as its hexadecimal code.
    for (const auto& c : cases)
        EXPECT_EQ(CheckTexts::quoted(c.text), QString::fromUtf8(c.quoted)) << c.quoted;
    EXPECT_EQ(CheckTexts::list({"https://a/", "missing value", ""}), R"(["https://a/", "missing value", ""])");
    EXPECT_EQ(CheckTexts::list({}), "[]");
}

TEST(CheckTexts, WritesOptionalTextsAndAttendees)
{
    EXPECT_EQ(CheckTexts::optional(std::nullopt), "nil");
    // A text that is present comes out without quotes here, unlike in a list.
    EXPECT_EQ(CheckTexts::optional(QString("x")), "x");
    // An attendee without an address is written as the quoted name alone, and an empty name still
    // shows as a pair of quotes.
    const QList<CalendarEvent::Attendee> attendees{{"Ada Lovelace", QString("ada@example.com")}, {"", std::nullopt}};
    EXPECT_EQ(CheckTexts::attendees(attendees), R"(["Ada Lovelace" <ada@example.com>, ""])");
    EXPECT_EQ(CheckTexts::attendees(std::optional<QList<CalendarEvent::Attendee>>()), "nil");
}

TEST(CheckTexts, WritesNumbersAndSegments)
{
    // A whole number keeps one decimal, so 21 is written 21.0.
    EXPECT_EQ(CheckTexts::numbers({15.625, 21, 0.1}), "[15.625, 21.0, 0.1]");
    EXPECT_EQ(CheckTexts::numbers({}), "[]");
    const QList<Transcript::Segment> segments{{3.0, QString("Anna"), "Um, \"hi\""}, {std::nullopt, std::nullopt, "%1 (applause)"}};
    // The raw string needs its own delimiter x, because the text holds a closing parenthesis
    // followed by a quote, which would end a plain one early. The %1 in the segment must come out
    // untouched.
    EXPECT_EQ(CheckTexts::segments(segments), R"x([{3.0, "Anna", "Um, \"hi\""}, {nil, nil, "%1 (applause)"}])x");
}

} // namespace
} // namespace pm
