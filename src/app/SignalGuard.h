// Handlers of a set of signals for the lifetime of the object; the previous
// ones come back at its end.
#pragma once

#include <csignal>
#include <utility>
#include <vector>

namespace halden {

class SignalGuard {
  public:
    // `flags` as sigaction takes them (SA_RESTART, SA_RESETHAND…).
    SignalGuard(const std::vector<int>& signals, void (*handler)(int), int flags);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

  private:
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace halden
