// The enabled UI components of a node, found in one scan of its components
// (a phone UI allows one of each kind on a node). Layout rebuilds and draw
// lists read nodes many times over; while a NodeParts::Scope is alive each
// node is scanned once.
#pragma once

namespace halden::engine {

class Canvas;
class ContentSizeFitter;
class Graphic;
class Image;
class InputField;
class LayoutElement;
class LayoutGroup;
class Mask;
class Node;
class PaintedGraphic;
class ScrollRect;
class Text;

struct NodeParts {
    Canvas* canvas = nullptr;
    Mask* mask = nullptr;
    bool hasGroup = false;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* element = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    PaintedGraphic* painted = nullptr;
    InputField* inputField = nullptr;
    ScrollRect* scroll = nullptr;
    bool raycastTarget = false;

    static NodeParts Scan(const Node& node);
    // The cached scan inside a Scope, a fresh one outside.
    static NodeParts Of(const Node& node);
    // Scans the node again if a Scope holds its parts: one of its
    // components was switched on or off.
    static void Refresh(const Node& node);

    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        bool outermost_;
    };
};

}  // namespace halden::engine
