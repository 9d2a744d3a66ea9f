// The scene and its frame loop. The loop owns a clock: the window steps it at
// 60 frames per second of real time; tests and the headless driver step it
// on a virtual clock (RunFor, RunFrames), so a long wait costs no real time.
//
// One frame (Tick) runs, in this fixed order:
//   1. start steps of components created since the last frame,
//   2. input (the queued events become this frame's, then the input router),
//      and the services' frame hooks,
//   3. updates,
//   4. routines whose wait is over,
//   5. delayed calls that are due,
//   6. routines waiting for the end of the frame,
//   7. destruction of the nodes marked during the frame,
// destruction last, so everything that ran this frame still found the
// objects it was given. An exception that escapes a hook, a routine or a
// delayed call ends that one call and is logged at error level.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/DelayedCalls.h"
#include "engine/Input.h"
#include "engine/RoutineRunner.h"
#include "engine/Weak.h"

namespace halden::engine {

class Component;
class Node;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() const { return *root_; }

    // Clock.
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    long long FrameCount() const { return frame_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);
    double FrameLength() const { return 1.0 / targetFrameRate_; }

    // Frame loop.
    void Tick(double deltaTime);
    void RunFrames(int count);
    void RunFor(double seconds);  // whole frames at the target rate

    // Input and its router (the UI layer routes pointers to controls).
    Input& GetInput() { return input_; }
    void SetInputRouter(std::function<void()> router) { inputRouter_ = std::move(router); }

    // Work a service does once a frame, after input and before the updates
    // (the web-request service advances its transfers there).
    void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

    // The clock time the next frame has work at: now when a frame is needed
    // at once (a start step, a destruction, a component that needs frames, a
    // routine waiting for a frame or a condition), else the first delayed
    // call or timed routine; infinity when nothing waits.
    double NextDueTime() const;

    RoutineRunner& Routines() { return routines_; }
    DelayedCalls& Delayed() { return delayed_; }

    // Marks a node; it leaves the tree at the end of the current frame.
    void Destroy(Node& node);
    // Runs a hook or handler, logging what escapes it.
    static void Guard(const char* what, const std::function<void()>& call);

    // Used by nodes and components.
    unsigned long long NextCreationIndex() { return nextCreationIndex_++; }
    void Register(Component& component);
    void Unregister(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);

  private:
    void RunStarts();
    void RunUpdates();
    void DestroyMarked();
    void DestroyNow(Node& node);
    void CallDestroyHooks(Node& node);
    void Compact();

    double time_ = 0;
    double deltaTime_ = 0;
    long long frame_ = 0;
    int targetFrameRate_ = 60;
    unsigned long long nextCreationIndex_ = 0;

    Input input_;
    std::function<void()> inputRouter_;
    std::vector<std::function<void()>> frameHooks_;
    RoutineRunner routines_{*this};
    DelayedCalls delayed_;
    std::vector<Component*> components_;  // creation order; null where one left
    size_t liveComponents_ = 0;
    std::vector<Weak<Node>> marked_;
    std::unique_ptr<Node> root_;
};

}  // namespace halden::engine
