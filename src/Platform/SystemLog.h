#pragma once
// The system log mirror: the systemd journal, with the program's subsystem and
// category as fields. The sink can be replaced by the checks.
// Any thread.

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

void write(const Message& message);

// Replaces where messages go (the journal by default); an empty sink restores it.
// Returns the sink it replaced.
Sink setSink(Sink sink);

} // namespace pm::SystemLog
