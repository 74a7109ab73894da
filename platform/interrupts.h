#pragma once
// An interrupt (Ctrl-C: SIGINT, or SIGTERM) noted instead of ending the program where it stands,
// for as long as the guard lives: work that must not stop half-way (a device being written) looks
// at the count between its steps and ends in order. The handlers in place before come back when
// the guard goes. One guard at a time in a process.
#include <csignal>

namespace platform {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // Interrupts received since the guard was made.
    int count() const;
    bool interrupted() const { return count() > 0; }
    // SIGINT or SIGTERM, the last received; 0 before any.
    int lastSignal() const;
    // Readable once per interrupt (a byte each), so an event loop wakes for it; read it empty
    // with drain().
    int descriptor() const { return pipe_[0]; }
    void drain() const;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previous_[2]{}; // of SIGINT, SIGTERM
};

} // namespace platform
