// The node tree of a contact kind's row.
#include "scene/FirstContactPrefabTemplate.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "scene/ListRows.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"

namespace halden {

// Builds a contact kind's row of fixed height, with an icon, a title that takes the width between
// icon and arrow, and the arrow itself. The builder captures the context by reference and the row
// keeps pointers into it, so the context's data must outlive both. The whole row is one button
// that calls the row's own press method.
engine::Template<FirstContactPrefab> FirstContactPrefabTemplate::Make(const SceneContext& context) {
    return engine::Template<FirstContactPrefab>(
        "KindRow", [&context](engine::Node& root) -> FirstContactPrefab& {
            const Palette palette(context.theme, context.skin);
            auto& row = root.AddComponent<FirstContactPrefab>();
            row.appSavedData = &context.appSavedData;
            row.appImageAndColors = &context.theme;
            row.background = &ListRows::Background(root, palette);
            root.AddComponent<engine::LayoutElement>().preferredHeight = 150;
            root.AddComponent<engine::Button>().onClick.AddListener(
                [&row] { row.Press_Contact(); });
            row.icon = &UiFactory::Picture(root, "Icon", {}, palette.Main());
            // 25 + 100 + 25 = 150, the row's preferred height, so the icon sits in the middle.
            UiFactory::Box(row.icon->GetNode(), 30, 25, 100, 100);
            row.text = &TextSizing::Follow(UiFactory::Label(root, "Title", "", 40, palette.Ink(),
                                                            engine::TextAnchor::MiddleLeft),
                                           API::TextType::Text, context);
            // The title starts 30 after the icon, which ends at 130, and leaves the arrow's width
            // free at the right.
            UiFactory::Fill(row.text->GetNode(), 160, 0, ListRows::kArrowWidth, 0);
            ListRows::Arrow(root, palette);
            return row;
        });
}

}  // namespace halden
