/*
 * Tests that UniqueFd closes its descriptor exactly once, whether it is destroyed, moved,
 * assigned, reset or closed, and that Release gives up ownership.
 */
#include "framework/platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

using Orvo::Platform::UniqueFd;

namespace
{

bool IsOpen(int fd)
{
    // F_GETFD fails with EBADF only for a closed descriptor; any other failure is still counted as
    // open.
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int OpenNull()
{
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

TEST(UniqueFdTest, ClosesItsDescriptorExactlyOnceWhateverTheRoute)
{
    int raw = -1;
    {
        const UniqueFd owner(OpenNull());
        raw = owner.Get();
        ASSERT_TRUE(owner.IsOpen());
    }
    EXPECT_FALSE(IsOpen(raw)) << "closed when the owner goes";

    UniqueFd first(OpenNull());
    raw = first.Get();
    UniqueFd second(std::move(first));
    // A moved-from owner is left empty, so its destructor closes nothing.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Get(), raw);
    UniqueFd third(OpenNull());
    const int replaced = third.Get();
    third = std::move(second);
    EXPECT_FALSE(IsOpen(replaced)) << "assignment closes what the target held";
    EXPECT_EQ(third.Get(), raw);
    // Move assignment kept the moved descriptor open while closing the old one.
    EXPECT_TRUE(IsOpen(raw));

    third.Reset(OpenNull());
    EXPECT_FALSE(IsOpen(raw)) << "Reset closes the old descriptor";
    EXPECT_EQ(third.Close(), 0);
    EXPECT_FALSE(third.IsOpen());
    // Close on an empty owner returns 0 rather than an error.
    EXPECT_EQ(third.Close(), 0) << "nothing left to close is not an error";
}

TEST(UniqueFdTest, ReleaseHandsTheDescriptorOver)
{
    int raw = -1;
    {
        UniqueFd owner(OpenNull());
        // After Release the owner no longer closes the descriptor, so the test closes it itself
        // below.
        raw = owner.Release();
        EXPECT_FALSE(owner.IsOpen());
    }
    EXPECT_TRUE(IsOpen(raw));
    close(raw);
}
