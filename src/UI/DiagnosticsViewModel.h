#pragma once
// What the audio-process diagnostics show, as one value computed from the app model's call,
// apps in a call and audio processes: the two badges and one row per process.
// Pure functions; main thread (the localized texts read the installed translations).

#include "AudioSystem/AudioProcessInfo.h"
#include "Detection/DetectedMeeting.h"
#include "Detection/MeetingApp.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

class AppModel;

class DiagnosticsViewModel {
    Q_DECLARE_TR_FUNCTIONS(DiagnosticsViewModel)

public:
    struct Badge {
        QString title;
        bool isOn = false;
        bool operator==(const Badge&) const = default;
    };

    struct Row {
        QString name;
        QString executablePath;  // the name's help
        QString callApp;         // empty when the process belongs to no watched app
        int32_t pid = 0;
        QString bundleID;
        bool isRunningInput = false;
        bool isRunningOutput = false;
        bool operator==(const Row&) const = default;
    };

    struct Values {
        Badge call;
        Badge apps;
        QList<Row> rows;
        bool operator==(const Values&) const = default;
    };

    static Values values(const std::optional<DetectedMeeting>& currentMeeting, const QList<MeetingApp>& appsInCall,
                         const QList<AudioProcessInfo>& audioProcesses);
    static Values values(const AppModel& model);
};

} // namespace pm
