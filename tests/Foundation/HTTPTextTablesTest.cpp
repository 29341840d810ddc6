/*
 * Checks three separate sources of wording: phrases for HTTP status codes, sentences for URL
 * errors and sizes of files. The expected strings are exact, down to case and full stops.
 */
#include "Foundation/ByteCountFormatter.h"
#include "Foundation/HTTPStatusText.h"
#include "Foundation/URLError.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(HTTPStatusText, GivesThePlatformsLowerCaseWordsAndClassWordsForOthers)
{
    // A code without words of its own gets those of its hundred: 299 is a success and 418 a client
    // error.
    const std::pair<int, const char*> cases[] = {
        {502, "bad gateway"}, {404, "not found"}, {401, "unauthorized"}, {402, "payment required"},
        {408, "request timed out"}, {429, "too many requests"}, {500, "internal server error"},
        {503, "service unavailable"}, {504, "gateway timed out"}, {200, "no error"},
        {299, "success"}, {418, "client error"}, {599, "server error"}, {103, "informational"}, {399, "redirected"},
    };
    for (const auto& [status, words] : cases)
        EXPECT_EQ(HTTPStatusText::localizedString(status), QString::fromUtf8(words)) << status;
}

TEST(URLError, KeepsItsCodeAndUsesThePlatformsSentenceUnlessToldOtherwise)
{
    EXPECT_EQ(URLError(URLError::timedOut).localizedDescription(), "The request timed out.");
    EXPECT_EQ(URLError(URLError::networkConnectionLost).localizedDescription(), "The network connection was lost.");
    EXPECT_EQ(URLError(URLError::notConnectedToInternet).localizedDescription(),
              "The Internet connection appears to be offline.");
    EXPECT_EQ(URLError(-4242).localizedDescription(), "An unknown error occurred.");

    // A description given here replaces the sentence of the code, while the code itself stays as
    // it was.
    URLError::UserInfo info;
    info.localizedDescription = QStringLiteral("Explained.");
    info.failingURL = QStringLiteral("https://example.com/a");
    const URLError explained(URLError::timedOut, info);
    EXPECT_EQ(explained.code(), -1001);
    EXPECT_EQ(explained.localizedDescription(), "Explained.");
    // what() has to carry the replaced text too, not the sentence for the code.
    EXPECT_STREQ(explained.what(), "Explained.");
    EXPECT_EQ(explained.userInfo().failingURL, "https://example.com/a");
}

TEST(ByteCountFormatter, WritesFileSizesInDecimalUnitsWithThePlatformsPrecision)
{
    // Rounding can move a size to the next unit: 999'999 would be 1000 KB and is written 1 MB,
    // while 999'499 stays at 999 KB. KB has no decimals, MB at most one and GB at most two, and a
    // zero at the end is dropped, so 8'000'000 gives 8 MB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 bytes"}, {1, "1 byte"}, {999, "999 bytes"}, {1000, "1 KB"}, {1499, "1 KB"}, {1500, "2 KB"},
        {999'499, "999 KB"}, {999'999, "1 MB"}, {7'340'057, "7.3 MB"}, {8'000'000, "8 MB"}, {12'345'678, "12.3 MB"},
        {999'960'000, "1 GB"}, {1'234'567'890, "1.23 GB"}, {2'000'000'000'000, "2 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountFormatter::fileString(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(ByteCountFormatter, SpellsOutZeroOnlyWhereAskedAndLeavesOtherCountsAlone)
{
    using ByteCountFormatter::Zero;
    // A negative count keeps its sign and takes its unit by size: -1000 is -1 KB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "Zero KB"}, {1, "1 byte"}, {999, "999 bytes"}, {3'200'000, "3.2 MB"}, {-1000, "-1 KB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountFormatter::fileString(bytes, Zero::spelledOut), QString::fromUtf8(text)) << bytes;
    EXPECT_EQ(ByteCountFormatter::fileString(0, Zero::asNumber), "0 bytes");
}
