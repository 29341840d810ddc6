// Downloads a 200 MB archive served over loopback TLS through the updater, with the Software
// Update window open and drawing every progress report (offscreen). Targets, while it
// downloads: the main thread's longest stall at most 16 ms and its CPU at most 5 % of one
// core. The archive's digest is not the release's: the run ends when verification refuses it,
// after the whole download. No tool does this job, so nothing is compared.

#include "BenchTiming.h"
#include "ProcessCPU.h"
#include "QtBenchMain.h"
#include "App/AppModel.h"
#include "Foundation/Clock.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Platform/UserDefaults.h"
#include "Support/LoopbackServer.h"
#include "Support/TestCertificates.h"
#include "Update/UpdateWindowController.h"
#include "Update/Updater.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr qint64 kArchiveSize = 200LL * 1000 * 1000;

using Server = pm::LoopbackServer;

// Each run fills just one of these: stalls in milliseconds with argument 1, CPU in percent of a
// core with argument 0.
pm::bench::Runs g_stalls;
pm::bench::Runs g_cpu;

// Bytes that don't compress, served with their length over TLS.
struct Served {
    // Left uninitialized because the constructor writes every byte. It stands before the server so
    // that it is destroyed after it: the handler reads these bytes through this.
    QByteArray bytes{kArchiveSize, Qt::Uninitialized};
    pm::TestCertificates::Identity authority = pm::TestCertificates::authority(QStringLiteral("Bench CA"));
    std::unique_ptr<Server> server;
    QString authorities;

    Served()
    {
        // Any fixed seed but zero works here; from zero the generator would yield only zeros.
        quint64 state = 88172645463325252ULL;
        for (qint64 i = 0; i < kArchiveSize; i += 8) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            std::memcpy(bytes.data() + i, &state, size_t(std::min<qint64>(8, kArchiveSize - i)));
        }
        server = std::make_unique<Server>(
            [this](const Server::Request&) {
                return Server::Reply{{Server::write(Server::head(200, {}, bytes.size())), Server::write(bytes)}};
            },
            Server::TLS{pm::TestCertificates::issued(QStringLiteral("127.0.0.1"), authority), {}});
        authorities = pm::TestCertificates::writePem(authority, QStringLiteral("bench-updater-ca.pem"));
    }
};

// The version is far above the 0.2.0 set as current below, so the release counts as an update.
// Digest and signature have the right lengths but belong to no archive.
pm::AppRelease releaseServedBy(const Served& served)
{
    pm::AppRelease release;
    release.version = {QStringLiteral("99.0.0"), QStringLiteral("1")};
    release.url = served.server->url(QStringLiteral("/Parleyminder-99.0.0.tar.gz"));
    release.sha256 = QString(64, QLatin1Char('0'));
    release.signature = QByteArray(pm::AppRelease::kSignatureSize, 's');
    release.size = served.bytes.size();
    return release;
}

void updaterDownload(benchmark::State& state)
{
    // Static, so the runs for both arguments share one archive and one server, and it is filled
    // only once.
    static Served served;
    const pm::AppRelease release = releaseServedBy(served);
    pm::NetworkPathWatch watch;
    pm::CurlTransport::Options options;
    options.certificateAuthorities = served.authorities;
    pm::CurlTransport transport(options, nullptr, &watch);
    const QTemporaryDir prefix;
    const QString tree = prefix.filePath(QStringLiteral("parleyminder"));
    QDir().mkpath(tree);
    // Any key will do: the digest is refused before the signature is read.
    const pm::UpdateInstaller::Trust trust{QString::fromLatin1(QByteArray(32, '\1').toBase64()),
                                           QStringLiteral("bench")};
    pm::UserDefaults defaults(QStringLiteral("bench-updater"));

    // The ticks that find the stalls cost the main thread CPU of their own: the CPU is measured
    // in runs without them.
    const bool ticking = state.range(0) == 1;
    // Each iteration builds a new updater and window, so none starts from the phase the last one
    // ended in.
    for (auto _ : state) {
        pm::Updater::Services services;
        services.feedURL = QUrl(QStringLiteral("https://127.0.0.1/feed.json"));
        services.current = {QStringLiteral("0.2.0"), QStringLiteral("100")};
        services.systemVersion = pm::AppRelease::systemVersion();
        // Hands back the release without looking at the URL, so no feed is fetched and the archive
        // is the only download.
        services.latest = [release](const QUrl&) { return release; };
        services.installationProblem = [] { return std::optional<pm::UpdateError>(); };
        // The one service that does the real work: it runs the actual installer over the TLS
        // transport. What it captures by reference is declared outside the loop and outlives the
        // updater.
        services.prepare = [&](const pm::AppRelease& offered, const pm::UpdateInstaller::Progress& progress,
                               const pm::UpdateInstaller::Verifying& verifying) {
            return pm::UpdateInstaller::prepare(offered, tree, transport, progress, verifying, trust);
        };
        services.install = [](const pm::UpdateInstaller::Staged&) {};
        services.relaunch = [] {};
        services.removeFolder = [](const QString&) {};
        services.quit = [] {};
        // Never calls the function it is given, so no countdown can start anything during the
        // measurement.
        services.countdowns = [](double, std::function<void()>) { return pm::Countdowns::Cancel([] {}); };
        services.clock = &pm::Clock::system();
        // Fixed answers from here on: the application is active, nothing is recorded and no
        // meeting is on, whatever the machine is doing.
        services.applicationState = [] { return Qt::ApplicationActive; };
        services.recorderState = [] { return pm::AppModel::RecorderState::Kind::idle; };
        services.meetingActive = [] { return false; };
        services.checksAutomatically = [] { return true; };
        services.recordUpdate = [](const QMap<QString, QString>&) {};
        services.log = [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
        services.defaults = &defaults;
        // The services need the window, the window needs the updater, and the updater needs the
        // services. The lambdas therefore capture this pointer by reference, and it is set once
        // the controller exists. Nothing may show or close the window before that, so checkNow()
        // has to come later.
        pm::UpdateWindowController* window = nullptr;
        services.showWindow = [&window](bool activating) { window->show(activating); };
        services.closeWindow = [&window] { window->close(); };
        pm::Updater updater(std::move(services));
        // Declared after the updater it refers to, and so destroyed before it.
        pm::UpdateWindowController controller(
            updater, {[] { return pm::AppModel::RecorderState::Kind::idle; }, [] { return false; }, {}});
        window = &controller;

        // The loop is also the connection's context object, which ends the connection when the
        // loop is destroyed. quit() acts only on a running loop, so this counts on the offer
        // arriving after exec() has begun.
        QEventLoop offered;
        QObject::connect(&updater, &pm::Updater::changed, &offered, [&] {
            if (updater.phase().kind == pm::UpdatePhase::Kind::available)
                offered.quit();
        });
        updater.checkNow();
        offered.exec();

        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        // When the main thread is blocked, the next tick comes late, and the time since the
        // previous one shows for how long.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop downloaded;
        // Ends at the first phase other than downloading, so the time spent on verification stays
        // out of the figures.
        QObject::connect(&updater, &pm::Updater::changed, &downloaded, [&] {
            if (updater.phase().kind != pm::UpdatePhase::Kind::downloading)
                downloaded.quit();
        });
        // Taken on the main thread, so the work of other threads, such as the server's, doesn't
        // count if it runs there.
        const double cpuStart = pm::bench::threadCPUSeconds();
        QElapsedTimer wall;
        wall.start();
        // Started before install(), so a stall inside that call shows up in the first gap.
        sinceTick.start();
        if (ticking)
            ticks.start(2);
        updater.install();
        downloaded.exec();
        ticks.stop();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        // The 2 ms between ticks are no stall and are taken off: a longest gap of 12 ms counts as
        // 10 ms. For the CPU, 0.3 s of thread time in a download of 10 s gives 3 %.
        if (ticking)
            g_stalls.add(double(longest) / 1e6 - 2);
        else
            g_cpu.add((pm::bench::threadCPUSeconds() - cpuStart) / seconds * 100);
        // The phase is preparing while the archive is being checked, or failed if the refusal has
        // already come. Any other phase is reported as an error.
        if (updater.phase().kind != pm::UpdatePhase::Kind::preparing
            && updater.phase().kind != pm::UpdatePhase::Kind::failed)
            state.SkipWithError("the download didn't end in verification");
        updater.closeWindow();
    }
}

} // namespace

// 0: the main thread's CPU; 1: its longest stall.
BENCHMARK(updaterDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The environment is set before the application object is made, because Qt picks its platform
// plugin at that point. Each XDG variable gets a folder of its own name under a temporary home,
// which keeps the run away from the user's settings and caches. That home is removed when main()
// returns.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8() + '/' + variable);
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    // Each figure is a median over its three iterations, so one disturbed run doesn't decide it.
    std::printf("200 MB download with the window open: longest main-thread stall %.1f ms (target 16), main-thread "
                "CPU %.1f %% of a core (target 5)\n",
                g_stalls.median(), g_cpu.median());
    return 0;
}
