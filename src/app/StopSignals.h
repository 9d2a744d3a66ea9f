// The signals that stop a run of the player by hand or from the desktop:
// SIGINT (Ctrl-C), SIGTERM, and SIGHUP (a closed terminal, a session logging
// out). While an object lives the first of them is only noted, and the
// driver or the window ends the run at its next frame by the run's ordinary
// way out, so the writers' last files (the data file's last save among them)
// are waited for, the event stream ends with whole lines and a headless
// run's closing statistics are written. The same signal again ends the
// process at once; another of them meanwhile changes nothing. A SIGINT the
// parent had ignored (a job a shell started in the background) stops the
// run all the same: nothing else sends it to the player. An ignored SIGHUP
// (a run under nohup) stays ignored. A write to a pipe whose reader has gone
// (the reader of the event stream, stopped by the same Ctrl-C or hang-up)
// fails instead of ending the process before its last save.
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
    SignalGuard brokenPipe_;
};

}  // namespace halden
