// Calendar events against the private Evolution Data Server that scripts/calendar-harness.sh
// starts (the checks report themselves skipped when it isn't running), and without any bus.

#include "Detection/CalendarEvents.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimeZone>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <libecal/libecal.h>

namespace pm {
namespace {

using Attendee = CalendarEvent::Attendee;

std::optional<QString> harnessMissing()
{
    if (qEnvironmentVariable("PM_CALENDAR_HARNESS") == QLatin1String("1"))
        return std::nullopt;
    const QString reason = qEnvironmentVariable("PM_CALENDAR_HARNESS_ERROR");
    return reason.isEmpty() ? QStringLiteral("not run by scripts/calendar-harness.sh") : reason;
}

// What the program does: the calendar is read off the main thread.
template <typename Function>
auto onWorker(Function function)
{
    return std::async(std::launch::async, function).get();
}

QString icalTime(const QDateTime& date)
{
    return date.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
}

// The built-in "Personal" calendar, emptied for each check; events go in through the library.
class PersonalCalendar : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = harnessMissing())
            GTEST_SKIP() << "skipped: needs the test script's Evolution Data Server (" << reason->toStdString()
                         << ")";
        m_registry = e_source_registry_new_sync(nullptr, nullptr);
        ASSERT_TRUE(m_registry);
        ESource* personal = e_source_registry_ref_builtin_calendar(m_registry);
        ASSERT_TRUE(personal);
        m_client = E_CAL_CLIENT(
            e_cal_client_connect_sync(personal, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, nullptr));
        g_object_unref(personal);
        ASSERT_TRUE(m_client);
        GSList* existing = nullptr;
        ASSERT_TRUE(e_cal_client_get_object_list_sync(m_client, "#t", &existing, nullptr, nullptr));
        for (GSList* item = existing; item; item = item->next) {
            const char* uid = i_cal_component_get_uid(I_CAL_COMPONENT(item->data));
            e_cal_client_remove_object_sync(m_client, uid, nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                            nullptr, nullptr);
        }
        e_util_free_nullable_object_slist(existing);
    }

    void TearDown() override
    {
        if (m_client)
            g_object_unref(m_client);
        if (m_registry)
            g_object_unref(m_registry);
    }

    // Adds an event made of the lines (between BEGIN and END), with the given uid.
    void add(const QString& uid, const QStringList& lines)
    {
        const QString text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\n" + lines.join("\r\n") + "\r\nEND:VEVENT\r\n";
        ICalComponent* component = i_cal_component_new_from_string(text.toUtf8().constData());
        ASSERT_TRUE(component) << text.toStdString();
        GError* error = nullptr;
        const bool made = e_cal_client_create_object_sync(m_client, component, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                                          nullptr, &error);
        g_object_unref(component);
        ASSERT_TRUE(made) << (error ? error->message : "") << text.toStdString();
    }

    ESourceRegistry* m_registry = nullptr;
    ECalClient* m_client = nullptr;
};

// The calendar keeps whole seconds. One reading of the clock: two could straddle a second.
QDateTime wholeSecondNow()
{
    const qint64 milliseconds = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(milliseconds - milliseconds % 1000, Qt::UTC);
}

TEST_F(PersonalCalendar, EventsOfTheNextTenMinutes)
{
    const QDateTime now = wholeSecondNow();
    const auto at = [&](int minutes) { return icalTime(now.addSecs(minutes * 60)); };
    add("soon", {"SUMMARY:Soon", "DTSTART:" + at(5), "DTEND:" + at(35)});
    add("running", {"SUMMARY:Running", "DTSTART:" + at(-60), "DTEND:" + at(30),
                    "URL:https://zoom.us/j/1", "LOCATION:Room 4", "DESCRIPTION:Agenda"});
    add("daily", {"SUMMARY:Daily", "DTSTART:" + at(-2 - 3 * 24 * 60), "DURATION:PT30M", "RRULE:FREQ=DAILY"});
    add("later", {"SUMMARY:Later", "DTSTART:" + at(20), "DTEND:" + at(50)});
    add("timed", {"SUMMARY:Timed", "DTSTART:" + at(-10), "DURATION:PT1H"});
    add("instant", {"SUMMARY:Instant", "DTSTART:" + at(1)});
    add("people", {"SUMMARY:People", "DTSTART:" + at(-5), "DTEND:" + at(25),
                   "ORGANIZER;CN=Org Anizer:mailto:org@example.com",
                   "ATTENDEE;CN=Org Anizer;PARTSTAT=ACCEPTED:mailto:ORG@example.com",
                   "ATTENDEE;CUTYPE=ROOM;CN=Room 1:mailto:room@example.com",
                   "ATTENDEE;CUTYPE=INDIVIDUAL;CN=Ann · Lee:mailto:ann@example.com",
                   "ATTENDEE;CUTYPE=UNKNOWN:mailto:bo@example.com"});
    add("rooms", {"SUMMARY:Rooms", "DTSTART:" + at(-5), "DTEND:" + at(25),
                  "ATTENDEE;CUTYPE=ROOM;CN=Room 2:mailto:room2@example.com"});
    add("cancelled", {"SUMMARY:Cancelled", "DTSTART:" + at(-5), "DTEND:" + at(25), "STATUS:CANCELLED"});

    ASSERT_TRUE(onWorker([] { return CalendarEvents::requestAccess(); }));
    const QList<CalendarEvent> events = onWorker([&] { return CalendarEvents::events(now); });
    QMap<QString, CalendarEvent> byTitle;
    for (const CalendarEvent& event : events)
        byTitle.insert(event.title, event);
    EXPECT_EQ(byTitle.keys(), (QStringList{"Cancelled", "Daily", "Instant", "People", "Rooms", "Running", "Soon",
                                          "Timed"}));

    struct Times {
        QString title;
        int start;
        int end;  // minutes from now
    };
    for (const Times& t : {Times{"Soon", 5, 35}, Times{"Running", -60, 30}, Times{"Daily", -2, 28},
                           Times{"Timed", -10, 50}, Times{"Instant", 1, 1}}) {
        EXPECT_EQ(byTitle[t.title].start, now.addSecs(t.start * 60)) << t.title.toStdString();
        EXPECT_EQ(byTitle[t.title].end, now.addSecs(t.end * 60)) << t.title.toStdString();
        EXPECT_FALSE(byTitle[t.title].isAllDay);
    }
    EXPECT_EQ(byTitle["Running"].text, "https://zoom.us/j/1\nRoom 4\nAgenda");
    EXPECT_EQ(byTitle["Soon"].text, "");
    EXPECT_FALSE(byTitle["Soon"].hasAttendees);
    EXPECT_FALSE(byTitle["Soon"].isDeclined);

    const CalendarEvent people = byTitle["People"];
    EXPECT_TRUE(people.hasAttendees);
    EXPECT_EQ(people.attendees, (QList<Attendee>{{"Org Anizer", "org@example.com"}, {"Ann Lee", "ann@example.com"},
                                                 {"", "bo@example.com"}}));
    EXPECT_TRUE(byTitle["Rooms"].hasAttendees);
    EXPECT_TRUE(byTitle["Rooms"].attendees.isEmpty());
    EXPECT_TRUE(byTitle["Cancelled"].isDeclined);
}

// The service narrows its own search by times it reads as UTC: events written in a zone, or
// floating in the computer's, must be found all the same, and only by their true moments.
TEST_F(PersonalCalendar, EventsInEveryZoneAreFoundByTheirTrueMoments)
{
    const QDateTime now = wholeSecondNow();
    struct Form {
        QString name;
        std::function<QString(const QString& property, const QDateTime&)> line;
    };
    const auto inZone = [](const char* zone) {
        return [zone](const QString& property, const QDateTime& date) {
            return property + ";TZID=" + zone + ":"
                + date.toTimeZone(QTimeZone(zone)).toString("yyyyMMdd'T'HHmmss");
        };
    };
    const Form forms[] = {
        {"UTC", [](const QString& property, const QDateTime& date) { return property + ":" + icalTime(date); }},
        {"New York", inZone("America/New_York")},
        {"Berlin", inZone("Europe/Berlin")},
        {"Floating",
         [](const QString& property, const QDateTime& date) {
             return property + ":" + date.toLocalTime().toString("yyyyMMdd'T'HHmmss");
         }},
    };
    struct Span {
        QString name;
        int start;
        int end;  // minutes from now
    };
    const Span spans[] = {{"soon", 5, 35}, {"ended", -120, -60}, {"tomorrow", 20 * 60, 21 * 60}};
    for (const Form& form : forms)
        for (const Span& span : spans)
            add(form.name + "-" + span.name, {"SUMMARY:" + form.name + " " + span.name,
                                               form.line("DTSTART", now.addSecs(span.start * 60)),
                                               form.line("DTEND", now.addSecs(span.end * 60))});

    const QList<CalendarEvent> events = onWorker([&] { return CalendarEvents::events(now); });
    QMap<QString, CalendarEvent> byTitle;
    for (const CalendarEvent& event : events)
        byTitle.insert(event.title, event);
    EXPECT_EQ(byTitle.keys(), (QStringList{"Berlin soon", "Floating soon", "New York soon", "UTC soon"}));
    for (const CalendarEvent& event : byTitle) {
        EXPECT_EQ(event.start, now.addSecs(5 * 60)) << event.title.toStdString();
        EXPECT_EQ(event.end, now.addSecs(35 * 60)) << event.title.toStdString();
    }
}

TEST_F(PersonalCalendar, AllDayEventsAreMarked)
{
    const QDate today = QDate::currentDate();
    add("holiday", {"SUMMARY:Holiday", "DTSTART;VALUE=DATE:" + today.toString("yyyyMMdd"),
                    "DTEND;VALUE=DATE:" + today.addDays(1).toString("yyyyMMdd")});
    const QList<CalendarEvent> events = onWorker([] { return CalendarEvents::events(QDateTime::currentDateTimeUtc()); });
    QStringList titles;
    for (const CalendarEvent& event : events)
        titles.append(event.title);
    ASSERT_EQ(titles, QStringList{"Holiday"});
    EXPECT_TRUE(events.first().isAllDay);
    EXPECT_EQ(events.first().start, today.startOfDay().toUTC());
    EXPECT_EQ(events.first().end, today.addDays(1).startOfDay().toUTC());
}

TEST(CalendarWithoutBus, NoAccessAndNoEventsAtOnce)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + QDir::tempPath() + "/no-bus").toUtf8());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(onWorker([] { return CalendarEvents::requestAccess(); }));
    EXPECT_TRUE(onWorker([] { return CalendarEvents::events(QDateTime::currentDateTimeUtc()); }).isEmpty());
    // A call that waited for the missing bus would take D-Bus's reply timeout of 25 s; the limit
    // stays short of it but leaves a loaded machine (or the race-checking tree) its slowness.
    EXPECT_LT(elapsed.elapsed(), 20000);
}

} // namespace
} // namespace pm
