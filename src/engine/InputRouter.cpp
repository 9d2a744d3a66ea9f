// Routing the frame's pointers to buttons, scroll views and input fields.
#include "engine/InputRouter.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"

namespace halden::engine {

namespace {

// The first enabled T from `node` upwards.
template <class T>
T* Above(Node* node) {
    // Sends each pointer event of the frame to the components under it. Down finds the topmost
    // node hit and remembers, per pointer id, the button, scroll view and field at or above it.
    // Move turns a press over a scroll view into a drag once it has gone far enough, and Up ends
    // the drag or else clicks the button or focuses the field. Hits are tested against a draw list
    // that Refresh builds only when needed, so a frame without presses, releases or wheel costs no
    // rebuild. A null node, as from a missed raycast, gives null here.
    for (; node; node = node->Parent()) {
        if (T* found = node->GetComponent<T>(); found && found->IsEnabled()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void InputRouter::Install() {
    scene_.SetInputRouter([this] { Route(); });
}

Node* InputRouter::Raycast(const std::vector<DrawItem>& items, Vector2 screen) {
    // Goes from the end of the list, where the items drawn last and so on top are, and the first
    // match wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->group.blocksRaycasts && it->parts.raycastTarget && it->IsVisibleAt(screen)) {
            return it->node;
        }
    }
    return nullptr;
}

void InputRouter::Refresh() {
    if (stale_) {
        // Layout goes first, because the draw list is built from the places it gives.
        LayoutRebuilder::ForceRebuildLayoutImmediate(scene_.Root());
        items_ = DrawList::Build(scene_.Root());
        stale_ = false;
    }
}

void InputRouter::Route() {
    const Input& input = scene_.GetInput();
    stale_ = true;
    for (const PointerEvent& event : input.PointerEvents()) {
        switch (event.phase) {
            case PointerPhase::Down:
                Down(event);
                break;
            case PointerPhase::Move:
                Move(event);
                break;
            case PointerPhase::Up:
                Up(event);
                break;
        }
    }
    if (input.ScrollDelta() != 0) {
        Wheel();
    }
    // The items hold node pointers, so they are not kept past the frame; the next Route marks the
    // list stale before using it.
    items_.clear();
}

InputRouter::Press* InputRouter::Find(int id) {
    const auto it = std::find_if(presses_.begin(), presses_.end(),
                                 [id](const Press& press) { return press.id == id; });
    return it == presses_.end() ? nullptr : &*it;
}

void InputRouter::Down(const PointerEvent& event) {
    Refresh();
    Node* hit = Raycast(items_, event.position);
    // One press per id: a second Down replaces a press whose Up never came.
    std::erase_if(presses_, [&](const Press& press) { return press.id == event.id; });
    Press press{event.id,
                event.position,
                Above<Button>(hit),
                Above<ScrollRect>(hit),
                Above<InputField>(hit),
                event.position};
    // Pressing anywhere outside a field ends the current edit, already on the press and not on the
    // release.
    if (!press.field) {
        for (InputField* field : scene_.Root().GetComponentsInChildren<InputField>()) {
            field->DeactivateInputField();
        }
    }
    presses_.push_back(press);
}

void InputRouter::Move(const PointerEvent& event) {
    Press* press = Find(event.id);
    ScrollRect* scroll = press ? press->scroll.Get() : nullptr;
    if (!scroll) {
        return;
    }
    // Recorded for fingers that do not drive as well, since HandOver starts from this position.
    press->last = event.position;
    if (!press->dragging && (event.position - press->start).Length() >= kDragThreshold) {
        press->dragging = true;
        // Only one finger drives a scroll view. A second one dragging it is still marked as
        // dragging, so its release does not click, but it moves nothing until HandOver picks it.
        press->drives = !scroll->IsDragging();
        if (press->drives) {
            // The drag begins at the press position and the OnDrag below follows at once, so the
            // distance covered before the threshold is passed on too.
            scroll->OnBeginDrag(press->start);
        }
    }
    if (press->drives) {
        scroll->OnDrag(event.position);
    }
}

void InputRouter::HandOver(ScrollRect& scroll) {
    for (Press& other : presses_) {
        if (other.dragging && other.scroll.Get() == &scroll) {
            other.drives = true;
            // Begins where the remaining finger is now, not where it was pressed, so its earlier
            // travel is not counted.
            scroll.OnBeginDrag(other.last);
            return;
        }
    }
}

void InputRouter::Up(const PointerEvent& event) {
    Press* found = Find(event.id);
    if (!found) {
        return;
    }
    // A copy, because the erase below invalidates the pointer from Find.
    const Press press = *found;
    std::erase_if(presses_, [&](const Press& p) { return p.id == event.id; });
    if (press.dragging) {
        ScrollRect* scroll = press.scroll.Get();
        if (scroll && press.drives) {
            // The release may be at a new position, so it is reported as a last drag step.
            // HandOver comes after OnEndDrag, so the old drag is over before another finger begins
            // one.
            scroll->OnDrag(event.position);
            scroll->OnEndDrag(event.position);
            HandOver(*scroll);
        }
        return;
    }
    Refresh();
    Node* hit = Raycast(items_, event.position);
    // Clicks only when the release lands on the button that was pressed; sliding off it cancels
    // the click.
    if (Button* button = press.button.Get(); button && Above<Button>(hit) == button) {
        stale_ = true;  // the click may change what is on the screen
        button->Click();
    }
    if (InputField* field = press.field.Get(); field && Above<InputField>(hit) == field) {
        field->ActivateInputField();
        // The field may have refused the focus, for example when it is not interactable, and then
        // its caret stays put.
        if (field->IsFocused()) {
            field->PlaceCaretAt(event.position);
        }
    }
}

void InputRouter::Wheel() {
    const Input& input = scene_.GetInput();
    Refresh();
    if (ScrollRect* scroll = Above<ScrollRect>(Raycast(items_, input.ScrollPosition()))) {
        scroll->OnScroll(input.ScrollDelta());
    }
}

}  // namespace halden::engine
