#include "Detection/CalendarEvent.h"

#include <gtest/gtest.h>

using namespace pm;
using Attendee = CalendarEvent::Attendee;

TEST(CalendarEvent, CleanedNames)
{
    EXPECT_EQ(Attendee::cleaned(QString::fromUtf8("Ann \xC2\xB7 Lee  <ann@example.com>")), "Ann Lee ann@example.com");
    EXPECT_EQ(Attendee::cleaned("   "), "");
    EXPECT_EQ(Attendee::cleaned("\tBo\n Chen\u2029"), "Bo Chen");
}

TEST(CalendarEvent, EmailAddressesFromMailtoLinks)
{
    EXPECT_EQ(Attendee::emailIn("MAILTO:Ann.Lee%40Example.COM?subject=Hi"), "ann.lee@example.com");
    EXPECT_EQ(Attendee::emailIn("mailto:%20bo@x.org%20"), "bo@x.org");
    EXPECT_FALSE(Attendee::emailIn("mailto:nobody"));
    EXPECT_FALSE(Attendee::emailIn("mailto:broken%zz@x.org"));
    EXPECT_FALSE(Attendee::emailIn("http://ann@example.com"));
    EXPECT_FALSE(Attendee::emailIn("ann@example.com"));
}
