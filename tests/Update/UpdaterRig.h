#pragma once
// An updater over scripted services: a feed and an installer the check scripts, countdowns
// and a clock it moves by hand, its own defaults suite, and records of what the updater
// logged, reported, showed, installed and relaunched. The window's closing is played by
// closeWindow. Header-only; the test's main thread (the scripted feed and installer are
// called on the updater's workers).

#include "Foundation/AppError.h"
#include "Foundation/Clock.h"
#include "Platform/Files.h"
#include "Platform/UserDefaults.h"
#include "Support/ManualCountdowns.h"
#include "Support/SpinUntil.h"
#include "Update/Updater.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace pm::test {

struct LogLine {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const LogLine&) const = default;
};

inline AppRelease releaseOf(const QString& version, const QString& build = "412",
                            std::optional<qint64> size = 8'000'000)
{
    AppRelease release;
    release.version = {version, build};
    release.url = QUrl("https://updates.example.com/Parleyminder-" + version + ".tar.gz");
    release.sha256 = QString(64, QLatin1Char('a'));
    release.signature = QByteArray(AppRelease::kSignatureSize, 's');
    release.size = size;
    return release;
}

// An error as the feed or the installer throws it.
class ScriptedError : public AppError {
public:
    explicit ScriptedError(QString text) : m_text(std::move(text)) {}
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

class UpdaterRig {
public:
    using Staged = UpdateInstaller::Staged;
    using Prepare = std::function<Staged(const AppRelease&, const UpdateInstaller::Progress&,
                                         const UpdateInstaller::Verifying&)>;

    struct Options {
        bool configured = true;
        AppVersion current{"0.2.0", "100"};
    };

    UpdaterRig() : UpdaterRig(Options{}) {}
    explicit UpdaterRig(Options options) : m_options(std::move(options))
    {
        defaults = std::make_unique<UserDefaults>("updater-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

    ~UpdaterRig() { updater.reset(); }

    // The updater, made from what the rig holds now.
    Updater& make()
    {
        Updater::Services services;
        if (m_options.configured)
            services.feedURL = QUrl("https://updates.example.com/feed.json");
        services.current = m_options.current;
        services.systemVersion = "2.36";
        services.isLocalBuild = isLocalBuild;
        // Each call runs a copy of the script: the check may give the next one meanwhile.
        services.latest = [this](const QUrl&) {
            ++requests;
            const std::function<AppRelease()> script = feed;
            return script();
        };
        services.installationProblem = [this] { return problem; };
        services.prepare = [this](const AppRelease& release, const UpdateInstaller::Progress& progress,
                                  const UpdateInstaller::Verifying& verifying) {
            const Prepare script = prepare;
            return script(release, progress, verifying);
        };
        services.install = [this](const Staged& staged) {
            if (installFailure)
                throw ScriptedError(*installFailure);
            installed.append(staged);
        };
        services.relaunch = [this] {
            if (relaunchFailure)
                throw ScriptedError(*relaunchFailure);
            ++relaunches;
        };
        services.removeFolder = [](const QString& folder) { Files::removeTree(folder); };
        services.sweepWorkFolders = [this] { ++sweeps; };
        services.quit = [this] { ++quits; };
        services.countdowns = countdowns.start();
        services.clock = &clock;
        services.applicationState = [this] { return applicationState; };
        services.recorderState = [this] { return recorder; };
        services.meetingActive = [this] { return meetingActive; };
        services.checksAutomatically = [this] { return checksAutomatically; };
        services.recordUpdate = [this](const QMap<QString, QString>& strings) { events.append(strings); };
        services.log = [this](ActivityEntry::Level level, const QString& message,
                              const std::optional<QString>& details) { lines.append({level, message, details}); };
        services.defaults = defaults.get();
        services.showWindow = [this](bool activating) { shows.append(activating); };
        services.closeWindow = [this] { updater->windowClosed(); };
        updater = std::make_unique<Updater>(std::move(services));
        return *updater;
    }

    // The updater, made and offering the release a manual check found.
    Updater& makeOffering(const AppRelease& release)
    {
        feed = [release] { return release; };
        Updater& made = make();
        made.checkNow();
        EXPECT_TRUE(settles());
        EXPECT_EQ(made.phase(), UpdatePhase::available(release));
        return made;
    }

    // Waits until the running check or download has handed back its result.
    bool settles() { return spinUntil([this] { return !updater->isBusy(); }); }

    // A staged update with a real folder, as the installer leaves it.
    Staged stagedFolder(const AppRelease& release)
    {
        const QString folder = m_root.path() + "/.Parleyminder-update-" + QString::number(++m_staged);
        QDir().mkpath(folder + "/Parleyminder/bin");
        return {release, folder + "/Parleyminder", folder, nullptr};
    }

    QString root() const { return m_root.path(); }

    // Scripted by the check.
    std::function<AppRelease()> feed = [] { return releaseOf("0.2.0", "100"); };
    Prepare prepare;
    std::optional<UpdateError> problem;
    std::optional<QString> installFailure;
    std::optional<QString> relaunchFailure;
    bool isLocalBuild = false;
    Qt::ApplicationState applicationState = Qt::ApplicationActive;
    AppModel::RecorderState::Kind recorder = AppModel::RecorderState::Kind::idle;
    bool meetingActive = false;
    bool checksAutomatically = true;
    ManualCountdowns countdowns;
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults;

    // Recorded.
    std::atomic<int> requests{0};
    QList<bool> shows;  // activating or not, per show
    QList<QMap<QString, QString>> events;
    QList<LogLine> lines;
    QList<Staged> installed;
    int relaunches = 0;
    std::atomic<int> sweeps{0};
    int quits = 0;

    std::unique_ptr<Updater> updater;

private:
    Options m_options;
    QTemporaryDir m_root;
    int m_staged = 0;
};

} // namespace pm::test
