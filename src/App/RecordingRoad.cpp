/*
 * Forwards each request to the one part that does the work and keeps no recording state of its
 * own. The parts share the completed services and reach each other and the status through the
 * road, so a stop that enters here runs in the save part, which takes the session from the start
 * part.
 */
#include "App/RecordingRoad.h"

#include "App/InterruptedRecordings.h"
#include "App/MicrophoneFollowing.h"
#include "App/RecorderResult.h"
#include "App/RecordingSave.h"
#include "App/RecordingStart.h"

namespace pm {

// The parts get m_services, the completed member, not the argument, so it must be initialised
// before them. While they are being made the road is only partly built: a part's constructor must
// not reach for a part that is made after it.
RecordingRoad::RecordingRoad(AppModel& model, RecorderStatus& status, const Services& services, QObject* parent)
    : QObject(parent)
    , m_status(status)
    , m_services(services.completed(this))
    , m_microphone(std::make_unique<MicrophoneFollowing>(model, m_services, *this))
    , m_interrupted(std::make_unique<InterruptedRecordings>(model, m_services, *this))
    , m_result(std::make_unique<RecorderResult>(model, m_services, *this))
    , m_save(std::make_unique<RecordingSave>(model, m_services, *this))
    , m_start(std::make_unique<RecordingStart>(model, m_services, *this))
{
}

// Defined here because unique_ptr can delete the parts only where their types are complete; the
// header merely declares them.
RecordingRoad::~RecordingRoad() = default;

RecordingSession* RecordingRoad::session() const
{
    return m_start->session();
}

void RecordingRoad::startRecording(const std::optional<DetectedMeeting>& meeting)
{
    m_start->startRecording(meeting);
}

void RecordingRoad::stopRecording()
{
    m_save->stopRecording();
}


void RecordingRoad::followMicrophoneChoice(bool retryingFailed)
{
    m_microphone->followMicrophoneChoice(retryingFailed);
}

void RecordingRoad::scheduleAutoHide(double seconds)
{
    m_result->scheduleAutoHide(seconds);
}

void RecordingRoad::cancelAutoHide()
{
    m_result->cancelAutoHide();
}



void RecordingRoad::retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                                   const QUuid& meetingID)
{
    m_start->retitleSession(title, attendees, meetingID);
}







void RecordingRoad::recordAwaitingCall()
{
    m_result->recordAwaitingCall();
}

void RecordingRoad::saveInterruptedRecordings()
{
    m_interrupted->saveInterruptedRecordings();
}

void RecordingRoad::clearResult(const DetectedMeeting& meeting)
{
    m_result->clearResult(meeting);
}

void RecordingRoad::dismissResult()
{
    m_result->dismiss();
}

void RecordingRoad::followMoves(const MovedPaths& places)
{
    m_result->followMoves(places);
}

} // namespace pm
