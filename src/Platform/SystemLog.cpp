#include "Platform/SystemLog.h"

#include <mutex>
#include <systemd/sd-journal.h>

namespace pm::SystemLog {

namespace {

void writeToJournal(const Message& message)
{
    // No journal (a container, another init) makes sd_journal_send fail quietly.
    sd_journal_send("MESSAGE=%s", message.text.toUtf8().constData(),
                    "PRIORITY=%d", message.priority == Priority::error ? 3 : 5,
                    "SYSLOG_IDENTIFIER=parleyminder",
                    "PM_SUBSYSTEM=%s", message.subsystem.toUtf8().constData(),
                    "PM_CATEGORY=%s", message.category.toUtf8().constData(),
                    nullptr);
}

std::mutex g_mutex;
Sink g_sink;

} // namespace

void write(const Message& message)
{
    Sink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    if (sink)
        sink(message);
    else
        writeToJournal(message);
}

Sink setSink(Sink sink)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_sink, std::move(sink));
}

} // namespace pm::SystemLog
