/*
 * Runs an update as a state machine on the main thread: a check finds a release, install()
 * downloads and stages it, and the staged copy replaces the running one before a relaunch and
 * quit. Slow steps run on a worker under a stop source shared with the main thread; a result whose
 * source was stopped is dropped. Starting a task stops the one before it, and closing the window
 * stops the current one and returns to idle. Phase changes go through setPhase(), whose signal
 * redraws the window. Everything outside, from the clock to the installer, is reached through the
 * injected services.
 */
#include "Update/Updater.h"

#include "Activity/ActivityLog.h"
#include "Core/AppInfo.h"
#include "Core/SettingsKeys.h"
#include "Core/UpdateFeed.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/CaughtError.h"
#include "Foundation/Clock.h"
#include "Models/Telemetry.h"
#include "Network/CurlTransport.h"
#include "Platform/Files.h"
#include "Platform/UserDefaults.h"
#include "Update/UpdateCheckResult.h"
#include "Update/UpdateFeedLatest.h"
#include "Update/UpdateWindowController.h"
#include "Update/UpdateWorkFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <unistd.h>
#include <variant>

namespace pm {

namespace {

using Staged = UpdateInstaller::Staged;

// Runs the work with the task's token current, stopped also when the worker is; what it
// throws is handed back as a value.
template <typename Result, typename Work>
std::variant<Result, std::exception_ptr> runFor(const std::shared_ptr<std::stop_source>& task,
                                                const std::stop_token& worker, Work&& work)
{
    // The callback holds its own reference to the source, so it stays valid after the updater lets
    // go of the task. If the worker is already stopped, it runs right here, before the work
    // begins.
    const std::stop_callback forward(worker, [task] { task->request_stop(); });
    const Cancellation::Scope scope(task->get_token());
    try {
        return work();
    } catch (...) {
        // Cancellation comes back this way too; telling it from a real failure is left to the
        // receiver on the main thread.
        return std::current_exception();
    }
}

// The transport of the feed and the archives: a release may name the authorities its update
// server's certificate must chain to, in place of the system's. Never deleted, as the shared one.
HTTPTransport& updateTransport()
{
    const QString authorities = QString::fromUtf8(AppInfo::updateCertificateAuthorities());
    if (authorities.isEmpty())
        return CurlTransport::shared();
    // Built on the first call that needs it and reused from then on. Workers call this function,
    // and the language makes the initialisation of a local static happen once even when threads
    // meet here.
    static CurlTransport* const pinned = new CurlTransport(CurlTransport::Options{.certificateAuthorities = authorities});
    return *pinned;
}

QString englishVersionLine(const AppRelease& release, const char* rest)
{
    // The rest brings its own leading space: version 2.1 with " is available" gives "Parleyminder
    // 2.1 is available".
    return QStringLiteral("Parleyminder ") + release.version.version + QLatin1String(rest);
}

} // namespace

std::unique_ptr<Updater> Updater::standard(AppModel& model, std::function<void()> quit)
{
    // Found once and copied into the functions below, so that the check for problems, the staging,
    // the replacement, the relaunch and the sweep all mean the same tree.
    const QString tree = UpdateInstaller::installedTree();
    const UpdateInstaller::Trust trust = UpdateInstaller::Trust::compiledIn();
    // The window needs its updater and the updater the window's functions: they meet here.
    auto window = std::make_shared<UpdateWindowController*>(nullptr);
    // Both holders are empty until the end of this function. The functions below capture the
    // holder and read it when called, so none of them may be called before it is filled.
    auto owner = std::make_shared<QObject*>(nullptr);
    Services services;
    services.feedURL = UpdateFeed::url();
    services.current = AppVersion::current();
    services.systemVersion = AppRelease::systemVersion();
    services.isLocalBuild = AppInfo::isLocalBuild();
    services.latest = [](const QUrl& feed) { return UpdateFeed::latest(feed, updateTransport()); };
    services.installationProblem = [tree, trust] { return UpdateInstaller::installationProblem(tree, trust.publicKey); };
    services.prepare = [tree, trust](const AppRelease& release, const UpdateInstaller::Progress& progress,
                                     const UpdateInstaller::Verifying& verifying) {
        return UpdateInstaller::prepare(release, tree, updateTransport(), progress, verifying, trust);
    };
    services.install = [tree](const UpdateInstaller::Staged& staged) { UpdateInstaller::install(staged, tree); };
    services.relaunch = [tree] { UpdateInstaller::relaunch(tree, ::getpid()); };
    services.removeFolder = [](const QString& folder) { Files::removeTree(folder); };
    services.sweepWorkFolders = [tree] { UpdateWorkFolder::sweep(tree); };
    services.quit = std::move(quit);
    services.countdowns = [owner](double seconds, std::function<void()> work) {
        return Countdowns::timers(*owner)(seconds, std::move(work));
    };
    services.clock = &Clock::system();
    services.applicationState = [] { return QGuiApplication::applicationState(); };
    // The model is held by reference here and in the functions below, so it must outlive the
    // updater.
    services.recorderState = [&model] { return model.state().kind; };
    services.meetingActive = [&model] { return model.meetingActive(); };
    services.checksAutomatically = [&model] { return model.settings().checkForUpdates(); };
    services.recordUpdate = [](const QMap<QString, QString>& strings) {
        Telemetry::shared().record(QStringLiteral("update"), strings);
    };
    services.log = ActivityLog::function(ActivityEntry::Category::app);
    services.defaults = &UserDefaults::standard();
    services.showWindow = [window](bool activating) { (*window)->show(activating); };
    services.closeWindow = [window] { (*window)->close(); };
    auto updater = std::make_unique<Updater>(std::move(services));
    *owner = updater.get();
    UpdateWindowController::Inputs inputs{
        [&model] { return model.state().kind; },
        [&model] { return UpdateWindowController::isWorking(model); },
        [](const QUrl& url) { QDesktopServices::openUrl(url); },
    };
    // A child of the updater, which deletes it; the plain pointer in the window holder relies on
    // that.
    auto* controller = new UpdateWindowController(*updater, std::move(inputs), updater.get());
    // The recorder's state and the running jobs are part of what the window shows, and the
    // updater's own signal doesn't cover them.
    QObject::connect(&model, &AppModel::changed, controller, &UpdateWindowController::refresh);
    *window = controller;
    return updater;
}

Updater::Updater(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The defaults service is used already during construction, so it can't be null.
    UserDefaults& defaults = *m_services.defaults;
    m_lastCheck = defaults.date(QLatin1String(SettingsKeys::lastUpdateCheck));
    // A stored value that isn't a date counts as none and goes.
    if (m_lastCheck)
        defaults.setDate(QLatin1String(SettingsKeys::lastUpdateCheck), *m_lastCheck);
    else
        defaults.remove(QLatin1String(SettingsKeys::lastUpdateCheck));
}

Updater::~Updater()
{
    // The countdowns' functions capture this, so they are cancelled before the members go. The
    // worker is asked to stop here and joined when m_work is destroyed, which is first, as the
    // last member declared.
    cancelTask();
    for (const Countdowns::Cancel& cancel : {m_firstCheck, m_nextCheck})
        if (cancel)
            cancel();
}

bool Updater::holdsInstall(AppModel::RecorderState::Kind state)
{
    using Kind = AppModel::RecorderState::Kind;
    // In any other state, installAndRelaunch() goes ahead, and that ends in quitting the
    // application.
    return state == Kind::recording || state == Kind::starting || state == Kind::saving;
}

void Updater::start()
{
    // Stands before the guard and so runs on each call; the stored version is removed as it is
    // read, which keeps a second call from reporting it again.
    reportInstalledUpdate();
    if (m_hasStarted)
        return;
    m_hasStarted = true;
    // Whatever the feed: a leftover may come from a copy that had one.
    m_work.start([sweep = m_services.sweepWorkFolders](const std::stop_token&) { sweep(); });
    if (!isConfigured())
        return;
    // A countdown apart from the hourly one: the first check comes after 15 s, while the hourly
    // series counts from the start, at 3600 s, 7200 s and so on.
    m_firstCheck = m_services.countdowns(kFirstCheckDelay, [this] { checkIfDue(); });
    scheduleNextCheck(kCheckInterval);
}

void Updater::scheduleNextCheck(double seconds)
{
    // Rearmed before the check, so the series goes on whether or not checkIfDue() starts anything.
    m_nextCheck = m_services.countdowns(seconds, [this] {
        scheduleNextCheck(kCheckInterval);
        checkIfDue();
    });
}

bool Updater::isDue() const
{
    if (!m_lastCheck)
        return true;
    // The hourly ticks only ask; this decides. A check 23 hours old (82800 s) isn't due, one 24
    // hours old (86400 s) is, so the next check falls on the first tick after a full day.
    const QDateTime now = m_services.clock->now();
    // A last check dated in the future comes from a clock that was wrong: waiting for a day
    // after it could stop checks for years.
    return *m_lastCheck > now || m_lastCheck->secsTo(now) >= kCheckSpacing;
}

void Updater::checkIfDue()
{
    // Requiring idle keeps an automatic check from replacing what the window shows, such as a
    // release on offer or a download. A tick refused here isn't made up for: the next one, an hour
    // later, asks again.
    if (!isConfigured() || m_phase.kind != Phase::Kind::idle || !m_services.checksAutomatically()
        || m_services.isLocalBuild || m_services.recorderState() == AppModel::RecorderState::Kind::recording
        || m_services.meetingActive() || !isDue())
        return;
    check(false);
}

void Updater::checkNow()
{
    if (!isConfigured())
        return;
    // Phases that show a release to install or work under way only bring the window forward, since
    // a new check would cancel that work. The others hold nothing to lose. An automatic check
    // leaves the phase idle, so a manual one started meanwhile takes its place.
    switch (m_phase.kind) {
    case Phase::Kind::needsNewerSystem:
    case Phase::Kind::failed:
    case Phase::Kind::idle:
    case Phase::Kind::upToDate:
        check(true);
        return;
    case Phase::Kind::available:
    case Phase::Kind::downloading:
    case Phase::Kind::preparing:
    case Phase::Kind::ready:
    case Phase::Kind::checking:
        m_services.showWindow(true);
        return;
    }
}

void Updater::check(bool manually)
{
    const Task task = newTask();
    // Only a manual check shows itself. An automatic one leaves the phase idle and the window
    // alone unless it finds a release.
    if (manually) {
        setPhase(Phase::checking());
        m_services.showWindow(true);
    }
    using Outcome = std::variant<AppRelease, std::exception_ptr>;
    // The worker gets copies of the function and the address and so never touches the updater's
    // members. The address is dereferenced unchecked: callers must have tested isConfigured().
    m_work.start<Outcome>(
        [latest = m_services.latest, feed = *m_services.feedURL, task](const std::stop_token& worker) {
            return runFor<AppRelease>(task, worker, [&] { return latest(feed); });
        },
        [this, task, manually](const Outcome& outcome) {
            // A newer check or the window's closing dropped this one: nothing changes.
            if (task->stop_requested())
                return;
            // A task that wasn't stopped is still the current one, as newTask() stops its
            // predecessor. Cleared before anything is published, so that listeners to changed()
            // see isBusy() as false.
            m_task.reset();
            if (const auto* error = std::get_if<std::exception_ptr>(&outcome)) {
                checkFailed(*error, manually);
                return;
            }
            // Only a check that got an answer moves the date. After a failed one the old date
            // stands, so an automatic check stays due and is tried again at the next hourly tick.
            setLastCheck(m_services.clock->now());
            m_failedChecks = 0;
            found(std::get<AppRelease>(outcome), manually);
        });
}

void Updater::found(const AppRelease& release, bool manually)
{
    const UpdateCheckResult result(release, m_services.current, m_services.systemVersion);
    switch (result.kind) {
    case UpdateCheckResult::Kind::available:
        log(ActivityEntry::Level::info, englishVersionLine(release, " is available"),
            QStringLiteral("This copy is ") + m_services.current.description() + QLatin1Char('.'));
        setPhase(Phase::available(release));
        // A release found by an automatic check takes the keyboard only when the application is
        // already active; otherwise the window just comes to the front.
        m_services.showWindow(manually || m_services.applicationState() == Qt::ApplicationActive);
        return;
    case UpdateCheckResult::Kind::needsNewerSystem:
        // An automatic check says nothing here and stays idle, so later ones can still run.
        if (manually)
            setPhase(Phase::needsNewerSystem(release));
        return;
    case UpdateCheckResult::Kind::upToDate:
        if (manually)
            setPhase(Phase::upToDate());
        return;
    }
}

void Updater::checkFailed(const std::exception_ptr& error, bool manually)
{
    if (manually) {
        setPhase(Phase::failed(tr("Couldn't check for updates"), CaughtError::description(error)));
        return;
    }
    // Logs the first automatic failure of a run: three failed ticks in a row give one warning. The
    // next successful check sets the count back to 0. Manual failures are shown in the window
    // instead and don't count.
    if (m_failedChecks++ == 0)
        log(ActivityEntry::Level::warning, QStringLiteral("Couldn't check for updates"), CaughtError::description(error));
}

void Updater::install()
{
    // One button serves both phases: the first press downloads, and a press in the ready phase
    // installs what is already staged without fetching it again. In other phases it does nothing.
    if (m_phase.kind == Phase::Kind::available && m_phase.release)
        download(*m_phase.release);
    else if (m_phase.kind == Phase::Kind::ready && m_staged)
        installAndRelaunch(*m_staged);
}

void Updater::download(const AppRelease& release)
{
    // Asked before the download, so that a copy that can't be replaced fails at once without
    // fetching the archive.
    if (const std::optional<UpdateError> problem = m_services.installationProblem()) {
        failed(release, std::make_exception_ptr(*problem));
        return;
    }
    // A total of 0 stands for a size the feed didn't give.
    setPhase(Phase::downloading(release, 0, release.size.value_or(0)));
    const Task task = newTask();
    const UpdateInstaller::Progress progress = m_work.guarded(std::function<void(qint64, qint64)>(
        [this, release](qint64 received, qint64 total) { downloaded(received, total, release); }));
    const UpdateInstaller::Verifying verifying = m_work.guarded(std::function<void()>([this, release] {
        this->verifying(release);
    }));
    using Outcome = std::variant<Staged, std::exception_ptr>;
    m_work.start<Outcome>(
        [prepare = m_services.prepare, release, progress, verifying, task](const std::stop_token& worker) {
            return runFor<Staged>(task, worker, [&] { return prepare(release, progress, verifying); });
        },
        [this, task, release](const Outcome& outcome) {
            prepared(task, release, std::get_if<Staged>(&outcome),
                     std::holds_alternative<std::exception_ptr>(outcome) ? std::get<std::exception_ptr>(outcome)
                                                                         : std::exception_ptr());
        });
}

void Updater::prepared(const Task& task, const AppRelease& release, const Staged* staged,
                       const std::exception_ptr& error)
{
    // A stopped task leaves phase and m_task alone, since they may already belong to a newer one.
    // The folder is removed directly, because m_staged never held it and discardStaged() wouldn't
    // find it.
    if (task->stop_requested()) {
        // Finished just as it was abandoned: its folder is nobody's now.
        if (staged)
            m_services.removeFolder(staged->folder);
        return;
    }
    m_task.reset();
    if (staged) {
        // Kept before the attempt: if the recorder holds the installation back, a later install()
        // needs it, and windowClosed() must be able to remove its folder.
        m_staged = *staged;
        installAndRelaunch(*staged);
    } else if (!CaughtError::isCancellation(error)) {
        failed(release, error);
    }
}

void Updater::downloaded(qint64 received, qint64 total, const AppRelease& release)
{
    // Drops progress that arrives once the phase has moved on, which would otherwise turn
    // preparing or idle back into downloading.
    if (!m_phase.isDownloading(release))
        return;
    // The transfer's own total wins when it is known. With a total of 0 and a feed size of
    // 5000000, the phase gets 5000000; with neither, 0.
    setPhase(Phase::downloading(release, received, total >= 1 ? total : release.size.value_or(0)));
}

void Updater::verifying(const AppRelease& release)
{
    if (m_phase.isDownloading(release))
        setPhase(Phase::preparing(release));
}

void Updater::installAndRelaunch(Staged staged)
{
    // The staged update stays in m_staged and the window waits in the ready phase. Nothing here
    // resumes when the recorder is done: the user presses the button again.
    if (holdsInstall(m_services.recorderState())) {
        setPhase(Phase::ready(staged.release));
        return;
    }
    const AppVersion running = m_services.current;
    try {
        m_services.install(staged);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Removes the folder and clears m_staged; the release is still readable below because
        // staged is this method's own copy.
        discardStaged();
        failed(staged.release, error);
        return;
    }
    // Forgotten without removing its folder, so closing the window from here on has nothing to
    // discard.
    m_staged.reset();
    // Stored before the relaunch is tried, so the next launch reports the update even when the
    // user has to reopen the application by hand.
    m_services.defaults->setString(QLatin1String(SettingsKeys::updatedFromVersion), running.description());
    log(ActivityEntry::Level::success, englishVersionLine(staged.release, " installed, relaunching"));
    try {
        m_services.relaunch();
    } catch (...) {
        //: first %1 = the version installed, second %2 = the system's error message
        setPhase(Phase::failed(tr("Parleyminder couldn't relaunch"),
                               tr("Parleyminder %1 is installed. Quit Parleyminder and open it again to use it. (%2)")
                                   .arg(staged.release.version.version, CaughtError::description(std::current_exception()))));
        return;
    }
    // Reached only once the relaunch has been started; after a failure above, the application
    // keeps running and asks the user to reopen it.
    m_services.quit();
}

void Updater::failed(const AppRelease& release, const std::exception_ptr& error)
{
    // The common end for a copy that can't be replaced, a failed download or verification and a
    // failed replacement: one usage event, one log entry and the failed phase, from which
    // checkNow() can start over.
    m_services.recordUpdate({{QStringLiteral("version"), release.version.version},
                             {QStringLiteral("from"), m_services.current.description()},
                             {QStringLiteral("outcome"), Telemetry::describe(error)}});
    const QString description = CaughtError::description(error);
    log(ActivityEntry::Level::error, englishVersionLine(release, " couldn't be installed"), description);
    //: %1 = the new version
    setPhase(Phase::failed(tr("Parleyminder %1 couldn't be installed").arg(release.version.version), description));
}

void Updater::discardStaged()
{
    // Does nothing when no update is staged, so it can be called whatever the phase.
    if (m_staged)
        m_services.removeFolder(m_staged->folder);
    m_staged.reset();
}

void Updater::closeWindow()
{
    // Only asks the window to close. The task, the staged update and the phase are dealt with in
    // windowClosed(), which closing by any other means reaches as well.
    m_services.closeWindow();
}

void Updater::windowClosed()
{
    // Stopped first, so that a download finishing just now is discarded by prepared() instead of
    // being installed. This also drops an automatic check that happens to be running. Going idle
    // at the end lets automatic checks start again.
    cancelTask();
    discardStaged();
    setPhase(Phase::idle());
}

void Updater::reportInstalledUpdate()
{
    UserDefaults& defaults = *m_services.defaults;
    const std::optional<QString> from = defaults.string(QLatin1String(SettingsKeys::updatedFromVersion));
    if (!from)
        return;
    // Removed before reporting, so one installation is reported at one launch only.
    defaults.remove(QLatin1String(SettingsKeys::updatedFromVersion));
    log(ActivityEntry::Level::success,
        QStringLiteral("Updated from Parleyminder ") + *from + QStringLiteral(" to ") + m_services.current.description());
    m_services.recordUpdate({{QStringLiteral("version"), m_services.current.version},
                             {QStringLiteral("from"), *from},
                             {QStringLiteral("outcome"), QStringLiteral("installed")}});
}

Updater::Task Updater::newTask()
{
    // Stopping the old task before its pointer is replaced is what makes its late result
    // recognisable as dropped.
    cancelTask();
    m_task = std::make_shared<std::stop_source>();
    return m_task;
}

void Updater::cancelTask()
{
    // The worker and its result handler keep their own references, so the source outlives this
    // reset. isBusy() turns false at once, even while the worker is still winding down.
    if (m_task)
        m_task->request_stop();
    m_task.reset();
}

void Updater::setPhase(const Phase& phase)
{
    // Setting an equal phase emits nothing, which spares the window a redraw for repeated
    // progress. The phase is stored before the signal because listeners read it back through
    // phase().
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT changed();
}

void Updater::setLastCheck(const std::optional<QDateTime>& date)
{
    if (m_lastCheck == date)
        return;
    // Stored in memory and in the defaults before the signal, so listeners find both up to date.
    // No date removes the key.
    m_lastCheck = date;
    if (date)
        m_services.defaults->setDate(QLatin1String(SettingsKeys::lastUpdateCheck), *date);
    else
        m_services.defaults->remove(QLatin1String(SettingsKeys::lastUpdateCheck));
    Q_EMIT changed();
}

void Updater::log(ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) const
{
    m_services.log(level, message, details);
}

} // namespace pm
