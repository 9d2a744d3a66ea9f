// Installs and restores signal handlers.
#include "app/SignalGuard.h"

namespace halden {

SignalGuard::SignalGuard(const std::vector<int>& signals, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    // List each signal once: a repeat would save this guard's own handler as the previous one, and
    // the destructor, walking forward, would put that back last.
    for (const int signal : signals) {
        struct sigaction previous {};
        sigaction(signal, &action, &previous);
        previous_.emplace_back(signal, previous);
    }
}

SignalGuard::~SignalGuard() {
    for (const auto& [signal, previous] : previous_) {
        sigaction(signal, &previous, nullptr);
    }
}

}  // namespace halden
