// Known amounts of processor work, measured on the calling thread's clock,
// for tests of what the frame timing reports.
#pragma once

#include <ctime>

namespace halden::test {

inline double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Keeps the processor busy for `milliseconds` of this thread's time.
inline void BurnProcessor(double milliseconds) {
    const double end = ThreadCpuMilliseconds() + milliseconds;
    volatile unsigned spin = 0;
    while (ThreadCpuMilliseconds() < end) {
        spin = spin + 1;
    }
}

}  // namespace halden::test
