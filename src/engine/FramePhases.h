// Where a frame's processor time went, by phase, for tracing long frames.
// While a FramePhases is recording on a thread, each Scope charges the
// time it covers on that thread's processor clock to its phase; a scope
// inside another takes its time away from the outer one, so the parts add
// up to the frame. With no recorder the scopes cost one thread-local read.
#pragma once

#include <array>
#include <cstddef>

namespace halden::engine {

enum class FramePhase {
    Other,  // the frame's own work outside every named phase
    Starts,
    Input,
    Network,  // transfers advanced and their callbacks, push messages
    Updates,
    Routines,
    Delayed,
    Destroy,
    Layout,
    Drawing,
    Disk,
    Count
};

class FramePhases {
  public:
    static constexpr size_t kCount = static_cast<size_t>(FramePhase::Count);
    using Parts = std::array<double, kCount>;  // milliseconds

    FramePhases() = default;
    ~FramePhases();
    FramePhases(const FramePhases&) = delete;
    FramePhases& operator=(const FramePhases&) = delete;

    // Records on the calling thread until Stop (or the destruction).
    void Start();
    void Stop();
    // Starts a frame's parts anew.
    void BeginFrame();
    // The parts since BeginFrame, the open scopes' time included.
    const Parts& Take();

    static const char* Name(FramePhase phase);

    class Scope {
      public:
        explicit Scope(FramePhase phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FramePhases* recorder_;
        FramePhase outer_ = FramePhase::Other;
    };

  private:
    // Charges the time since the last mark to the current phase.
    void Charge();

    Parts parts_{};
    FramePhase current_ = FramePhase::Other;
    double mark_ = 0;
};

}  // namespace halden::engine
