// The node tree of a contact's row.
#include "scene/SecoundContactPrefabTemplate.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/ListRows.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"

namespace halden {

// Describes how one contact row is put together: the lambda gets a root node, adds the row
// component, points it at the saved data and the theme, and puts a button on the same root that
// hands a press to the row. The lambda keeps only a reference to the context, so the context must
// outlive the template.
engine::Template<SecoundContactPrefab> SecoundContactPrefabTemplate::Make(
    const SceneContext& context) {
    return engine::Template<SecoundContactPrefab>(
        "ContactRow", [&context](engine::Node& root) -> SecoundContactPrefab& {
            const Palette palette(context.theme, context.skin);
            auto& row = root.AddComponent<SecoundContactPrefab>();
            row.appSavedData = &context.appSavedData;
            row.appImageAndColors = &context.theme;
            row.background = &ListRows::Background(root, palette);
            ListRows::Column(root, {40, ListRows::kArrowWidth, 28, 28}, 0);
            root.AddComponent<engine::Button>().onClick.AddListener(
                [&row] { row.Press_Contact(); });
            // Follow hands back the same rich text with its type kept, so the size follower is
            // attached and the pointer stored in one step.
            row.text = &TextSizing::Follow(UiFactory::RichLabel(root, "Text", 38, palette.Ink(),
                                                                engine::TextAnchor::MiddleLeft),
                                           API::TextType::Text, context);
            ListRows::Arrow(root, palette);
            return row;
        });
}

}  // namespace halden
