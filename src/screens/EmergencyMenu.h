// The emergency screen: one button per kind of emergency, each of which
// reports the press, sends the user's medical profile and position to the
// civil-protection service and opens the dialler with 112; without a profile
// it also offers a button to the profile screen.
#pragma once

#include <string_view>

#include "shell/MainMenu.h"

namespace halden::engine {
class Text;
}

namespace halden {

class AppSavedData;

class EmergencyMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    engine::Text* headerLabel = nullptr;
    engine::Text* footerLabel = nullptr;
    engine::Node* createProfileButton = nullptr;

    // Texts in the current language, the note sized as a title.
    void SetLanguage();
    // Run by the header after a change of language: the texts are redrawn
    // behind the footer's cover.
    void ReloadLanguages();
    void FixLanguageAfterChange();

    // Buttons. 0 fire, 1 ambulance, 2 hiking; any other argument is the
    // general emergency.
    void Press_EmergencyNumber(int i);
    void Press_CreateProfile();

    void OnBackPressed() override {}

  protected:
    void Start() override;

  private:
    template <class T>
    T& Wired(T* field, std::string_view name) const;
    AppSavedData& SavedData() const;
};

}  // namespace halden
