// The start-up screen: shows the title while it asks once for the location
// permission and downloads the content, then hands over to the first working
// screen (the emergency screen, or the one a tapped notification asked for).
// A failed download offers to repeat it, or to go on with stored content;
// its SOS button works before anything is loaded.
#pragma once

#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "shell/Menu.h"
#include "text/DeviceLanguage.h"

namespace halden::engine {
class Animation;
class Node;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;
class FixBackground;
class MenuLinker;
class PermitionsAndroid;
class SessionData;

class SplashMenu : public Menu {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;
    engine::Animation* loading = nullptr;
    std::string loadingClip = "Loading";  // the clip `loading` plays while content loads
    engine::Text* loadingText = nullptr;  // shown only while a download runs
    // Where the loading text was: a way to repeat the download once a failed
    // download's pop-up has been closed without an answer.
    engine::Node* repeatButton = nullptr;
    engine::Text* splashLabel = nullptr;
    PermitionsAndroid* permitionsAndroid = nullptr;
    FixBackground* fixBackground = nullptr;
    const MenuLinker* notificationMenu = nullptr;
    const MenuLinker* warningMenu = nullptr;
    const MenuLinker* emergencyMenu = nullptr;
    const MenuLinker* popUp = nullptr;

    static constexpr double kPermissionDelay = 0.5;

    // The flow, in the order it runs.
    void Check_Permission();
    void Accept_Permission();
    engine::Routine Check_OnlineData();
    void Active_Continue();
    void Error_GetData();
    void ReloadMenu();
    void Change_Menu();
    void Go_To_Menu();

    // Buttons.
    void Press_SOS();
    void SetLanguage(DeviceLanguage language);
    void UseLocalData();

    void OnBackPressed() override {}

  protected:
    void Start() override;

  private:
    DeviceLanguage StartLanguage() const;
    void ShowTitle();
    void ShowDownloading(bool downloading);
    void OfferRepeatOnScreen();
    void RecordFirstRun();
    void OfferRepeat();
    void OfferRepeatOrStoredContent();
    template <class T>
    T& Wired(T* field, std::string_view name) const;
    AppSavedData& SavedData() const;
    SessionData& Session() const;

    bool downloading_ = false;
};

}  // namespace halden
