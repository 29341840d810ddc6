#include "Settings/CalendarStatus.h"

#include "Detection/CalendarEvents.h"

namespace pm {

Permissions::Status CalendarStatus::read()
{
    // Linux never refuses the calendars: they answer or they don't.
    return CalendarEvents::requestAccess() ? Permissions::Status::authorized : Permissions::Status::unknown;
}

CalendarStatus::CalendarStatus(Reader reader, QObject* parent) : QObject(parent), m_reader(std::move(reader))
{
    refresh();
}

void CalendarStatus::refresh()
{
    // Only the newest read answers: an older one may have seen an earlier state. The older ones
    // aren't stopped: cancelling one would also fail a newer read waiting on the same registry.
    const quint64 read = ++m_newestRead;
    m_reads.start<Permissions::Status>([reader = m_reader](const std::stop_token&) { return reader(); },
                                       [this, read](Permissions::Status status) {
                                           if (read == m_newestRead)
                                               setValue(status);
                                       });
}

void CalendarStatus::setValue(Permissions::Status value)
{
    m_value = value;
    Q_EMIT valueChanged(value);
}

} // namespace pm
