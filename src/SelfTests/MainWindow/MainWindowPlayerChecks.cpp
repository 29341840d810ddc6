// "Inline player (nothing is played)": the window's player loading a recording, seeking,
// switching to a track at the same position, refusing a file that isn't audio and stopping,
// without a play: it opens no sound output before one.

#include "SelfTests/MainWindow/MainWindowPlayerChecks.h"

#include "Foundation/FilePaths.h"
#include "MainWindow/State/InlinePlayer.h"
#include "SelfTests/Frame/SelfTestOutput.h"

#include <cmath>

namespace pm {

namespace {

constexpr double kTimeTolerance = 0.05;

bool isNearTime(double value, double expected)
{
    return std::abs(value - expected) < kTimeTolerance;
}

QString playerTimeText(double seconds)
{
    return QString::asprintf("%.3f s", seconds);
}

} // namespace

void MainWindowPlayerChecks::checkPlayer(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nInline player (nothing is played)"));
    const QString mix = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".m4a"));
    const QString track = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(" - Microphone.m4a"));
    const QString broken = FilePaths::standardized(folder + QStringLiteral("/2026-09-22 10.00 Broken.m4a"));

    InlinePlayer player;
    const bool loaded = player.load(mix) != nullptr;
    check(loaded && isNearTime(player.duration(), 2) && !player.isPlaying() && player.url() == mix,
           QStringLiteral("a recording is loaded without playing"), [&player] { return playerTimeText(player.duration()); });
    player.seek(1.2, mix);
    check(isNearTime(player.currentTime(), 1.2), QStringLiteral("seeking"),
           [&player] { return playerTimeText(player.currentTime()); });
    player.switchTo(track);
    check(player.url() == track && isNearTime(player.currentTime(), 1.2) && !player.isPlaying(),
           QStringLiteral("switching to a track keeps the position"));
    const bool brokenLoaded = player.load(broken) != nullptr;
    check(!brokenLoaded && player.errorMessage() && !player.url(), QStringLiteral("a file that isn't audio gives an error message"));
    player.stop();
    check(!player.url() && !player.errorMessage() && player.duration() == 0, QStringLiteral("stopping closes the file"));
}

} // namespace pm
