#pragma once
// The self-updater: decides when to ask the feed for the latest release, publishes what it is
// doing as a phase for the Software Update window and the settings, drives the download,
// verification and replacement through the installer, relaunches, and reports each step in
// the activity log and the usage events. Owns the running check or download (one at a time,
// on a worker of its own), the staged update and the schedule's countdowns.
// Main thread; its workers hand their results back to it there.

#include "App/AppModel.h"
#include "Core/ActivityEntry.h"
#include "Core/AppVersion.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Countdowns.h"
#include "Update/UpdateError.h"
#include "Update/UpdateInstaller.h"
#include "Update/UpdatePhase.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace pm {

class Clock;
class UserDefaults;

class Updater : public QObject {
    Q_OBJECT

public:
    using Phase = UpdatePhase;

    static constexpr double kFirstCheckDelay = 15;
    static constexpr double kCheckInterval = 3600;
    static constexpr qint64 kCheckSpacing = 86400;  // seconds between automatic checks

    struct Services {
        std::optional<QUrl> feedURL;  // none: updates aren't configured
        AppVersion current;
        QString systemVersion;        // as AppRelease::systemVersion() gives it
        bool isLocalBuild = false;    // a local build never checks by itself

        // On a worker, under the task's current token. The feed's release; throws.
        std::function<AppRelease(const QUrl& feed)> latest;
        // Why this copy can't replace itself; none when it can.
        std::function<std::optional<UpdateError>()> installationProblem;
        // On a worker, under the task's current token; throws.
        std::function<UpdateInstaller::Staged(const AppRelease& release, const UpdateInstaller::Progress& progress,
                                              const UpdateInstaller::Verifying& verifying)>
            prepare;
        // Puts the staged copy in the running one's place; throws.
        std::function<void(const UpdateInstaller::Staged& staged)> install;
        // Starts what reopens the new copy once this process has ended; throws.
        std::function<void()> relaunch;
        // Removes a staged update's folder; a failure is ignored.
        std::function<void(const QString& folder)> removeFolder;
        // On a worker: removes what updates that were killed or refused left beside the
        // installed tree; never throws.
        std::function<void()> sweepWorkFolders;
        // The application's normal quit.
        std::function<void()> quit;

        Countdowns::Start countdowns;
        Clock* clock = nullptr;
        std::function<Qt::ApplicationState()> applicationState;
        std::function<AppModel::RecorderState::Kind()> recorderState;
        std::function<bool()> meetingActive;
        std::function<bool()> checksAutomatically;  // the General tab's setting
        // The usage event "update" with its strings.
        std::function<void(const QMap<QString, QString>& strings)> recordUpdate;
        ActivityLogFunction log;
        UserDefaults* defaults = nullptr;

        // The Software Update window: shown activating the application or only brought to the
        // front; closed when open (its closing calls windowClosed()).
        std::function<void(bool activating)> showWindow;
        std::function<void()> closeWindow;
    };

    // The application's updater over the model, with the Software Update window; quit ends the
    // application after a relaunch was started.
    static std::unique_ptr<Updater> standard(AppModel& model, std::function<void()> quit);

    explicit Updater(Services services, QObject* parent = nullptr);
    ~Updater() override;

    const Phase& phase() const { return m_phase; }
    const std::optional<QDateTime>& lastCheck() const { return m_lastCheck; }
    bool isConfigured() const { return m_services.feedURL.has_value(); }
    QString versionText() const { return m_services.current.version; }
    // A check or a download runs.
    bool isBusy() const { return m_task != nullptr; }

    // Once launching has finished: reports an update installed at the last run, sweeps what
    // updates that didn't finish left behind, and starts the schedule (a first check after 15 s,
    // then one every hour while due).
    void start();
    // The menu's and the settings' check: a manual check, or the window when it shows a release.
    void checkNow();
    // The window's "Install and Relaunch".
    void install();
    // The window's "OK" and "Cancel".
    void closeWindow();
    // The window has closed, by whatever means: abandons what it showed.
    void windowClosed();

    // Whether the recorder holds an installation back.
    static bool holdsInstall(AppModel::RecorderState::Kind state);

Q_SIGNALS:
    // phase or lastCheck changed.
    void changed();

private:
    using Task = std::shared_ptr<std::stop_source>;

    void scheduleNextCheck(double seconds);
    void checkIfDue();
    bool isDue() const;
    void check(bool manually);
    void found(const AppRelease& release, bool manually);
    void checkFailed(const std::exception_ptr& error, bool manually);
    void download(const AppRelease& release);
    void downloaded(qint64 received, qint64 total, const AppRelease& release);
    void verifying(const AppRelease& release);
    void prepared(const Task& task, const AppRelease& release, const UpdateInstaller::Staged* staged,
                  const std::exception_ptr& error);
    // By value: it discards the staged update it may have been given.
    void installAndRelaunch(UpdateInstaller::Staged staged);
    void failed(const AppRelease& release, const std::exception_ptr& error);
    void discardStaged();
    void reportInstalledUpdate();
    Task newTask();
    void cancelTask();
    void setPhase(const Phase& phase);
    void setLastCheck(const std::optional<QDateTime>& date);
    void log(ActivityEntry::Level level, const QString& message, const std::optional<QString>& details = {}) const;

    Services m_services;
    Phase m_phase;
    std::optional<QDateTime> m_lastCheck;
    Task m_task;
    std::optional<UpdateInstaller::Staged> m_staged;
    bool m_hasStarted = false;
    int m_failedChecks = 0;
    Countdowns::Cancel m_firstCheck;
    Countdowns::Cancel m_nextCheck;
    BackgroundWork m_work{QStringLiteral("updates")};  // last: stopped and joined before the rest goes
};

} // namespace pm
