/*
 * Checks the Permissions tab from its words up to the whole view, and ends with a real process
 * standing in for the browser. The readers look into a shared ToldStatuses, so a test changes a
 * status there and then has the view read again by showing it, refreshing it or pressing a button.
 * The microphone and the system audio have their values as soon as the objects are made. The
 * calendars and the browser are read on a worker after a refresh, so checks on them wait with
 * spinUntil.
 */
#include "PermissionsRig.h"

#include "CopiedProgram.h"
#include "AudioSystem/ProcessPaths.h"
#include "Detection/BrowserTabs.h"
#include "Settings/PermissionTexts.h"
#include "Support/SpinUntil.h"
#include "UI/SystemColors.h"

#include "Support/QtPrinters.h"

#include <QStandardPaths>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Status = Permissions::Status;

TEST(PermissionTexts, EachStatusHasItsWord)
{
    const struct {
        Status status;
        const char* word;
    } cases[] = {{Status::authorized, "Allowed"},
                 {Status::denied, "Not allowed"},
                 {Status::notDetermined, "Not asked yet"},
                 {Status::notRunning, "Open it to check"},
                 {Status::unknown, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(PermissionTexts::describe(c.status), c.word) << c.word;
    EXPECT_EQ(PermissionTexts::footer(), "Without these permissions Linux hands Parleyminder silence instead of audio.");
}

// Covers the look computed for a status and the widgets a row builds from it. A button appears
// just for a status that can still be asked for.
TEST(PermissionRow, ShowsWhatEachStatusCallsForAndNeverASystemSettingsButton)
{
    using Tone = PermissionRow::Look::Tone;
    const struct {
        Status status;
        const char* word;
        Tone tone;
        bool asks;
    } cases[] = {{Status::authorized, "Allowed", Tone::allowed, false},
                 {Status::denied, "Not allowed", Tone::warning, false},
                 {Status::notDetermined, "Not asked yet", Tone::secondary, true},
                 {Status::notRunning, "Open it to check", Tone::secondary, false},
                 {Status::unknown, "Unknown", Tone::secondary, false}};
    // One row goes through all the statuses, so setStatus must also clear away what the last one
    // left: the status label of "Not allowed" has to be gone when "Not asked yet" is shown.
    PermissionRow row("Microphone", "Records your voice.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_TRUE(PermissionRow::look(c.status) == (PermissionRow::Look{c.word, c.tone, c.asks}));
        row.setStatus(c.status);
        EXPECT_EQ(shownWord(row), c.word);
        EXPECT_EQ(row.askButton() != nullptr, c.asks);
        EXPECT_EQ(buttonTexts(row), c.asks ? QStringList{"Ask Now"} : QStringList());
        // The allowed and warning tones get a StatusLabel with its symbol; the secondary tone is a
        // plain label.
        EXPECT_EQ(row.findChild<StatusLabel*>() != nullptr, c.tone != Tone::secondary);
    }
    // The loop ended on unknown, which has no status label, so the row is set back to look at the
    // symbol and its colour.
    row.setStatus(Status::authorized);
    const auto* allowed = row.findChild<StatusLabel*>();
    ASSERT_NE(allowed, nullptr);
    EXPECT_EQ(allowed->systemImage(), "checkmark.circle.fill");
    EXPECT_EQ(allowed->color(), SystemColors::green());
}

TEST(PermissionsSettings, ValuesListEachRowsStatusInTheTabsOrder)
{
    auto told = std::make_shared<ToldStatuses>();
    told->microphone = Status::authorized;
    told->systemAudio = Status::denied;
    told->calendars = Status::notDetermined;
    PermissionStatuses statuses(ToldStatuses::readers(told));
    EXPECT_EQ(PermissionsSettingsView::values(statuses).statuses,
              QList<Status>({Status::authorized, Status::denied, Status::unknown, Status::unknown}))
        << "the calendars and the browser are read on a worker";
    statuses.refresh();
    // Waits for the calendars alone, yet the next check expects the browser's status too, so both
    // must be published together. The browser told as not running turns from unknown to
    // notRunning.
    ASSERT_TRUE(spinUntil([&] { return statuses.calendars() == Status::notDetermined; }));
    EXPECT_EQ(PermissionsSettingsView::values(statuses).statuses,
              QList<Status>({Status::authorized, Status::denied, Status::notDetermined, Status::notRunning}));
}

// Fixes the order the other checks index by: 0 is the microphone, 1 the system audio, 2 the
// calendars and 3 the browser.
TEST(PermissionsSettings, RowsInOrderWithTheReadableBrowserOnlyAndTheFooter)
{
    auto told = std::make_shared<ToldStatuses>();
    PermissionsSettingsView view(ToldStatuses::readers(told));
    QStringList titles;
    for (const PermissionRow* row : view.rows())
        titles.append(row->title());
    EXPECT_EQ(titles, QStringList({"Microphone", "System audio recording", "Calendars", "Tabs in Google Chrome"}));
    EXPECT_EQ(view.footer()->text(), "Without these permissions Linux hands Parleyminder silence instead of audio.");
    // Before the first refresh the browser reads Unknown.
    EXPECT_EQ(shownWord(*view.rows()[3]), "Unknown");
}

TEST(PermissionsSettings, ShowingReadsEveryStatusAgain)
{
    auto told = std::make_shared<ToldStatuses>();
    told->microphone = Status::authorized;
    told->calendars = Status::authorized;
    PermissionsSettingsView view(ToldStatuses::readers(told));
    // Already right before the view is shown, since this status needs no worker.
    EXPECT_EQ(shownWord(*view.rows()[0]), "Allowed");
    view.show();
    ASSERT_TRUE(spinUntil([&] { return shownWord(*view.rows()[2]) == "Allowed"; }));
    EXPECT_EQ(shownWord(*view.rows()[1]), "Unknown");
    EXPECT_EQ(shownWord(*view.rows()[3]), "Open it to check");

    // Changing what the readers tell doesn't reach the rows by itself. Hiding and showing the view
    // makes it read again, and the microphone falls back from "Allowed" to "Unknown" because an
    // earlier status isn't kept.
    told->browserRunning = true;
    told->microphone = Status::unknown;
    view.hide();
    view.show();
    ASSERT_TRUE(spinUntil([&] { return shownWord(*view.rows()[3]) == "Allowed"; }));
    EXPECT_EQ(shownWord(*view.rows()[0]), "Unknown");
    EXPECT_FALSE(buttonTexts(view).contains("Open System Settings"));
}

TEST(PermissionsSettings, AskNowRunsTheRequestAndThenReadsAgain)
{
    auto told = std::make_shared<ToldStatuses>();
    told->calendars = Status::notDetermined;
    told->microphone = Status::notDetermined;
    // The counters are shared pointers because the requests are copied: the copies inside the view
    // and the test then count in one place.
    auto calendarRequests = std::make_shared<std::atomic<int>>(0);
    auto microphoneRequests = std::make_shared<std::atomic<int>>(0);
    PermissionsSettingsView::Requests requests;
    // Changes the status as the user's consent would. The row can show "Allowed" only if the view
    // reads again after the request.
    requests.microphone = [told, microphoneRequests] {
        ++*microphoneRequests;
        told->microphone = Status::authorized;
    };
    requests.calendars = [told, calendarRequests] {
        ++*calendarRequests;
        told->calendars = Status::authorized;
    };
    requests.systemAudio = [] {};
    requests.automation = [](const QString&, std::function<void()> completion) { completion(); };
    PermissionsSettingsView view(ToldStatuses::readers(told), requests);
    view.show();
    PermissionRow* calendars = view.rows()[2];
    // The button comes with the worker's first reading. The microphone's, further down, is there
    // without a wait.
    ASSERT_TRUE(spinUntil([&] { return calendars->askButton() != nullptr; }));
    calendars->askButton()->click();
    ASSERT_TRUE(spinUntil([&] { return shownWord(*calendars) == "Allowed"; }));
    EXPECT_EQ(*calendarRequests, 1);
    EXPECT_EQ(*microphoneRequests, 0);

    PermissionRow* microphone = view.rows()[0];
    // Reading again after the calendars' request must leave the microphone as it was, still with
    // its button.
    ASSERT_NE(microphone->askButton(), nullptr);
    microphone->askButton()->click();
    ASSERT_TRUE(spinUntil([&] { return shownWord(*microphone) == "Allowed"; }));
    EXPECT_EQ(*microphoneRequests, 1);
}

TEST(PermissionsSettings, TheBrowserIsAllowedWhileACopiedChromiumRuns)
{
    const MeetingApp chrome = *MeetingApp::app("chrome");
    // Starts from the system's readers, then replaces the calendars and the microphone so that the
    // result doesn't hang on this machine's permissions.
    PermissionStatuses::Readers readers = PermissionStatuses::Readers::system();
    readers.calendars = [] { return Status::unknown; };
    readers.microphone = [] { return Status::unknown; };
    // The browser as the system's reader tells it, by the process's executable, but only the copy
    // this check starts: other checks and the machine may run browsers of their own.
    auto started = std::make_shared<std::atomic<qint64>>(0);
    readers.browserRunning = [started](const MeetingApp& app) {
        // Loaded once, so the test for a started copy and the lookup use the same pid. Zero means
        // that no copy has been started yet and reads as not running.
        const qint64 pid = started->load();
        return pid > 0 && app.hasExecutable(ProcessPaths::executablePath(int(pid)));
    };
    PermissionsSettingsView view(readers);
    view.show();
    PermissionRow* browser = view.rows()[3];
    ASSERT_TRUE(spinUntil([&] { return shownWord(*browser) == "Open it to check"; }));
    {
        // The sleep program copied under the name "chromium" counts as the browser, because the
        // app is recognised by its executable. Its 60 seconds leave time for the waits in this
        // block.
        CopiedProgram chromium(QStandardPaths::findExecutable("sleep"), "chromium", {"60"});
        ASSERT_TRUE(chromium.isRunning());
        *started = chromium.pid();
        // Looks at the whole machine, so another running browser would satisfy it as well. The
        // row's own check below depends on the copy's pid.
        ASSERT_TRUE(spinUntil([&] { return BrowserTabs::isRunning(chrome); }));
        view.statuses().refresh();
        ASSERT_TRUE(spinUntil([&] { return shownWord(*browser) == "Allowed"; }));
    }
    // The variable still holds the pid of the copy that ended with the block. The row goes back
    // because that pid no longer leads to a browser's executable.
    view.statuses().refresh();
    ASSERT_TRUE(spinUntil([&] { return shownWord(*browser) == "Open it to check"; }));
}
