// The objects of the main window that start countdowns on timers someone else owns (the
// application's, as the window's services hand them out), destroyed while the main thread was
// held up past the countdown's due time: their work never runs once they are gone (under ASan,
// work that ran would touch freed memory), and one still there still runs it.

#include "MainWindow/Toolkit/DelayedSpinner.h"
#include "MainWindow/State/InlinePlayer.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "Support/StalledLoop.h"

#include <QList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace pm;

namespace {

const QString kPlayedFile = QStringLiteral("/recordings/Call.m4a");

// The countdowns of `owner`, counting the work that runs.
Countdowns::Start countedOn(QObject& owner, int& runs)
{
    return [start = Countdowns::timers(&owner), &runs](double seconds, std::function<void()> work) {
        return start(seconds, [&runs, work = std::move(work)] {
            ++runs;
            work();
        });
    };
}

constexpr int millisecondsOf(double seconds)
{
    return int(seconds * 1000);
}

struct Case {
    const char* name;
    // Makes the object with the countdowns given; returns how long to hold the loop up and what
    // destroys the object.
    std::function<std::pair<int, std::function<void()>>(Countdowns::Start, FakeAudioPlayers&)> make;
};

const QList<Case> cases()
{
    return {
        {"a delayed spinner",
         [](Countdowns::Start countdowns, FakeAudioPlayers&) {
             auto spinner = std::make_shared<std::unique_ptr<DelayedSpinner>>(
                 std::make_unique<DelayedSpinner>(std::move(countdowns)));
             (*spinner)->show();
             return std::pair{millisecondsOf(DelayedSpinner::kDelaySeconds) + 50,
                              std::function<void()>([spinner] { spinner->reset(); })};
         }},
        {"the inline player's tick",
         [](Countdowns::Start countdowns, FakeAudioPlayers& files) {
             auto player = std::make_shared<std::unique_ptr<InlinePlayer>>(
                 std::make_unique<InlinePlayer>(files.opener(), std::move(countdowns)));
             (*player)->play(kPlayedFile);
             return std::pair{millisecondsOf(InlinePlayer::kTickSeconds) + 50,
                              std::function<void()>([player] { player->reset(); })};
         }},
        {"a clip player's tick",
         [](Countdowns::Start countdowns, FakeAudioPlayers& files) {
             auto player = std::make_shared<std::unique_ptr<ClipPlayer>>(
                 std::make_unique<ClipPlayer>(kPlayedFile, files.opener(), std::move(countdowns)));
             (*player)->play({1, 2, 5});
             return std::pair{millisecondsOf(ClipPlayer::kTickSeconds) + 50,
                              std::function<void()>([player] { player->reset(); })};
         }},
    };
}

// The work runs of the case's object after the loop was held up past its countdown, the
// object destroyed before the loop turns again or only after.
int runsAfterStall(const Case& c, bool destroyedFirst)
{
    QObject application;
    FakeAudioPlayers files;
    files.addFile(kPlayedFile, 60);
    int runs = 0;
    std::function<void()> destroy;
    test::stallLoop(
        [&] {
            auto [heldUp, destroyer] = c.make(countedOn(application, runs), files);
            destroy = std::move(destroyer);
            return heldUp;
        },
        [&] {
            if (destroyedFirst)
                destroy();
        });
    if (!destroyedFirst)
        destroy();
    return runs;
}

} // namespace

TEST(CountdownsOfGoneObjects, NeverRunAfterTheLoopWasHeldUpPastThem)
{
    for (const Case& c : cases())
        EXPECT_EQ(runsAfterStall(c, true), 0) << c.name;
}

TEST(CountdownsOfGoneObjects, RunWhileTheObjectIsStillThere)
{
    for (const Case& c : cases())
        EXPECT_GE(runsAfterStall(c, false), 1) << c.name;
}
