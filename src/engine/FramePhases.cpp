// The per-phase processor time of the frames of one thread.
#include "engine/FramePhases.h"

#include <ctime>

namespace halden::engine {

namespace {

// Splits a thread's processor time among phases: at each switch the time since the last mark goes
// to the phase being left. Start sets this per-thread pointer, scopes find their recorder through
// it, and Take charges the last stretch before handing out the sums.
thread_local FramePhases* recording = nullptr;

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

FramePhases::~FramePhases() {
    Stop();
}

void FramePhases::Start() {
    recording = this;
    BeginFrame();
}

void FramePhases::Stop() {
    // Another recorder started later on this thread stays in place.
    if (recording == this) {
        recording = nullptr;
    }
}

void FramePhases::BeginFrame() {
    parts_.fill(0);
    mark_ = ThreadCpuMilliseconds();
}

const FramePhases::Parts& FramePhases::Take() {
    Charge();
    return parts_;
}

void FramePhases::Charge() {
    const double now = ThreadCpuMilliseconds();
    parts_[static_cast<size_t>(current_)] += now - mark_;
    mark_ = now;
}

const char* FramePhases::Name(FramePhase phase) {
    static constexpr const char* kNames[kCount] = {"other",   "starts",   "input",   "network",
                                                   "updates", "routines", "delayed", "destroy",
                                                   "layout",  "drawing",  "disk"};
    return kNames[static_cast<size_t>(phase)];
}

FramePhases::Scope::Scope(FramePhase phase) : recorder_(recording) {
    if (recorder_) {
        // Charged before the switch, so the time so far goes to the outer phase.
        recorder_->Charge();
        outer_ = recorder_->current_;
        recorder_->current_ = phase;
    }
}

FramePhases::Scope::~Scope() {
    // The recorder may have stopped or been destroyed inside the scope, so it is compared before
    // it is touched.
    if (recorder_ && recording == recorder_) {
        recorder_->Charge();
        recorder_->current_ = outer_;
    }
}

}  // namespace halden::engine
