#include "Platform/AddressSpaceHandOver.h"

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pm;

namespace {

constexpr qint64 kPatienceMs = 30000;

// Reaps the child once it has ended; its status, none when it outlived the patience.
std::optional<int> reaped(pid_t child)
{
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > kPatienceMs)
            return std::nullopt;
        std::this_thread::yield();
    }
    return status;
}

// Writes over the stack below the caller, as a process's end does right after the hand-over.
[[gnu::noinline]] void overwriteTheStack()
{
    volatile char used[256 * 1024];
    for (size_t i = 0; i < sizeof used; ++i)
        used[i] = char(0xA5);
}

} // namespace

// A process that hands over its memory as it ends: the helper lives on until the process has
// ended, then ends too, and holds none of the process's files meanwhile (a shell reading the
// process's output would otherwise wait for it).
TEST(AddressSpaceHandOver, TheHelperOutlivesTheProcessHoldsNoneOfItsFilesAndEnds)
{
    // The helper comes to this process once its own parent has ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int output[2];
    int go[2];
    ASSERT_EQ(::pipe(output), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t process = ::fork();
    ASSERT_GE(process, 0);
    if (process == 0) {
        ::close(output[0]);
        ::close(go[1]);
        const std::optional<pid_t> helper = AddressSpaceHandOver::handOver();
        overwriteTheStack();
        const pid_t told = helper.value_or(0);
        (void)!::write(output[1], &told, sizeof told);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        ::_exit(7);
    }
    ::close(output[1]);
    ::close(go[0]);
    pid_t helper = 0;
    ASSERT_EQ(::read(output[0], &helper, sizeof helper), ssize_t(sizeof helper));
    ASSERT_GT(helper, 0) << "no helper was made";
    EXPECT_EQ(::kill(helper, 0), 0) << "the helper waits while the process lives";

    ::close(go[1]);
    const std::optional<int> ended = reaped(process);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 7);
    pollfd ending{output[0], POLLIN, 0};
    ASSERT_EQ(::poll(&ending, 1, int(kPatienceMs)), 1) << "the process's output never ended";
    char byte = 0;
    EXPECT_EQ(::read(output[0], &byte, 1), 0) << "the process's output ends with the process";
    const std::optional<int> helperEnded = reaped(helper);
    ASSERT_TRUE(helperEnded) << "the helper never ended";
    EXPECT_TRUE(WIFEXITED(*helperEnded) && WEXITSTATUS(*helperEnded) == 0);
    ::close(output[0]);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}
