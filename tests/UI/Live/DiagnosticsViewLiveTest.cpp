// The audio-process diagnostics against the private PipeWire that scripts/pipewire-harness.sh
// starts, following a call of a copied "zoom"; skipped when that PipeWire isn't running.

#include "UI/DiagnosticsView.h"

#include "App/AppModel.h"
#include "App/AppSettingsTestSupport.h"
#include "AudioTestSupport.h"
#include "CopiedProgram.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/Pasteboard.h"
#include "UI/StatusBadge.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// For the waits that hang on PipeWire and the call detector; the one for the badge's width uses
// spinUntil's own limit.
constexpr int kCallDeadline = 60000;

// Goes through the pasteboard that the view was built with, which must be the one passed here.
// Empty text still splits into one empty line, so first() can be called on the result.
QStringList copiedReport(DiagnosticsView& view, Pasteboard& pasteboard)
{
    view.copyReport();
    return QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText)).split('\n');
}

} // namespace

TEST(DiagnosticsViewLive, ShowsAndReportsACallOfZoomAndThenNone)
{
    if (const auto reason = AudioTest::harnessMissing())
        GTEST_SKIP() << "skipped: needs the test script's PipeWire (" << reason->toStdString() << ")";
    const QString pwCat = QStandardPaths::findExecutable("pw-cat");
    ASSERT_FALSE(pwCat.isEmpty());
    AppModel::Services services;
    services.defaults = freshSuite();
    // A call starts after the usual two seconds of recording; it may end sooner than usual.
    services.detectorDelays = MeetingDetector::Delays{2, 0.5};
    // Declared before the model that is constructed with it, and so destroyed after it.
    PublishedStates states;
    AppModel model(std::move(services), states);
    model.start();
    Pasteboard& pasteboard = Pasteboard::named(QStringLiteral("live-diagnostics"));
    DiagnosticsView view(model, pasteboard);
    view.resize(760, 380);
    view.show();

    // pw-cat runs under the copied name and records from the harness's microphone, which is what
    // the detector has to take for a call.
    CopiedProgram zoom(pwCat, "zoom",
                       {"--record", "--target", qEnvironmentVariable("PM_PIPEWIRE_TEST_MICROPHONE"),
                        QDir::tempPath() + "/zoom.wav"});
    ASSERT_TRUE(zoom.isRunning());
    // Resolved once the program runs, since canonicalFilePath returns an empty string for a file
    // that doesn't exist.
    const QString path = QFileInfo(QDir::tempPath() + "/programs/zoom").canonicalFilePath();
    ASSERT_TRUE(spinUntil([&] { return view.callBadge()->isOn() && view.appsBadge()->isOn(); }, kCallDeadline));
    EXPECT_EQ(view.callBadge()->title(), "Current call: Zoom meeting");
    EXPECT_EQ(view.appsBadge()->title(), "In a call: Zoom");

    // "in", output column, pid, then any bundle id, the app and the executable, and nothing after.
    const QRegularExpression zoomLine(
        QStringLiteral("^in  ---  pid %1  (\\S+  )?\\[Zoom\\]  %2$")
            .arg(zoom.pid())
            .arg(QRegularExpression::escape(path)));
    QStringList report;
    ASSERT_TRUE(spinUntil(
        [&] {
            // Copied anew at each try, as the badges may turn on before the process has its line.
            // With pid 412 that line could read "in  ---  pid 412  [Zoom]  /tmp/programs/zoom".
            report = copiedReport(view, pasteboard);
            return !report.filter(zoomLine).isEmpty();
        },
        kCallDeadline))
        << report.join('\n').toStdString();
    EXPECT_EQ(report.first(), R"(Current call: Zoom meeting, apps in a call: ["Zoom"])");
    // The badge may still be narrower than its new title needs, which would cut the text off in
    // the screenshot.
    ASSERT_TRUE(spinUntil([&] { return view.callBadge()->width() >= view.callBadge()->sizeHint().width(); }));
    saveScreenshot(view, QStringLiteral("diagnostics-live-call"));

    zoom.stop();
    ASSERT_TRUE(spinUntil([&] { return !view.callBadge()->isOn() && !view.appsBadge()->isOn(); }, kCallDeadline));
    EXPECT_EQ(view.callBadge()->title(), "No call");
    EXPECT_EQ(view.appsBadge()->title(), "No app in a call");
    EXPECT_EQ(copiedReport(view, pasteboard).first(), "Current call: none, apps in a call: []");
}
