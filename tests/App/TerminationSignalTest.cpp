/*
 * Raises SIGTERM in the test process itself to check that TerminationSignal reports it as a Qt
 * signal, and starts a child to check that it doesn't inherit an ignored SIGTERM.
 */
#include "App/TerminationSignal.h"

#include <QProcess>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The child's mask of ignored signals, as /proc shows it.
quint64 ignoredSignalsOfAChild()
{
    QProcess child;
    child.start("/bin/sh", {"-c", "grep '^SigIgn:' /proc/self/status"});
    child.waitForFinished(10000);
    const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    return line.section(QLatin1Char('\t'), 1).toULongLong(nullptr, 16);
}

TEST(TerminationSignal, SIGTERMArrivesOnTheMainThread)
{
    TerminationSignal signal;
    QSignalSpy received(&signal, &TerminationSignal::received);
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    ASSERT_TRUE(received.wait(5000));
    // Two raises may arrive merged into one signal, so only a minimum is checked.
    EXPECT_GE(received.count(), 1);
}

TEST(TerminationSignal, ProgramsStartedMeanwhileCanStillBeTerminated)
{
    // Signal n is bit n - 1 of the mask: SIGTERM is 15, so this is 0x4000.
    const quint64 sigterm = quint64(1) << (SIGTERM - 1);
    TerminationSignal signal;
    EXPECT_EQ(ignoredSignalsOfAChild() & sigterm, 0u);
}

} // namespace
} // namespace pm
