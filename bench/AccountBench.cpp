// A balance read by the account model — the token read from the keyring on a worker, the
// account asked over TLS from a loopback gateway, the view published on the main thread —
// against `curl` of the same address with `secret-tool lookup`'s token, in the same run
// (under scripts/keyring-harness.sh; skipped elsewhere).

#include "Account/ParleyminderAccountModel.h"
#include "App/AppSettings.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/Clock.h"
#include "Foundation/URLPath.h"
#include "Models/KeychainStorage.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Platform/UserDefaults.h"

#include "BenchTiming.h"
#include "Models/LoopbackGateway.h"
#include "QtBenchMain.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// main() puts this token in the keyring before the benchmarks run; the model and secret-tool then
// each look it up for themselves.
constexpr char kToken[] = "tok-bench";

pm::bench::Runs g_model;
pm::bench::Runs g_curl;

// Holds only for the exact value "1". An unset variable reads as an empty string, so a plain run
// skips the benchmarks and main() leaves the keyring alone.
bool hasKeyring()
{
    return qEnvironmentVariable("PM_KEYRING_HARNESS") == QLatin1String("1");
}

// Built at the first call and then shared, so both benchmarks ask one server and draw on one
// counter.
pm::test::LoopbackGateway& gateway()
{
    static std::atomic<int> reads = 0;
    // Every answer differs from the last, so that each read publishes a new view.
    static pm::test::LoopbackGateway loopback([](const pm::LoopbackServer::Request&) {
        // arg() fills both places marked %1, so the third read answers with balance 3 and
        // available 3.
        const int n = ++reads;
        return pm::LoopbackServer::reply(
            200, QStringLiteral(R"({"id":"a","email":"ann@example.com","currency":"EUR","balance":%1,"held":0,)"
                                R"("available":%1,"grants":0})")
                     .arg(n)
                     .toUtf8());
    });
    return loopback;
}

void modelReads(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    const QTemporaryDir cache;
    // Needed only to construct the model. Its credentials are kept in memory, so the keyring work
    // in the measured time is the account's own.
    pm::ModelCatalog catalog(pm::ModelCatalogStore(cache.path(), std::nullopt, 86400, 21600,
                                                   [] { return QDateTime::currentDateTimeUtc(); }),
                             gateway().transport(), std::nullopt,
                             pm::CredentialStore{std::make_shared<pm::MemorySecrets>(), {}},
                             [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    pm::AppSettings settings(pm::UserDefaults::suite(QStringLiteral("bench.account")), [] { return QString(); });
    pm::ParleyminderAccountModel::Services services;
    services.log = [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
    services.clock = &pm::Clock::system();
    // The account's store, unlike the catalog's, is the real keyring, which puts the token lookup
    // inside each measured read.
    pm::ParleyminderAccountModel model(
        pm::ParleyminderGateway(pm::ParleyminderAddresses::address(), gateway().transport()),
        pm::CredentialStore{std::make_shared<pm::KeychainStorage>(), {}}, catalog, settings, services);
    model.refresh();
    QEventLoop published;
    // quit() has no effect on a loop that isn't running, so each wait relies on viewChanged
    // arriving after exec() has started. A view published inside the call that asked for it would
    // leave exec() waiting.
    QObject::connect(&model, &pm::ParleyminderAccountModel::viewChanged, &published, &QEventLoop::quit);
    // The first read of refresh() warms the connection as curl's first run warms its caches.
    published.exec();
    for (auto _ : state) {
        g_model.add(pm::bench::seconds([&] {
            model.refreshBalance(0);
            published.exec();
        }));
    }
    // Checked after the loop, so that a model which isn't signed in or holds no view ends in an
    // error, not in a plausible time.
    if (model.state().kind != pm::ParleyminderAccountModel::State::Kind::signedIn || !model.view())
        state.SkipWithError("the account wasn't read");
}

// Each run pays for a shell, secret-tool, curl and a new TLS connection, while the model keeps its
// process and its transport between reads.
void curlReads(benchmark::State& state)
{
    if (!hasKeyring()) {
        state.SkipWithError("no keyring: run under scripts/keyring-harness.sh");
        return;
    }
    const QString host = pm::test::LoopbackGateway::host();
    const QByteArray command =
        "curl -sf -o /dev/null --cacert '" + QFile::encodeName(gateway().authorityFile()) + "' --connect-to "
        + QStringLiteral("%1:443:127.0.0.1:%2").arg(host).arg(gateway().server().url().port()).toUtf8()
        + " -H \"Authorization: Bearer $(secret-tool lookup service com.northwick.parleyminder account "
          "PARLEYMINDER_ACCOUNT_TOKEN)\" "
        + pm::URLPath::appending(pm::ParleyminderAddresses::address(), QStringLiteral("v1/account")).toEncoded();
    for (auto _ : state) {
        g_curl.add(pm::bench::seconds([&] {
            // curl's -f turns an HTTP error status into a non-zero exit, so a refused token is
            // caught here as well.
            if (std::system(command.constData()) != 0)
                state.SkipWithError("curl failed");
        }));
    }
}

} // namespace

// Real time, because the main thread mostly waits for the gateway or a child process, which its
// own CPU time would miss.
BENCHMARK(modelReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(curlReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    // Set before the benchmarks create their settings; the folder lasts until main() returns.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (hasKeyring())
        pm::KeychainStorage().write(QString::fromLatin1(kToken), pm::Credential::account);
    pm::bench::runBenchmarks(argc, argv);
    if (hasKeyring()) {
        // Only after both benchmarks have run, since each of them needs the token up to its last
        // read.
        pm::KeychainStorage().write(std::nullopt, pm::Credential::account);
        std::printf("balance read to published view: model %.2f ms, curl with secret-tool %.2f ms (median; %.3f x curl, "
                    "target 1.2)\n",
                    g_model.median() * 1e3, g_curl.median() * 1e3, g_model.median() / g_curl.median());
    } else {
        std::printf("skipped: run under scripts/keyring-harness.sh\n");
    }
    return 0;
}
