#pragma once
// One call in progress, as the call detector reports it, with the names the call bears in
// file names, in the activity log and in the interface.
// A plain value; any thread (the localized names read the installed translations).

#include "Detection/CalendarEvent.h"
#include "Detection/MeetingApp.h"
#include "Detection/WebMeetingService.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

struct DetectedMeeting {
    explicit DetectedMeeting(MeetingApp app, QUuid id = QUuid::createUuid())
        : id(id), app(std::move(app)) {}

    QUuid id;
    MeetingApp app;
    std::optional<WebMeetingService> service;  // a browser call recognised from its tabs
    std::optional<QString> meetingCode;        // the Google Meet room code
    std::optional<QString> eventTitle;         // set by the app model
    QList<CalendarEvent::Attendee> attendees;  // set by the app model

    // "Weekly sync (Zoom meeting)" with an event title, else "Zoom meeting" or "Google Meet".
    QString label() const;
    // In English for the activity log: "Teams meeting in Safari".
    QString fullName() const;
    QString localizedName() const;
    // The browser of a recognised browser call: "in Safari".
    std::optional<QString> localizedLocation() const;
    QString localizedFullName() const;

    // Line breaks become spaces, "/" "-", ":" " -"; trimmed of spaces, tabs and periods;
    // at most 80 characters, cut with "…". None when nothing is left.
    static std::optional<QString> fileSafe(const QString& text);

    bool operator==(const DetectedMeeting&) const = default;

private:
    // The service's name, or the app's call name.
    QString name() const;
};

} // namespace pm
