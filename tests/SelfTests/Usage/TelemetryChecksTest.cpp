/*
 * Runs the telemetry self-test inside the test process and reads what it printed from the captured
 * output. One test expects a full run to pass and leave nothing on disk. The other hands the
 * checks a describer that leaks and expects them to notice, which shows that a pass means
 * something.
 */
#include "SelfTests/Usage/TelemetryChecks.h"
#include "SelfTests/Usage/TelemetryDescriptionChecks.h"

#include "Foundation/AppError.h"
#include "Platform/Paths.h"
#include "Platform/UserDefaults.h"
#include "Support/CapturedSelfTestOutput.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Lists what the checks left in the temporary folder, hidden entries included; an empty list means
// the cleanup worked.
QStringList leftOver()
{
    return QDir(Paths::temporaryDirectory())
        .entryList({QStringLiteral("Parleyminder-telemetry-*")}, QDir::AllEntries | QDir::Hidden);
}

TEST(TelemetryChecksTest, EveryCheckHoldsForTheReporterAndTheFixtureIsGoneAfter)
{
    test::CapturedSelfTestOutput output;
    const int status = TelemetryChecks::runTelemetryChecks({});
    const QStringList& lines = output.lines();
    EXPECT_EQ(status, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("  FAIL  ")), QStringList());
    for (const char* label : {"a URLError by its code", "a FileError by its code", "the body names the install",
                              "a batch that fails stops the round", "and says so in the log", "a prompt, rounded"})
        EXPECT_TRUE(lines.contains(QStringLiteral("  ok    ") + QString::fromUtf8(label))) << label;
    // A title is captured together with the line break before it, so the break is part of the text
    // looked for.
    for (const char* title : {"Failures by their type", "The launch event", "JSON", "The queue", "Recording from any thread"})
        EXPECT_TRUE(lines.contains(QLatin1Char('\n') + QString::fromUtf8(title))) << title;
    // The total is counted from the output, so a new check needs no change here.
    const qsizetype passed = lines.filter(QRegularExpression(QStringLiteral("^  ok    "))).size();
    EXPECT_EQ(lines.last(), QStringLiteral("Telemetry checks: %1 passed, 0 failed").arg(passed));
    EXPECT_EQ(leftOver(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(UserDefaults::suite(QLatin1String(TelemetryChecks::kSuite))->filePath()));
}

TEST(TelemetryChecksTest, ADescriptionThatCarriesThePayloadFails)
{
    // Adds the localized description of an AppError to the normal description; other errors are
    // described as usual.
    const auto withPayload = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const AppError& failure) {
            return Telemetry::describe(error) + QLatin1Char(' ') + failure.localizedDescription();
        } catch (...) {
            return Telemetry::describe(error);
        }
    };
    test::CapturedSelfTestOutput output;
    TelemetryChecks checks(withPayload);
    TelemetryDescriptionChecks(checks).checkDescriptions();
    EXPECT_TRUE(output.lines().contains(QStringLiteral("  FAIL  the payload, which may name a file, is left out")));
    EXPECT_GT(checks.failed(), 0);
}

} // namespace
} // namespace pm
