/*
 * Gathers the settings and the outside states into one comparable value, so that the view never
 * has to combine them itself. of() does the combining: it inverts the list of disabled apps,
 * decides which optional rows show, and fills the update texts through the helpers below it. It
 * only reads its sources and keeps no link to them, so a change in any of them needs a new call.
 */
#include "Settings/GeneralSettingsValues.h"

#include "App/AppSettings.h"
#include "Detection/BrowserTabs.h"
#include "Detection/MeetingApp.h"
#include "Foundation/DateStyles.h"
#include "Settings/UpdatesSource.h"

#include <QCoreApplication>

namespace pm {

GeneralSettingsValues GeneralSettingsValues::of(const AppSettings& settings, bool launchAtLogin,
                                                Permissions::Status calendars, const UpdatesSource* updates,
                                                const QLocale& locale)
{
    GeneralSettingsValues values;
    values.folder = settings.outputFolder();
    values.keepSeparateTracks = settings.keepSeparateTracks();
    values.showPanelOnMeeting = settings.showPanelOnMeeting();
    values.autoRecord = settings.autoRecord();
    values.nameRecordingsAfterEvents = settings.nameRecordingsAfterEvents();
    // Both conditions are needed: with the naming switch off, calendar access doesn't matter, and
    // an unknown status, as before the first answer, raises no warning.
    values.showsCalendarWarning = settings.nameRecordingsAfterEvents() && calendars == Permissions::Status::denied;
    values.showConsentMessage = settings.showConsentMessage();
    values.consentMessage = settings.consentMessage();
    // The settings store the apps switched off, the switches show those switched on. With the
    // second of three apps disabled the list is true, false, true; the view finds each entry by
    // its position, so the order must stay that of the catalogue.
    for (const MeetingApp& app : MeetingApp::all())
        values.watchedApps.append(!settings.disabledMeetingApps().contains(app.id));
    values.identifyBrowserMeetings = settings.identifyBrowserMeetings();
    // Kept apart from identifyBrowserMeetings, so that the identify switch can be disabled without
    // losing its tick.
    values.watchesBrowsers = watchesBrowsersWith(settings.disabledMeetingApps());
    values.openWindowAtLaunch = settings.openWindowAtLaunch();
    values.showInMenuBar = settings.showInMenuBar();
    values.launchAtLogin = launchAtLogin;
    values.shareUsage = settings.shareUsage();
    // The null test comes first; a present but unconfigured updater hides the section too.
    values.showsUpdates = updates && updates->isConfigured();
    values.checkForUpdates = settings.checkForUpdates();
    // Also guards the pointer: showsUpdates is true only with an updater. Otherwise both lines
    // stay empty.
    if (values.showsUpdates) {
        values.versionLine = versionText(updates->version());
        values.lastCheckLine = lastCheckText(updates->lastCheck(), locale);
    }
    return values;
}

bool GeneralSettingsValues::watchesBrowsersWith(const QSet<QString>& disabledMeetingApps)
{
    for (const MeetingApp& app : MeetingApp::all()) {
        // An app that is watched but isn't the readable browser doesn't count.
        if (app.id == BrowserTabs::readableApp() && !disabledMeetingApps.contains(app.id))
            return true;
    }
    return false;
}

QString GeneralSettingsValues::versionText(const QString& version)
{
    //: %1 = the application's version: “0.3.0”
    return QCoreApplication::translate("GeneralSettingsView", "Parleyminder %1").arg(version);
}

QString GeneralSettingsValues::lastCheckText(const std::optional<QDateTime>& lastCheck, const QLocale& locale)
{
    if (!lastCheck)
        return QCoreApplication::translate("GeneralSettingsView", "Not checked yet");
    //: %1 = the date and time of the last check
    return QCoreApplication::translate("GeneralSettingsView", "Last checked %1")
        .arg(DateStyles::abbreviatedDateShortTime(lastCheck->toLocalTime(), locale));
}

QString GeneralSettingsValues::detectCallsFooter()
{
    return QCoreApplication::translate("GeneralSettingsView",
                                       "To tell them apart, Parleyminder reads the addresses of the browser's open tabs.");
}

QString GeneralSettingsValues::calendarWarning()
{
    return QCoreApplication::translate("GeneralSettingsView", "Parleyminder has no access to your calendars");
}

} // namespace pm
