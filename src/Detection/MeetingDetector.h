#pragma once
// Turns the audio activity of the enabled call apps into calls: an app whose processes record
// (and, for apps that need it, also play) for 2 seconds is in a call; one that stops for 8
// seconds has left it. A browser call is then recognised from the browser's tabs.
// Owns the process monitor, one pending confirmation (a countdown) per app and the tab
// reader. Main thread only.

#include "AudioSystem/AudioProcessMonitor.h"
#include "Detection/BrowserTabs.h"
#include "Detection/DetectedMeeting.h"
#include "Foundation/Countdowns.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>

namespace pm {

class AudioHardware;

class MeetingDetector : public QObject {
    Q_OBJECT

public:
    struct Event {
        enum class Kind { started, updated, ended };
        Kind kind;
        DetectedMeeting meeting;
        bool operator==(const Event&) const = default;
    };
    // How long a change must hold before it counts, in seconds.
    struct Delays {
        double start = 2;
        double end = 8;
    };
    // Whom the detector tells; either may be empty.
    struct Reports {
        std::function<void(const Event&)> event;
        // Called at the end of every evaluation once started, changed or not.
        std::function<void()> processesChanged;
    };
    static constexpr double kTabTimeout = 120;

    // An empty `countdowns` means timers.
    MeetingDetector(AudioHardware& hardware, Countdowns::Start countdowns, Delays delays, Reports reports,
                    QObject* parent = nullptr);

    void start();

    // The monitor's processes that belong to the app, in the monitor's order.
    QList<AudioProcessInfo> processes(const MeetingApp& app) const;
    const QSet<QString>& enabledAppIDs() const { return m_enabledAppIDs; }
    // Evaluates at once.
    void setEnabledAppIDs(const QSet<QString>& ids);
    bool identifiesBrowserMeetings() const { return m_identifiesBrowserMeetings; }
    void setIdentifiesBrowserMeetings(bool identifies) { m_identifiesBrowserMeetings = identifies; }
    // Confirmed calls, at most one per app, in the order they were confirmed.
    const QList<DetectedMeeting>& activeMeetings() const { return m_activeMeetings; }
    // Enabled apps in a call by the latest evaluation, confirmed or not.
    const QSet<QString>& appsInCall() const { return m_appsInCall; }
    const AudioProcessMonitor& monitor() const { return m_monitor; }

private:
    void evaluate();
    QSet<QString> callingApps() const;
    void settle(const QString& appID, bool calling);
    void identify(const DetectedMeeting& meeting);
    bool isActive(const QString& appID) const;
    void send(Event::Kind kind, const DetectedMeeting& meeting);

    AudioProcessMonitor m_monitor;
    Countdowns::Start m_countdowns;
    Delays m_delays;
    BrowserTabs m_tabs;
    Reports m_reports;
    bool m_started = false;
    QSet<QString> m_enabledAppIDs;
    bool m_identifiesBrowserMeetings = true;
    QList<DetectedMeeting> m_activeMeetings;
    QSet<QString> m_appsInCall;
    QHash<QString, Countdowns::Cancel> m_pendingTransitions;
};

} // namespace pm
