// The node tree of a notification's item.
#include "scene/NotificationPrefabTemplate.h"

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/ListRows.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"

namespace halden {

// Builds one notification's row: a background and a column of title, text and date, with pointers
// to each handed to the item component so that it can fill them in. The labels start without
// content. The item also keeps pointers to the saved data and the theme, so the context must
// outlive every row as well as the template.
engine::Template<NotificationPrefab> NotificationPrefabTemplate::Make(const SceneContext& context) {
    return engine::Template<NotificationPrefab>(
        "NotificationItem", [&context](engine::Node& root) -> NotificationPrefab& {
            const Palette palette(context.theme, context.skin);
            auto& item = root.AddComponent<NotificationPrefab>();
            item.appSavedData = &context.appSavedData;
            item.appImageAndColors = &context.theme;
            item.backgroundNotification = &ListRows::Background(root, palette);
            ListRows::Column(root, {40, 40, 30, 30}, 12);
            // The column stacks its children in the order they are created, so title, text and
            // date must be built in this sequence.
            item.titleNotification =
                &TextSizing::Follow(UiFactory::Label(root, "NotificationTitle", "", 40,
                                                     palette.Main(), engine::TextAnchor::UpperLeft),
                                    API::TextType::Text, context);
            item.titleNotification->SetStyle(engine::FontStyle::Bold);
            item.textNotification = &TextSizing::Follow(
                UiFactory::RichLabel(root, "NotificationText", 36, palette.Ink(),
                                     engine::TextAnchor::UpperLeft),
                API::TextType::Text, context);
            // Sized as Info text, unlike the title and body, which both follow the Text type.
            item.dateNotification = &TextSizing::Follow(
                UiFactory::Label(root, "NotificationDate", "", 30, palette.Muted(),
                                 engine::TextAnchor::UpperRight),
                API::TextType::Info, context);
            return item;
        });
}

}  // namespace halden
