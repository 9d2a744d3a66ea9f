// The signals that stop a headless run by hand: SIGINT (Ctrl-C) and SIGTERM.
// While an object lives the first of them is only noted, and the driver ends
// the run at its next frame by the run's ordinary way out, so the data
// file's last save is waited for, the event stream ends with whole lines and
// the closing statistics are written. A second one ends the process at once.
// A SIGINT the parent had ignored (a job a shell started in the background)
// stops the run all the same: nothing else sends it to a headless run.
#pragma once

#include "app/SignalGuard.h"

namespace halden {

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal noted while an object lives, or 0.
    static int Received();

  private:
    SignalGuard guard_;
};

}  // namespace halden
