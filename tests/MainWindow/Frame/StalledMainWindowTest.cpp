// The main window, with its own views and real timers, opened on a transcript of 100,000
// speakers while the event loop stalls for 3 s at a random moment of the opening: under the
// sanitizers nothing touches freed memory, and the window ends up showing the whole transcript.
// PM_STALLED_OPENINGS sets how many openings (scripts/stalled-window.sh runs 20).

#include "App/AppModelRig.h"
#include "App/AppWindows.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Frame/MainWindowController.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/MainWindowSelection.h"
#include "MainWindow/Frame/RecordingDetailPart.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "Support/ManySpeakers.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace pm {
namespace {

constexpr int kSpeakers = 100'000;
constexpr int kOpenings = 3;
constexpr int kLatestStallMs = 1500;
constexpr auto kStall = std::chrono::seconds(3);
// Only a guard against a hang.
constexpr int kPatienceMs = 600'000;

QString recordingWithManySpeakers()
{
    const QString folder = qEnvironmentVariable("TMPDIR") + "/Recordings";
    QDir().mkpath(folder);
    QFile(folder + "/2025-03-04 10.30 Call.m4a").open(QIODevice::WriteOnly);
    QFile text(folder + "/2025-03-04 10.30 Call.txt");
    EXPECT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(test::manySpeakersTranscript(kSpeakers));
    return folder + "/2025-03-04 10.30 Call.m4a";
}

TEST(StalledMainWindow, OpensATranscriptOfAHundredThousandSpeakersThroughAStall)
{
    const QString recording = recordingWithManySpeakers();
    const int openings = qEnvironmentVariableIsSet("PM_STALLED_OPENINGS")
                             ? qEnvironmentVariableIntValue("PM_STALLED_OPENINGS")
                             : kOpenings;
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    for (int opening = 0; opening < openings; ++opening) {
        const int stallAfterMs = std::uniform_int_distribution(0, kLatestStallMs)(random);
        SCOPED_TRACE(QStringLiteral("opening %1 of seed %2, stalled after %3 ms").arg(opening).arg(seed).arg(stallAfterMs)
                         .toStdString());
        test::AppModelRig app;
        app.model->settings().setOutputFolder(QFileInfo(recording).path());
        AnalysisStates analyses;
        MainWindowController::Services services = MainWindowController::Services::standard(*app.model);
        const std::shared_ptr<UserDefaults> standard = test::freshSuite();
        services.defaults = standard.get();
        services.record = [](const ActivityEntry&) {};
        AppWindows windows;
        services.parts = [&app, &windows](MainWindowController& controller) {
            MainWindowView::Parts parts;
            parts.detail = RecordingDetailPart::make(*app.model, windows, controller);
            return parts;
        };
        auto controller = std::make_unique<MainWindowController>(*app.model, analyses, std::move(services));
        controller->show();
        ASSERT_TRUE(test::spinUntil([&] { return !controller->library().items().isEmpty(); }, kPatienceMs));

        bool stalled = false;
        QTimer::singleShot(stallAfterMs, [&] {
            std::this_thread::sleep_for(kStall);
            stalled = true;
        });
        controller->navigation().setSelection(MainWindowSelection::recording(recording));
        const auto shown = [&] {
            const auto* view = controller->window()->findChild<RecordingTranscriptView*>();
            return view && view->isVisible() && view->isComplete() && view->segmentCount() == kSpeakers;
        };
        EXPECT_TRUE(test::spinUntil([&] { return stalled && shown(); }, kPatienceMs)) << [&] {
            const auto* view = controller->window()->findChild<RecordingTranscriptView*>();
            return view ? QStringLiteral("%1 segments shown").arg(view->segmentCount()).toStdString()
                        : std::string("no transcript shown");
        }();
        controller.reset();
    }
}

} // namespace
} // namespace pm
