// The interrupt guard: while it lives, SIGINT and SIGTERM are counted (and wake a waiting loop)
// instead of ending the program; when it goes, the handlers from before are back.
#include "platform/interrupts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <poll.h>
#include <stdexcept>

namespace {

std::atomic<int> before{0}; // calls of the handler in place before the guard

extern "C" void countBefore(int) {
    before.fetch_add(1);
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(InterruptGuard, CountsInterruptsWhileItLivesAndPutsBackTheHandlersBefore) {
    struct sigaction own {};
    own.sa_handler = countBefore;
    sigemptyset(&own.sa_mask);
    struct sigaction saved[2];
    const int kinds[] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(::sigaction(kinds[i], &own, &saved[i]), 0);
    {
        const platform::InterruptGuard guard;
        EXPECT_EQ(guard.count(), 0);
        EXPECT_FALSE(readable(guard.descriptor()));
        ::raise(SIGINT);
        EXPECT_EQ(guard.count(), 1);
        EXPECT_EQ(guard.lastSignal(), SIGINT);
        EXPECT_TRUE(readable(guard.descriptor()));
        guard.drain();
        EXPECT_FALSE(readable(guard.descriptor()));
        ::raise(SIGTERM);
        EXPECT_EQ(guard.count(), 2);
        EXPECT_EQ(guard.lastSignal(), SIGTERM);
        EXPECT_TRUE(readable(guard.descriptor()));
        // One at a time: a second would take the handlers the first put back.
        EXPECT_THROW(platform::InterruptGuard{}, std::logic_error);
        EXPECT_EQ(before.load(), 0);
    }
    ::raise(SIGINT);
    ::raise(SIGTERM);
    EXPECT_EQ(before.load(), 2);
    // A new guard counts from nothing.
    EXPECT_EQ(platform::InterruptGuard().count(), 0);
    for (int i = 0; i < 2; ++i)
        ::sigaction(kinds[i], &saved[i], nullptr);
}

} // namespace
