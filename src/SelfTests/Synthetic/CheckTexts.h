#pragma once
// How the synthetic checks write values into their failure lines: lists of texts in brackets
// and quotes, a text in its escaped, quoted form, optional texts, numbers, transcript segments
// and attendees.
// Stateless; any thread.

#include "Detection/CalendarEvent.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::CheckTexts {

// ["a", "b"]: each element quoted and escaped as quoted() does.
QString list(const QStringList& texts);
// "Line one\nLine two": in double quotes, with backslashes, quotes and control characters escaped.
QString quoted(const QString& text);
// The text itself, or "nil".
QString optional(const std::optional<QString>& text);
// [3.0, 15.625]: each number in its shortest exact form.
QString numbers(const QList<double>& values);
// [{3.0, "Anna", "Hi"}, {nil, nil, "(applause)"}]: each segment's start, speaker and text.
QString segments(const QList<Transcript::Segment>& segments);
// [Ada Lovelace <ada@example.com>, Grace]: each attendee's name and address in angle brackets.
QString attendees(const QList<CalendarEvent::Attendee>& attendees);
QString attendees(const std::optional<QList<CalendarEvent::Attendee>>& attendees);

} // namespace pm::CheckTexts
