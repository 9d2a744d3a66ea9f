// The about screen: the app's version, the civil-protection service's
// contact texts and six links (write to the service, call it, its web site,
// its data-protection policy, its terms, and the maker's site). Each link
// reports its press before it hands the user over.
#pragma once

#include <string_view>

#include "data/API.h"
#include "shell/MainMenu.h"

namespace halden::engine {
class Text;
}

namespace halden {

class AppSavedData;

class HaldenMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    engine::Text* version = nullptr;
    engine::Text* emailText = nullptr;
    engine::Text* phoneText = nullptr;
    engine::Text* websiteText = nullptr;

    // Buttons.
    void Press_Email();
    void Press_Phone();
    void Press_Site();
    void Press_DataProtection();
    void Press_TC();
    void Press_Vellsoft();

    void OnBackPressed() override {}

  protected:
    // The texts are drawn once: the screen registers no header callback.
    void Start() override;

  private:
    static void Report(std::string_view label);
    template <class T>
    T& Wired(T* field, std::string_view name) const;
    const API::HaldenContact& Service() const;
};

}  // namespace halden
