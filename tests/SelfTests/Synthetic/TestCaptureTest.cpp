// The capture's length of a stretch, read strictly from "--seconds".

#include "SelfTests/Synthetic/TestCapture.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// Runs argument lists through the parser of the capture's length: a finite number is taken as it
// stands, even zero or a negative one, and a missing or malformed value gives five seconds.
TEST(TestCapture, ReadsTheSecondsStrictlyAndElseRecordsFive)
{
    // "1e999" overflows a double and " 2" has a leading blank, so both give 5. Of two "--seconds"
    // the first wins.
    const struct {
        QStringList arguments;
        double seconds;
    } cases[] = {
        {{"--capture", "--seconds", "2.5"}, 2.5},
        {{"--capture", "--seconds", "0"}, 0},
        {{"--capture", "--seconds", "-1"}, -1},
        {{"--capture", "--seconds", "word"}, 5},
        {{"--capture", "--seconds", "inf"}, 5},
        {{"--capture", "--seconds", "nan"}, 5},
        {{"--capture", "--seconds", "1e999"}, 5},
        {{"--capture", "--seconds", " 2"}, 5},
        {{"--capture", "--seconds"}, 5},
        {{"--capture"}, 5},
        {{"--seconds", "3", "--capture", "--seconds", "4"}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestCapture::seconds(c.arguments), c.seconds) << c.arguments.join(' ').toStdString();
}

} // namespace
} // namespace pm
