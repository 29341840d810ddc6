/*
 * Reads permission states in two steps. Two readers answer inside the call, while the calendars
 * and browsers are read on a worker that hands back one Blocking value. refresh() therefore
 * announces fresh microphone and system audio values beside the previous calendars and browsers,
 * and announces again once the worker's answer is stored.
 */
#include "Settings/PermissionStatuses.h"

#include "Detection/BrowserTabs.h"
#include "Settings/CalendarStatus.h"

namespace pm {

PermissionStatuses::Readers PermissionStatuses::Readers::system()
{
    return {[] { return Permissions::microphone(); }, [] { return Permissions::systemAudio(); },
            [] { return CalendarStatus::read(); }, [](const MeetingApp& app) { return BrowserTabs::isRunning(app); }};
}

QList<MeetingApp> PermissionStatuses::browsers()
{
    QList<MeetingApp> found;
    for (const MeetingApp& app : MeetingApp::all()) {
        if (app.id == BrowserTabs::readableApp())
            found.append(app);
    }
    return found;
}

PermissionStatuses::Status PermissionStatuses::browserStatus(bool running)
{
    return running ? Status::authorized : Status::notRunning;
}

PermissionStatuses::PermissionStatuses(Readers readers, QObject* parent)
    : QObject(parent)
    , m_readers(std::move(readers))
{
    readQuick();
}

void PermissionStatuses::refresh()
{
    readQuick();
    Q_EMIT changed();
    // Only the newest read answers: an older one may have seen an earlier state. The older ones
    // aren't stopped: cancelling one would also fail a newer read waiting on the same registry.
    const quint64 read = ++m_newestRead;
    // The worker's function holds a copy of the readers and not this, so it touches no member;
    // members are written only in the second function, which receives the answer.
    m_reads.start<Blocking>(
        [readers = m_readers](const std::stop_token&) {
            Blocking answer;
            answer.calendars = readers.calendars();
            for (const MeetingApp& app : browsers())
                answer.browsers.insert(app.id, browserStatus(readers.browserRunning(app)));
            return answer;
        },
        [this, read](Blocking answer) {
            // Two refreshes in a row take the numbers 1 and 2; answer 1 then finds m_newestRead at
            // 2 and is dropped, whichever arrives first.
            if (read != m_newestRead)
                return;
            m_calendars = answer.calendars;
            m_browsers = answer.browsers;
            Q_EMIT changed();
        });
}

void PermissionStatuses::readQuick()
{
    m_microphone = m_readers.microphone();
    m_systemAudio = m_readers.systemAudio();
}

} // namespace pm
