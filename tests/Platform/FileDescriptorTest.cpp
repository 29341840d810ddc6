#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pm;

TEST(FileDescriptor, AMovedDescriptorIsClosedExactlyOnceAndTheOneItReplacesAtOnce)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int first = ends[0];
    const int second = ends[1];
    FileDescriptor kept(first);
    {
        FileDescriptor moved(second);
        kept = std::move(moved);
        EXPECT_EQ(moved.get(), -1);
    }
    EXPECT_EQ(kept.get(), second);
    EXPECT_EQ(::fcntl(first, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_NE(::fcntl(second, F_GETFD), -1);
    kept = std::move(kept);
    EXPECT_EQ(kept.get(), second);
}
