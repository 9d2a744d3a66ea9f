// Placement helpers and the recurring controls of the app's templates.
#include "scene/UiFactory.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "shell/AutoMenuAnimation.h"
#include "shell/FixBackground.h"
#include "shell/Menu.h"

namespace halden {

using engine::Node;
using engine::Vector2;

namespace {

// Every placement is a rectangle's anchors, pivot, size and offset.
void Place(Node& node, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
           Vector2 position) {
    auto& rect = node.Rect();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    // The size is added to the span between the anchors: where they coincide it is the size
    // itself, where they stretch it is the difference from the parent, so 0 fills it.
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
}

}  // namespace

// Turns four insets into a size and a shift of the middle. With 130 on the left and 140 on the
// right the width is the parent's less 270 and the middle moves by (130 - 140) / 2 = -5.
void UiFactory::Fill(Node& node, float left, float top, float right, float bottom) {
    // Anchors count y upwards: the bottom edge moves up by `bottom`.
    Place(node, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-(left + right), -(top + bottom)},
          {(left - right) / 2, (bottom - top) / 2});
}

// Stretches across the parent's top edge; `top` counts downwards and is therefore negated. A side
// margin of 30 makes the band 60 narrower than its parent.
void UiFactory::TopBand(Node& node, float top, float height, float sideMargin) {
    Place(node, {0, 1}, {1, 1}, {0.5f, 1}, {-2 * sideMargin, height}, {0, -top});
}

// Mirrors TopBand, but `bottom` counts upwards as the anchors do, so it keeps its sign.
void UiFactory::BottomBand(Node& node, float bottom, float height, float sideMargin) {
    Place(node, {0, 0}, {1, 0}, {0.5f, 0}, {-2 * sideMargin, height}, {0, bottom});
}

// Measured from the parent's top left corner with y downwards; the size is fixed and does not
// follow the parent.
void UiFactory::Box(Node& node, float x, float y, float width, float height) {
    Place(node, {0, 1}, {0, 1}, {0, 1}, {width, height}, {x, -y});
}

// A positive dy moves down: 470 places the node's middle 470 below the parent's.
void UiFactory::Centred(Node& node, float width, float height, float dx, float dy) {
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {width, height}, {dx, -dy});
}

// The image goes on taking touches, so a panel that is only decoration over a button needs
// SetRaycastTarget(false) from its caller.
engine::Image& UiFactory::Panel(Node& parent, const std::string& name, const engine::Color& color) {
    auto& image = parent.CreateChild(name).AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Text& UiFactory::Label(Node& parent, const std::string& name, const std::string& text,
                               int size, const engine::Color& color, engine::TextAnchor alignment) {
    auto& label = parent.CreateChild(name).AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Touches pass through to whatever lies beneath, so a label on a button does not block its
    // press.
    label.SetRaycastTarget(false);
    return label;
}

engine::RichText& UiFactory::RichLabel(Node& parent, const std::string& name, int size,
                                       const engine::Color& color, engine::TextAnchor alignment) {
    auto& label = parent.CreateChild(name).AddComponent<engine::RichText>();
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

engine::Image& UiFactory::Picture(Node& parent, const std::string& name,
                                  const engine::Sprite& sprite, const engine::Color& color) {
    engine::Image& picture = Panel(parent, name, color);
    picture.SetSprite(sprite);
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
    return picture;
}

engine::Text& UiFactory::Icon(Node& parent, const std::string& name, char32_t glyph, int size,
                              const engine::Color& color) {
    engine::Text& icon = Label(parent, name, Utf8(glyph), size, color);
    icon.SetFontFamily(engine::Text::kIconFont);
    // A glyph may be larger than its box; with overflow it is still drawn instead of being wrapped
    // away.
    icon.SetWrap(engine::TextWrap::Overflow);
    return icon;
}

// The button sits on the image's node, since the image is what catches the touch. With a clear
// colour it becomes an unseen touch area.
engine::Button& UiFactory::ButtonPanel(Node& parent, const std::string& name,
                                       const engine::Color& color) {
    engine::Image& image = Panel(parent, name, color);
    return image.GetNode().AddComponent<engine::Button>();
}

// Separates the touch area from what is seen: the clear outer button is placed and sized by the
// caller, while the face keeps its own size in the middle and passes touches on to the button.
UiFactory::PaddedButton UiFactory::Padded(Node& parent, const std::string& name,
                                          const engine::Color& color, float faceWidth,
                                          float faceHeight) {
    engine::Button& button = ButtonPanel(parent, name, engine::Color::Clear());
    engine::Image& face = Panel(button.GetNode(), "Face", color);
    face.SetRaycastTarget(false);
    Centred(face.GetNode(), faceWidth, faceHeight);
    return {button, face};
}

engine::Animation& UiFactory::Spinner(Node& parent, const std::string& name,
                                      const engine::Sprite& sprite, const engine::Color& color,
                                      float size) {
    Node& node = parent.CreateChild(name);
    engine::Image& mark = node.AddComponent<engine::Image>();
    mark.SetSprite(sprite);
    mark.SetColor(color);
    mark.SetPreserveAspect(true);
    mark.SetRaycastTarget(false);
    // Only the size is set here; callers that then use Box or Centred replace it along with the
    // anchors.
    node.Rect().sizeDelta = {size, size};
    auto& animation = node.AddComponent<engine::Animation>();
    engine::AnimationClip turn("Loading", 1.2f);
    // One full turn in 1.2 seconds. The start and end angles look the same, so the loop shows no
    // jump.
    turn.AddTrack("", engine::AnimatedProperty::Rotation, {{0, 0}, {1.2f, -360}});
    turn.SetLooping(true);
    animation.AddClip(turn);
    return animation;
}

engine::AnimationClip UiFactory::Fade(const std::string& name, float from, float to, float length) {
    engine::AnimationClip clip(name, length);
    clip.AddTrack("", engine::AnimatedProperty::Alpha, {{0, from}, {length, to}});
    return clip;
}

engine::AnimationClip UiFactory::FadeWithTouch(const std::string& name, float from, float to,
                                               float length) {
    engine::AnimationClip clip = Fade(name, from, to, length);
    // Only the end value depends on the direction. Both clips begin with touch at 1: Show keeps it
    // there, so a screen fading in holds back touches for those beneath from the start, and Hide
    // ends at 0, so the faded screen no longer blocks them.
    const float touch = to > 0.5f ? 1.0f : 0.0f;
    clip.AddTrack("", engine::AnimatedProperty::Interactable, {{0, 1}, {length, touch}});
    clip.AddTrack("", engine::AnimatedProperty::BlocksRaycasts, {{0, 1}, {length, touch}});
    return clip;
}

// Prepares a root for fading: the canvas group is what the alpha and touch tracks act on, and
// AutoMenuAnimation gets the component that holds the Show and Hide clips. Pair it with Overlay
// and the same fade.
void UiFactory::OverlayRoot(Node& root, float fade) {
    Fill(root);
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasGroup>();
    auto& clips = root.AddComponent<engine::Animation>();
    clips.AddClip(FadeWithTouch("Show", 0, 1, fade));
    clips.AddClip(FadeWithTouch("Hide", 1, 0, fade));
    root.AddComponent<AutoMenuAnimation>().anim = &clips;
}

void UiFactory::Overlay(Menu& menu, float fade) {
    menu.disableMenusUnder = false;
    menu.closeAnimationLength = fade;
}

FixBackground& UiFactory::Cover(Node& root, const engine::Color& color, float fade,
                                CoverStart start) {
    Node& node = Panel(root, "Cover", color).GetNode();
    Fill(node);
    auto& group = node.AddComponent<engine::CanvasGroup>();
    // A cover that starts clear must also let touches through, or it would block the screen while
    // unseen. Otherwise the group is left as created.
    if (start == CoverStart::Clear) {
        group.SetAlpha(0);
        group.SetBlocksRaycasts(false);
    }
    auto& clips = node.AddComponent<engine::Animation>();
    engine::AnimationClip show = FadeWithTouch("Show", 0, 1, fade);
    // The event sits at the very end of Show, when the cover is fully opaque, and is added before
    // the clip is handed over. Hide has no such event.
    show.AddEvent(fade, "End_Animation");
    clips.AddClip(show);
    clips.AddClip(FadeWithTouch("Hide", 1, 0, fade));
    FixBackground& cover = node.AddComponent<FixBackground>();
    cover.animationFix = &clips;
    cover.canvasGroup = &group;
    // The name has to match the event's exactly, as it is the only link between the clip and this
    // handler.
    clips.AddEventHandler("End_Animation", [&cover] { cover.End_Animation(); });
    return cover;
}

// Encodes one code point in one to four bytes: the first carries the length mark and the top bits,
// each further one six bits after 0x80. For example 0xF349 falls in the three-byte range and gives
// EF 8D 89.
std::string UiFactory::Utf8(char32_t codePoint) {
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace halden
