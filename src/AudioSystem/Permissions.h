#pragma once
// What the privacy permissions for recording mean on Linux: there are none. The
// microphone counts as allowed when PipeWire answers; system audio is "Unknown";
// automation needs no permission; the privacy panes don't exist, so opening one only logs.
// Stateless; requestMicrophone() on a worker thread, the rest on the main thread.

#include "Core/ActivityEntry.h"
#include "Foundation/RawValue.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace pm {

class AudioGraph;

namespace Permissions {

enum class Status { authorized, denied, notDetermined, notRunning, unknown };
enum class Pane { microphone, systemAudio, automation, calendars };

QString rawValue(Status status);
std::optional<Status> statusFromRaw(const QString& raw);
QString rawValue(Pane pane);
std::optional<Pane> paneFromRaw(const QString& raw);

// How long a microphone request waits for PipeWire to answer.
inline constexpr std::chrono::milliseconds kMicrophoneAnswerWait{5000};

// Allowed when PipeWire answers (within kMicrophoneAnswerWait), else Unknown.
Status microphone(AudioGraph& graph);
Status microphone();
// True when PipeWire answers; waits for the answer, so never on the main thread.
bool requestMicrophone(AudioGraph& graph);
bool requestMicrophone();

// Linux keeps no record of a system-audio permission.
Status systemAudio();
// Nothing is ever asked: the status is never "Not asked yet".
void requestSystemAudioIfNeeded();

// Reading browser tabs needs no permission here; the completion runs on the main queue.
void requestAutomation(const QString& bundleID, std::function<void()> completion);

// There are no privacy panes to open: says so in the activity log.
void openSettings(Pane pane, const ActivityLogFunction& log);
void openSettings(Pane pane);

} // namespace Permissions

template <>
QList<Permissions::Status> allCases<Permissions::Status>();
template <>
QList<Permissions::Pane> allCases<Permissions::Pane>();

} // namespace pm
