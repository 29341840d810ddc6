/*
 * Prints a snapshot of the audio system: client processes with the meeting app each belongs to,
 * input devices, the default input and the permissions. The constructor does the waiting, turning
 * the run loop until the audio graph has answered, and then starts the process monitor that
 * print() reads. The static device functions don't use the monitor, and calling them doesn't
 * itself wait for the graph.
 */
#include "SelfTests/Synthetic/DeviceListing.h"

#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "Detection/MeetingApp.h"
#include "Foundation/DoubleText.h"
#include "Foundation/RunLoop.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "SelfTests/Frame/SelfTestOutput.h"

#include <QDeadlineTimer>

namespace pm {

namespace {

constexpr int kTurnMilliseconds = 10;

QString microphoneWord(Permissions::Status status)
{
    switch (status) {
    case Permissions::Status::notDetermined: return QStringLiteral("Not asked yet");
    case Permissions::Status::denied: return QStringLiteral("Not allowed");
    case Permissions::Status::authorized: return QStringLiteral("Allowed");
    // Any other status, notRunning included, ends up here, which is why systemAudioWord handles
    // that one before calling this function.
    default: return QStringLiteral("Unknown");
    }
}

QString systemAudioWord(Permissions::Status status)
{
    if (status == Permissions::Status::notRunning)
        return QStringLiteral("Open it to check");
    return microphoneWord(status);
}

} // namespace

DeviceListing::DeviceListing()
{
    // The graph answers on the main thread: until it has, there is nothing to list.
    const AudioGraph& graph = AudioHardware::shared().graph();
    const QDeadlineTimer deadline(Permissions::kMicrophoneAnswerWait);
    // An unavailable graph ends the wait as a connected one does. When time runs out, construction
    // simply goes on. The loop must be turned rather than slept through, or the answer could not
    // be delivered to this thread.
    while (!deadline.hasExpired() && graph.state() != AudioGraph::State::connected
           && graph.state() != AudioGraph::State::unavailable)
        RunLoop::turn(kTurnMilliseconds);
    m_monitor.start();
}

void DeviceListing::print(const QStringList& arguments) const
{
    printProcesses(arguments.contains(QLatin1String("--verbose")));
    printDevices();
    const std::optional<AudioDevice> defaultInput = AudioDevices::defaultInputDevice();
    SelfTest::print(QStringLiteral("Default input: ") + (defaultInput ? defaultInput->name : QStringLiteral("none")));
    SelfTest::print(QStringLiteral("Permissions: microphone ") + microphoneWord(Permissions::microphone())
                    + QStringLiteral(", system audio ") + systemAudioWord(Permissions::systemAudio()));
}

void DeviceListing::printProcesses(bool verbose) const
{
    SelfTest::print(QStringLiteral("Audio client processes:"));
    for (const AudioProcessInfo& process : m_monitor.processes()) {
        const std::optional<MeetingApp> app = MeetingApp::app(process);
        // Missing directions are padded with blanks of the same width, so the pid column lines up
        // whether a process records, plays or does both.
        SelfTest::print(QStringLiteral("  ") + (process.isRunningInput ? QStringLiteral("in ") : QStringLiteral("   "))
                        + (process.isRunningOutput ? QStringLiteral("out") : QStringLiteral("   "))
                        + QStringLiteral("  pid %1  ").arg(process.pid)
                        + (process.bundleID.isEmpty() ? process.name : process.bundleID)
                        + (app ? QStringLiteral(" [") + app->name + QLatin1Char(']') : QString()));
        // A process that matches no meeting app gets just its one line, unless the listing is
        // verbose.
        if (!app && !verbose)
            continue;
        SelfTest::print(QString(10, QLatin1Char(' ')) + process.executablePath);
        // The responsible process is shown only when it is a different program, as with a helper
        // started by an app.
        if (process.responsiblePath != process.executablePath)
            SelfTest::print(QStringLiteral("          responsible: ") + process.responsibleBundleID + QStringLiteral("  ")
                            + process.responsiblePath);
    }
}

void DeviceListing::printDevices()
{
    SelfTest::print(QString());
    SelfTest::print(QStringLiteral("Input devices:"));
    // A device whose format can't be read is still listed, with "?" in place of the format.
    for (const AudioDevice& device : AudioDevices::inputDevices())
        SelfTest::print(QStringLiteral("  ") + device.name + QStringLiteral("  [") + device.uid + QStringLiteral("]  ")
                        + formatText(device).value_or(QStringLiteral("?")));
}

std::optional<AudioDevice> DeviceListing::inputDevice(const QString& named)
{
    for (const AudioDevice& device : AudioDevices::inputDevices()) {
        // An empty text is contained in every name, so it yields the first device.
        if (device.name.contains(named, Qt::CaseInsensitive) || device.uid == named)
            return device;
    }
    return std::nullopt;
}

std::optional<QString> DeviceListing::formatText(const AudioDevice& device)
{
    // The error stops here, so one unreadable device doesn't end the listing of the others.
    try {
        const CaptureStream::Format format = AudioDevices::inputStreamFormat(device.id);
        return QStringLiteral("%1 ch @ ").arg(format.channels) + DoubleText::text(format.sampleRate)
               + QStringLiteral(" Hz");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace pm
