/*
 * Turns SIGINT and SIGTERM into notes for as long as an InterruptGuard lives. The handler counts
 * each signal, records which one came and writes a byte to a non-blocking pipe. The constructor
 * makes that pipe, resets both counters and publishes the write end before it installs the
 * handlers. The destructor puts the old handlers back before it withdraws and closes the pipe.
 */
#include "platform/interrupts.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace platform {
namespace {

// What a signal handler may touch: lock-free atomics and a descriptor to write to.
std::atomic<int> received{0};
std::atomic<int> lastReceived{0};
std::atomic<int> wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGINT, SIGTERM}; // as InterruptGuard::previous_

extern "C" void noteInterrupt(int signal) {
    // errno is saved and restored so that the handler's write cannot change what the interrupted
    // code sees.
    const int saved = errno;
    received.fetch_add(1);
    lastReceived.store(signal);
    if (const int fd = wakeFd.load(); fd >= 0) {
        const char byte = 1;
        // The pipe is non-blocking, so a full pipe makes this write fail instead of blocking
        // inside the handler.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1); // full: already awake
    }
    errno = saved;
}

} // namespace

InterruptGuard::InterruptGuard() {
    // A write end of -1 means that no guard is in place.
    if (wakeFd.load() >= 0)
        throw std::logic_error("one interrupt guard at a time");
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the interrupt guard");
    received.store(0);
    lastReceived.store(0);
    wakeFd.store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by a signal are resumed.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptGuard::~InterruptGuard() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    wakeFd.store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

int InterruptGuard::count() const {
    return received.load();
}

int InterruptGuard::lastSignal() const {
    return lastReceived.load();
}

void InterruptGuard::drain() const {
    char bytes[64];
    // Reads until the non-blocking pipe is empty and the read fails.
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace platform
