// How soon the account's views show a change of the model, offscreen: the open account sheet
// after each newly read account view (1,000 reads with a new balance each), and the account
// section of Settings after each change of the sign-in state (1,000 changes). Each time runs
// from the model's signal to the end of the view's grab(); the figures are medians and p95.

#include "Account/AccountSettingsSection.h"
#include "Account/AccountSheet.h"
#include "Account/ParleyminderAccountModel.h"
#include "App/AppSettings.h"
#include "Foundation/Clock.h"
#include "Models/MemorySecrets.h"
#include "Models/ModelCatalog.h"
#include "Models/ModelCatalogStore.h"
#include "Network/MockTransport.h"
#include "Platform/UserDefaults.h"

#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kChanges = 1000;

pm::bench::Runs g_sheet;
pm::bench::Runs g_section;

double p95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 95 / 100];
}

// A model signed in with a token in memory over a gateway whose every read gives a new balance.
struct Rig {
    QTemporaryDir cache;
    std::atomic<int> reads = 0;
    std::shared_ptr<pm::MockTransport> transport = std::make_shared<pm::MockTransport>(
        [this](const pm::HTTPRequest& request, int) {
            if (request.url.path().endsWith(QLatin1String("auth/start")))
                return pm::MockTransport::response(200, R"({"pending":"p","secret":"s"})");
            return pm::MockTransport::response(
                200, QStringLiteral(R"({"id":"a","email":"ann@example.com","currency":"EUR","balance":%1,"held":0,)"
                                    R"("available":%1,"grants":0})")
                         .arg(++reads)
                         .toUtf8());
        });
    pm::ModelCatalog catalog{pm::ModelCatalogStore(cache.path(), std::nullopt, 86400, 21600,
                                                   [] { return QDateTime::currentDateTimeUtc(); }),
                             transport, std::nullopt, pm::CredentialStore{std::make_shared<pm::MemorySecrets>(), {}},
                             [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {}};
    pm::AppSettings settings{pm::UserDefaults::suite(QStringLiteral("bench.account-views")), [] { return QString(); }};
    std::shared_ptr<pm::MemorySecrets> secrets = std::make_shared<pm::MemorySecrets>();
    std::unique_ptr<pm::ParleyminderAccountModel> model;

    explicit Rig(bool signedIn)
    {
        if (signedIn)
            secrets->write(QStringLiteral("tok"), pm::Credential::account);
        pm::ParleyminderAccountModel::Services services;
        services.log = [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
        services.clock = &pm::Clock::system();
        model = std::make_unique<pm::ParleyminderAccountModel>(
            pm::ParleyminderGateway(QUrl(QStringLiteral("https://gateway.test/")), transport),
            pm::CredentialStore{secrets, {}}, catalog, settings, services);
    }
};

void sheetAfterViewChange(benchmark::State& state)
{
    Rig rig(true);
    pm::AppWindows windows;
    pm::AccountSheet sheet(*rig.model, windows);
    sheet.show();
    QEventLoop changed;
    QElapsedTimer since;
    QObject::connect(rig.model.get(), &pm::ParleyminderAccountModel::viewChanged, &changed, [&] { since.start(); });
    QObject::connect(rig.model.get(), &pm::ParleyminderAccountModel::viewChanged, &changed, &QEventLoop::quit,
                     Qt::QueuedConnection);
    changed.exec();  // the read that showing the sheet started
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            rig.model->refreshBalance(0);
            changed.exec();
            sheet.grab();
            times.push_back(double(since.nsecsElapsed()) / 1e9);
        }
    }
    g_sheet.runs = times;
    state.counters["p95_ms"] = p95(times) * 1e3;
}

void sectionAfterStateChange(benchmark::State& state)
{
    Rig rig(false);
    pm::AccountSettingsSection section(*rig.model);
    section.resize(560, 480);
    section.show();
    rig.model->setEmailDraft(QStringLiteral("ann@example.com"));
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kChanges; ++i) {
            QElapsedTimer since;
            since.start();
            // Signed out and waiting for a code by turns; the state is published at once.
            if (i % 2 == 0)
                rig.model->signIn();
            else
                rig.model->cancelSignIn();
            section.grab();
            times.push_back(double(since.nsecsElapsed()) / 1e9);
            // The cancelled request ends before the next sign-in may start.
            while (i % 2 == 1 && !rig.model->canSignIn())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    g_section.runs = times;
    state.counters["p95_ms"] = p95(times) * 1e3;
}

} // namespace

BENCHMARK(sheetAfterViewChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(sectionAfterStateChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pm::bench::runBenchmarks<QApplication>(argc, argv);
    std::printf("%d changes: sheet repainted after a new view median %.2f ms, p95 %.2f ms (target 4); section "
                "repainted after a state change median %.2f ms, p95 %.2f ms (target 4)\n",
                kChanges, g_sheet.median() * 1e3, p95(g_sheet.runs) * 1e3, g_section.median() * 1e3,
                p95(g_section.runs) * 1e3);
    return 0;
}
