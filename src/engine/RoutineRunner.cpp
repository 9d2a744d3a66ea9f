// The routines of a scene: starting, resuming at their waits, stopping.
#include "engine/RoutineRunner.h"

#include <limits>

#include <algorithm>

#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace halden::engine {

namespace {

// Clock times are sums of frame lengths; a wait that ends "at" a frame's time
// must not slip one frame on the last bit of rounding.
constexpr double kTimeEpsilon = 1e-6;

// Rethrowing is how the stored exception's type is reached; `error` must not be null.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& task : tasks_) {
        DestroyFrames(*task);
    }
}

// Runs the routine up to its first wait before returning. The task is linked to the promise and
// listed first, so waits recorded in that first run find their runner.
RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    auto task = std::make_unique<RoutineTask>();
    task->runner = this;
    task->owner = &owner;
    task->ownerAlive = owner.AliveToken();
    task->root = routine.Release();
    task->leaf = task->root;
    task->id = nextId_++;
    // An empty routine has nothing to run and gets a default handle.
    if (!task->root) {
        return {};
    }
    task->root.promise().task = task.get();
    // The list holds pointers, so this reference survives the move and any growth of the list
    // while the routine starts others.
    RoutineTask& started = *task;
    // A routine that ends in its first run is swept away with its task.
    const RoutineHandle handle{started.id};
    tasks_.push_back(std::move(task));
    Resume(started);
    Sweep();
    return handle;
}

// Marks first and lets Sweep destroy: a routine may stop itself, and its frame must not be freed
// while it is executing.
void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle.id) {
            task->stopped = true;
        }
    }
    Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
    bool any = false;
    for (auto& task : tasks_) {
        if (task->owner == &owner) {
            task->stopped = true;
            any = true;
        }
    }
    if (any) {
        Sweep();
    }
}

// An ended task can stay listed until the next sweep, so being found is not enough.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const auto& task : tasks_) {
        if (task->id == handle.id) {
            return !task->finished && !task->stopped;
        }
    }
    return false;
}

int RoutineRunner::CountFor(const Component& owner) const {
    int count = 0;
    for (const auto& task : tasks_) {
        if (task->owner == &owner && !task->finished && !task->stopped) {
            ++count;
        }
    }
    return count;
}

// The earliest time at which a task may need resuming: with waits ending at 12.5 and 14 it is
// 12.5, with no live task infinity. Any other kind of wait gives `now`, since its end cannot be
// told from the clock.
double RoutineRunner::NextResumeTime(double now) const {
    double first = std::numeric_limits<double>::infinity();
    for (const auto& task : tasks_) {
        if (task->finished || task->stopped) {
            continue;
        }
        if (task->wait.kind != RoutineWait::Kind::Seconds) {
            return now;
        }
        first = std::min(first, task->wait.resumeAt);
    }
    return first;
}

void RoutineRunner::ResumeDue() {
    const long long frame = scene_.FrameCount();
    const double now = scene_.Time();
    const size_t count = tasks_.size();  // routines started now wait for the next frame
    // While this is raised, Sweep erases nothing, so the indices and the `task` reference stay
    // valid even if a resumed routine stops others.
    ++iterating_;
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        // A wait begun in frame 7 is first looked at in frame 8, so even a wait of zero seconds
        // lasts until a later frame.
        if (task.finished || task.stopped || task.running || task.wait.suspendedFrame >= frame) {
            continue;
        }
        bool due = false;
        switch (task.wait.kind) {
            case RoutineWait::Kind::NextFrame:
                due = true;
                break;
            case RoutineWait::Kind::Seconds:
                // Ten steps of 0.1 add up to 0.9999999999999999; without the margin a wait until
                // 1.0 would miss that frame.
                due = now + kTimeEpsilon >= task.wait.resumeAt;
                break;
            case RoutineWait::Kind::Until:
                // A predicate that throws a standard exception ends its routine, and `due` stays
                // false.
                try {
                    due = task.wait.predicate();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Routine wait failed: ") + e.what());
                    task.stopped = true;
                }
                break;
            case RoutineWait::Kind::None:
            // End-of-frame waits are left to ResumeEndOfFrame.
            case RoutineWait::Kind::EndOfFrame:
                break;
        }
        if (due) {
            Resume(task);
        }
    }
    --iterating_;
    Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
    // Record reads this through InEndOfFramePhase, to mark waits asked for during this phase.
    inEndOfFrame_ = true;
    const long long frame = scene_.FrameCount();
    const size_t count = tasks_.size();
    ++iterating_;
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        // A wait asked for earlier in frame 7 ends in frame 7's own phase; one asked for during
        // that phase is held until the end of frame 8. Without this, a routine started here by an
        // earlier pass could run twice in one frame.
        const bool askedNow = task.wait.suspendedFrame == frame && task.wait.suspendedAtEndOfFrame;
        if (!task.finished && !task.stopped && !task.running &&
            task.wait.kind == RoutineWait::Kind::EndOfFrame && !askedNow) {
            Resume(task);
        }
    }
    --iterating_;
    inEndOfFrame_ = false;
    Sweep();
}

// Runs the innermost routine until the task next suspends or finishes. If the owner is gone, the
// task is only marked, for a later sweep.
void RoutineRunner::Resume(RoutineTask& task) {
    if (task.ownerAlive.expired()) {
        task.stopped = true;
        return;
    }
    // Cleared before resuming, because the routine records its next wait during the call; clearing
    // afterwards would lose it.
    task.wait = {};
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // Only what no routine on the way up caught reaches the root's promise.
    if (task.finished && task.root.promise().exception) {
        Log::Error("Exception in routine: " + Describe(task.root.promise().exception));
    }
}

void RoutineRunner::Sweep() {
    if (iterating_ > 0) {
        return;  // a phase walks the list by index; it sweeps when it ends
    }
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& task) {
        // A running task is kept even when stopped, as its frame is still executing; a later sweep
        // takes it.
        if (task->running || !(task->finished || task->stopped)) {
            return false;
        }
        DestroyFrames(*task);
        return true;
    });
}

void RoutineRunner::DestroyFrames(RoutineTask& task) {
    // The root frame owns the routines it awaits, so one destroy frees them all.
    if (task.root) {
        task.root.destroy();
        // An emptied handle makes a second call harmless.
        task.root = {};
    }
}

}  // namespace halden::engine
