// A headless run stopped by a signal (see StopSignals). The player ends it by
// its ordinary way out and exits as a shell reports a process the signal
// ended: 128 plus the signal's number.
#pragma once

#include <string.h>

#include <stdexcept>
#include <string>

namespace halden {

class RunStopped : public std::runtime_error {
  public:
    explicit RunStopped(int signal)
        : std::runtime_error(std::string("stopped by SIG") + sigabbrev_np(signal)),
          signal_(signal) {}

    int ExitStatus() const { return 128 + signal_; }

  private:
    int signal_;
};

}  // namespace halden
