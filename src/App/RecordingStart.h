#pragma once
// The start of a recording and the session it makes, held while the recording runs: the
// microphone and the system audio to record, the working folder made on a worker, the level
// meters fed from the session, and the session's name after its call. Owns the session in
// progress, its level timer, whether the user chose its title, and the start's worker. Main thread; the worker hands its result
// back through the main queue.

#include "App/AppModel.h"
#include "App/RecordingRoadServices.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/TranslationContext.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

namespace pm {

class RecordingRoad;

class RecordingStart : public QObject {
    Q_OBJECT

public:
    // The model, the services and the road must outlive the start.
    RecordingStart(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road);
    ~RecordingStart() override;

    RecordingSession* session() const { return m_session.get(); }
    // The user named the recording in progress: its call's names no longer rename it.
    bool isTitleChosen() const { return m_titleChosen; }

    // Starts a recording, named after the call when one is given; returns at once, the start
    // finishes on the main queue. Nothing while a recording starts, runs or saves.
    void startRecording(const std::optional<DetectedMeeting>& meeting);
    // Detaches the session in progress and resets what belongs to it.
    std::unique_ptr<RecordingSession> endSession();
    // A better name for the call being recorded; the user's own title wins.
    void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees, const QUuid& meetingID);
    // The user's own name for the recording in progress; the title given is trimmed.
    void renameSession(const QString& title);

private:
    // The road's texts, in the app model's translation context.
    static constexpr TranslationContext translated{"AppModel"};
    struct Start;
    struct Prepared;
    void continueStart(const Start& start, const Prepared& prepared);
    void failStart(const QList<AppWarning>& warnings, const QString& error);
    // Feeds the level meters from the session every 0.1 s.
    void startLevelTimer();
    QString startDetails() const;

    AppModel& m_model;
    const RecordingRoadServices& m_services;
    RecordingRoad& m_road;
    std::unique_ptr<RecordingSession> m_session;
    std::unique_ptr<QTimer> m_levelTimer;
    bool m_titleChosen = false;
    BackgroundWork m_work{QStringLiteral("recording start")};
};

} // namespace pm
