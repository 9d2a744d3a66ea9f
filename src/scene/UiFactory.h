// Building blocks of the app's templates: placing a node in its parent by
// edges measured from the top left (the way a designer reads a screen), and
// the recurring controls — panels, labels, icons, buttons and fade clips —
// in the app's fonts.
#pragma once

#include <string>

#include "engine/AnimationClip.h"
#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextAnchor.h"

namespace halden::engine {
class Animation;
class Button;
class Image;
class RichText;
class Text;
}  // namespace halden::engine

namespace halden {

class FixBackground;
class Menu;

class UiFactory {
  public:
    // Placement.
    static void Fill(engine::Node& node, float left = 0, float top = 0, float right = 0,
                     float bottom = 0);
    // A band across the parent's width, fixed height, at `top` from its top.
    static void TopBand(engine::Node& node, float top, float height, float sideMargin = 0);
    static void BottomBand(engine::Node& node, float bottom, float height, float sideMargin = 0);
    // A fixed-size box whose top-left corner is at (x, y) from the parent's
    // top left.
    static void Box(engine::Node& node, float x, float y, float width, float height);
    // A fixed-size box centred in the parent, moved by (dx, dy) (y down).
    static void Centred(engine::Node& node, float width, float height, float dx = 0, float dy = 0);

    // Controls. Each creates a child of `parent` named `name`.
    static engine::Image& Panel(engine::Node& parent, const std::string& name,
                                const engine::Color& color);
    static engine::Text& Label(engine::Node& parent, const std::string& name,
                               const std::string& text, int size, const engine::Color& color,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    static engine::RichText& RichLabel(engine::Node& parent, const std::string& name, int size,
                                       const engine::Color& color, engine::TextAnchor alignment);
    // A picture tinted in `color`, keeping its proportions, that lets
    // touches through to what is under it.
    static engine::Image& Picture(engine::Node& parent, const std::string& name,
                                  const engine::Sprite& sprite, const engine::Color& color);
    // A glyph of the icon font (code point), drawn as text.
    static engine::Text& Icon(engine::Node& parent, const std::string& name, char32_t glyph,
                              int size, const engine::Color& color);
    // A filled button; its label (or icon) is placed by the caller.
    static engine::Button& ButtonPanel(engine::Node& parent, const std::string& name,
                                       const engine::Color& color);
    // The side of the smallest touch area a finger finds reliably (48 dp on
    // a phone 1080 units wide).
    static constexpr float kMinTouch = 126;
    struct PaddedButton {
        engine::Button& button;
        engine::Image& face;  // holds the label or icon
    };
    // A button whose touch area (its own rectangle, placed by the caller) is
    // larger than the filled face drawn centred in it, so a small picture
    // still takes a whole finger.
    static PaddedButton Padded(engine::Node& parent, const std::string& name,
                               const engine::Color& color, float faceWidth, float faceHeight);

    // A turning picture whose animation player holds one looping clip,
    // "Loading"; it turns while that clip plays.
    static engine::Animation& Spinner(engine::Node& parent, const std::string& name,
                                      const engine::Sprite& sprite, const engine::Color& color,
                                      float size);

    // A clip that fades the animated node's canvas group from `from` to `to`.
    static engine::AnimationClip Fade(const std::string& name, float from, float to, float length);
    // The same, and the group catches touches while it shows: from the start
    // of a fade-in, until the end of a fade-out.
    static engine::AnimationClip FadeWithTouch(const std::string& name, float from, float to,
                                               float length);

    // The root of an overlay screen (a pop-up): its canvas, a group that
    // fades in when it shows and out when it closes (`fade` seconds), and the
    // companion that plays those clips. Add the Menu after it, then Overlay.
    static void OverlayRoot(engine::Node& root, float fade);
    static void Overlay(Menu& menu, float fade);

    // A full-screen cover over what was built before it, whose "Show" clip
    // ends in the hand-over of FixBackground.
    enum class CoverStart { Opaque, Clear };
    static FixBackground& Cover(engine::Node& root, const engine::Color& color, float fade,
                                CoverStart start);

    static std::string Utf8(char32_t codePoint);
};

}  // namespace halden
