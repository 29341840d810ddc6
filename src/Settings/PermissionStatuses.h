#pragma once
// What the system grants the application, as last read: the microphone, system audio, the
// calendars and, for each call app whose tabs are read, that browser. The microphone and system
// audio are read on the spot; the calendars and the browsers, which block, on a worker whose
// answer lands on the main thread. Owns its reads (dropped when it goes). Main thread.

#include "AudioSystem/Permissions.h"
#include "Detection/MeetingApp.h"
#include "Foundation/BackgroundWork.h"

#include <QMap>
#include <QObject>
#include <functional>

namespace pm {

class PermissionStatuses : public QObject {
    Q_OBJECT

public:
    using Status = Permissions::Status;

    // How each status is read. calendars and browserRunning block: they run on a worker.
    struct Readers {
        std::function<Status()> microphone;
        std::function<Status()> systemAudio;
        std::function<Status()> calendars;
        std::function<bool(const MeetingApp& app)> browserRunning;

        static Readers system();
    };

    // The call apps whose tabs are read, in the catalogue's order.
    static QList<MeetingApp> browsers();
    // Allowed while the browser runs: reading its tabs needs no permission; else "Open it to check".
    static Status browserStatus(bool running);

    // Reads the microphone and system audio at once; the calendars start Unknown and the
    // browsers empty until the first refresh answers.
    explicit PermissionStatuses(Readers readers = Readers::system(), QObject* parent = nullptr);

    Status microphone() const { return m_microphone; }
    Status systemAudio() const { return m_systemAudio; }
    Status calendars() const { return m_calendars; }
    // Keyed by the call app's id; Unknown for one not read yet.
    Status browser(const QString& appID) const { return m_browsers.value(appID, Status::unknown); }

    // Reads every status again. Observers hear of the microphone and system audio at once and
    // of the rest when the worker answers, also when nothing changed.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    struct Blocking {
        Status calendars = Status::unknown;
        QMap<QString, Status> browsers;
    };

    void readQuick();

    Readers m_readers;
    Status m_microphone = Status::unknown;
    Status m_systemAudio = Status::unknown;
    Status m_calendars = Status::unknown;
    QMap<QString, Status> m_browsers;
    quint64 m_newestRead = 0;
    BackgroundWork m_reads{QStringLiteral("permission statuses")};
};

} // namespace pm
