// The top bar every main screen carries: back arrow, language flags, reload,
// emergency and about buttons, the marker of stored content and the update
// banner. Screens register what back, a reload and a language change do on
// them; each press is reported to analytics before it acts.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class Image;
class Node;
class RichText;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;
class Footer;
class Menu;
class MenuLinker;
class SessionData;

class Header : public engine::Component {
  public:
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* warningLocalDate = nullptr;
    engine::Node* updateWarning = nullptr;
    engine::RichText* updateWarningText = nullptr;
    engine::Animation* laguageAnimation = nullptr;
    engine::CanvasGroup* safeZoneLanguage = nullptr;
    std::vector<engine::Image*> flagsImages;
    Footer* footer = nullptr;
    const MenuLinker* emergencyMenu = nullptr;
    const MenuLinker* haldenMenu = nullptr;
    const MenuLinker* loadingPop = nullptr;
    Menu* currentMenu = nullptr;
    std::function<void()> pressBack;
    std::function<void()> reloadAction;
    std::function<void()> reloadLanguage;

    // What the screen registers at its start.
    void Set_BackFunction(std::function<void()> _pressBack);
    void Set_ReloadFunction(std::function<void()> _reloadAction);
    void Set_ReloadLanguage(std::function<void()> _reloadLanguage);

    void Draw_Flags();

    // Buttons.
    void Press_OnBack();
    void Press_SelectLanguage(int index);
    void Press_Emergency();
    void Press_Halden();
    void Press_LoadOnlineData();
    void Press_UpdateApp();

    // Outcomes of a reload.
    void Correct_Data();
    void Error_GetData();

  protected:
    void Start() override;

  private:
    void ToggleLanguageList();
    void ChooseLanguage(int index);
    void SetLanguageListOpen(bool open);
    void GoWithoutTab(const MenuLinker* linker, const char* label);
    void RemoveLoadingPopUp();
    Menu& CurrentMenu() const;
    SessionData& Session() const;
};

}  // namespace halden
