/*
 * Checks that an AudioSystemError joins an operation and a status into one sentence, the same
 * through localizedDescription() and what(), and that the number can be read back.
 */
#include "AudioSystem/AudioSystemError.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(AudioSystemError, DescribesTheOperationAndTheStatus)
{
    using Status = AudioSystemError::Status;
    // The first value of a row is either a Status, shown as four quoted characters, or a bare
    // code, shown as a number.
    const struct {
        AudioSystemError error;
        const char* description;
    } cases[] = {
        {{Status::badDevice, QStringLiteral("Creating the system audio tap")},
         "Creating the system audio tap failed ('!dev')"},
        {{Status::unspecified, QStringLiteral("Reading the system audio format")},
         "Reading the system audio format failed ('what')"},
        {{Status::notRunning, QStringLiteral("Recording from audio device 7")},
         "Recording from audio device 7 failed ('stop')"},
        {{Status::unsupported, QStringLiteral("Creating a 0-channel 48000.0 Hz format")},
         "Creating a 0-channel 48000.0 Hz format failed ('unop')"},
        {{-111, QStringLiteral("Starting audio device 7")}, "Starting audio device 7 failed (-111)"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.error.localizedDescription(), QString::fromUtf8(test.description));
        EXPECT_STREQ(test.error.what(), test.description);
    }
    // The indexes are positions in the table above, so a new row belongs at its end.
    EXPECT_EQ(cases[0].error.status(), Status::badDevice);
    // No Status matches -111, so status() is empty while code() keeps the number.
    EXPECT_EQ(cases[4].error.status(), std::nullopt);
    EXPECT_EQ(cases[4].error.code(), -111);
}

} // namespace
} // namespace pm
