/*
 * Lists the devices and, on request, makes a real recording and exports it. Device names are
 * resolved first; then a session is started, the main loop is turned for the length of the
 * stretch, the microphone is changed if a second one was named, and the session is stopped. The
 * tracks that stopping returns are both printed and handed to the exporter. Errors thrown on the
 * way travel up to the entry point, which prints them and turns them into status 1.
 */
#include "SelfTests/Synthetic/TestCapture.h"

#include "AudioSystem/AudioDevices.h"
#include "Foundation/AppError.h"
#include "Foundation/DoubleText.h"
#include "Foundation/NumberParsing.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UUIDText.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Recording/RecordingExporter.h"
#include "Recording/RecordingSession.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/SelfTest.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/DeviceListing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace pm::TestCapture {

namespace {

constexpr double kExportLimit = 60;
// The longest single turn of the main loop while recording, and so roughly how often the deadline
// is looked at again.
constexpr int kTurnMilliseconds = 20;

// An empty microphone starts the session without one; an empty switchTo means a single stretch
// with no change in the middle.
struct Devices {
    std::optional<AudioDevice> microphone;
    std::optional<AudioDevice> switchTo;
};

// Both names are looked up before anything starts, so that a wrong one costs nothing.
std::optional<Devices> devices(const QStringList& arguments)
{
    Devices chosen;
    const std::optional<QString> mic = SelfTest::value(QStringLiteral("--mic"), arguments);
    const std::optional<QString> switchTo = SelfTest::value(QStringLiteral("--switch-to"), arguments);
    // With "--no-mic" the name given after "--mic" is replaced by nothing, so a wrong name there
    // is no error. The one after "--switch-to" is looked up either way.
    for (const std::optional<QString>& name : {arguments.contains(QLatin1String("--no-mic")) ? std::nullopt : mic, switchTo}) {
        if (name && !DeviceListing::inputDevice(*name)) {
            SelfTest::print(QStringLiteral("error: no input device named ") + *name);
            return std::nullopt;
        }
    }
    // Without "--mic" the system's default input is taken. "--no-mic" leaves the field empty, even
    // if "--mic" is given too.
    if (!arguments.contains(QLatin1String("--no-mic")))
        chosen.microphone = mic ? DeviceListing::inputDevice(*mic) : AudioDevices::defaultInputDevice();
    if (switchTo)
        chosen.switchTo = DeviceListing::inputDevice(*switchTo);
    return chosen;
}

// Records for the stretch while the main loop turns: the graph's snapshots that link the tap
// to new players arrive on the main thread.
void record(double seconds)
{
    // A negative time would make a timer that never expires.
    const QDeadlineTimer deadline(qint64(std::clamp(seconds, 0.0, 1e9) * 1000));
    // Each turn is given the time left, between 1 and 20 ms: with 500 ms left it gets 20, with 7
    // left it gets 7. The lower bound matters when the deadline passes between the two calls and
    // the time left is 0.
    while (!deadline.hasExpired())
        RunLoop::turn(int(std::clamp<qint64>(deadline.remainingTime(), 1, kTurnMilliseconds)));
}

void printTracks(const QList<RecordedTrack>& tracks)
{
    for (const RecordedTrack& track : tracks) {
        const TrackSummary& summary = track.summary;
        // A track without a sample rate is shown as 0 s instead of being divided by zero. 240000
        // frames at 48000 Hz give 5.00 s.
        const double length = summary.sampleRate > 0 ? double(summary.frameCount) / summary.sampleRate : 0;
        SelfTest::print(QStringLiteral("  ")
                        + (track.kind == RecordedTrack::Kind::systemAudio ? QStringLiteral("System Audio")
                                                                           : QStringLiteral("Microphone"))
                        + QStringLiteral(": %1 buffers, %2 frames @ ").arg(summary.bufferCount).arg(summary.frameCount)
                        + DoubleText::text(summary.sampleRate) + QStringLiteral(" Hz = ")
                        + QString::number(length, 'f', 2) + QStringLiteral(" s, peak ") + DoubleText::text(summary.peak));
    }
}

void switchMicrophone(RecordingSession& session, const AudioDevice& device, double seconds)
{
    const std::optional<QString> format = DeviceListing::formatText(device);
    SelfTest::print(QStringLiteral("Changing the microphone to ") + device.name
                    + (format ? QStringLiteral(" (") + *format + QLatin1Char(')') : QString()) + QChar(0x2026));
    // Started after the announcement and read before the second stretch, so the time printed is
    // that of the session's change alone.
    QElapsedTimer timer;
    timer.start();
    session.switchMicrophone(device);
    SelfTest::print(QStringLiteral("Changed in %1 ms; recording ").arg(timer.elapsed()) + DoubleText::text(seconds)
                    + QStringLiteral(" s more") + QChar(0x2026));
    record(seconds);
}

// Throws on failure and returns 0 otherwise. With a second microphone the stretch is recorded
// twice, so "--seconds 5" makes about ten seconds.
int capture(const QStringList& arguments, const Devices& devices)
{
    const double stretch = seconds(arguments);
    // A new private folder each run: a fixed name in a shared folder could be anyone's.
    const QString folder = Paths::temporaryDirectory() + QStringLiteral("/Parleyminder-self-test-")
                           + UUIDText::text(QUuid::createUuid());
    Files::makePrivateFolder(folder);
    // Stays empty with "--no-system", and the session is then started without a system audio
    // target.
    std::optional<SystemAudioTap::Target> system;
    if (!arguments.contains(QLatin1String("--no-system")))
        system = SystemAudioTap::Target::allExceptSelf();
    RecordingSession session(folder, QStringLiteral("Recording"), std::nullopt);
    session.start(devices.microphone, system);
    // Read after the start, so that what starting the devices gave rise to is included.
    for (const QString& warning : session.warnings())
        SelfTest::print(QStringLiteral("warning: ") + warning);
    SelfTest::print(QString());
    SelfTest::print(QStringLiteral("Recording for ") + DoubleText::text(stretch) + QStringLiteral(" s")
                    + (devices.microphone ? QStringLiteral(" from ") + devices.microphone->name : QString()) + QChar(0x2026));
    record(stretch);
    if (devices.switchTo)
        switchMicrophone(session, *devices.switchTo, stretch);
    // The exporter works on the tracks returned here, so the session has to be stopped before the
    // export begins.
    const QList<RecordedTrack> tracks = session.stop();
    printTracks(tracks);
    const QString working = session.directory();
    // The lambda holds its own copies of the tracks and paths and refers to no local of this
    // function. The mix goes into the new folder, not into the session's working directory.
    const RecordingExporter::Output output = SelfTest::blocking(kExportLimit, [tracks, working, folder] {
        return RecordingExporter::exportRecording(tracks, working, folder, QStringLiteral("self-test"), true,
                                                  std::nullopt, {});
    });
    SelfTest::print(QStringLiteral("Mixed file: ") + output.mixURL);
    for (const QString& track : output.trackURLs)
        SelfTest::print(QStringLiteral("Track file: ") + track);
    return 0;
}

} // namespace

// Missing or unreadable text gives the default. A negative number is passed on as it is; record()
// clamps it to 0.
double seconds(const QStringList& arguments)
{
    const std::optional<QString> text = SelfTest::value(QStringLiteral("--seconds"), arguments);
    const std::optional<double> value = text ? NumberParsing::parseDouble(*text) : std::nullopt;
    return value.value_or(kDefaultSeconds);
}

int runListOrCapture(const QStringList& arguments)
{
    const DeviceListing listing;
    listing.print(arguments);
    if (!arguments.contains(QLatin1String("--capture")))
        return 0;
    const std::optional<Devices> chosen = devices(arguments);
    // devices() has already printed which name was wrong.
    if (!chosen)
        return 1;
    // When capture() throws, its session is destroyed by the unwinding before the message is
    // printed.
    try {
        return capture(arguments, *chosen);
    } catch (const std::exception& error) {
        SelfTest::print(QStringLiteral("error: ") + AppError::description(error));
        return 1;
    }
}

} // namespace pm::TestCapture
