/*
 * Drives a real Updater on the main thread through its two ways in, the scheduled checks begun by
 * start() and the user's checkNow() and install(), and compares its phase, log lines, events and
 * stored defaults with what each step should leave. A test arranges the rig first, then calls
 * make(), which copies some of the settings. Feed and installer scripts run on workers, so a test
 * spins until the result is back before it reads the outcome. Counts that a worker raises are
 * final once the updater is destroyed, which joins its workers.
 */
#include "Core/SettingsKeys.h"
#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Models/Telemetry.h"
#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"
#include "UpdaterRig.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;
using test::LogLine;
using test::releaseOf;
using Kind = Updater::Phase::Kind;
using Level = ActivityEntry::Level;
using Recorder = AppModel::RecorderState::Kind;

namespace {

// The tests seed and read these two defaults directly. The second carries the old version across a
// relaunch: a successful install writes it, and the next start() reports and removes it.
const QString kLastCheck = QString::fromLatin1(SettingsKeys::lastUpdateCheck);
const QString kUpdatedFrom = QString::fromLatin1(SettingsKeys::updatedFromVersion);

// The first automatic check, 15 s after start(), has run and handed back its result.
void runFirstAutomaticCheck(test::UpdaterRig& rig)
{
    // A failed assertion in here ends this helper, not the calling test. When a condition holds
    // the check back, the updater is not busy and the wait ends at once.
    rig.updater->start();
    rig.countdowns.advance(Updater::kFirstCheckDelay);
    ASSERT_TRUE(rig.settles());
}

// Every request the updater made so far: its workers are joined when it goes.
int requestsOnceGone(test::UpdaterRig& rig)
{
    // Any reference to the updater dangles after this, so callers read its phase and last check
    // beforehand.
    rig.updater.reset();
    return rig.requests;
}

} // namespace

TEST(Updater, StartsOneScheduleOfAFirstCheckAndAnHourlyOneThatRenewsItself)
{
    // The countdowns and the clock are moved separately. Advancing the countdowns by 3600 fires
    // the hourly timer while the clock stands still, so to the updater the first check has just
    // happened.
    test::UpdaterRig rig;
    rig.make().start();
    rig.updater->start();
    EXPECT_EQ(rig.countdowns.pendingDelays(), (QList<double>{15, 3600}));

    rig.countdowns.advance(15);
    // The worker raises the count, so the test waits for the feed to be asked before it waits for
    // the result to come back.
    ASSERT_TRUE(test::spinUntil([&] { return rig.requests == 1; }));
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(rig.countdowns.pendingDelays(), QList<double>{3600});
    // The hour after the first check: it renews itself but the day since the check isn't over.
    rig.countdowns.advance(3600);
    EXPECT_EQ(rig.countdowns.pendingDelays(), QList<double>{3600});
    EXPECT_EQ(requestsOnceGone(rig), 1);
}

TEST(Updater, WithoutAFeedReportsTheInstalledUpdateButSchedulesAndChecksNothing)
{
    // The stored version is older than the current one, as after a finished update. The report of
    // it must not depend on having a feed.
    test::UpdaterRig rig({.configured = false, .current = {"0.3.0", "412"}});
    rig.defaults->setString(kUpdatedFrom, "0.2.0 (100)");
    Updater& updater = rig.make();
    EXPECT_FALSE(updater.isConfigured());
    updater.start();
    EXPECT_TRUE(rig.countdowns.pendingDelays().isEmpty());
    EXPECT_EQ(rig.lines, (QList<LogLine>{{Level::success, "Updated from Parleyminder 0.2.0 (100) to 0.3.0 (412)", {}}}));
    // A manual check without a feed must not even open the window: the phase stays idle and no
    // show is recorded.
    updater.checkNow();
    EXPECT_EQ(updater.phase(), Updater::Phase::idle());
    EXPECT_TRUE(rig.shows.isEmpty());
    EXPECT_EQ(requestsOnceGone(rig), 0);
}

TEST(Updater, EachLaunchSweepsWhatUnfinishedUpdatesLeftOnceWithOrWithoutAFeed)
{
    for (const bool configured : {true, false}) {
        test::UpdaterRig rig({.configured = configured});
        Updater& updater = rig.make();
        // Making the updater must not sweep; start() does, and the second start() must not add
        // another sweep.
        EXPECT_EQ(rig.sweeps, 0) << configured;
        updater.start();
        updater.start();
        // Joining the workers first lets a sweep still running on one of them be counted.
        rig.updater.reset();
        EXPECT_EQ(rig.sweeps, 1) << configured;
    }
}

TEST(Updater, AutomaticChecksAskTheFeedOnlyWhenEveryConditionHolds)
{
    struct Case {
        const char* name;
        std::function<void(test::UpdaterRig&)> arrange;
        int requests;
    };
    // The recorder holds a check back while recording, but not while starting or saving. The two
    // ages sit on either side of the day's limit: 86,399 s is one second too early, 86,400 s is
    // due.
    const Case cases[] = {
        {"nothing in the way", [](test::UpdaterRig&) {}, 1},
        {"setting off", [](test::UpdaterRig& rig) { rig.checksAutomatically = false; }, 0},
        {"local build", [](test::UpdaterRig& rig) { rig.isLocalBuild = true; }, 0},
        {"recording", [](test::UpdaterRig& rig) { rig.recorder = Recorder::recording; }, 0},
        {"starting", [](test::UpdaterRig& rig) { rig.recorder = Recorder::starting; }, 1},
        {"saving", [](test::UpdaterRig& rig) { rig.recorder = Recorder::saving; }, 1},
        {"in a call", [](test::UpdaterRig& rig) { rig.meetingActive = true; }, 0},
        {"checked 86,399 s ago",
         [](test::UpdaterRig& rig) { rig.defaults->setDate(kLastCheck, rig.clock.now().addSecs(-86399)); }, 0},
        {"checked 86,400 s ago",
         [](test::UpdaterRig& rig) { rig.defaults->setDate(kLastCheck, rig.clock.now().addSecs(-86400)); }, 1},
        // A wrong clock once must not hold checks back until long after it was put right.
        {"checked a year from now",
         [](test::UpdaterRig& rig) { rig.defaults->setDate(kLastCheck, rig.clock.now().addDays(365)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UpdaterRig rig;
        // Arranged before make(), because the updater gets isLocalBuild as a value there; a later
        // change to it would go unseen.
        c.arrange(rig);
        rig.make();
        runFirstAutomaticCheck(rig);
        // The default feed answers 0.2.0 (100), the version that is running, so the phase stays
        // idle whether or not the check ran. The request count is what tells the cases apart.
        EXPECT_EQ(rig.updater->phase(), Updater::Phase::idle());
        EXPECT_EQ(requestsOnceGone(rig), c.requests);
    }
}

// A string stored under the key cannot be read as a date. It must read as no check at all and be
// removed from the defaults.
TEST(Updater, AStoredLastCheckThatIsNoDateCountsAsNoneAndGoes)
{
    test::UpdaterRig rig;
    rig.defaults->setString(kLastCheck, "yesterday");
    EXPECT_EQ(rig.make().lastCheck(), std::nullopt);
    EXPECT_FALSE(rig.defaults->contains(kLastCheck));
}

TEST(Updater, AutomaticFailuresWarnOnceARunAndOnlyASuccessMovesTheLastCheck)
{
    test::UpdaterRig rig;
    rig.feed = []() -> AppRelease { throw test::ScriptedError("The feed is down."); };
    Updater& updater = rig.make();
    QSignalSpy changes(&updater, &Updater::changed);
    const LogLine warning{Level::warning, "Couldn't check for updates", "The feed is down."};

    runFirstAutomaticCheck(rig);
    // A failure stores no last check, so the day's spacing doesn't apply and each hour tries
    // again: one first check and two hourly ones make three requests, with a single warning
    // between them.
    for (int hour = 0; hour < 2; ++hour) {
        rig.countdowns.advance(Updater::kCheckInterval);
        ASSERT_TRUE(rig.settles());
    }
    EXPECT_EQ(rig.requests, 3);
    EXPECT_EQ(rig.lines, QList<LogLine>{warning});
    EXPECT_EQ(updater.lastCheck(), std::nullopt);
    // Failed automatic checks stay in the log; the window's state must not signal a change for
    // them.
    EXPECT_EQ(changes.count(), 0);

    // The success ends the run of failures, so the next failure may warn again. It also stores the
    // clock's time as the last check, which holds further checks back for a day.
    rig.feed = [] { return releaseOf("0.2.0", "100"); };
    rig.countdowns.advance(Updater::kCheckInterval);
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(updater.lastCheck(), rig.clock.now());
    EXPECT_EQ(rig.defaults->date(kLastCheck), rig.clock.now());

    rig.feed = []() -> AppRelease { throw test::ScriptedError("The feed is down."); };
    // Without moving the clock by the spacing, the hourly timer would find the last check too
    // recent and the fifth request would not happen.
    rig.clock.advance(Updater::kCheckSpacing);
    rig.countdowns.advance(Updater::kCheckInterval);
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(rig.requests, 5);
    EXPECT_EQ(rig.lines, (QList<LogLine>{warning, warning}));
    // The failed fifth check leaves the time of the fourth, now exactly one spacing ago.
    EXPECT_EQ(updater.lastCheck(), rig.clock.now().addSecs(-Updater::kCheckSpacing));
}

TEST(Updater, AManualCheckShowsCheckingAtOnceThenWhatTheFeedSaid)
{
    // The rig's system is 2.36, so a release that asks for 2.99 is newer than this copy but can't
    // run here.
    AppRelease newerSystem = releaseOf("0.3.0");
    newerSystem.minimumSystemVersion = "2.99";
    struct Case {
        const char* name;
        std::function<AppRelease()> feed;
        Updater::Phase phase;
    };
    const Case cases[] = {
        {"same version", [] { return releaseOf("0.2.0", "100"); }, Updater::Phase::upToDate()},
        {"needs a newer system", [newerSystem] { return newerSystem; }, Updater::Phase::needsNewerSystem(newerSystem)},
        {"feed fails", []() -> AppRelease { throw test::ScriptedError("The server is gone."); },
         Updater::Phase::failed("Couldn't check for updates", "The server is gone.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UpdaterRig rig;
        rig.feed = c.feed;
        Updater& updater = rig.make();
        updater.checkNow();
        // Read before the test spins, so the worker's answer has not been taken in yet.
        EXPECT_EQ(updater.phase(), Updater::Phase::checking());
        EXPECT_EQ(rig.shows, QList<bool>{true});
        ASSERT_TRUE(rig.settles());
        EXPECT_EQ(updater.phase(), c.phase);
        // A manual failure is told in the window, through the phase, and not in the log.
        EXPECT_TRUE(rig.lines.isEmpty());
        // An answer that can't be used still counts as a check; a failure to get one doesn't.
        EXPECT_EQ(updater.lastCheck().has_value(), c.phase.kind != Kind::failed);
    }
}

TEST(Updater, ChecksCancelledByANewerOneOrTheWindowChangeNothingEvenWhenTheyAnswer)
{
    test::UpdaterRig rig;
    test::HeldStep automatic;
    test::HeldStep manual;
    // Both answer a newer release however they were stopped: the updater must drop the answers.
    rig.feed = [&automatic] {
        automatic.hold();
        return releaseOf("0.3.0");
    };
    Updater& updater = rig.make();
    updater.start();
    rig.countdowns.advance(Updater::kFirstCheckDelay);
    ASSERT_TRUE(test::spinUntil([&] { return automatic.started(); }));
    // Replacing the script while the first one is held is allowed, because each request runs its
    // own copy.
    rig.feed = [&manual] {
        manual.hold();
        return releaseOf("0.3.0");
    };
    updater.checkNow();
    // The manual check must cancel the automatic one, which is what ends the first hold.
    ASSERT_TRUE(test::spinUntil([&] { return automatic.ended() && manual.started(); }));
    updater.closeWindow();
    ASSERT_TRUE(test::spinUntil([&] { return manual.ended(); }));
    // The updater goes while both held steps still exist, since its workers use them by reference.
    EXPECT_EQ(requestsOnceGone(rig), 2);
    EXPECT_FALSE(rig.defaults->contains(kLastCheck));
    EXPECT_TRUE(rig.lines.isEmpty());
    // The one show is from checkNow(). A dropped answer that was still offered would add another.
    EXPECT_EQ(rig.shows, QList<bool>{true});
}

TEST(Updater, WhileAReleaseIsShownCheckNowOnlyBringsTheWindowForward)
{
    for (const bool downloads : {false, true}) {
        SCOPED_TRACE(downloads ? "downloading" : "available");
        test::UpdaterRig rig;
        test::HeldStep held;
        rig.feed = [] { return releaseOf("0.3.0"); };
        rig.prepare = [&held](const AppRelease&, const auto&, const auto&) -> UpdateInstaller::Staged {
            held.hold();
            throw CancellationError();
        };
        Updater& updater = rig.make();
        updater.checkNow();
        ASSERT_TRUE(rig.settles());
        if (downloads)
            updater.install();
        const Updater::Phase shown = updater.phase();
        updater.checkNow();
        EXPECT_EQ(updater.phase(), shown);
        // The shows are the start of the check, the offer it found, and the second checkNow().
        // Starting the download adds none.
        EXPECT_EQ(rig.shows, (QList<bool>{true, true, true}));
        // Closing cancels the held download, so its worker can end and be joined.
        updater.closeWindow();
        EXPECT_EQ(requestsOnceGone(rig), 1);
    }
}

TEST(Updater, AnAutomaticCheckOffersANewerReleaseAndFrontsTheWindowWithoutActivatingABackgroundApp)
{
    for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive}) {
        test::UpdaterRig rig;
        rig.applicationState = state;
        rig.feed = [] { return releaseOf("0.3.0"); };
        rig.make();
        runFirstAutomaticCheck(rig);
        EXPECT_EQ(rig.updater->phase(), Updater::Phase::available(releaseOf("0.3.0")));
        EXPECT_EQ(rig.lines, (QList<LogLine>{{Level::info, "Parleyminder 0.3.0 is available", "This copy is 0.2.0 (100)."}}));
        // One show per offer, as the automatic check itself opens nothing. Its flag is false for
        // an inactive app, so the window appears without taking the focus.
        EXPECT_EQ(rig.shows, QList<bool>{state == Qt::ApplicationActive});
    }
}

TEST(Updater, AnInstallationProblemFailsOnceWithAnEventALineAndThePhase)
{
    test::UpdaterRig rig;
    // The rig's prepare script stays unset: the problem must end the install before any download
    // is tried. No wait is needed afterwards, because the failure is set within install().
    rig.problem = UpdateError::localBuild();
    Updater& updater = rig.makeOffering(releaseOf("0.3.0"));
    updater.install();
    const QString description = UpdateError::localBuild().localizedDescription();
    EXPECT_EQ(updater.phase(), Updater::Phase::failed("Parleyminder 0.3.0 couldn't be installed", description));
    // The event carries the error's type and case, while the phase and the log carry the text for
    // the user.
    EXPECT_EQ(rig.events, (QList<QMap<QString, QString>>{
                              {{"version", "0.3.0"}, {"from", "0.2.0 (100)"}, {"outcome", "UpdateError.localBuild"}}}));
    // After the offer's line, one error line.
    EXPECT_EQ(rig.lines.mid(1), (QList<LogLine>{{Level::error, "Parleyminder 0.3.0 couldn't be installed", description}}));
    EXPECT_FALSE(updater.isBusy());
}

TEST(Updater, DownloadProgressKeepsTheReleaseSizeWhenTheServerGivesNoneAndLateReportsAreIgnored)
{
    test::UpdaterRig rig;
    test::HeldStep held;
    test::HeldStep verified;
    const AppRelease release = releaseOf("0.3.0");
    std::function<void(qint64, qint64)> lateReport;
    rig.prepare = [&](const AppRelease&, const UpdateInstaller::Progress& progress,
                      const UpdateInstaller::Verifying& verifying) -> UpdateInstaller::Staged {
        // A total of 0 means the server gave no size, so the release's own 8,000,000 stays as the
        // total beside the 3,200,000 received.
        progress(3'200'000, 0);
        held.hold();
        // Kept so the test can report progress after the download is gone. The main thread reads
        // it after seeing the preparing phase, which comes later than this assignment.
        lateReport = progress;
        progress(6'400'000, 9'000'000);
        verifying();
        verified.hold();
        throw CancellationError();
    };
    Updater& updater = rig.makeOffering(release);
    updater.install();
    EXPECT_EQ(updater.phase(), Updater::Phase::downloading(release, 0, 8'000'000));
    ASSERT_TRUE(test::spinUntil([&] { return updater.phase().received == 3'200'000; }));
    EXPECT_EQ(updater.phase(), Updater::Phase::downloading(release, 3'200'000, 8'000'000));
    held.letGo();
    ASSERT_TRUE(test::spinUntil([&] { return updater.phase().kind == Kind::preparing; }));
    EXPECT_EQ(updater.phase(), Updater::Phase::preparing(release));
    updater.closeWindow();
    EXPECT_EQ(updater.phase(), Updater::Phase::idle());
    lateReport(7'000'000, 9'000'000);
    // A marker posted behind the late report. Once it has run, anything the report queued has run
    // too, so the idle phase below is not merely read too early.
    bool hasArrived = false;
    MainQueue::post([&hasArrived] { hasArrived = true; });
    ASSERT_TRUE(test::spinUntil([&] { return hasArrived; }));
    EXPECT_EQ(updater.phase(), Updater::Phase::idle());
    EXPECT_TRUE(rig.events.isEmpty());
}

TEST(Updater, ClosingTheWindowStopsTheDownloadAndLeavesNoWorkFolder)
{
    test::UpdaterRig rig;
    test::HeldStep held;
    const QString work = rig.root() + "/.Parleyminder-update-work";
    rig.prepare = [&](const AppRelease&, const auto&, const auto&) -> UpdateInstaller::Staged {
        // As the installer does: its work folder goes with every failure, a cancel included.
        QDir().mkpath(work);
        // hold() gives true when the test lets it go and false when it was cancelled, the case
        // here. The folder is removed before the throw.
        const bool letGo = held.hold();
        Files::removeTree(work);
        if (!letGo)
            throw CancellationError();
        return {};
    };
    Updater& updater = rig.makeOffering(releaseOf("0.3.0"));
    updater.install();
    ASSERT_TRUE(test::spinUntil([&] { return held.started(); }));
    updater.closeWindow();
    // The phase is idle at once, while the worker may still be unwinding.
    EXPECT_EQ(updater.phase(), Updater::Phase::idle());
    ASSERT_TRUE(test::spinUntil([&] { return held.ended(); }));
    // The script removes its folder after the hold has ended, so waiting for the end is not
    // enough; joining the worker makes sure the removal is done.
    rig.updater.reset();
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(rig.lines.size(), 1);  // the offer's, and no failure
    EXPECT_TRUE(rig.events.isEmpty());
}

TEST(Updater, AnUpdatePreparedWhileRecordingWaitsForTheSaveThenInstallsAndRelaunches)
{
    test::UpdaterRig rig;
    const AppRelease release = releaseOf("0.3.0");
    const UpdateInstaller::Staged staged = rig.stagedFolder(release);
    rig.prepare = [staged](const AppRelease&, const auto&, const auto&) { return staged; };
    Updater& updater = rig.makeOffering(release);
    rig.recorder = Recorder::recording;
    updater.install();
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(updater.phase(), Updater::Phase::ready(release));
    // A second try while still recording must leave the staged update waiting, neither installed
    // nor thrown away.
    updater.install();
    EXPECT_EQ(updater.phase(), Updater::Phase::ready(release));
    EXPECT_TRUE(rig.installed.isEmpty());

    rig.recorder = Recorder::saved;
    // With the save done, the waiting update goes in within this call, so the results are read
    // without a wait.
    updater.install();
    EXPECT_EQ(rig.installed, QList<UpdateInstaller::Staged>{staged});
    EXPECT_EQ(rig.defaults->string(kUpdatedFrom), "0.2.0 (100)");
    EXPECT_EQ(rig.lines.constLast(), (LogLine{Level::success, "Parleyminder 0.3.0 installed, relaunching", {}}));
    EXPECT_EQ(rig.relaunches, 1);
    EXPECT_EQ(rig.quits, 1);
}

TEST(Updater, ARelaunchThatFailsLeavesTheNewCopyAndTellsTheUserToReopenIt)
{
    test::UpdaterRig rig;
    const AppRelease release = releaseOf("0.3.0");
    rig.prepare = [&rig](const AppRelease& release, const auto&, const auto&) { return rig.stagedFolder(release); };
    // The replacement succeeds and the relaunch throws. The old version stays stored for the next
    // launch to report, the app doesn't quit, and no failure event is recorded, since the update
    // itself is in place.
    rig.relaunchFailure = "The shell is missing.";
    Updater& updater = rig.makeOffering(release);
    updater.install();
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(updater.phase(),
              Updater::Phase::failed("Parleyminder couldn't relaunch",
                                     "Parleyminder 0.3.0 is installed. Quit Parleyminder and open it again to use it. "
                                     "(The shell is missing.)"));
    EXPECT_EQ(rig.installed.size(), 1);
    EXPECT_EQ(rig.defaults->string(kUpdatedFrom), "0.2.0 (100)");
    EXPECT_EQ(rig.quits, 0);
    EXPECT_TRUE(rig.events.isEmpty());
}

TEST(Updater, AFailedReplacementDiscardsTheStagedUpdate)
{
    test::UpdaterRig rig;
    const AppRelease release = releaseOf("0.3.0");
    const UpdateInstaller::Staged staged = rig.stagedFolder(release);
    rig.prepare = [staged](const AppRelease&, const auto&, const auto&) { return staged; };
    rig.installFailure = "The folder is read-only.";
    Updater& updater = rig.makeOffering(release);
    updater.install();
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(updater.phase(),
              Updater::Phase::failed("Parleyminder 0.3.0 couldn't be installed", "The folder is read-only."));
    // Nothing staged may be left behind, and the old version must not be stored, or the next
    // launch would report an update that didn't happen.
    EXPECT_FALSE(QFileInfo::exists(staged.folder));
    EXPECT_EQ(rig.events.size(), 1);
    EXPECT_EQ(rig.events.constFirst().value("outcome"),
              Telemetry::describe(std::make_exception_ptr(test::ScriptedError("The folder is read-only."))));
    EXPECT_FALSE(rig.defaults->contains(kUpdatedFrom));
    EXPECT_EQ(rig.relaunches, 0);
}

TEST(Updater, ClosingTheWindowWhileReadyRemovesTheStagedFolder)
{
    test::UpdaterRig rig;
    const AppRelease release = releaseOf("0.3.0");
    const UpdateInstaller::Staged staged = rig.stagedFolder(release);
    rig.prepare = [staged](const AppRelease&, const auto&, const auto&) { return staged; };
    // Saving doesn't hold back a check, but it does hold back the install, so the prepared update
    // stops at ready.
    rig.recorder = Recorder::saving;
    Updater& updater = rig.makeOffering(release);
    updater.install();
    ASSERT_TRUE(rig.settles());
    ASSERT_EQ(updater.phase(), Updater::Phase::ready(release));
    // Makes sure the folder was there, so that its absence after closing proves the removal.
    ASSERT_TRUE(QFileInfo::exists(staged.folder));
    updater.closeWindow();
    EXPECT_EQ(updater.phase(), Updater::Phase::idle());
    EXPECT_FALSE(QFileInfo::exists(staged.folder));
    // The recorder no longer stands in the way, so an install here could only come from a staged
    // update that closing failed to forget.
    rig.recorder = Recorder::idle;
    updater.install();
    EXPECT_TRUE(rig.installed.isEmpty());
}

TEST(Updater, TheNextLaunchReportsTheUpdateOnce)
{
    test::UpdaterRig rig({.current = {"0.3.0", "412"}});
    rig.defaults->setString(kUpdatedFrom, "0.2.0 (100)");
    Updater& updater = rig.make();
    updater.start();
    EXPECT_EQ(rig.lines, (QList<LogLine>{{Level::success, "Updated from Parleyminder 0.2.0 (100) to 0.3.0 (412)", {}}}));
    EXPECT_EQ(rig.events, (QList<QMap<QString, QString>>{
                              {{"version", "0.3.0"}, {"from", "0.2.0 (100)"}, {"outcome", "installed"}}}));
    // Removing the stored version is what keeps a later launch from reporting the same update
    // again.
    EXPECT_FALSE(rig.defaults->contains(kUpdatedFrom));
    updater.start();
    EXPECT_EQ(rig.events.size(), 1);
}
