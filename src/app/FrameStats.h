// The frame-time distribution of the main loop: the processor time each
// frame took on the loop's own thread (so a frame that waits for the
// network costs nothing) and, apart, its wall time, which a stalled loop
// cannot hide.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/FramePhases.h"

namespace halden {

class FrameStats {
  public:
    struct Summary {
        size_t frames = 0;
        // Milliseconds of processor time per frame, nearest rank.
        double p50 = 0;
        double p95 = 0;
        double p99 = 0;
        double max = 0;
    };

    // Times one frame from construction to Stop().
    class Timer {
      public:
        Timer();
        // Processor and wall milliseconds since the construction.
        void Stop(double& cpuMilliseconds, double& wallMilliseconds) const;

      private:
        double cpuStart_;
        double wallStart_;
    };

    void Record(double cpuMilliseconds, double wallMilliseconds);
    // The distribution since the last Take, which starts a new one.
    Summary Take();
    // The longest wall time of a frame since the last ResetLongest.
    double LongestWallMilliseconds() const { return longestWall_; }
    // The processor time of that frame: far below its wall time, the loop
    // waited (for the disk, for a machine too busy to run it).
    double LongestFrameCpuMilliseconds() const { return longestCpu_; }
    void ResetLongest() { longestWall_ = longestCpu_ = 0; }

    // {"kind":"stats","t":…,"frames":N,"p50":…,"p95":…,"p99":…,"max":…}
    static std::string EventLine(const Summary& summary, double time);

    // {"kind":"slowframe","t":…,"ms":…,"wallMs":…,"parts":{"input":…,…}}:
    // one long frame's processor time, its wall time and where the
    // processor time went.
    static std::string SlowFrameLine(double cpuMilliseconds, double wallMilliseconds,
                                     const engine::FramePhases::Parts& parts, double time);

    static Summary Summarise(std::vector<double> milliseconds);

  private:
    std::vector<double> cpu_;
    double longestWall_ = 0;
    double longestCpu_ = 0;
};

}  // namespace halden
