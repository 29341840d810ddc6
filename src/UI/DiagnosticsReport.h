#pragma once
// The plain-text report of what call detection sees: the call in progress, the watched apps in
// a call, and one line per audio process. Not localized: it is for reading back to us.
// Pure functions; any thread.

#include "AudioSystem/AudioProcessInfo.h"
#include "Detection/DetectedMeeting.h"
#include "Detection/MeetingApp.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm::DiagnosticsReport {

// Lines joined by line feeds, none at the end.
QString text(const std::optional<DetectedMeeting>& currentMeeting, const QList<MeetingApp>& appsInCall,
             const QList<AudioProcessInfo>& audioProcesses);

// "Current call: Zoom meeting, apps in a call: ["Zoom"]".
QString callLine(const std::optional<DetectedMeeting>& currentMeeting, const QList<MeetingApp>& appsInCall);
// "in  ---  pid 4242  us.zoom.Zoom  [Zoom]  /usr/bin/zoom": the first two fields keep their
// widths in both states, so that every pid starts in the same column.
QString processLine(const AudioProcessInfo& process);

} // namespace pm::DiagnosticsReport
