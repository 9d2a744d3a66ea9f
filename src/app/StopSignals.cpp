// Notes the first stop signal for the driver to act on.
#include "app/StopSignals.h"

#include <atomic>
#include <csignal>

namespace halden {

namespace {

// Written by the handler, on whichever thread the signal reached; read by the
// frame loop.
std::atomic<int> received = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use it lock-free");

extern "C" void NoteStop(int signal) {
    received = signal;
}

}  // namespace

// SA_RESETHAND puts the default action back for the next signal.
StopSignals::StopSignals() : guard_({SIGINT, SIGTERM}, NoteStop, SA_RESTART | SA_RESETHAND) {
    received = 0;
}

StopSignals::~StopSignals() {
    received = 0;
}

int StopSignals::Received() {
    return received;
}

}  // namespace halden
