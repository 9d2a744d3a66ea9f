// The input of one frame: keys, pointers, touches, typed text, the wheel.
#include "engine/Input.h"

#include <algorithm>

namespace halden::engine {

namespace {
// Collects input events in queues and turns them into the state of one frame. The Queue methods
// only append; BeginFrame moves what they gathered into the current state, which the getters then
// read unchanged until the next BeginFrame. Held keys and touches carry over from frame to frame,
// while presses, releases, typed text and scroll are replaced.
bool Contains(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

void Input::QueueKeyDown(Key key) {
    queuedKeys_.push_back({key, true});
}
void Input::QueueKeyUp(Key key) {
    queuedKeys_.push_back({key, false});
}
void Input::QueuePointer(PointerEvent event) {
    queuedPointers_.push_back(event);
}
void Input::QueueText(const std::string& text) {
    queuedText_ += text;
}

// Deltas add up over the frame, but only the last position is kept.
void Input::QueueScroll(Vector2 position, float delta) {
    queuedScroll_ += delta;
    queuedScrollPosition_ = position;
}

bool Input::GetKeyDown(Key key) const {
    return Contains(downThisFrame_, key);
}
bool Input::GetKey(Key key) const {
    return Contains(held_, key);
}
bool Input::GetKeyUp(Key key) const {
    return Contains(upThisFrame_, key);
}

bool Input::HasQueuedEvents() const {
    return !queuedKeys_.empty() || !queuedPointers_.empty() || !queuedText_.empty() ||
           queuedScroll_ != 0;
}

void Input::BeginFrame() {
    downThisFrame_.clear();
    upThisFrame_.clear();
    for (const KeyEvent& event : queuedKeys_) {
        // Events apply in queued order, so a key pressed and released between two frames shows as
        // both down and up but ends up not held. A repeated press counts as down again without a
        // second entry in held_.
        if (event.down) {
            downThisFrame_.push_back(event.key);
            if (!Contains(held_, event.key)) {
                held_.push_back(event.key);
            }
        } else {
            upThisFrame_.push_back(event.key);
            std::erase(held_, event.key);
        }
    }
    queuedKeys_.clear();
    // A moved-from container has no promised content, hence the clear after each move.
    pointerEvents_ = std::move(queuedPointers_);
    queuedPointers_.clear();
    typedText_ = std::move(queuedText_);
    queuedText_.clear();
    scrollDelta_ = queuedScroll_;
    scrollPosition_ = queuedScrollPosition_;
    queuedScroll_ = 0;
    // Needs the new pointerEvents_, so it comes after the move above.
    UpdateTouches();
}

// Touches follow the pointers: Began in the frame of the press, Moved or
// Stationary while held, Ended in the frame of the release, gone after it.
void Input::UpdateTouches() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    for (const PointerEvent& event : pointerEvents_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == event.id; });
        if (event.phase == PointerPhase::Down) {
            if (it == touches_.end()) {
                touches_.push_back({event.id, event.position, {}, TouchPhase::Began});
            }
            continue;
        }
        if (it == touches_.end()) {
            continue;
        }
        // Several moves in one frame add up: from x 10 to 14 to 20 gives a delta of 10.
        it->deltaPosition += event.position - it->position;
        it->position = event.position;
        // A release wins over Began, so a tap within one frame is seen only as Ended. A move
        // leaves Began in place, so the first frame of a touch stays recognisable.
        if (event.phase == PointerPhase::Up) {
            it->phase = TouchPhase::Ended;
        } else if (it->phase != TouchPhase::Began) {
            it->phase = TouchPhase::Moved;
        }
    }
}

}  // namespace halden::engine
