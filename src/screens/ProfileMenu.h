// The profile screen: the user's personal and medical form, kept on the
// phone only and sent by the emergency screen; the sub-regions whose
// warnings are pushed; the text-size buttons; the terms to accept before the
// form shows; the way to the app's permission settings; and erasing it all.
// Edits live on the screen until the save button stores them at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "shell/MainMenu.h"
#include "text/DateTime.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class InputField;
class Node;
class Text;
}  // namespace halden::engine

namespace halden {

class AppSavedData;
class ChangeFontSize;
class MenuLinker;
class PermitionsAndroid;
class PermitionsiOS;
class PopUpInsert;
class VellCalendar;

class ProfileMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    engine::Text* labelChangeText = nullptr;
    engine::InputField* userNameInput = nullptr;
    engine::InputField* phoneNumberInput = nullptr;
    engine::InputField* emailInput = nullptr;
    engine::InputField* knowDiseasesInput = nullptr;
    engine::InputField* allergiesInput = nullptr;
    engine::InputField* medicationInput = nullptr;
    engine::InputField* bloodTypeInput = nullptr;
    engine::InputField* emergencyNameInput = nullptr;
    engine::InputField* emergencyPhoneNumberInput = nullptr;
    engine::Text* birthDateLabel = nullptr;  // shown while no birth date is set
    engine::Text* birthDateText = nullptr;
    engine::CanvasGroup* popUpInsertCanvasGroup = nullptr;  // open at an opacity of exactly 1
    std::vector<engine::Node*> inputFieldsTC;               // shown once the terms are accepted
    // Shown while the terms are refused: the way back to them.
    std::vector<engine::Node*> termsRefusedObjects;
    engine::CanvasGroup* popTCCanvas = nullptr;
    engine::Animation* popTCAnimation = nullptr;
    engine::Node* permitionBtn = nullptr;
    // A toggle is on exactly when its group's opacity is 1.
    engine::CanvasGroup* northCoastWarningCanvas = nullptr;
    engine::Animation* northCoastWarningAnimation = nullptr;
    engine::CanvasGroup* mountainRegionWarningCanvas = nullptr;
    engine::Animation* mountainRegionWarningAnimation = nullptr;
    engine::CanvasGroup* southRegionWarningCanvas = nullptr;
    engine::Animation* southRegionWarningAnimation = nullptr;
    engine::CanvasGroup* outerIsleWarningCanvas = nullptr;
    engine::Animation* outerIsleWarningAnimation = nullptr;
    VellCalendar* vellCalendar = nullptr;
    std::vector<ChangeFontSize*> changeFontSizes;
    PopUpInsert* popUpInsert = nullptr;
    const MenuLinker* popUp = nullptr;
    PermitionsAndroid* permitionsAndroid = nullptr;
    PermitionsiOS* permitionsiOS = nullptr;  // carried for the scene; not used here

    DateTime birthDate;  // the date being edited

    // Buttons.
    void Press_GoToTermsAndCondition();
    void Press_AcceptTC();
    void Press_NotAcceptTC();
    void Press_ShowTermsAgain();
    void Press_AddFontSize();
    void Press_MinusFontSize();
    void Press_Calendar();
    // 0 SouthShore, 1 OuterIsle, 2 Uplands, 3 NorthShore; any other does nothing.
    void Press_Notification(int i);
    void Press_EraseData();
    void Press_SaveForm();
    void Press_InputField(engine::InputField& input);
    void Press_Permitions();

    // Callbacks.
    void Get_Data(DateTime date);
    void ConfirmEraseData();
    void ClosePopUp();
    void ReloadLanguages();

    // Steps.
    void Check_AcceptedTermsAndCodition(bool isAccepted);
    void Draw_MenuAfterChoice(bool isAccepted);
    void Draw_Menu();
    void SetLanguage();
    void FixLanguageAfterChange();
    void ResizeText();

    // The back key drops an edit in the input pop-up, and does nothing else.
    void OnBackPressed() override;

    // Day and month with two digits, the year with four: 07-03-1980.
    static std::string DateText(DateTime date);

  protected:
    void Start() override;

  private:
    struct Toggle {
        engine::CanvasGroup* canvas;
        engine::Animation* animation;
        const char* region;  // as the analytics labels name it
    };
    // An input of the form, the title of its pop-up and the text it edits.
    struct Field {
        engine::InputField* input;
        const char* name;
        API::ProfileText profileText;
        std::string API::UserForm::*text;
    };

    Toggle ToggleOf(int i) const;
    std::vector<Field> Fields() const;
    static bool IsOn(const engine::CanvasGroup& canvas);
    void SetToggle(engine::CanvasGroup* canvas, bool on) const;
    void ShowBirthDate(const std::string& text, DateTime date);
    void StepFontSize(int step, const char* label);
    void ShowTermsPopUp();
    template <class T>
    T& Wired(T* field, std::string_view name) const;
    AppSavedData& SavedData() const;
};

}  // namespace halden
