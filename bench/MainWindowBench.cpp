// The main window over a folder of 5,000 recordings, offscreen: from the first show to a
// painted sidebar listing them all, and from one recording changed in the library to the
// sidebar regrouped and painted again. Run with QT_QPA_PLATFORM=offscreen.

#include "App/AppModel.h"
#include "AudioSystem/AudioHardware.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/MainWindowFrame.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Platform/UserDefaults.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kRecordings = 5000;

void turnUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(120000);
    while (!condition() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A recordings folder of the given size: one empty recording every 40 minutes going back.
QString makeFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path() + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    QDateTime date(QDate(2026, 3, 4), QTime(18, 0));
    for (int i = 0; i < kRecordings; ++i) {
        QFile file(folder + date.toString(QStringLiteral("/yyyy-MM-dd HH.mm")) + QStringLiteral(" Call %1.m4a").arg(i));
        file.open(QIODevice::WriteOnly);
        date = date.addSecs(-40 * 60);
    }
    return folder;
}

struct Window {
    explicit Window(const QString& folder)
    {
        pm::AppModel::Services services;
        services.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window"));
        services.hardware = &hardware;
        model = std::make_unique<pm::AppModel>(std::move(services));
        model->settings().setOutputFolder(folder);
        pm::MainWindowController::Services windowServices = pm::MainWindowController::Services::standard(*model);
        windowServices.defaults = pm::UserDefaults::suite(QStringLiteral("bench-main-window-standard")).get();
        windowServices.record = [](const pm::ActivityEntry&) {};
        controller = std::make_unique<pm::MainWindowController>(*model, analyses, std::move(windowServices));
    }

    void paintSidebar() const { controller->view()->sidebar()->repaint(); }

    pm::AudioGraph graph;
    pm::AudioHardware hardware{graph, {}};
    std::unique_ptr<pm::AppModel> model;
    pm::AnalysisStates analyses;
    std::unique_ptr<pm::MainWindowController> controller;
};

void firstShow(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir);
    for (auto _ : state) {
        state.PauseTiming();
        Window window(folder);
        state.ResumeTiming();
        window.controller->show();
        turnUntil([&] { return window.controller->library().items().size() == kRecordings; });
        window.paintSidebar();
        state.PauseTiming();
        window.controller.reset();
        state.ResumeTiming();
    }
}

void oneRecordingChanged(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = makeFolder(dir);
    Window window(folder);
    window.controller->show();
    pm::RecordingLibrary& library = window.controller->library();
    turnUntil([&] { return library.items().size() == kRecordings; });
    window.paintSidebar();
    int round = 0;
    for (auto _ : state) {
        // The newest recording moves to another day and back, in turns.
        const pm::RecordingLibrary::Item before = library.items().first();
        pm::RecordingLibrary::Item after = before;
        after.date = before.date.addDays(++round % 2 ? -1 : 1);
        library.recordingChanged(before.url, after);
        QCoreApplication::processEvents();
        window.paintSidebar();
    }
}

BENCHMARK(firstShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(oneRecordingChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
