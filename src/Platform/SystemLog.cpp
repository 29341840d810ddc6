#include "Platform/SystemLog.h"

#include "Foundation/SerialQueue.h"

#include <atomic>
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
// Set once the writer is gone at exit: what is written later goes out on the caller's thread.
std::atomic<bool> g_writerGone{false};

void deliver(const Message& message)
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

// Going away with the process's other statics, it delivers what is queued first.
struct Writer {
    SerialQueue queue{QStringLiteral("Parleyminder.SystemLog")};
    ~Writer()
    {
        queue.stop();
        g_writerGone = true;
    }
};

Writer* writer()
{
    if (g_writerGone)
        return nullptr;
    static Writer made;
    return &made;
}

} // namespace

void write(Message message)
{
    if (Writer* queued = writer())
        queued->queue.async([message = std::move(message)] { deliver(message); });
    else
        deliver(message);
}

void drain()
{
    if (Writer* queued = writer())
        queued->queue.sync([] {});
}

Sink setSink(Sink sink)
{
    drain();
    std::lock_guard lock(g_mutex);
    return std::exchange(g_sink, std::move(sink));
}

} // namespace pm::SystemLog
