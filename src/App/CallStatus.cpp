/*
 * Sets the call through publishValue(), passing the signal that announces a change.
 */
#include "App/CallStatus.h"

#include "App/PublishedValue.h"

namespace pm {

void CallStatus::setCurrentMeeting(const std::optional<DetectedMeeting>& meeting)
{
    publishValue(*this, m_currentMeeting, meeting, &CallStatus::currentMeetingChanged);
}

} // namespace pm
