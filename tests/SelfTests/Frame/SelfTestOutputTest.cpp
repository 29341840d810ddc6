#include "SelfTests/Frame/SelfTestOutput.h"

#include "Support/ForkedChild.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

// A child prints into a pipe and ends without flushing anything, as a crash would; what reached
// the pipe.
QByteArray printedBeforeAnAbruptEnd(const QStringList& lines)
{
    return test::runInChild([&](int out) {
               ::dup2(out, STDOUT_FILENO);
               for (const QString& line : lines)
                   SelfTest::print(line);
               return 0;
           })
        .written;
}

TEST(SelfTestOutput, EveryLineReachesAPipeAtOnce)
{
    EXPECT_EQ(printedBeforeAnAbruptEnd({QStringLiteral("Title"), QStringLiteral("  ok    “first”")}),
              QByteArray("Title\n  ok    \xe2\x80\x9c" "first\xe2\x80\x9d\n"));
}

} // namespace
} // namespace pm
