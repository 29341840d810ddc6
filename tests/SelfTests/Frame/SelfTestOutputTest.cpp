#include "SelfTests/Frame/SelfTestOutput.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pm {
namespace {

// A child prints into a pipe and ends without flushing anything, as a crash would; what reached
// the pipe.
QByteArray printedBeforeAnAbruptEnd(const QStringList& lines)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        for (const QString& line : lines)
            SelfTest::print(line);
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray read;
    char buffer[256];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        read.append(buffer, count);
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return read;
}

TEST(SelfTestOutput, EveryLineReachesAPipeAtOnce)
{
    EXPECT_EQ(printedBeforeAnAbruptEnd({QStringLiteral("Title"), QStringLiteral("  ok    “first”")}),
              QByteArray("Title\n  ok    \xe2\x80\x9c" "first\xe2\x80\x9d\n"));
}

} // namespace
} // namespace pm
