/*
 * Answers permission questions on Linux, where the state of the PipeWire connection stands in for
 * microphone access. System audio is always reported as unknown, and the requests that have no
 * counterpart here only finish their callback or write a log line.
 */
#include "AudioSystem/Permissions.h"

#include "Activity/ActivityLog.h"
#include "AudioSystem/AudioHardware.h"
#include "Foundation/MainQueue.h"
#include "Platform/PipeWire/AudioGraph.h"

#include <array>

namespace pm {
namespace Permissions {

namespace {

// The raw texts in the order of the cases.
constexpr std::array kStatusRaw = {"Allowed", "Not allowed", "Not asked yet", "Open it to check", "Unknown"};
// Indexed by the enum's value, as kStatusRaw is: a new case needs its text at the same position,
// or rawValue reads the wrong entry or past the end.
constexpr std::array kPaneRaw = {"Privacy_Microphone", "Privacy_ScreenCapture", "Privacy_Automation",
                                 "Privacy_Calendars"};

// The phrases complete the log sentence in openSettings, "no privacy setting for ...".
QString paneSubject(Pane pane)
{
    switch (pane) {
    case Pane::microphone:
        return QStringLiteral("the microphone");
    case Pane::systemAudio:
        return QStringLiteral("recording system audio");
    case Pane::automation:
        return QStringLiteral("reading browser tabs");
    case Pane::calendars:
        return QStringLiteral("the calendars");
    }
    return {};
}

} // namespace

QString rawValue(Status status)
{
    return QLatin1String(kStatusRaw[static_cast<std::size_t>(status)]);
}

std::optional<Status> statusFromRaw(const QString& raw)
{
    return fromRaw<Status>(raw);
}

QString rawValue(Pane pane)
{
    return QLatin1String(kPaneRaw[static_cast<std::size_t>(pane)]);
}

std::optional<Pane> paneFromRaw(const QString& raw)
{
    return fromRaw<Pane>(raw);
}

Status microphone(AudioGraph& graph)
{
    // A graph that isn't connected gives unknown, not denied, since nothing has refused access.
    return graph.state() == AudioGraph::State::connected ? Status::authorized : Status::unknown;
}

Status microphone()
{
    return microphone(AudioHardware::shared().graph());
}

bool requestMicrophone(AudioGraph& graph)
{
    // The answer is delivered on the main thread: waiting there would only time out.
    if (!MainQueue::isMainThread())
        graph.waitForAnswer(kMicrophoneAnswerWait);
    // Reads the state afresh after the wait, so the result doesn't depend on how the wait ended.
    return microphone(graph) == Status::authorized;
}

bool requestMicrophone()
{
    return requestMicrophone(AudioHardware::shared().graph());
}

Status systemAudio()
{
    return Status::unknown;
}

void requestSystemAudioIfNeeded()
{
}

void requestAutomation(const QString& /*bundleID*/, std::function<void()> completion)
{
    // Posted to the main queue, not called here. An empty completion must be skipped, because
    // calling an empty std::function throws.
    if (completion)
        MainQueue::post(std::move(completion));
}

void openSettings(Pane pane, const ActivityLogFunction& log)
{
    // Without a log function the call does nothing.
    if (log) {
        log(ActivityEntry::Level::info,
            QStringLiteral("Linux has no privacy setting for %1, so there is nothing to open.").arg(paneSubject(pane)),
            rawValue(pane));
    }
}

void openSettings(Pane pane)
{
    openSettings(pane, ActivityLog::function(ActivityEntry::Category::app));
}

} // namespace Permissions

template <>
QList<Permissions::Status> allCases<Permissions::Status>()
{
    using Permissions::Status;
    // Lists the cases in the order of their texts in kStatusRaw.
    return {Status::authorized, Status::denied, Status::notDetermined, Status::notRunning, Status::unknown};
}

template <>
QList<Permissions::Pane> allCases<Permissions::Pane>()
{
    using Permissions::Pane;
    return {Pane::microphone, Pane::systemAudio, Pane::automation, Pane::calendars};
}

} // namespace pm
