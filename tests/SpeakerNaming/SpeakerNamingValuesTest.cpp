#include "SpeakerNaming/SpeakerNamingPlayButton.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(SpeakerNamingValues, ThePlayButtonOffersTheSampleUntilItPlaysThenStopsIt)
{
    const struct {
        bool hasSample;
        bool playing;
        SpeakerNamingPlayButton::Look look;
    } cases[] = {
        {false, false, {false, false, "play.fill", "Play a sample of Speaker 2", "Play a sample of Speaker 2"}},
        {true, false, {true, false, "play.fill", "Play a sample of Speaker 2", "Play a sample of Speaker 2"}},
        {true, true, {true, true, "stop.fill", "Stop", "Stop the sample"}},
    };
    for (const auto& c : cases) {
        const SpeakerNamingPlayButton::Look look = SpeakerNamingPlayButton::look("Speaker 2", c.hasSample, c.playing);
        EXPECT_EQ(look.enabled, c.look.enabled) << c.hasSample << c.playing;
        EXPECT_EQ(look.playing, c.look.playing) << c.hasSample << c.playing;
        EXPECT_EQ(look.symbol, c.look.symbol) << c.hasSample << c.playing;
        EXPECT_EQ(look.help, c.look.help) << c.hasSample << c.playing;
        EXPECT_EQ(look.accessibleName, c.look.accessibleName) << c.hasSample << c.playing;
    }
}
