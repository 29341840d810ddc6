#include "Platform/Calendar/ICalEntryReader.h"

#include "Platform/GLibHandles.h"

// libical-glib refuses to be included without this acknowledgement.
#define LIBICAL_GLIB_UNSTABLE_API 1
#include <libical-glib/libical-glib.h>

namespace pm::ICalEntryReader {

namespace {

using namespace GLibHandles;

using Property = ObjectHandle<ICalProperty>;
using Parameter = ObjectHandle<ICalParameter>;

const QString kMailto = QStringLiteral("mailto:");

std::optional<QString> text(const gchar* value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// A date alone is the start of that day here; a time without a zone is local time.
QDateTime dateOf(const ICalTime* time)
{
    gint year = 0, month = 0, day = 0;
    i_cal_time_get_date(time, &year, &month, &day);
    const QDate date(year, month, day);
    if (i_cal_time_is_date(time))
        return date.startOfDay().toUTC();
    ICalTimezone* zone = i_cal_time_get_timezone(time);
    if (zone || i_cal_time_is_utc(time)) {
        const time_t seconds = i_cal_time_as_timet_with_zone(time, zone ? zone : i_cal_timezone_get_utc_timezone());
        return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
    }
    gint hour = 0, minute = 0, second = 0;
    i_cal_time_get_time(time, &hour, &minute, &second);
    return QDateTime(date, QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

bool hasProperty(ICalComponent* component, ICalPropertyKind kind)
{
    return bool(Property(i_cal_component_get_first_property(component, kind)));
}

QDateTime endOf(ICalComponent* component, const QDateTime& start, const ICalTime* instanceEnd)
{
    if (hasProperty(component, I_CAL_DTEND_PROPERTY))
        return dateOf(instanceEnd);
    if (hasProperty(component, I_CAL_DURATION_PROPERTY)) {
        const ObjectHandle<ICalDuration> duration(i_cal_component_get_duration(component));
        return start.addSecs(i_cal_duration_as_int(duration.get()));
    }
    return start;
}

bool isPerson(ICalProperty* participant)
{
    const Parameter type(i_cal_property_get_first_parameter(participant, I_CAL_CUTYPE_PARAMETER));
    if (!type)
        return true;
    const ICalParameterCutype cutype = i_cal_parameter_get_cutype(type.get());
    return cutype == I_CAL_CUTYPE_INDIVIDUAL || cutype == I_CAL_CUTYPE_UNKNOWN || cutype == I_CAL_CUTYPE_NONE;
}

QString nameOf(ICalProperty* participant)
{
    const Parameter name(i_cal_property_get_first_parameter(participant, I_CAL_CN_PARAMETER));
    return name ? text(i_cal_parameter_get_cn(name.get())).value_or(QString()) : QString();
}

bool isDeclined(ICalProperty* attendee)
{
    const Parameter status(i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER));
    return status && i_cal_parameter_get_partstat(status.get()) == I_CAL_PARTSTAT_DECLINED;
}

// Addresses compare without their "mailto:" and letter case.
QString bareAddress(const QString& address)
{
    const QString lower = address.toLower();
    return lower.startsWith(kMailto) ? lower.mid(kMailto.size()) : lower;
}

void readAttendees(ICalComponent* component, const QString& ownAddress, CalendarEntry& entry)
{
    const QString own = bareAddress(ownAddress);
    bool ownSeen = false;
    for (Property attendee(i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY)); attendee;
         attendee.reset(i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY))) {
        entry.hasAttendees = true;
        const QString address = text(i_cal_property_get_attendee(attendee.get())).value_or(QString());
        if (!own.isEmpty() && !ownSeen && bareAddress(address) == own) {
            ownSeen = true;
            entry.isDeclined = entry.isDeclined || isDeclined(attendee.get());
        }
        if (isPerson(attendee.get()))
            entry.participants.append({nameOf(attendee.get()), address});
    }
}

void readOrganizer(ICalComponent* component, CalendarEntry& entry)
{
    const Property organizer(i_cal_component_get_first_property(component, I_CAL_ORGANIZER_PROPERTY));
    if (organizer && isPerson(organizer.get()))
        entry.participants.append(
            {nameOf(organizer.get()), text(i_cal_property_get_organizer(organizer.get())).value_or(QString())});
}

} // namespace

CalendarEntry read(ICalComponent* component, const ICalTime* instanceStart, const ICalTime* instanceEnd,
                   const QString& ownAddress)
{
    CalendarEntry entry;
    entry.title = text(i_cal_component_get_summary(component)).value_or(QString());
    entry.start = dateOf(instanceStart);
    entry.end = endOf(component, entry.start, instanceEnd);
    const ObjectHandle<ICalTime> start(i_cal_component_get_dtstart(component));
    entry.isAllDay = start && i_cal_time_is_date(start.get());
    entry.isDeclined = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    const Property url(i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY));
    if (url)
        entry.url = text(i_cal_property_get_url(url.get()));
    entry.location = text(i_cal_component_get_location(component));
    entry.notes = text(i_cal_component_get_description(component));
    readAttendees(component, ownAddress, entry);
    readOrganizer(component, entry);
    return entry;
}

} // namespace pm::ICalEntryReader
