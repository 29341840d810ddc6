/*
 * Plays generated tones through a running sound server and checks both the position the player
 * reports and the sound that comes out. Each test opens its own player, moves it by seeking,
 * playing and pausing, and waits on the reported time instead of sleeping. The last test also
 * records the sink, to tell by pitch which place in the file was heard.
 */
#include "AudioSystem/AudioTestSupport.h"
#include "Platform/AudioPlayer/AudioFilePlayer.h"
#include "Recording/AudioFixtures.h"
#include "SinkRecording.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

class AudioFilePlayerLiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no test goes on without a server.
        if (const auto missing = AudioTest::pulseServerMissing())
            GTEST_SKIP() << missing->toStdString();
        m_path = QDir(QDir::tempPath()).filePath(QStringLiteral("Tone.m4a"));
        ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=4"), m_path}));
    }

    QString m_path;
};

} // namespace

TEST_F(AudioFilePlayerLiveTest, TheLengthAndAPositionSetAreExactToTheFrame)
{
    const std::unique_ptr<AudioFilePlayer> player = AudioFilePlayer::open(m_path);
    // 176400 frames are no multiple of AAC's 1024-frame packets, so the count has to leave out the
    // encoder's padding.
    EXPECT_EQ(player->frameCount(), 4 * 44100);
    EXPECT_EQ(player->duration(), 4.0);
    // Positions go to the nearest frame and are held within the file: 1.2345 s is frame 54441.45,
    // so 54441, while 3.99999 s is frame 176399.56 and rounds up to the end.
    const struct {
        double to;
        double at;
    } cases[] = {{1.2345, 54441.0 / 44100}, {0, 0}, {-2, 0}, {3.99999, 4}, {9, 4}};
    for (const auto& entry : cases) {
        player->setCurrentTime(entry.to);
        EXPECT_EQ(player->currentTime(), entry.at) << entry.to;
        EXPECT_FALSE(player->isPlaying()) << entry.to;
    }
}

TEST_F(AudioFilePlayerLiveTest, APausedPlayerKeepsItsPositionAndResumesThere)
{
    const std::unique_ptr<AudioFilePlayer> player = AudioFilePlayer::open(m_path);
    player->setCurrentTime(1);
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(spinUntil([&] { return player->currentTime() > 1.3; }));
    player->pause();
    const double paused = player->currentTime();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_GT(paused, 1.3);
    EXPECT_LT(paused, 4);

    ASSERT_TRUE(player->play());
    EXPECT_GE(player->currentTime(), paused);
    ASSERT_TRUE(spinUntil([&] { return player->currentTime() > paused + 0.2; }));
    player->setCurrentTime(3.9);   // a seek while playing plays on from there to the end
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(player->currentTime(), 3.9);
    ASSERT_TRUE(spinUntil([&] { return !player->isPlaying(); }));
    // At its end the player stays on the last position; it is InlinePlayer that rewinds to 0.
    EXPECT_EQ(player->currentTime(), 4.0);
}

TEST_F(AudioFilePlayerLiveTest, AfterASeekWhilePausedTheFirstSoundIsOfTheNewPlace)
{
    // 440 Hz for two seconds, then 880 Hz.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("Steps.m4a"));
    ASSERT_TRUE(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("aevalsrc=0.5*sin(2*PI*if(lt(t\\,2)\\,440\\,880)*t):s=48000:d=4"), path}));
    const std::unique_ptr<AudioFilePlayer> player = AudioFilePlayer::open(path);
    // Playing first gives the stream audio of the 440 Hz part, which the seek must then discard.
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(spinUntil([&] { return player->currentTime() > 0.3; }));
    player->pause();
    player->setCurrentTime(2.5);
    EXPECT_EQ(player->currentTime(), 2.5);

    // The recording has to run before play(), or the first sound would be missed; the player is
    // paused here, so nothing of the old place is played into it.
    SinkRecording sink(QDir(QDir::tempPath()).filePath(QStringLiteral("sink.wav")));
    ASSERT_TRUE(sink.waitUntilRecording());
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(spinUntil([&] { return player->currentTime() > 2.9; }));
    player->stop();
    // A tenth of a second from the start of the sound: the paused stream's audio of the old
    // place would fill it.
    const auto [frequency, level] = strongestFrequency(firstSound(sink.finish(), 0.01, 0.1));
    EXPECT_NEAR(frequency, 880, 10);
    EXPECT_GT(level, 0.1);
}
