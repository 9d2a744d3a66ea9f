// What every main screen's template carries around its own content: the page,
// the header at the top, the footer's tab bar at the bottom, and the footer's
// full-screen cover over everything, opaque when the screen is created so
// that the layout settles unseen. Build it into the screen's root before the
// content; Finish it after, so the cover is drawn last.
#pragma once

#include "engine/Node.h"

namespace halden {

class FixBackground;
class Footer;
class Header;
class MainMenu;
struct SceneContext;

class MainScreenFrame {
  public:
    static constexpr float kHeaderHeight = 190;
    static constexpr float kFooterHeight = 200;
    // Clip lengths: the cover's fade, and a footer tab's highlight.
    static constexpr float kCoverFade = 0.25f;
    static constexpr float kHighlightFade = 0.2f;

    // Canvas, page, header, content area (returned) and footer bar; wires the
    // screen's theme, area, header and footer.
    static engine::Node& Build(engine::Node& root, MainMenu& screen, const SceneContext& context);
    // The cover, over the content.
    static void Finish(engine::Node& root, MainMenu& screen, const SceneContext& context);
};

}  // namespace halden
