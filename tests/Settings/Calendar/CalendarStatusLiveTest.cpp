// The calendar status of the General and Permissions tabs against the private Evolution Data
// Server that scripts/calendar-harness.sh starts (skipped when it isn't running), and without it.

#include "Settings/CalendarStatus.h"
#include "Settings/PermissionRow.h"
#include "Settings/PermissionsSettingsView.h"
#include "Support/SpinUntil.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Status = Permissions::Status;
using namespace pm::test;

// Gives the reason to skip, or nothing when the harness is running. An error the harness reported
// is preferred to the general text.
std::optional<QString> harnessMissing()
{
    if (qEnvironmentVariable("PM_CALENDAR_HARNESS") == QLatin1String("1"))
        return std::nullopt;
    const QString reason = qEnvironmentVariable("PM_CALENDAR_HARNESS_ERROR");
    return reason.isEmpty() ? QStringLiteral("not run by scripts/calendar-harness.sh") : reason;
}

// Only the calendars are read for real.
PermissionStatuses::Readers calendarsOnly()
{
    // The third reader is the calendars' one, which matches rows()[2] in the tests. The others
    // give fixed answers, so the result doesn't depend on the machine.
    return {[] { return Status::unknown; }, [] { return Status::unknown; }, [] { return CalendarStatus::read(); },
            [](const MeetingApp&) { return false; }};
}

TEST(CalendarStatusWithService, TheCalendarsAreAllowed)
{
    if (const auto reason = harnessMissing())
        GTEST_SKIP() << "skipped: needs the test script's Evolution Data Server (" << reason->toStdString() << ")";
    CalendarStatus status;
    // The answer is delivered through the event loop, so a spy made after the constructor still
    // sees it.
    QSignalSpy told(&status, &CalendarStatus::valueChanged);
    ASSERT_TRUE(spinUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(status.value(), Status::authorized);

    PermissionsSettingsView view(calendarsOnly());
    view.show();
    const PermissionRow* calendars = view.rows()[2];
    EXPECT_TRUE(spinUntil([&] { return calendars->status() == Status::authorized; })) << "the row shows the answer";
}

TEST(CalendarStatusWithoutService, TheCalendarsAreUnknown)
{
    // Points the session bus at a socket path where no bus is expected. It has to come before the
    // status is made, because making it starts the first read. The variable stays set for the rest
    // of the process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + QDir::tempPath() + "/no-bus").toUtf8());
    CalendarStatus status;
    QSignalSpy told(&status, &CalendarStatus::valueChanged);
    ASSERT_TRUE(spinUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(status.value(), Status::unknown);

    PermissionsSettingsView view(calendarsOnly());
    QSignalSpy changed(&view.statuses(), &PermissionStatuses::changed);
    view.show();
    // The row is unknown before any answer too, so the test waits for announced changes before it
    // looks; the value alone would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return changed.count() >= 2; }));
    EXPECT_EQ(view.rows()[2]->status(), Status::unknown);
}

} // namespace
} // namespace pm
