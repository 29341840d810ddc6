#pragma once
// Everything the General tab shows, computed from the settings, the launch-at-login and
// calendar states and the updater: switch states, which rows and sections are there, and the
// derived texts. A plain value with pure functions; main thread.

#include "AudioSystem/Permissions.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <optional>

namespace pm {

class AppSettings;
class UpdatesSource;

struct GeneralSettingsValues {
    QString folder;
    bool keepSeparateTracks = false;
    bool showPanelOnMeeting = false;
    bool autoRecord = false;
    bool nameRecordingsAfterEvents = false;
    bool showsCalendarWarning = false;
    bool showConsentMessage = false;
    QString consentMessage;
    // One per call app of the catalogue, in its order.
    QList<bool> watchedApps;
    bool identifyBrowserMeetings = false;
    bool watchesBrowsers = false;
    bool openWindowAtLaunch = false;
    bool showInMenuBar = false;
    bool launchAtLogin = false;
    bool shareUsage = false;
    bool showsUpdates = false;
    bool checkForUpdates = false;
    QString versionLine;
    QString lastCheckLine;

    // updates: none when the tab was given no updater.
    static GeneralSettingsValues of(const AppSettings& settings, bool launchAtLogin, Permissions::Status calendars,
                                    const UpdatesSource* updates, const QLocale& locale);

    // Whether a browser whose tabs can be read is still watched.
    static bool watchesBrowsersWith(const QSet<QString>& disabledMeetingApps);
    // "Parleyminder 0.3.0"
    static QString versionText(const QString& version);
    // "Last checked " and the date in local time, else "Not checked yet".
    static QString lastCheckText(const std::optional<QDateTime>& lastCheck, const QLocale& locale);
    static QString detectCallsFooter();
    static QString calendarWarning();

    bool operator==(const GeneralSettingsValues&) const = default;
};

} // namespace pm
