#pragma once
// The call the app model follows: the detector's events turned into the current call, the
// recorder started, stopped or offered as the call begins and ends (carried across the busy
// states), and the call named after the calendar's matching event. Owns the calendar lookups'
// thread and writes the call's status. Main thread only: a lookup's answer comes back through the main queue.

#include "App/AppModel.h"
#include "Foundation/BackgroundWork.h"

#include <QCoreApplication>
#include <QObject>

namespace pm {

class CallFollowing : public QObject {
    Q_DECLARE_TR_FUNCTIONS(AppModel)

public:
    // `model` publishes the current call and outlives the following, which alone writes
    // `status`; without `askCalendar`
    // no call is named after an event; without `calendarRunner` lookups run on a thread of
    // its own.
    CallFollowing(AppModel& model, CallStatus& status, std::function<AppModel::CalendarAnswer()> askCalendar,
                  AppModel::CalendarRunner calendarRunner);

    void handle(const MeetingDetector::Event& event);
    // A recording starts: a call's end or begin before it carries no further.
    void dropCarries();
    // A save ended: the call that waited for it was taken up or let go.
    void dropAwaitingCall();

private:
    void begin(const DetectedMeeting& meeting);
    void ended(const DetectedMeeting& meeting);
    void updated(DetectedMeeting meeting);
    void lookUpEvent(const DetectedMeeting& meeting);
    void applyCalendar(const QUuid& meetingID, const AppModel::CalendarAnswer& answer);

    AppModel& m_model;
    CallStatus& m_status;
    std::function<AppModel::CalendarAnswer()> m_askCalendar;
    AppModel::CalendarRunner m_calendarRunner;
    bool m_reportedNoCalendarAccess = false;
    BackgroundWork m_calendarWork{QStringLiteral("calendar lookups")};
};

} // namespace pm
