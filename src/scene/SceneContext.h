// What the templates wire into the screens they build: the scene-lifetime
// objects (state, theme, skin, linkers, manager). Screens hold plain
// references to these, since they outlive every screen.
#pragma once

namespace halden {

class AppImageAndColors;
class AppSavedData;
class MenuManager;
class SessionData;
struct Linkers;
struct UIData;

struct SceneContext {
    AppSavedData& appSavedData;
    SessionData& sessionData;
    AppImageAndColors& theme;
    UIData& skin;
    Linkers& linkers;
    MenuManager& menuManager;
};

}  // namespace halden
