/*
 * Resolves the stored choices into an input device and a tap target. Both methods work from the
 * detector and the audio hardware as they are at the call and keep nothing between calls, so the
 * caller passes in the meeting and the microphone in use. When the call app offers nothing to
 * record from, the microphone falls back to the current or default input, and system audio to
 * everything except this program, with a warning.
 */
#include "App/AudioSources.h"

#include "App/AppModel.h"
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/GraphQueries.h"
#include "Detection/MeetingDetector.h"

#include <QCoreApplication>

#include <algorithm>

namespace pm {

namespace {

// The sources the call app's recording processes take their input from, in the
// detector's order of processes and each process's order of links; duplicates kept.
QList<AudioDevice> callInputs(const MeetingDetector& detector, const MeetingApp& app, AudioHardware& hardware)
{
    QList<AudioDevice> devices;
    for (const AudioProcessInfo& process : detector.processes(app)) {
        if (!process.isRunningInput)
            continue;
        // The detector and the audio graph are separate views: a process that the graph doesn't
        // hold is skipped, and so is a source that resolves to no device.
        const std::optional<GraphProcess> found = GraphQueries::process(hardware.snapshot(), process.id);
        if (!found)
            continue;
        for (const GraphObjectID id : found->inputSources) {
            if (const auto device = AudioDevices::device(id, hardware))
                devices.append(*device);
        }
    }
    return devices;
}

} // namespace

AudioSources::AudioSources(const AppSettings& settings, const MeetingDetector& detector, AudioHardware& hardware)
    : m_settings(settings)
    , m_detector(detector)
    , m_hardware(hardware)
{
}

// Has no value only when the default input has none either, as every branch ends there or at a
// device that was found.
std::optional<AudioDevice> AudioSources::microphone(const std::optional<DetectedMeeting>& meeting,
                                                    const std::optional<AudioDevice>& current) const
{
    const QString& choice = m_settings.microphone();
    if (choice == QLatin1String(AppModel::kMeetingAppMicrophone)) {
        const QList<AudioDevice> candidates =
            meeting ? callInputs(m_detector, meeting->app, m_hardware) : QList<AudioDevice>{};
        // With a virtual device first and a USB microphone second, the USB one is taken; with
        // virtual devices alone, the first of them is.
        if (!candidates.isEmpty()) {
            // A call app's virtual device usually only relays the real microphone.
            const auto real = std::find_if(candidates.cbegin(), candidates.cend(), [](const AudioDevice& device) {
                return device.transportType != AudioDevice::Transport::virtualDevice;
            });
            return real != candidates.cend() ? *real : candidates.first();
        }
        // Without a call input the device in use stays, so a call that ends doesn't switch the
        // microphone to the default.
        return current ? current : AudioDevices::defaultInputDevice(m_hardware);
    }
    if (choice == QLatin1String(AppModel::kDefaultMicrophone))
        return AudioDevices::defaultInputDevice(m_hardware);
    // The choice is stored as a UID, but the current device is kept only while its graph ID still
    // resolves; otherwise the UID is looked up afresh.
    if (current && current->uid == choice && AudioDevices::device(current->id, m_hardware))
        return current;
    if (const auto chosen = AudioDevices::device(choice, m_hardware))
        return chosen;
    // A chosen device that isn't found gives way to the default input; the setting keeps the
    // choice.
    return AudioDevices::defaultInputDevice(m_hardware);
}

SystemAudioTap::Target AudioSources::systemAudioTarget(const std::optional<DetectedMeeting>& meeting,
                                                      QList<AppWarning>& warnings) const
{
    if (m_settings.systemAudioSource() == SystemAudioSource::allApps)
        return SystemAudioTap::Target::allExceptSelf();
    const QList<AudioProcessInfo> processes =
        meeting ? m_detector.processes(meeting->app) : QList<AudioProcessInfo>{};
    // Empty both without a meeting and when its app has no processes. Past this check a meeting is
    // certain, which the loop below relies on when it dereferences it.
    if (processes.isEmpty()) {
        warnings.append(AppWarning::make(QCoreApplication::translate(
            "AppModel", "No app is in a call, so everything the computer plays is recorded instead.")));
        return SystemAudioTap::Target::allExceptSelf();
    }
    QList<GraphObjectID> ids;
    QStringList applicationIDs;
    // Every process goes in by ID, but only the app's own bundle IDs are passed on, once each. For
    // an application ID "org.example.call", the process "org.example.call.helper" counts as the
    // app's; one with an empty or unrelated bundle ID is tapped by process ID alone.
    for (const AudioProcessInfo& process : processes) {
        ids.append(process.id);
        const bool ofTheApp = std::any_of(
            meeting->app.applicationIDs.cbegin(), meeting->app.applicationIDs.cend(),
            [&](const QString& prefix) { return process.bundleID.startsWith(prefix); });
        if (!process.bundleID.isEmpty() && ofTheApp && !applicationIDs.contains(process.bundleID))
            applicationIDs.append(process.bundleID);
    }
    return SystemAudioTap::Target::ofProcesses(ids, applicationIDs);
}

} // namespace pm
