/*
 * Checks that a CoreAudioError joins its operation and status into one sentence, with the status
 * as four quoted characters where it spells a code and as a plain number for -50.
 */
#include "AudioSystem/CoreAudioError.h"
#include "AudioSystem/AudioCode.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(CoreAudioError, DescribesTheOperationAndTheStatus)
{
    const CoreAudioError tap(AudioStatus::kBadDevice, QStringLiteral("Creating the system audio tap"));
    EXPECT_EQ(tap.localizedDescription(), QStringLiteral("Creating the system audio tap failed ('!dev')"));
    // The stored status is the same number that AudioCode::of gives for the characters in the
    // message.
    EXPECT_EQ(tap.status(), static_cast<OSStatus>(AudioCode::of("!dev")));
    EXPECT_STREQ(tap.what(), "Creating the system audio tap failed ('!dev')");

    const CoreAudioError parameter(-50, QStringLiteral("Reading 'uid ' of audio object 7"));
    EXPECT_EQ(parameter.localizedDescription(), QStringLiteral("Reading 'uid ' of audio object 7 failed (-50)"));
}

} // namespace
} // namespace pm
