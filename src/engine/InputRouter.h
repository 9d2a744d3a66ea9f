// Routes the frame's pointers to the UI. A press goes to the topmost canvas
// (sorting order, then creation order) and, inside it, to the last drawn
// raycast target under the point whose groups block raycasts (and that no
// mask hides there). The button above that target clicks when the press is
// released over it again, provided it and every group above it are
// interactable at that moment; a press that moves further than the drag
// threshold becomes a drag of the scroll view above the target, and no
// longer clicks. One finger at a time drives a scroll view; when it lifts,
// another finger still dragging it takes over from where it is. A released
// press over an input field focuses it, the caret where it released; a press
// elsewhere ends the focus.
// The wheel scrolls the scroll view under it.
#pragma once

#include <vector>

#include "engine/DrawItem.h"
#include "engine/Vector2.h"
#include "engine/Weak.h"

namespace halden::engine {

class Button;
class InputField;
class Node;
class Scene;
class ScrollRect;
struct PointerEvent;

class InputRouter {
  public:
    static constexpr float kDragThreshold = 10;  // reference units

    explicit InputRouter(Scene& scene) : scene_(scene) {}
    // Makes this the scene's router (it must outlive the scene's frames).
    void Install();
    // One frame of routing.
    void Route();

    // The raycast target a touch at `screen` reaches; null when none.
    static Node* Raycast(const std::vector<DrawItem>& items, Vector2 screen);

  private:
    struct Press {
        int id = 0;
        Vector2 start;
        Weak<Button> button;
        Weak<ScrollRect> scroll;
        Weak<InputField> field;
        Vector2 last;
        bool dragging = false;  // moved past the threshold over a scroll view
        bool drives = false;    // the finger the scroll view follows
    };

    void Refresh();
    void Down(const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);
    void Wheel();
    void HandOver(ScrollRect& scroll);
    Press* Find(int id);

    Scene& scene_;
    std::vector<DrawItem> items_;
    bool stale_ = true;
    std::vector<Press> presses_;
};

}  // namespace halden::engine
