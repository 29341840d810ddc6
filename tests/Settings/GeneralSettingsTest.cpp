#include "GeneralSettingsRig.h"

#include "Detection/MeetingApp.h"
#include "Foundation/DateStyles.h"
#include "Settings/PaneHeight.h"
#include "Settings/SettingsPane.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/ElidedLabel.h"
#include "UI/StatusLabel.h"

#include "Support/QtPrinters.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>

using namespace pm;
using namespace pm::test;

namespace {

// Reads the defaults as they are on disk. Writing happens in the background, so without the wait
// the file could still hold the previous value. A file that can't be opened gives an empty object.
QJsonObject storedFile(const UserDefaults& defaults)
{
    defaults.waitUntilWritten();
    QFile file(defaults.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST(GeneralSettingsValues, WatchesBrowsersWhileTheBrowserWhoseTabsAreReadIsChecked)
{
    // Chrome alone decides: unchecking Safari changes nothing, and leaving Safari checked doesn't
    // help once Chrome is off.
    const struct {
        QSet<QString> disabled;
        bool watches;
    } cases[] = {
        {{}, true},
        {{"safari"}, true},
        {{"zoom", "teams"}, true},
        {{"chrome"}, false},
        {{"chrome", "safari"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralSettingsValues::watchesBrowsersWith(c.disabled), c.watches) << QStringList(c.disabled.values()).join(",").toStdString();
}

TEST(GeneralSettingsValues, TheUpdateLinesNameTheVersionAndTheLastCheckInLocalTime)
{
    EXPECT_EQ(GeneralSettingsValues::versionText("0.3.0"), "Parleyminder 0.3.0");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(GeneralSettingsValues::lastCheckText(std::nullopt, english), "Not checked yet");
    // Half past eleven at night in UTC is January 15 or 16 in local time, depending on the zone.
    // The last check therefore compares no further than "Jan 1", which fits both.
    const QDateTime check(QDate(2027, 1, 15), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(GeneralSettingsValues::lastCheckText(check, english),
              "Last checked " + DateStyles::abbreviatedDateShortTime(check.toLocalTime(), english));
    EXPECT_TRUE(GeneralSettingsValues::lastCheckText(check, english).startsWith("Last checked Jan 1"));
}

TEST(GeneralSettings, TheCallAppsStoreWhatIsUncheckedInTheDefaultsFile)
{
    // Uses the standard suite and not a fresh one, because the name of its file is part of what is
    // checked.
    GeneralRig rig(std::make_shared<UserDefaults>(UserDefaults::kStandardSuite));
    rig.make();
    EXPECT_EQ(QFileInfo(rig.defaults->filePath()).fileName(), "com.northwick.parleyminder.json");
    QStringList names;
    for (const MeetingApp& app : MeetingApp::all()) {
        names.append(app.name);
        ASSERT_NE(rig.withText<QCheckBox>(app.name), nullptr) << app.name.toStdString();
        EXPECT_TRUE(rig.withText<QCheckBox>(app.name)->isChecked());
    }
    EXPECT_EQ(names, QStringList({"Microsoft Teams", "Zoom", "Slack", "FaceTime", "WhatsApp", "Google Chrome", "Safari"}));

    rig.withText<QCheckBox>("Zoom")->click();
    // The file holds the app's identifier and not its name, and lists what is unchecked; checking
    // Zoom again leaves an empty list.
    EXPECT_EQ(storedFile(*rig.defaults).value("disabledMeetingApps").toArray(), QJsonArray({"zoom"}));
    rig.withText<QCheckBox>("Zoom")->click();
    EXPECT_EQ(storedFile(*rig.defaults).value("disabledMeetingApps").toArray(), QJsonArray());
    EXPECT_TRUE(rig.withText<QCheckBox>("Zoom")->isChecked());
}

TEST(GeneralSettings, UncheckingTheReadableBrowserDisablesTellingMeetingsApartAndKeepsItsValue)
{
    GeneralRig rig;
    rig.make();
    QCheckBox* identify = rig.withText<QCheckBox>("Tell Google Meet from Teams in Chrome and Safari");
    ASSERT_NE(identify, nullptr);
    EXPECT_TRUE(identify->isEnabled());
    EXPECT_TRUE(identify->isChecked());

    rig.withText<QCheckBox>("Google Chrome")->click();
    // The switch is disabled but keeps its tick and its stored value, so checking Chrome again
    // brings back the user's choice.
    ASSERT_TRUE(spinUntil([&] { return !identify->isEnabled(); }));
    EXPECT_TRUE(identify->isChecked());
    EXPECT_TRUE(rig.settings.identifyBrowserMeetings());

    rig.withText<QCheckBox>("Google Chrome")->click();
    ASSERT_TRUE(spinUntil([&] { return identify->isEnabled(); }));
    identify->click();
    EXPECT_FALSE(rig.settings.identifyBrowserMeetings());
    // Turning this switch off must not uncheck an app; the two settings are separate.
    EXPECT_EQ(rig.settings.disabledMeetingApps(), QSet<QString>());
}

TEST(GeneralSettings, TheMessageShowsWithTheConsentSwitchAndShowsTheDefaultWhenEmpty)
{
    GeneralRig rig;
    rig.make();
    // A widget counts as visible only when its window is shown, so the visibility checks below
    // need this.
    rig.view->show();
    auto* message = rig.view->findChild<QPlainTextEdit*>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->placeholderText(), "Heads-up: I'm recording this call and having it transcribed with "
                                          "Parleyminder, for my own notes. Tell me if you'd rather I didn't.");
    EXPECT_EQ(message->toolTip(), "Your own wording; empty, the default is used");

    message->setPlainText("Recording, fine?");
    EXPECT_EQ(rig.settings.consentMessage(), "Recording, fine?");
    // The field grows with its text up to a limit: seven lines are higher than one, and nine are
    // no higher than seven.
    const int twoLines = message->height();
    message->setPlainText("1\n2\n3\n4\n5\n6\n7");
    EXPECT_GT(message->height(), twoLines);
    const int fiveLines = message->height();
    message->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    EXPECT_EQ(message->height(), fiveLines);

    rig.withText<QCheckBox>("Show a message that tells the others, with a Copy button for the call's chat")->click();
    EXPECT_FALSE(rig.settings.showConsentMessage());
    ASSERT_TRUE(spinUntil([&] { return !message->isVisible(); }));
}

TEST(GeneralSettings, UsageAndUpdatesAreThereOnlyWhenConfigured)
{
    // The updates section needs an updater that is also configured. Usage statistics depend on
    // their own flag alone, as the second case shows.
    const struct {
        bool usage;
        std::optional<bool> updaterConfigured;  // none: no updater given
        bool showsUpdates;
    } cases[] = {
        {false, std::nullopt, false},
        {true, std::nullopt, false},
        {false, false, false},
        {true, true, true},
    };
    for (const auto& c : cases) {
        // Declared before the rig, so it outlives the view that refers to it.
        StandInUpdater updater;
        updater.configured = c.updaterConfigured.value_or(false);
        GeneralRig rig;
        rig.make(c.updaterConfigured ? &updater : nullptr, c.usage);
        rig.view->show();
        const QCheckBox* usage = rig.withText<QCheckBox>("Share anonymous usage statistics");
        EXPECT_EQ(usage != nullptr, c.usage);
        const QGroupBox* updates = rig.section("Updates");
        // Without an updater the section may not exist at all, so a null box counts as not shown.
        EXPECT_EQ(updates && updates->isVisible(), c.showsUpdates) << c.usage;
    }
    // This build has no update key: it reports no usage.
    GeneralSettingsView::Parts standard = GeneralSettingsView::Parts::standard(nullptr);
    EXPECT_FALSE(standard.usageConfigured);
    // No view is made from these parts, so the test has to delete the two objects itself.
    delete standard.launchAtLogin;
    delete standard.calendarStatus;
}

TEST(GeneralSettings, TheUpdatesSectionFollowsTheUpdaterAndChecksOncePerClick)
{
    StandInUpdater updater;
    GeneralRig rig;
    rig.make(&updater);
    rig.view->show();
    EXPECT_TRUE(rig.shows("Parleyminder 4.5.6"));
    EXPECT_TRUE(rig.shows("Not checked yet"));
    QAbstractButton* checkNow = rig.withText("Check Now");
    ASSERT_NE(checkNow, nullptr);
    checkNow->click();
    EXPECT_EQ(updater.checks, 1);

    updater.checked = QDateTime(QDate(2027, 1, 15), QTime(9, 5), Qt::UTC);
    updater.tell();
    const QString line = "Last checked " + DateStyles::abbreviatedDateShortTime(updater.checked->toLocalTime(), QLocale());
    ASSERT_TRUE(spinUntil([&] { return rig.shows(line); }));

    QCheckBox* automatic = rig.withText<QCheckBox>("Check for updates automatically");
    ASSERT_NE(automatic, nullptr);
    automatic->click();
    EXPECT_FALSE(rig.settings.checkForUpdates());

    updater.configured = false;
    updater.tell();
    ASSERT_TRUE(spinUntil([&] { return !rig.section("Updates")->isVisible(); }));
    // Still one: neither the change notices nor the automatic switch started a check.
    EXPECT_EQ(updater.checks, 1);
}

TEST(GeneralSettings, TheLaunchSwitchWritesTheEntryAndShowsARefusalAsOff)
{
    GeneralRig rig;
    rig.make();
    QCheckBox* launch = rig.withText<QCheckBox>("Launch at login");
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(launch->isChecked());
    const QString entry = LaunchAtLogin::standardEntryPath();
    launch->click();
    // The tick shows at once, while the entry is written afterwards, so the switch is compared
    // directly and the file is awaited.
    EXPECT_TRUE(launch->isChecked());
    ASSERT_TRUE(spinUntil([&] { return rig.view->launchAtLogin().isEnabled(); }));
    EXPECT_TRUE(QFile::exists(entry));
    launch->click();
    EXPECT_FALSE(launch->isChecked());
    ASSERT_TRUE(spinUntil([&] { return !QFile::exists(entry); }));

    const QString folder = QFileInfo(entry).absolutePath();
    // Puts an empty file where the autostart folder was, so the entry can't be created. This also
    // works when the tests run as root, whom read-only permissions wouldn't stop.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    launch->click();
    // The refusal comes back from the write and turns the switch off again.
    ASSERT_TRUE(spinUntil([&] { return !rig.logged.isEmpty(); }));
    EXPECT_FALSE(launch->isChecked());
    EXPECT_FALSE(rig.view->launchAtLogin().isEnabled());
    // The one entry is the refusal; the two successful changes before it logged nothing.
    EXPECT_EQ(rig.logged, QList<QString>{"Launch at login couldn't be changed"});
}

TEST(GeneralSettings, TheChosenFolderBecomesTheRecordingsFolderAndCancelKeepsIt)
{
    GeneralRig rig;
    rig.make();
    const QString before = rig.settings.outputFolder();
    auto* shown = rig.view->findChild<ElidedLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->fullText(), before);

    rig.chosenFolder = QDir::tempPath() + "/Calls";
    rig.withText("Choose…")->click();
    // The chooser opens at the current folder, and the setting has changed by the time click
    // returns; the label may follow later.
    EXPECT_EQ(rig.chooserStarts, QList<QString>{before});
    EXPECT_EQ(rig.settings.outputFolder(), QDir::tempPath() + "/Calls");
    ASSERT_TRUE(spinUntil([&] { return shown->fullText() == QDir::tempPath() + "/Calls"; }));

    // An empty answer stands for cancel: the chooser is opened, now at the new folder, but the
    // setting stays.
    rig.chosenFolder.reset();
    rig.withText("Choose…")->click();
    EXPECT_EQ(rig.chooserStarts.size(), 2);
    EXPECT_EQ(rig.chooserStarts.last(), QDir::tempPath() + "/Calls");
    EXPECT_EQ(rig.settings.outputFolder(), QDir::tempPath() + "/Calls");
}

TEST(GeneralSettings, ARefusedCalendarWarnsOnlyWhileNamingAfterEventsAndIsReadAgainOnShow)
{
    GeneralRig rig;
    // Stored before the view is made, since the calendar status reads its first answer as soon as
    // it exists.
    rig.calendars->store(Permissions::Status::denied);
    rig.make();
    rig.view->show();
    auto* warning = rig.view->findChild<StatusLabel*>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), "Parleyminder has no access to your calendars");
    ASSERT_TRUE(spinUntil([&] { return warning->isVisible(); }));

    QCheckBox* naming = rig.withText<QCheckBox>("Name recordings after the event in your calendar");
    naming->click();
    EXPECT_FALSE(rig.settings.nameRecordingsAfterEvents());
    ASSERT_TRUE(spinUntil([&] { return !warning->isVisible(); }));
    naming->click();
    ASSERT_TRUE(spinUntil([&] { return warning->isVisible(); }));

    // Nothing tells the view of the new answer. Showing it again is what starts another read, and
    // the warning goes once that read has come back.
    rig.calendars->store(Permissions::Status::authorized);
    rig.view->hide();
    rig.view->show();
    ASSERT_TRUE(spinUntil([&] { return !warning->isVisible(); }));
    EXPECT_EQ(rig.view->calendarStatus().value(), Permissions::Status::authorized);
}

TEST(GeneralSettings, Screenshots)
{
    const QDateTime checked(QDate(2027, 1, 15), QTime(9, 5), Qt::UTC);
    const struct {
        bool full;
        const char* name;
    } cases[] = {{false, "settings-general-local"}, {true, "settings-general-usage-updates"}};
    for (const auto& c : cases) {
        StandInUpdater updater;
        updater.checked = checked;
        GeneralRig rig;
        rig.make(c.full ? &updater : nullptr, c.full);
        // The view becomes the pane's content, so the rig gives it up and its unique_ptr doesn't
        // delete it as well. From here on rig.view is null, and the rig's lookups by text can't be
        // used.
        auto* content = rig.view.release();
        // Made after the rig and the updater, so the pane goes first, while the settings and the
        // updater still exist.
        SettingsPane pane(content, 2000);
        pane.show();
        // The height is unknown until the content has been laid out; a picture taken earlier could
        // have the wrong size.
        ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value().has_value(); }));
        EXPECT_EQ(pane.width(), 640);
        // A button narrower than its size hint would cut off its text, so this checks that the
        // labels fit into the fixed width of 640.
        for (const QAbstractButton* button : content->findChildren<QAbstractButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        saveScreenshot(pane, c.name);
    }
}
