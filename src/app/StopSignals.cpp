// Notes the first stop signal for the driver or the window to act on.
#include "app/StopSignals.h"

#include <atomic>
#include <csignal>
#include <vector>

namespace halden {

namespace {

// Written by the handler, on whichever thread the signal reached; read by the
// frame loop.
std::atomic<int> received = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use it lock-free");

// The first signal is kept: a session logging out sends SIGTERM and SIGHUP
// together, and the run ends as the first asked.
extern "C" void NoteStop(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

// A handler rather than SIG_IGN, which a program the app starts would inherit.
extern "C" void IgnoreBrokenPipe(int) {}

// Whoever started the run under nohup asked for it to outlive the terminal.
std::vector<int> Caught() {
    std::vector<int> signals = {SIGINT, SIGTERM};
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
        signals.push_back(SIGHUP);
    }
    return signals;
}

}  // namespace

// SA_RESETHAND puts the default action back for the next signal.
StopSignals::StopSignals()
    : guard_(Caught(), NoteStop, SA_RESTART | SA_RESETHAND),
      brokenPipe_({SIGPIPE}, IgnoreBrokenPipe, SA_RESTART) {
    received = 0;
}

StopSignals::~StopSignals() {
    received = 0;
}

int StopSignals::Received() {
    return received;
}

}  // namespace halden
