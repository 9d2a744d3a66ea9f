// The node tree of the notifications screen.
#include "scene/NotificationMenuTemplate.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/MainScreenFrame.h"
#include "scene/NotificationPrefabTemplate.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "text/TranslateText.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the notifications screen inside the area that the main screen frame returns: a heading
// band of this height, the list filling the rest, and a centred panel for the empty case. The
// builders store pointers to the list and the panel in the screen component, which works on them
// later, and the share button calls back into it. The template keeps a reference to the context,
// and the screen a pointer into it, so the context must outlive both.
constexpr float kHeadingHeight = 150;

void BuildHeading(Node& area, NotificationMenu& screen, const Palette& palette) {
    engine::Text& title =
        UiFactory::Label(area, "Title", "", 46, palette.Main(), TextAnchor::MiddleLeft);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), 50, 0, 800, kHeadingHeight);
    // The label is created empty; its words are looked up by this tag, so they follow the
    // translation.
    title.GetNode().AddComponent<TranslateText>().translationTag = "NOTIFICATION_MENU_TITLE";
    engine::Button& share = UiFactory::ButtonPanel(area, "ShareButton", palette.Main());
    // On a layout 1080 wide this puts the left edge at 920 and the right at 1030, keeping the
    // title's 50 margin. Vertically it spans 20 to 130, inside the 150 heading.
    UiFactory::Box(share.GetNode(), 1080 - 50 - 110, 20, 110, 110);
    UiFactory::Fill(UiFactory::Picture(share.GetNode(), "Icon", palette.Picture(SpriteSheet::Share),
                                       engine::Color::White())
                        .GetNode(),
                    20, 20, 20, 20);
    share.onClick.AddListener([&screen] { screen.Press_Share(); });
}

void BuildEmptyPanel(Node& area, NotificationMenu& screen, const Palette& palette) {
    Node& panel = area.CreateChild("NoNotification");
    UiFactory::Centred(panel, 900, 400, 0, -40);
    engine::Image& icon = UiFactory::Picture(
        panel, "Icon", palette.Picture(SpriteSheet::NotificationMenu), palette.Muted());
    // Centred in the 900 wide panel: (900 - 200) / 2 = 350. The message starts at 230, 30 below
    // the icon, and ends at 380 of the panel's 400.
    UiFactory::Box(icon.GetNode(), 350, 0, 200, 200);
    engine::Text& message = UiFactory::Label(panel, "Text", "", 40, palette.Muted());
    UiFactory::Box(message.GetNode(), 0, 230, 900, 150);
    message.GetNode().AddComponent<TranslateText>().translationTag = "NOTIFICATION_MENU_EMPTY";
    screen.noNotification = &panel;
}

}  // namespace

engine::Template<NotificationMenu> NotificationMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<NotificationMenu>(
        "NotificationMenu", [&context](Node& root) -> NotificationMenu& {
            const Palette palette(context.theme, context.skin);
            root.AddComponent<engine::Canvas>();
            NotificationMenu& screen = root.AddComponent<NotificationMenu>();
            // Main screens replace the stack: each carries its own header and footer.
            screen.resetMenuStackOnStart = true;
            screen.appSavedData = &context.appSavedData;
            Node& area = MainScreenFrame::Build(root, screen, context);
            BuildHeading(area, screen, palette);
            ListView& list = ListView::Build(area, "Notifications", 16, {30, 30, 10, 30});
            UiFactory::Fill(list.GetNode(), 0, kHeadingHeight, 0, 0);
            screen.notificationScroolContent = &list;
            screen.notificationPrefab = NotificationPrefabTemplate::Make(context);
            BuildEmptyPanel(area, screen, palette);
            MainScreenFrame::Finish(root, screen, context);
            return screen;
        });
}

}  // namespace halden
