#include "SelfTests/Frame/SelfTestOutput.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace pm::SelfTest {

namespace {

std::mutex g_mutex;
Output g_output;

} // namespace

void print(const QString& line)
{
    std::lock_guard lock(g_mutex);
    if (g_output) {
        g_output(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Each line is out at once, into a pipe too: a reader follows the progress, and a suite that
    // crashes keeps the lines before the crash.
    std::fflush(stdout);
}

Output setOutput(Output output)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_output, std::move(output));
}

} // namespace pm::SelfTest
