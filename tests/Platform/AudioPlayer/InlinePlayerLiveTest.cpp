#include "AudioSystem/AudioTestSupport.h"
#include "MainWindow/State/InlinePlayer.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioPlayer/AudioFilePlayer.h"
#include "SinkRecording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// A loaded machine may be late with a tick or a timing report of the sound server by this much.
constexpr double kLateness = 0.15;

struct Tick {
    double wall = 0;       // seconds since playing started
    double position = 0;
};

class InlinePlayerLiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = AudioTest::pulseServerMissing())
            GTEST_SKIP() << missing->toStdString();
    }

    // "<temporary folder>/<name>": a sine of amplitude 0.5 in AAC at 48 kHz.
    static QString tone(const QString& name, int frequency, double seconds)
    {
        const QString path = QDir(QDir::tempPath()).filePath(name);
        EXPECT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("aevalsrc=0.5*sin(2*PI*%1*t):s=48000:d=%2").arg(frequency).arg(seconds),
                            path}));
        return path;
    }

    // Every position published while the player plays, with the time it was published at.
    void recordTicks()
    {
        m_clock.start();
        QObject::connect(&player, &InlinePlayer::currentTimeChanged, &player, [this] {
            if (player.isPlaying())
                ticks.append({double(m_clock.nsecsElapsed()) / 1e9, player.currentTime()});
        });
        QObject::connect(&player, &InlinePlayer::isPlayingChanged, &player, [this] {
            if (!player.isPlaying())
                stoppedAt = double(m_clock.nsecsElapsed()) / 1e9;
        });
    }

    InlinePlayer player;
    QList<Tick> ticks;
    double stoppedAt = 0;

private:
    QElapsedTimer m_clock;
};

} // namespace

TEST_F(InlinePlayerLiveTest, PlaysFromATimeWhatTheSinkThenCarriesAndStopsAtTheEnd)
{
    const QString path = tone(QStringLiteral("Tone.m4a"), 440, 3);
    SinkRecording sink(QDir(QDir::tempPath()).filePath(QStringLiteral("sink.wav")));
    ASSERT_TRUE(sink.waitUntilRecording());
    recordTicks();

    player.play(path, 1);
    EXPECT_EQ(player.duration(), 3.0);
    EXPECT_EQ(player.currentTime(), 1.0);
    EXPECT_EQ(player.errorMessage(), std::nullopt);
    ASSERT_TRUE(player.isPlaying());
    ASSERT_TRUE(spinUntil([&] { return !player.isPlaying(); }));
    EXPECT_EQ(player.currentTime(), 0);
    EXPECT_EQ(player.url(), path);

    // The tick that finds the end publishes the end before it rewinds.
    ASSERT_GE(ticks.size(), 6);
    EXPECT_EQ(ticks.last().position, 3.0);
    const QList<Tick> playing = ticks.first(ticks.size() - 1);
    // Ticks a quarter of a second apart, each position on from the last by the time in between.
    for (qsizetype i = 1; i < playing.size(); ++i) {
        const double apart = playing[i].wall - playing[i - 1].wall;
        // Coarse timers may fire up to 5 % early, and each is started a moment after its publication.
        EXPECT_GE(apart, InlinePlayer::kTickSeconds * 0.9) << i;
        EXPECT_NEAR(playing[i].position - playing[i - 1].position, apart, kLateness) << i;
        EXPECT_GT(playing[i].position, 1.0) << i;
        EXPECT_LT(playing[i].position, 3.0) << i;
    }
    // The end, as the positions place it, was seen by the first tick after it.
    const Tick& last = playing.last();
    EXPECT_LE(stoppedAt - (last.wall + 3.0 - last.position), InlinePlayer::kTickSeconds + kLateness);

    const auto [frequency, level] = strongestFrequency(firstSound(sink.finish()));
    EXPECT_NEAR(frequency, 440, 5);
    EXPECT_GT(level, 0.1);
}

TEST_F(InlinePlayerLiveTest, SwitchingToATrackKeepsThePositionClampedToTheTrack)
{
    const QString mix = tone(QStringLiteral("Call.m4a"), 440, 3);
    const QString track = tone(QStringLiteral("Call - Microphone.m4a"), 660, 2);
    recordTicks();

    player.play(mix, 1.5);
    player.switchTo(track);
    EXPECT_EQ(player.url(), track);
    EXPECT_EQ(player.duration(), 2.0);
    EXPECT_EQ(player.currentTime(), 1.5);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(spinUntil([&] { return !ticks.isEmpty(); }));
    EXPECT_GT(ticks.first().position, 1.5);
    EXPECT_LT(ticks.first().position, 2.0);

    player.stop();
    player.seek(2.5, mix);
    EXPECT_EQ(player.currentTime(), 2.5);
    player.switchTo(track);
    EXPECT_EQ(player.url(), track);
    EXPECT_EQ(player.currentTime(), 2.0);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(InlinePlayerLiveTest, AFileThatIsNoAudioSaysWhyAndLoadsNothing)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("x.m4a"));
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are notes, not sound.\n");
    text.close();
    QString reason;
    try {
        AudioFilePlayer::open(path);
    } catch (const AudioFileError& error) {
        reason = error.localizedDescription();
    }
    ASSERT_FALSE(reason.isEmpty());

    player.play(path, 0);
    EXPECT_EQ(player.errorMessage(), QStringLiteral("Couldn't play “x.m4a”: ") + reason);
    EXPECT_EQ(player.url(), std::nullopt);
    EXPECT_EQ(player.duration(), 0);
    EXPECT_FALSE(player.isPlaying());
}
