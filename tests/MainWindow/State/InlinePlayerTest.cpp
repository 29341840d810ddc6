/*
 * Drives InlinePlayer over fake audio files and hand-moved countdowns, so playback time passes
 * only when a check calls run. While a file plays, the player waits for one tick at a time and
 * publishes the position it reads on that tick; paused or closed, it waits for none. That is why
 * many checks look at three things together: what the player reports, what the fake underneath it
 * holds, and which countdowns are pending. Times and lengths are in seconds.
 */
#include "MainWindow/State/InlinePlayer.h"
#include "Platform/AudioPlayer/FakeAudioPlayer.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Support/ManualCountdowns.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace pm;

namespace {

const QString kMix = QStringLiteral("/recordings/Call.m4a");
const QString kMicrophone = QStringLiteral("/recordings/Call - Microphone.m4a");
const QString kSystemAudio = QStringLiteral("/recordings/Call - System Audio.m4a");
const QString kOther = QStringLiteral("/recordings/Other.m4a");
// This path is never registered with the fake files, so opening it fails. The mute file below is
// registered and opens, but refuses to play, which is a different failure with a different
// outcome.
const QString kText = QStringLiteral("/recordings/x.m4a");
const QString kMute = QStringLiteral("/recordings/Mute.m4a");
const QString kNotAudio = QStringLiteral("Invalid data found when processing input");

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class InlinePlayerTest : public testing::Test {
protected:
    InlinePlayerTest()
    {
        // The microphone track is 15 seconds shorter than the mix, which gives the switching check
        // a position that lies past the end of the new file.
        files.addFile(kMix, 60);
        files.addFile(kMicrophone, 45);
        files.addFile(kSystemAudio, 60);
        files.addFile(kOther, 30);
        files.addUnplayableFile(kMute, 10);
        files.setMissingReason(kNotAudio);
    }

    // Sound and the progress countdowns move on together, in steps that add up exactly.
    void run(double seconds)
    {
        // A sixteenth has an exact binary form, so the sums carry no rounding error and the checks
        // can compare positions with EXPECT_EQ. A tick of 0.25 takes four steps. A time that is no
        // multiple of the step is rounded up to the next one.
        constexpr double kStep = 1.0 / 16;
        for (double done = 0; done < seconds; done += kStep) {
            // The sound has to move first: a tick that falls due in this step then reads a
            // position that includes it. The other way round, the tick at 0.25 would publish
            // 0.1875.
            files.advance(kStep);
            countdowns.advance(kStep);
        }
    }

    // Gives the fake opened last among those still open, or null when none is. Loading another
    // file closes the old fake, so ask again after each load instead of keeping the pointer.
    FakeAudioPlayer* loadedPlayer() const
    {
        const QList<FakeAudioPlayer*> players = files.players();
        return players.isEmpty() ? nullptr : players.last();
    }

    static RecordingLibrary::Item call()
    {
        RecordingLibrary::Item item;
        item.url = kMix;
        item.tracks = {{RecordedTrack::Kind::microphone, kMicrophone}, {RecordedTrack::Kind::systemAudio, kSystemAudio}};
        return item;
    }

    // The player is built from the two members above it and is destroyed before them, so it has to
    // stay declared last.
    FakeAudioPlayers files;
    test::ManualCountdowns countdowns;
    InlinePlayer player{files.opener(), countdowns.start()};
};

// Leaves the error message out on purpose: a file that failed to open leaves nothing loaded but
// does leave a message, so callers check that themselves.
void expectUnloaded(const InlinePlayer& player)
{
    EXPECT_EQ(player.url(), std::nullopt);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 0);
    EXPECT_EQ(player.duration(), 0);
}

} // namespace

TEST_F(InlinePlayerTest, StartsWithNothingLoaded)
{
    expectUnloaded(player);
    EXPECT_EQ(player.errorMessage(), std::nullopt);
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
}

TEST_F(InlinePlayerTest, PlayStartsAtTheTimeClampedToTheFile)
{
    // Finite times are clamped to the range 0 to 60, so -3 starts at 0 and 999 at 60. Times that
    // aren't finite start at 0, and that includes positive infinity, which is not taken as the
    // end.
    const struct {
        std::optional<double> from;
        double startsAt;
    } cases[] = {{std::nullopt, 0}, {12.5, 12.5}, {0, 0}, {-3, 0}, {60, 60}, {999, 60},
                 {kNaN, 0}, {kInfinity, 0}, {-kInfinity, 0}};
    for (const auto& entry : cases) {
        const QString label = entry.from ? QString::number(*entry.from) : QStringLiteral("none");
        player.stop();
        player.play(kMix, entry.from);
        EXPECT_EQ(player.url(), kMix) << label.toStdString();
        EXPECT_TRUE(player.isPlaying()) << label.toStdString();
        EXPECT_EQ(player.currentTime(), entry.startsAt) << label.toStdString();
        ASSERT_NE(loadedPlayer(), nullptr);
        EXPECT_EQ(loadedPlayer()->currentTime(), entry.startsAt) << label.toStdString();
        EXPECT_EQ(player.duration(), 60);
        EXPECT_EQ(player.errorMessage(), std::nullopt);
        // Exactly one countdown may be pending. A second one would mean that the tick of an
        // earlier play was still waiting after stop.
        EXPECT_EQ(countdowns.pendingDelays(), QList<double>{InlinePlayer::kTickSeconds}) << label.toStdString();
    }
}

TEST_F(InlinePlayerTest, PlayingPublishesThePositionEveryQuarterSecond)
{
    QSignalSpy published(&player, &InlinePlayer::currentTimeChanged);
    player.play(kMix, 10);
    // Starting at 10 may publish a position of its own; clearing the spy makes the count below
    // equal the number of ticks.
    published.clear();
    for (int tick = 1; tick <= 8; ++tick) {
        // Three steps end just short of the tick and the fourth reaches it. In the first round the
        // position is still 10 after 0.1875 seconds and becomes 10.25 after the next 0.0625.
        run(0.1875);
        EXPECT_EQ(player.currentTime(), 10 + 0.25 * (tick - 1)) << "between ticks " << tick;
        run(0.0625);
        EXPECT_EQ(player.currentTime(), 10 + 0.25 * tick) << "tick " << tick;
        EXPECT_EQ(published.count(), tick);
    }
    EXPECT_EQ(countdowns.pendingDelays(), QList<double>{InlinePlayer::kTickSeconds});
}

TEST_F(InlinePlayerTest, PlayingToTheEndStopsWithinATickAndRewinds)
{
    player.play(kMix, 59.1);
    // The fake would be at 60.0375 by now, so it has stopped at its end. The last tick came after
    // 0.75 seconds, when it was still playing, and the next is due at 1.
    run(0.9375);
    EXPECT_FALSE(loadedPlayer()->isPlaying());
    EXPECT_TRUE(player.isPlaying());   // the end is seen by the next tick only
    run(0.0625);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 0);
    EXPECT_EQ(loadedPlayer()->currentTime(), 0);
    EXPECT_EQ(player.url(), kMix);
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());

    player.togglePlayback(kMix);   // the next play starts at the beginning
    EXPECT_TRUE(player.isPlaying());
    run(0.25);
    EXPECT_EQ(player.currentTime(), 0.25);
}

TEST_F(InlinePlayerTest, PlaybackThatStopsByItselfNearTheEndCountsAsTheEnd)
{
    const struct {
        double stoppedAt;
        double kept;
    } cases[] = {{59.75, 0}, {59.71, 0}, {59.5, 59.5}, {30, 30}, {0, 0}};
    for (const auto& entry : cases) {
        player.play(kMix, entry.stoppedAt);
        // Stops the fake without going through the player, which finds out on its next tick. That
        // is why a full quarter second has to pass before the checks.
        loadedPlayer()->halt();
        run(0.25);
        EXPECT_FALSE(player.isPlaying()) << entry.stoppedAt;
        EXPECT_EQ(player.currentTime(), entry.kept) << entry.stoppedAt;
        EXPECT_EQ(loadedPlayer()->currentTime(), entry.kept) << entry.stoppedAt;
        EXPECT_TRUE(countdowns.pendingDelays().isEmpty()) << entry.stoppedAt;
    }
}

TEST_F(InlinePlayerTest, ToggleResumesTheLoadedFileAndStartsAnotherFromItsBeginning)
{
    player.play(kMix, 20);
    run(1);
    player.togglePlayback(kMix);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 21);
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());

    player.togglePlayback(kMix);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 21);
    run(0.5);
    EXPECT_EQ(player.currentTime(), 21.5);

    player.togglePlayback(kOther);
    EXPECT_EQ(player.url(), kOther);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 0);
    EXPECT_EQ(player.duration(), 30);
    EXPECT_EQ(files.players().size(), 1);   // the mix was closed
    run(0.25);
    EXPECT_EQ(player.currentTime(), 0.25);
}

TEST_F(InlinePlayerTest, SeekLoadsWithoutPlayingAndLeavesPlaybackAsItWas)
{
    const struct {
        double to;
        // The same limits as for play, but nothing starts: the file is loaded, the position set
        // and no countdown begun.
        double at;
    } cases[] = {{42, 42}, {-1, 0}, {75, 60}, {kNaN, 0}, {-kInfinity, 0}, {kInfinity, 0}};
    for (const auto& entry : cases) {
        player.stop();
        player.seek(entry.to, kMix);
        EXPECT_EQ(player.url(), kMix) << entry.to;
        EXPECT_FALSE(player.isPlaying()) << entry.to;
        EXPECT_FALSE(loadedPlayer()->isPlaying()) << entry.to;
        EXPECT_EQ(player.currentTime(), entry.at) << entry.to;
        EXPECT_EQ(player.duration(), 60);
        EXPECT_TRUE(countdowns.pendingDelays().isEmpty()) << entry.to;
    }

    // On the file already playing, a seek changes the position alone. The tick started by play
    // goes on and publishes 30.25 a quarter second later.
    player.play(kMix, 5);
    player.seek(30, kMix);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 30);
    run(0.25);
    EXPECT_EQ(player.currentTime(), 30.25);

    player.seek(3, kOther);   // another file stops the playing one
    EXPECT_EQ(player.url(), kOther);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 3);
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
}

TEST_F(InlinePlayerTest, SwitchingKeepsThePositionAndWhetherItPlays)
{
    const struct {
        const char* name;
        bool playing;
        double at;
        QString to;
        // A position past the end of the new file lands on its end: 50 in the mix becomes 45 in
        // the microphone track, and a player that was playing still counts as playing there.
        double lands;
    } cases[] = {
        {"mix to microphone, playing", true, 10, kMicrophone, 10},
        {"mix to microphone, paused", false, 10, kMicrophone, 10},
        {"past the track's end, playing", true, 50, kMicrophone, 45},
        {"past the track's end, paused", false, 50, kMicrophone, 45},
        {"mix to system audio at the end", false, 60, kSystemAudio, 60},
    };
    for (const auto& entry : cases) {
        player.stop();
        player.seek(entry.at, kMix);
        // No time is given, so play goes on from where the seek left the loaded file instead of
        // returning to 0.
        if (entry.playing)
            player.play(kMix);
        player.switchTo(entry.to);
        EXPECT_EQ(player.url(), entry.to) << entry.name;
        EXPECT_EQ(player.currentTime(), entry.lands) << entry.name;
        EXPECT_EQ(loadedPlayer()->path(), entry.to) << entry.name;
        EXPECT_EQ(loadedPlayer()->currentTime(), entry.lands) << entry.name;
        EXPECT_EQ(player.isPlaying(), entry.playing) << entry.name;
        EXPECT_EQ(loadedPlayer()->isPlaying(), entry.playing) << entry.name;
        EXPECT_EQ(files.players().size(), 1) << entry.name;
    }
}

TEST_F(InlinePlayerTest, SwitchingToTheLoadedFileDoesNothing)
{
    player.play(kMix, 12);
    // The list of opened paths grows with each opening, so finding it unchanged shows that the
    // file was neither closed and opened again nor opened twice.
    const QStringList opened = files.opened();
    player.switchTo(kMix);
    EXPECT_EQ(files.opened(), opened);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 12);
}

TEST_F(InlinePlayerTest, AFileThatCantBeOpenedLeavesNothingLoaded)
{
    player.play(kMix, 5);
    // The mix that was playing is given up although the new file can't be opened: the player
    // doesn't fall back to it, and its countdown ends too.
    player.play(kText, 2);
    expectUnloaded(player);
    EXPECT_EQ(player.errorMessage(), QStringLiteral("Couldn't play “x.m4a”: The audio file can't be used: ") + kNotAudio);
    EXPECT_TRUE(files.players().isEmpty());
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());

    player.switchTo(kText);   // nothing was playing: still nothing
    expectUnloaded(player);

    // The message lasts until a file opens successfully or the player is stopped; here the
    // successful load clears it.
    player.seek(4, kOther);
    EXPECT_EQ(player.errorMessage(), std::nullopt);
    EXPECT_EQ(player.url(), kOther);
}

TEST_F(InlinePlayerTest, AFileThatRefusesToPlayStaysLoadedAndPaused)
{
    // The requested position survives the refusal: the file stays loaded at 4 seconds with its
    // length known, so only playback is missing.
    player.play(kMute, 4);
    EXPECT_EQ(player.url(), kMute);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentTime(), 4);
    EXPECT_EQ(player.duration(), 10);
    EXPECT_EQ(player.errorMessage(), QStringLiteral("Couldn't play “Mute.m4a”."));
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());

    player.seek(6, kMute);   // the same file stays open: the message stays
    EXPECT_EQ(player.errorMessage(), QStringLiteral("Couldn't play “Mute.m4a”."));
    player.stop();
    EXPECT_EQ(player.errorMessage(), std::nullopt);
}

TEST_F(InlinePlayerTest, StopClosesTheFile)
{
    QSignalSpy urls(&player, &InlinePlayer::urlChanged);
    player.play(kMix, 30);
    player.stop();
    expectUnloaded(player);
    EXPECT_EQ(player.errorMessage(), std::nullopt);
    EXPECT_TRUE(files.players().isEmpty());
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
    // One change for the load and one for the close; pausing or moving within a file has no part
    // in it.
    EXPECT_EQ(urls.count(), 2);
    run(1);   // a tick that was due does nothing once the file is closed
    expectUnloaded(player);
}

TEST_F(InlinePlayerTest, ThePlayerFollowsARenameOfItsFileWithoutReopeningIt)
{
    const QString renamed = QStringLiteral("/recordings/Renamed.m4a");
    // With nothing loaded there is no file to follow, so the new path is ignored instead of being
    // loaded.
    player.setURL(renamed);
    EXPECT_EQ(player.url(), std::nullopt);
    player.play(kMix, 7);
    player.setURL(renamed);
    EXPECT_EQ(player.url(), renamed);
    // Only the path the player reports has changed. The open file goes on under its old name in
    // the fake, so playback continues from 7 without a gap.
    EXPECT_EQ(files.opened(), QStringList{kMix});
    EXPECT_TRUE(player.isPlaying());
    run(0.25);
    EXPECT_EQ(player.currentTime(), 7.25);
}

TEST_F(InlinePlayerTest, TheSourceOfARecordingIsItsLoadedFileElseItsMix)
{
    const RecordingLibrary::Item recording = call();
    const struct {
        const char* name;
        std::optional<QString> loaded;
        bool playing;
        QString source;
        bool isPlaying;
    } cases[] = {
        {"nothing loaded", std::nullopt, false, kMix, false},
        {"the mix, paused", kMix, false, kMix, false},
        {"the mix, playing", kMix, true, kMix, true},
        {"a track, paused", kMicrophone, false, kMicrophone, false},
        {"a track, playing", kSystemAudio, true, kSystemAudio, true},
        {"another recording, playing", kOther, true, kMix, false},
    };
    for (const auto& entry : cases) {
        player.stop();
        // The seek loads the file without starting it, and play then starts it from there. A row
        // that plays must therefore also name a loaded file, since the path is dereferenced.
        if (entry.loaded)
            player.seek(1, *entry.loaded);
        if (entry.playing)
            player.play(*entry.loaded);
        EXPECT_EQ(player.source(recording), entry.source) << entry.name;
        EXPECT_EQ(player.isPlaying(recording), entry.isPlaying) << entry.name;
    }
}

TEST_F(InlinePlayerTest, APlayerGoneBeforeItsTickLeavesTheTickNothingToDo)
{
    auto owned = std::make_unique<InlinePlayer>(files.opener(), countdowns.start());
    owned->play(kMix);
    // The countdown begun by play is still due at this point. When it fires during the run below,
    // it must notice that its player is gone instead of calling into it.
    owned.reset();
    EXPECT_TRUE(files.players().isEmpty());
    run(1);
    EXPECT_TRUE(countdowns.pendingDelays().isEmpty());
}
