#pragma once
// Sets the process's time zone for a scope (tests run with TZ=Europe/Berlin) and puts the
// former one back. Owns the saved value; test thread.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace pm::test {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        qputenv("TZ", m_previous);
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray m_previous;
};

} // namespace pm::test
