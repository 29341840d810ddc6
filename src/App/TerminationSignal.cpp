#include "App/TerminationSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pm {

namespace {

// Read by the handler, which may only touch what is async-signal-safe.
volatile sig_atomic_t writeEnd = -1;
struct sigaction formerAction {};

void handle(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        // SIGTERM then keeps its default action: the process ends without saving.
        qWarning("TerminationSignal: no pipe: %s", strerror(errno));
        return;
    }
    m_readEnd = FileDescriptor(ends[0]);
    m_writeEnd = FileDescriptor(ends[1]);
    writeEnd = m_writeEnd.get();
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignal::drain);
    struct sigaction action {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &formerAction);
}

TerminationSignal::~TerminationSignal()
{
    if (m_readEnd.get() < 0)
        return;
    sigaction(SIGTERM, &formerAction, nullptr);
    m_notifier.reset();
    // Before the ends close with the members: a late signal then writes nowhere.
    writeEnd = -1;
}

void TerminationSignal::drain()
{
    char bytes[64];
    while (read(m_readEnd.get(), bytes, sizeof(bytes)) > 0) {
    }
    Q_EMIT received();
}

} // namespace pm
