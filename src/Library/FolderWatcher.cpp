/*
 * Watches one folder through inotify and reports after a quiet spell. The notifier wakes
 * handleEvent(), which drains the descriptor, collects renames and restarts a single-shot timer;
 * only the timer calls the owner. When the folder itself goes away, watching stops but the timer
 * still runs, so one last report goes out with isStale() set. A closed descriptor is the mark that
 * watching has ended.
 */
#include "Library/FolderWatcher.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

// Entries added, removed or renamed, and the folder itself going away. Not IN_ATTRIB:
// the library's own extended-attribute writes must not wake the watcher.
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// The kernel sends IN_IGNORED unasked when a watch ends, so it is looked for here but not
// requested.
constexpr uint32_t kGoneEvents = kSelfEvents | IN_IGNORED;

} // namespace

std::unique_ptr<FolderWatcher> FolderWatcher::make(const QString& folder, double delay, std::function<void()> onChange)
{
    // readEvents() reads until nothing is left, so a blocking descriptor would hang the main
    // thread on its last read.
    FileDescriptor descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (descriptor.get() < 0)
        return nullptr;
    const QByteArray path = QFile::encodeName(folder);
    if (inotify_add_watch(descriptor.get(), path.constData(), kEntryEvents | kSelfEvents | IN_ONLYDIR) < 0)
        return nullptr;
    return std::unique_ptr<FolderWatcher>(
        new FolderWatcher(folder, delay, std::move(onChange), std::move(descriptor)));
}

FolderWatcher::FolderWatcher(QString folder, double delay, std::function<void()> onChange,
                             FileDescriptor descriptor)
    : m_folder(std::move(folder)), m_onChange(std::move(onChange)), m_descriptor(std::move(descriptor))
{
    m_pendingChange = new QTimer(this);
    m_pendingChange->setSingleShot(true);
    // A coarse timer may fire early; the quiet delay is a lower bound.
    m_pendingChange->setTimerType(Qt::PreciseTimer);
    // A delay of 0.25 becomes 250 ms; a negative one becomes 0.
    m_pendingChange->setInterval(std::max(0, int(std::lround(delay * 1000))));
    connect(m_pendingChange, &QTimer::timeout, this, &FolderWatcher::report);

    m_notifier = new QSocketNotifier(m_descriptor.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::handleEvent);
}

FolderWatcher::~FolderWatcher()
{
    // The notifier is a child that the QObject base deletes only after m_descriptor is destroyed,
    // so it has to be switched off here first.
    cancel();
}

bool FolderWatcher::hasPendingChange() const
{
    return m_pendingChange->isActive();
}

void FolderWatcher::cancel()
{
    m_pendingChange->stop();
    stopWatching();
}

void FolderWatcher::stopWatching()
{
    if (m_descriptor.get() < 0)
        return;
    // Disabled before the close: the system may give the same descriptor number to another file,
    // whose data would then wake this notifier.
    m_notifier->setEnabled(false);
    m_descriptor.close();
}

bool FolderWatcher::readEvents()
{
    bool gone = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_descriptor.get(), buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // With nothing left to read, the non-blocking read fails, which is the normal way out of
        // the loop.
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->mask & kGoneEvents)
                gone = true;
            noteRename(*event);
            // Events vary in length: a 16-byte header with 16 bytes of padded name moves the
            // offset by 32.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return gone;
}

void FolderWatcher::noteRename(const inotify_event& event)
{
    // The kernel queues the two halves of a rename one after the other, with one cookie.
    const QString name = event.len > 0 ? QFile::decodeName(event.name) : QString();
    if (event.mask & IN_MOVED_FROM) {
        // Kept in a member, so a pair split between two reads still matches. "a" leaving with
        // cookie 7 and "b" arriving with cookie 7 give the rename a to b.
        m_leaving = std::pair{event.cookie, name};
        return;
    }
    if ((event.mask & IN_MOVED_TO) && m_leaving && m_leaving->first == event.cookie)
        m_renames.append({m_leaving->second, name});
    // Whatever event follows a departure ends the wait for its other half, so a file moved out to
    // another folder leaves no trace.
    m_leaving.reset();
}

QList<FolderWatcher::Rename> FolderWatcher::takeRenames()
{
    return std::exchange(m_renames, {});
}

void FolderWatcher::handleEvent()
{
    // An activation that arrives after watching stopped must not start the timer again.
    if (m_descriptor.get() < 0)
        return;
    if (readEvents()) {
        m_isStale = true;
        stopWatching();
    }
    // start() restarts a running timer: with a delay of 0.5 s, events at 0 and 0.2 s give one
    // report at 0.7 s.
    m_pendingChange->start();
}

void FolderWatcher::report()
{
    // The owner may replace this watcher from its handler.
    const std::function<void()> onChange = m_onChange;
    if (onChange)
        onChange();
}

} // namespace pm
