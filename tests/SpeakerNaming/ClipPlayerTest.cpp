/*
 * Checks how a ClipPlayer plays short stretches of one recording, with fake audio players and a
 * countdown moved by hand instead of real sound and time. Playing a clip opens the file if needed,
 * seeks to the clip's start and starts a countdown of one tick. At a tick the player reads the
 * audio position, from which it works out the progress and whether the clip has ended. Audio and
 * countdowns advance separately, so a check can move both together or set a position and let a
 * single tick see it.
 */
#include "SpeakerNaming/ClipPlayer.h"

#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioPlayer/FakeAudioPlayer.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Support/ManualCountdowns.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;

namespace {

const QString kFile = QStringLiteral("/recordings/Call.m4a");
constexpr double kTick = ClipPlayer::kTickSeconds;

struct Rig {
    // The file can be added after the player was built, because the player opens it at the first
    // play and not in its constructor.
    Rig() { players.addFile(kFile, 30); }
    // Needs an earlier play(): until the file has been opened the list is empty and first() has
    // nothing to return.
    FakeAudioPlayer& fake() { return *players.players().first(); }
    // Moves playback and the clock on together, one tick at a time.
    void play(double seconds)
    {
        // Adding kTick repeatedly may end a hair below the wanted time. The small tolerance keeps
        // that rounding from adding one tick too many.
        for (double done = 0; done < seconds - 1e-9; done += kTick) {
            // The audio moves first, so that the tick that follows sees the new position and not
            // the one before it.
            players.advance(kTick);
            countdowns.advance(kTick);
        }
    }

    FakeAudioPlayers players;
    test::ManualCountdowns countdowns;
    // Declared last because it is built from the two members above, and so it is also destroyed
    // before them.
    ClipPlayer player{kFile, players.opener(), countdowns.start()};
};

} // namespace

TEST(ClipPlayer, OpensTheFileOnTheFirstPlayOnlyAndSeeksExactlyForEveryClip)
{
    Rig rig;
    EXPECT_FALSE(rig.player.clip());
    EXPECT_EQ(rig.player.progress(), 0);
    EXPECT_FALSE(rig.player.hasOpenedFile());
    EXPECT_TRUE(rig.players.opened().isEmpty());

    rig.player.play({3, 11.8, 8});
    EXPECT_EQ(rig.player.clip(), (ClipPlayer::Clip{3, 11.8, 8}));
    EXPECT_DOUBLE_EQ(rig.fake().currentTime(), 11.8);
    EXPECT_TRUE(rig.fake().isPlaying());
    EXPECT_EQ(rig.countdowns.pendingDelays(), QList<double>{kTick});

    rig.play(4);
    // 4 s into a clip of 8 s is half of it.
    EXPECT_NEAR(rig.player.progress(), 0.5, 0.01);
    rig.player.play({7, 2, 1});
    EXPECT_DOUBLE_EQ(rig.fake().currentTime(), 2);
    EXPECT_EQ(rig.players.opened(), QStringList{kFile});
    EXPECT_EQ(rig.countdowns.pendingDelays(), QList<double>{kTick}) << "one countdown at a time";
}

TEST(ClipPlayer, AClipEndsByItselfWithinOneTickAfterItsDurationOrAtTheFilesEnd)
{
    struct Case {
        const char* what;
        ClipPlayer::Clip clip;
        double played;
    };
    // The file lasts 30 s. The first clip runs its full 2 s, while the second starts at 29 and
    // asks for 8 s, so the file ends after 1 s.
    const Case cases[] = {
        {"its duration has passed", {1, 4, 2}, 2},
        {"the file ended first", {2, 29, 8}, 1},
    };
    for (const Case& c : cases) {
        Rig rig;
        QSignalSpy clips(&rig.player, &ClipPlayer::clipChanged);
        rig.player.play(c.clip);
        rig.play(c.played - kTick);
        EXPECT_TRUE(rig.player.clip()) << c.what;
        EXPECT_GT(rig.player.progress(), 0) << c.what;
        // One tick before the end the clip still plays. Two more ticks reach one tick past the
        // end, the latest moment at which it may stop.
        rig.play(2 * kTick);
        EXPECT_FALSE(rig.player.clip()) << c.what;
        EXPECT_EQ(rig.player.progress(), 0) << c.what;
        EXPECT_EQ(clips.count(), 2) << c.what;
        EXPECT_TRUE(rig.countdowns.pendingDelays().isEmpty()) << c.what << ": no tick once idle";
    }
}

TEST(ClipPlayer, ASecondClipStopsTheFirstAndStoppingWhileIdlePublishesNothing)
{
    Rig rig;
    rig.player.play({1, 0, 5});
    rig.play(1);
    QList<std::optional<ClipPlayer::Clip>> seen;
    QObject::connect(&rig.player, &ClipPlayer::clipChanged, [&] { seen.append(rig.player.clip()); });
    QSignalSpy progress(&rig.player, &ClipPlayer::progressChanged);
    rig.player.play({2, 10, 5});
    EXPECT_EQ(seen, (QList<std::optional<ClipPlayer::Clip>>{std::nullopt, ClipPlayer::Clip{2, 10, 5}}));
    // One second of five had been played. Stopping sets the progress back to 0 once, and the new
    // clip starts at 0 too, so there is nothing more to publish.
    EXPECT_EQ(progress.count(), 1);

    rig.player.stop();
    seen.clear();
    progress.clear();
    rig.player.stop();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(progress.count(), 0);
    EXPECT_FALSE(rig.fake().isPlaying());
}

TEST(ClipPlayer, ProgressStaysWithinZeroAndOne)
{
    Rig rig;
    rig.player.play({1, 10, 4});
    rig.fake().setCurrentTime(9);  // before the clip's start
    // Only the countdown moves, so the tick sees exactly the position set above. Unclamped, (9 -
    // 10) / 4 would give -0.25; later (12 - 10) / 4 gives 0.5.
    rig.countdowns.advance(kTick);
    EXPECT_EQ(rig.player.progress(), 0);
    rig.fake().setCurrentTime(12);
    rig.countdowns.advance(kTick);
    EXPECT_DOUBLE_EQ(rig.player.progress(), 0.5);
    ASSERT_TRUE(rig.player.clip());
}

TEST(ClipPlayer, AFileThatCantBeOpenedOrPlayedLeavesThePlayerIdleAndIsTriedAgain)
{
    FakeAudioPlayers players;
    test::ManualCountdowns countdowns;
    players.setMissingReason(QStringLiteral("No such file or directory"));
    ClipPlayer missing(kFile, players.opener(), countdowns.start());
    EXPECT_THROW(missing.play({1, 0, 1}), AudioFileError);
    EXPECT_FALSE(missing.clip());
    EXPECT_FALSE(missing.hasOpenedFile());
    players.addFile(kFile, 10);
    missing.play({1, 0, 1});
    EXPECT_EQ(missing.clip(), (ClipPlayer::Clip{1, 0, 1})) << "the next play opens the file again";

    // Both players share these countdowns. With this one stopped, a delay still pending at the end
    // could only come from the player that couldn't start.
    missing.stop();
    const QString refusing = QStringLiteral("/recordings/Mute.m4a");
    players.addUnplayableFile(refusing, 10);
    ClipPlayer mute(refusing, players.opener(), countdowns.start());
    try {
        mute.play({1, 0, 1});
        ADD_FAILURE() << "played";
    } catch (const ClipPlayer::PlaybackError& error) {
        EXPECT_EQ(error, ClipPlayer::PlaybackError::couldNotStart());
        EXPECT_EQ(error.localizedDescription(), "Playback didn't start.");
    }
    EXPECT_FALSE(mute.clip());
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
}
