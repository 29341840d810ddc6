#include "Platform/Calendar/EvolutionCalendars.h"

#include "Foundation/Cancellation.h"
#include "Platform/Calendar/ICalEntryReader.h"
#include "Platform/GLibHandles.h"

#include <QLoggingCategory>
#include <QTimeZone>
// libical-glib refuses to be included without this acknowledgement.
#define LIBICAL_GLIB_UNSTABLE_API 1
#include <libecal/libecal.h>

namespace pm::EvolutionCalendars {

namespace {

using namespace GLibHandles;

Q_LOGGING_CATEGORY(lcCalendar, "parleyminder.platform.calendar")

// Wait for a calendar's backend to come online: never. A wait of 30 waits the full 30 s.
constexpr guint32 kNoWait = guint32(-1);

// The service narrows its search by times it reads as UTC, so an event written in a zone or
// floating in the computer's can fall outside the window asked for while it is inside by its
// true moments. It is asked for a window wider than any zone's offset, and the entries are
// kept by the moments the reader computes.
constexpr qint64 kZoneMargin = 24 * 60 * 60;  // seconds

// The entry's time overlaps the window; one that starts in it counts however it ends, so that
// an event without a duration is found.
bool overlaps(const CalendarEntry& entry, const QDateTime& from, const QDateTime& to)
{
    return entry.start < to && (entry.end > from || entry.start >= from);
}

// The calls run with a main context of their own, so that nothing the libraries schedule
// lands on the GUI thread's default context.
class ThreadContext {
public:
    ThreadContext() : m_context(g_main_context_new()) { g_main_context_push_thread_default(m_context); }
    ~ThreadContext()
    {
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

private:
    GMainContext* m_context;
};

// A GCancellable cancelled when the current task is.
class TaskCancellable {
public:
    TaskCancellable()
        : m_cancellable(g_cancellable_new()), m_link(Cancellation::current(), Cancel{m_cancellable.get()})
    {
    }
    GCancellable* get() const { return m_cancellable.get(); }

private:
    struct Cancel {
        GCancellable* cancellable;
        void operator()() const { g_cancellable_cancel(cancellable); }
    };
    ObjectHandle<GCancellable> m_cancellable;
    std::stop_callback<Cancel> m_link;
};

ObjectHandle<ESourceRegistry> registry(GCancellable* cancellable)
{
    GError* raw = nullptr;
    ObjectHandle<ESourceRegistry> made(e_source_registry_new_sync(cancellable, &raw));
    const ErrorHandle error(raw);
    if (!made)
        qCWarning(lcCalendar, "The calendar registry doesn't answer: %s", error ? error->message : "");
    return made;
}

QString ownAddress(EClient* client, GCancellable* cancellable)
{
    gchar* raw = nullptr;
    GError* rawError = nullptr;
    e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &raw, cancellable, &rawError);
    const ErrorHandle error(rawError);
    const StringHandle address(raw);
    return address ? QString::fromUtf8(address.get()) : QString();
}

struct Collected {
    QString ownAddress;
    QList<CalendarEntry>* entries;
};

gboolean collect(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**)
{
    auto* collected = static_cast<Collected*>(data);
    collected->entries->append(ICalEntryReader::read(component, start, end, collected->ownAddress));
    return TRUE;
}

void readCalendar(ESource* source, time_t from, time_t to, GCancellable* cancellable, QList<CalendarEntry>& entries)
{
    GError* raw = nullptr;
    const ObjectHandle<EClient> client(
        e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, kNoWait, cancellable, &raw));
    const ErrorHandle error(raw);
    if (!client) {
        qCWarning(lcCalendar, "A calendar can't be opened: %s", error ? error->message : "");
        return;
    }
    // Dates and times without a zone are this computer's, as the entries read them.
    if (ICalTimezone* local = i_cal_timezone_get_builtin_timezone(QTimeZone::systemTimeZoneId().constData()))
        e_cal_client_set_default_timezone(E_CAL_CLIENT(client.get()), local);
    Collected collected{ownAddress(client.get(), cancellable), &entries};
    e_cal_client_generate_instances_sync(E_CAL_CLIENT(client.get()), from, to, cancellable, collect, &collected);
}

} // namespace

bool isReachable()
{
    const ThreadContext context;
    const TaskCancellable cancellable;
    return bool(registry(cancellable.get()));
}

QList<CalendarEntry> entries(const QDateTime& from, const QDateTime& to)
{
    const ThreadContext context;
    const TaskCancellable cancellable;
    const ObjectHandle<ESourceRegistry> sources = registry(cancellable.get());
    if (!sources)
        return {};
    QList<CalendarEntry> read;
    const ObjectListHandle enabled(e_source_registry_list_enabled(sources.get(), E_SOURCE_EXTENSION_CALENDAR));
    for (GList* item = enabled.get(); item; item = item->next)
        readCalendar(E_SOURCE(item->data), time_t(from.toSecsSinceEpoch() - kZoneMargin),
                     time_t(to.toSecsSinceEpoch() + kZoneMargin), cancellable.get(), read);
    QList<CalendarEntry> entries;
    for (CalendarEntry& entry : read)
        if (overlaps(entry, from, to))
            entries.append(std::move(entry));
    return entries;
}

} // namespace pm::EvolutionCalendars
