// Texts sized by the user's text-size level.
#include "scene/TextSizing.h"

#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "scene/SceneContext.h"
#include "shell/ChangeFontSize.h"

namespace halden {

// Puts a ChangeFontSize on the text's own node and gives it the saved data, theme, text and kind
// it needs to choose and set the size.
void TextSizing::Attach(engine::Text& text, API::TextType kind, const SceneContext& context) {
    auto& size = text.GetNode().AddComponent<ChangeFontSize>();
    size.appSavedData = &context.appSavedData;
    size.appImageAndColors = &context.theme;
    size.textToUpdate = &text;
    size.textType = kind;
}

}  // namespace halden
