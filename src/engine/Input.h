// The input of one frame. The window or the headless driver queues events at
// any time; they take effect at the next frame's input phase, so a key is
// "down" in exactly one frame.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace halden::engine {

enum class Key { Escape, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

enum class PointerPhase { Down, Move, Up };

// Positions are in reference units (1080 × 1920), origin at the top left.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Queued for the next frame.
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    void QueuePointer(PointerEvent event);
    void QueueText(const std::string& text);
    void QueueScroll(Vector2 position, float delta);

    // State of the current frame.
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::string& TypedText() const { return typedText_; }
    float ScrollDelta() const { return scrollDelta_; }
    Vector2 ScrollPosition() const { return scrollPosition_; }
    bool HasQueuedEvents() const;

    // Called by the scene at the start of the input phase.
    void BeginFrame();

  private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    void UpdateTouches();

    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointers_;
    std::string queuedText_;
    float queuedScroll_ = 0;
    Vector2 queuedScrollPosition_;

    std::vector<Key> held_;
    std::vector<Key> downThisFrame_;
    std::vector<Key> upThisFrame_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<Touch> touches_;
    std::string typedText_;
    float scrollDelta_ = 0;
    Vector2 scrollPosition_;
};

}  // namespace halden::engine
