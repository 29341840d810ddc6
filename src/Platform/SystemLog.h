#pragma once
// The system log mirror: the systemd journal, with the program's subsystem and
// category as fields. The sink can be replaced by the checks. Messages reach the sink in
// order on a thread of the log's own, so that no caller waits on the journal (the report of
// a folder copied in names every file); what is written before the process exits is
// delivered before it ends. Any thread.

#include <QString>
#include <functional>

namespace pm::SystemLog {

enum class Priority { standard, error };  // journal priorities 5 and 3

struct Message {
    QString subsystem;
    QString category;
    Priority priority = Priority::standard;
    QString text;
};

using Sink = std::function<void(const Message&)>;

// Hands the message over; the sink gets it soon after.
void write(Message message);

// Waits until every message written before has reached the sink.
void drain();

// Replaces where messages go (the journal by default); an empty sink restores it. Messages
// written before go where they were going. Returns the sink it replaced.
Sink setSink(Sink sink);

} // namespace pm::SystemLog
