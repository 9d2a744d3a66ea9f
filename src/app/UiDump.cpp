/*
 * Writes a snapshot of the scene as one JSON object: the time, the menu stack and the drawn nodes
 * in drawing order. Write owns the single JsonWriter and passes it to the helpers, so the order of
 * calls is the order of the output, and each helper has to close what it opens. The nodes come
 * from the draw list, so the layout is rebuilt before that list is made.
 */
#include "app/UiDump.h"

#include <algorithm>
#include <cmath>

#include "app/EventStream.h"
#include "app/TypeName.h"
#include "engine/Button.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "shell/MenuManager.h"

namespace halden {

std::string UiDump::Write(engine::Scene& scene) {
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(EventStream::Seconds(scene.Time()));
    WriteStack(scene, writer);
    writer.Key("nodes");
    writer.BeginArray();
    // The rectangles written for each node depend on this; with a stale layout they would show old
    // positions.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    for (const engine::DrawItem& item : engine::DrawList::Build(scene.Root())) {
        WriteNode(item, writer);
    }
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

std::string UiDump::HexColor(const engine::Color& color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const float channel : {color.r, color.g, color.b, color.a}) {
        // Clamped first, so that the value fits two hex digits and both table lookups stay in
        // range. A channel of 0.5 gives 127.5, rounded to 128 and written as "80".
        const int byte = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

void UiDump::WriteStack(engine::Scene& scene, json::JsonWriter& writer) {
    writer.Key("stack");
    writer.BeginArray();
    // Without a manager the array is still written, empty, so readers find the key either way.
    if (const auto* manager = scene.Root().GetComponentInChildren<MenuManager>(true)) {
        for (const Menu* menu : manager->menuStack) {
            writer.BeginObject();
            writer.Key("class");
            writer.String(TypeName::Of(*menu));
            writer.Key("active");
            writer.Bool(menu->GetNode().ActiveInHierarchy());
            writer.EndObject();
        }
    }
    writer.EndArray();
}

void UiDump::WriteNode(const engine::DrawItem& item, json::JsonWriter& writer) {
    const engine::Node& node = *item.node;
    writer.BeginObject();
    writer.Key("path");
    writer.String(node.Path());
    writer.Key("components");
    writer.BeginArray();
    for (const auto& component : node.Components()) {
        writer.String(TypeName::Of(*component));
    }
    writer.EndArray();
    const auto* text = node.GetComponent<engine::Text>();
    if (text) {
        writer.Key("text");
        writer.String(text->PlainText());
    }
    writer.Key("alpha");
    // This is the alpha of the groups; the graphic's own is the last pair of digits in "color".
    writer.Float(item.group.alpha);
    writer.Key("interactable");
    writer.Bool(IsInteractable(node, item.group.interactable));
    const engine::ScreenRect rect = item.rect.ScreenBounds();
    writer.Key("rect");
    writer.BeginArray();
    for (const float value : {rect.x, rect.y, rect.width, rect.height}) {
        writer.Float(value);
    }
    writer.EndArray();
    const auto* image = node.GetComponent<engine::Image>();
    // An image takes precedence over a text on the same node. The cast gives both branches a
    // common type, and the result is null when the node has neither, which leaves "color" out.
    const engine::Graphic* graphic = image ? static_cast<const engine::Graphic*>(image) : text;
    if (graphic) {
        writer.Key("color");
        writer.String(HexColor(graphic->GetColor()));
    }
    if (image && image->GetSprite()) {
        writer.Key("sprite");
        writer.String(image->GetSprite()->name);
    }
    writer.EndObject();
}

// The groups above must allow it, and so must the node's own control.
bool UiDump::IsInteractable(const engine::Node& node, bool groupsAllow) {
    const auto* button = node.GetComponent<engine::Button>();
    const auto* field = node.GetComponent<engine::InputField>();
    // A button decides if there is one, then an input field; a node with neither counts as
    // willing, so the groups alone settle its result.
    const bool own = button ? button->Interactable() : !field || field->Interactable();
    return groupsAllow && own;
}

}  // namespace halden
