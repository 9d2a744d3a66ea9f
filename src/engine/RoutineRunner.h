// Keeps the running routines of a scene and resumes them in the frame loop's
// routine and end-of-frame phases.
#pragma once

#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace halden::engine {

class Component;
class Scene;

struct RoutineTask {
    RoutineRunner* runner = nullptr;
    Component* owner = nullptr;
    std::weak_ptr<const void> ownerAlive;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one that waits
    RoutineWait wait;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    unsigned long long id = 0;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    unsigned long long id = 0;
};

class RoutineRunner {
  public:
    explicit RoutineRunner(Scene& scene) : scene_(scene) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    int CountFor(const Component& owner) const;

    // The frame loop's two routine phases.
    void ResumeDue();
    void ResumeEndOfFrame();
    // The clock time the first routine may resume at: `now` when one waits for
    // a frame, a condition or the end of a frame; infinity when none waits.
    double NextResumeTime(double now) const;

    Scene& GetScene() const { return scene_; }
    bool InEndOfFramePhase() const { return inEndOfFrame_; }

  private:
    void Resume(RoutineTask& task);
    void Sweep();
    static void DestroyFrames(RoutineTask& task);

    Scene& scene_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    unsigned long long nextId_ = 1;
    bool inEndOfFrame_ = false;
    int iterating_ = 0;
};

}  // namespace halden::engine
