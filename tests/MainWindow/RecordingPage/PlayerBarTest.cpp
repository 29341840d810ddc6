#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/RecordingPage/PlayerBar.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Recording/AudioFixtures.h"

#include "Support/ManualCountdowns.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Recordings made with the ffmpeg program: a call with a microphone and a system-audio track,
// an hour-long one without tracks, and another call.
class PlayerRig {
public:
    PlayerRig()
    {
        call = make("2025-03-04 10.30 Call.flac", 90);
        microphone = make("2025-03-04 10.30 Call - Microphone.flac", 80);
        system = make("2025-03-04 10.30 Call - System Audio.flac", 85);
        hour = make("2025-03-05 09.00 Review.flac", 3723);
        other = make("2025-03-06 11.00 Other.flac", 30);
    }

    QString make(const QString& name, int seconds)
    {
        const QString path = QDir(folder.path()).filePath(name);
        EXPECT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", QString::number(seconds), path}));
        players.addFile(path, RecordingLibrary::readDuration(path).value_or(-1));
        return path;
    }

    RecordingLibrary::Item item(const QString& url, QList<RecordingLibrary::Track> tracks = {}) const
    {
        RecordingLibrary::Item item;
        item.url = url;
        item.tracks = std::move(tracks);
        item.duration = RecordingLibrary::readDuration(url);
        return item;
    }
    RecordingLibrary::Item callItem() const
    {
        return item(call, {{RecordedTrack::Kind::microphone, microphone}, {RecordedTrack::Kind::systemAudio, system}});
    }

    QTemporaryDir folder;
    FakeAudioPlayers players;
    test::ManualCountdowns countdowns;
    InlinePlayer player{players.opener(), countdowns.start()};
    QString call, microphone, system, hour, other;
};

// Shown, so that it is laid out, and drawn for a person to look at.
void shoot(PlayerBar& bar, const QString& name)
{
    bar.show();
    test::saveScreenshot(bar, name);
}

QString checkedSource(const PlayerBar& bar)
{
    return bar.sources() && bar.sources()->checkedButton() ? bar.sources()->checkedButton()->text() : QString();
}

TEST(PlayerBar, ValuesFollowThePlayerWhileItHoldsThisRecording)
{
    const QString call = QStringLiteral("/calls/Call.flac");
    const QString microphone = QStringLiteral("/calls/Call - Microphone.flac");
    const QString other = QStringLiteral("/calls/Other.flac");
    const QString broken = QStringLiteral("/calls/Broken.flac");
    RecordingLibrary::Item recording;
    recording.url = call;
    recording.tracks = {{RecordedTrack::Kind::microphone, microphone}};
    recording.duration = 90;
    RecordingLibrary::Item unread = recording;
    unread.duration.reset();
    RecordingLibrary::Item brokenItem;
    brokenItem.url = broken;

    using Values = PlayerBar::Values;
    const PlayerBar::Play play{"Play", "play.fill", "Play (Space)"};
    const PlayerBar::Play pause{"Pause", "pause.fill", "Pause (Space)"};
    const struct {
        const char* name;
        const RecordingLibrary::Item* recording;
        std::function<void(InlinePlayer&)> act;
        Values values;
    } cases[] = {
        {"nothing loaded", &recording, [](InlinePlayer&) {}, {play, "0:00", "1:30", {90000, 0}, call, std::nullopt}},
        {"the length not read yet", &unread, [](InlinePlayer&) {}, {play, "0:00", "0:00", {1000, 0}, call, std::nullopt}},
        {"a track at a place", &recording, [&](InlinePlayer& player) { player.seek(65, microphone); },
         {play, "1:05", "1:20", {80000, 65000}, microphone, std::nullopt}},
        {"the mix playing", &recording, [&](InlinePlayer& player) { player.play(call, 3); },
         {pause, "0:03", "1:30", {90000, 3000}, call, std::nullopt}},
        {"another recording playing", &recording, [&](InlinePlayer& player) { player.play(other, 12); },
         {play, "0:00", "1:30", {90000, 0}, call, std::nullopt}},
        {"a file that won't play", &brokenItem, [&](InlinePlayer& player) { player.play(broken); },
         {play, "0:00", "0:20", {20000, 0}, broken, QStringLiteral("Couldn't play “Broken.flac”.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAudioPlayers players;
        players.addFile(call, 90);
        players.addFile(microphone, 80);
        players.addFile(other, 30);
        players.addUnplayableFile(broken, 20);
        test::ManualCountdowns countdowns;
        InlinePlayer player(players.opener(), countdowns.start());
        c.act(player);
        const Values values = PlayerBar::values(*c.recording, player);
        EXPECT_EQ(values.play, c.values.play);
        EXPECT_EQ(values.elapsed, c.values.elapsed);
        EXPECT_EQ(values.total, c.values.total);
        EXPECT_EQ(values.slider, c.values.slider);
        EXPECT_EQ(values.source, c.values.source);
        EXPECT_EQ(values.error, c.values.error);
    }
}

TEST(PlayerBar, NothingLoadedShowsTheListedRecording)
{
    PlayerRig rig;
    PlayerBar bar(rig.callItem(), rig.player);
    EXPECT_EQ(bar.elapsedLabel()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(bar.totalLabel()->text(), QStringLiteral("1:30"));
    EXPECT_EQ(bar.playButton()->text(), QStringLiteral("Play"));
    EXPECT_EQ(bar.playButton()->toolTip(), QStringLiteral("Play (Space)"));
    EXPECT_EQ(bar.slider()->maximum(), 90000);
    EXPECT_EQ(checkedSource(bar), QStringLiteral("Mix"));
    QStringList titles;
    for (QAbstractButton* button : bar.sources()->buttons())
        titles.append(button->text());
    EXPECT_EQ(titles, (QStringList{"Mix", "Microphone", "System Audio"}));
    shoot(bar, "PlayerBar-listed");

    // While the library hasn't read the length, the slider still spans a second.
    RecordingLibrary::Item unread = rig.callItem();
    unread.duration.reset();
    PlayerBar waiting(unread, rig.player);
    EXPECT_EQ(waiting.totalLabel()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(waiting.slider()->maximum(), 1000);
}

TEST(PlayerBar, ALoadedTrackStaysTheSource)
{
    PlayerRig rig;
    PlayerBar bar(rig.callItem(), rig.player);
    rig.player.seek(65, rig.microphone);
    ASSERT_TRUE(test::spinUntil([&] { return bar.elapsedLabel()->text() == QStringLiteral("1:05"); }));
    EXPECT_EQ(bar.totalLabel()->text(), QStringLiteral("1:20"));
    EXPECT_EQ(checkedSource(bar), QStringLiteral("Microphone"));
    EXPECT_EQ(bar.slider()->value(), 65000);
    bar.playButton()->click();
    EXPECT_EQ(rig.player.url(), rig.microphone);
    EXPECT_TRUE(rig.player.isPlaying());
    ASSERT_TRUE(test::spinUntil([&] { return bar.playButton()->text() == QStringLiteral("Pause"); }));
    EXPECT_EQ(bar.playButton()->toolTip(), QStringLiteral("Pause (Space)"));
    shoot(bar, "PlayerBar-playing-track");

    // Choosing the system audio goes on at the same place.
    for (QAbstractButton* button : bar.sources()->buttons())
        if (button->text() == QStringLiteral("System Audio"))
            button->click();
    EXPECT_EQ(rig.player.url(), rig.system);
    EXPECT_TRUE(rig.player.isPlaying());
    ASSERT_TRUE(test::spinUntil([&] { return bar.totalLabel()->text() == QStringLiteral("1:25"); }));
    EXPECT_EQ(checkedSource(bar), QStringLiteral("System Audio"));
    EXPECT_EQ(bar.elapsedLabel()->text(), QStringLiteral("1:05"));

    // Moving the slider seeks at once.
    bar.slider()->setValue(10000);
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 10);
}

TEST(PlayerBar, AnotherRecordingPlayingLeavesThisOneAtTheStart)
{
    PlayerRig rig;
    PlayerBar bar(rig.callItem(), rig.player);
    rig.player.play(rig.other, 12);
    EXPECT_EQ(bar.playButton()->text(), QStringLiteral("Play"));
    EXPECT_EQ(bar.elapsedLabel()->text(), QStringLiteral("0:00"));
    EXPECT_EQ(bar.totalLabel()->text(), QStringLiteral("1:30"));
    EXPECT_EQ(checkedSource(bar), QStringLiteral("Mix"));
    bar.playButton()->click();
    EXPECT_EQ(rig.player.url(), rig.call);
    EXPECT_TRUE(rig.player.isPlaying());

    // The slider of a recording not loaded loads its mix there, without playing it.
    PlayerBar other(rig.item(rig.other), rig.player);
    other.slider()->setValue(5000);
    EXPECT_EQ(rig.player.url(), rig.other);
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 5);
}

TEST(PlayerBar, AnHourLongRecordingWithoutTracks)
{
    PlayerRig rig;
    PlayerBar bar(rig.item(rig.hour), rig.player);
    EXPECT_EQ(bar.totalLabel()->text(), QStringLiteral("1:02:03"));
    EXPECT_EQ(bar.sources(), nullptr);
    EXPECT_TRUE(bar.findChildren<QToolButton*>().size() == 1);
    shoot(bar, "PlayerBar-hour");
}

TEST(PlayerBar, ShowsThePlayersError)
{
    PlayerRig rig;
    PlayerBar bar(rig.callItem(), rig.player);
    EXPECT_EQ(bar.errorLine(), nullptr);
    rig.player.play(QDir(rig.folder.path()).filePath("gone.flac"));
    ASSERT_TRUE(rig.player.errorMessage().has_value());
    ASSERT_TRUE(test::spinUntil([&] { return bar.errorLine() != nullptr; }));
    EXPECT_TRUE(bar.errorLine()->findChild<QLabel*>() != nullptr);
    shoot(bar, "PlayerBar-error");
}

} // namespace
