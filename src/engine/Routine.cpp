// The routine type and its waits, recorded on the innermost routine of a task.
#include "engine/Routine.h"

#include "engine/RoutineRunner.h"
#include "engine/Scene.h"

namespace halden::engine {

namespace {

// The task pointer is set before a body first runs: by RoutineRunner::Start for a root, by
// Routine::await_suspend for an awaited routine.
RoutineTask& TaskOf(Routine::Handle routine) {
    return *routine.promise().task;
}

// Stamps the wait with the frame and phase it began in, which the runner compares so as not to
// resume it too early.
void Record(Routine::Handle routine, RoutineWait wait) {
    RoutineTask& task = TaskOf(routine);
    const Scene& scene = task.runner->GetScene();
    wait.suspendedFrame = scene.FrameCount();
    wait.suspendedAtEndOfFrame = task.runner->InEndOfFramePhase();
    task.wait = std::move(wait);
}

}  // namespace

// Reached when a body ends, by return or by a stored exception. An awaited routine hands control
// straight to its parent, which becomes the leaf again; a root marks the task finished. The frame
// stays suspended here, so its exception can still be read.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    if (promise.parent) {
        promise.task->leaf = promise.parent;
        return promise.parent;
    }
    promise.task->finished = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

// Links the awaited routine into the outer one's task and starts it by returning its handle. As
// the new leaf, it is what the runner resumes until it ends.
std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    promise_type& inner = handle_.promise();
    inner.parent = outer;
    inner.task = outer.promise().task;
    inner.task->leaf = handle_;
    return handle_;
}

// Rethrows inside the awaiting routine, which may catch it; uncaught, it climbs parent by parent
// to the root's promise.
void Routine::await_resume() const {
    if (handle_ && handle_.promise().exception) {
        std::rethrow_exception(handle_.promise().exception);
    }
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    // An absolute clock time: 2.5 seconds asked at time 10 ends at 12.5.
    wait.resumeAt = TaskOf(routine).runner->GetScene().Time() + seconds;
    Record(routine, std::move(wait));
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    Record(routine, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Until;
    wait.predicate = predicate;
    Record(routine, std::move(wait));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::EndOfFrame;
    Record(routine, std::move(wait));
}

}  // namespace halden::engine
