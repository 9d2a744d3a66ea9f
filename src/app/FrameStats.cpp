// Frame timing on the main loop's thread and its percentiles.
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "app/EventStream.h"
#include "data/json/JsonWriter.h"

namespace halden {

namespace {

// This clock counts the calling thread's processor time alone, so a Timer has to be constructed
// and stopped on the same thread for the difference to mean anything.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// the value is of use just for differences.
double WallMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The smallest value with at least `share` of the values at or below it.
double NearestRank(const std::vector<double>& sorted, double share) {
    // For ten frames a share of 0.95 gives 9.5, rounded up to rank 10, the last element; a share
    // of 0.50 gives rank 5, at index 4.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    // The clamp needs at least one value, which Summarise ensures by returning early on an empty
    // list.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Three decimals: a microsecond is finer than any goal asks.
float Rounded(double milliseconds) {
    return static_cast<float>(std::round(milliseconds * 1000) / 1000);
}

}  // namespace

FrameStats::Timer::Timer() : cpuStart_(ThreadCpuMilliseconds()), wallStart_(WallMilliseconds()) {}

// Leaves the start times alone, so a second call measures from the construction again.
void FrameStats::Timer::Stop(double& cpuMilliseconds, double& wallMilliseconds) const {
    cpuMilliseconds = ThreadCpuMilliseconds() - cpuStart_;
    wallMilliseconds = WallMilliseconds() - wallStart_;
}

// The longest frame is chosen by wall time and its processor time is kept with it, so the two
// figures belong to the same frame. Of two equally long frames the earlier stays.
void FrameStats::Record(double cpuMilliseconds, double wallMilliseconds) {
    cpu_.push_back(cpuMilliseconds);
    if (wallMilliseconds > longestWall_) {
        longestWall_ = wallMilliseconds;
        longestCpu_ = cpuMilliseconds;
    }
}

// The swap leaves cpu_ empty for the next distribution. The longest frame is not touched; it has
// its own reset in ResetLongest.
FrameStats::Summary FrameStats::Take() {
    std::vector<double> taken;
    taken.swap(cpu_);
    return Summarise(std::move(taken));
}

// Takes its own copy because it sorts it, which NearestRank relies on. With no frames the summary
// stays all zeros.
FrameStats::Summary FrameStats::Summarise(std::vector<double> milliseconds) {
    Summary summary;
    summary.frames = milliseconds.size();
    if (milliseconds.empty()) {
        return summary;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    summary.p50 = NearestRank(milliseconds, 0.50);
    summary.p95 = NearestRank(milliseconds, 0.95);
    summary.p99 = NearestRank(milliseconds, 0.99);
    summary.max = milliseconds.back();
    return summary;
}

std::string FrameStats::EventLine(const Summary& summary, double time) {
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(EventStream::Seconds(time));
    writer.Key("kind");
    writer.String("stats");
    writer.Key("frames");
    writer.Int(static_cast<long long>(summary.frames));
    const std::pair<const char*, double> figures[] = {
        {"p50", summary.p50}, {"p95", summary.p95}, {"p99", summary.p99}, {"max", summary.max}};
    for (const auto& [name, value] : figures) {
        writer.Key(name);
        writer.Float(Rounded(value));
    }
    writer.EndObject();
    return writer.Take();
}

// The position in `parts` is the numeric value of the FramePhase, so the array and the enumeration
// must keep the same order for the times to get the right names.
std::string FrameStats::SlowFrameLine(double cpuMilliseconds, double wallMilliseconds,
                                      const engine::FramePhases::Parts& parts, double time) {
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(EventStream::Seconds(time));
    writer.Key("kind");
    writer.String("slowframe");
    writer.Key("ms");
    writer.Float(Rounded(cpuMilliseconds));
    writer.Key("wallMs");
    writer.Float(Rounded(wallMilliseconds));
    writer.Key("parts");
    writer.BeginObject();
    for (size_t phase = 0; phase < parts.size(); ++phase) {
        writer.Key(engine::FramePhases::Name(static_cast<engine::FramePhase>(phase)));
        writer.Float(Rounded(parts[phase]));
    }
    writer.EndObject();
    writer.EndObject();
    return writer.Take();
}

}  // namespace halden
