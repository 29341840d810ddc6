/*
 * Turns the call, the apps in a call and the audio processes into one Values of finished texts and
 * flags that can be compared as a whole. The AppModel overload just reads the three inputs and
 * passes them on, so the other one works without an AppModel.
 */
#include "UI/DiagnosticsViewModel.h"

#include "App/AppModel.h"

#include <QStringList>

namespace pm {

DiagnosticsViewModel::Values DiagnosticsViewModel::values(const std::optional<DetectedMeeting>& currentMeeting,
                                                          const QList<MeetingApp>& appsInCall,
                                                          const QList<AudioProcessInfo>& audioProcesses)
{
    Values values;
    //: %1 = the call's name
    values.call = currentMeeting ? Badge{tr("Current call: %1").arg(currentMeeting->localizedFullName()), true}
                                 : Badge{tr("No call"), false};
    // Apps named A and B give "In a call: A, B" and a lit badge; an empty list gives the unlit
    // text instead.
    QStringList names;
    for (const MeetingApp& app : appsInCall)
        names.append(app.name);
    //: %1 = the apps' names, separated by commas
    values.apps = !names.isEmpty() ? Badge{tr("In a call: %1").arg(names.join(QStringLiteral(", "))), true}
                                   : Badge{tr("No app in a call"), false};
    for (const AudioProcessInfo& process : audioProcesses) {
        // A process that matches no app still gets its row, and rows keep the order of the input.
        const std::optional<MeetingApp> app = MeetingApp::app(process);
        values.rows.append(Row{process.name, process.executablePath, app ? app->name : QString(),
                               process.pid, process.bundleID, process.isRunningInput, process.isRunningOutput});
    }
    return values;
}

DiagnosticsViewModel::Values DiagnosticsViewModel::values(const AppModel& model)
{
    return values(model.currentMeeting(), model.appsInCall(), model.audioProcesses());
}

} // namespace pm
