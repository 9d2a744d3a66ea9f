// The profile screen: the terms, the form and its pop-ups, the toggles, the
// text size, save and erase.
#include "screens/ProfileMenu.h"

#include <algorithm>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/ChangeFontSize.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MenuLinker.h"
#include "shell/PermitionsAndroid.h"
#include "shell/PopUp.h"
#include "shell/PopUpInsert.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/Translate.h"
#include "text/Utils.h"
#include "widgets/VellCalendar.h"

namespace halden {

namespace {

// Text sizes run from 0 to this value, which gives four steps.
constexpr int kLargestFontSize = 3;
// These two clips serve both the terms pop-up and the region toggles.
const std::string kShow(NameOf(API::AnimationsName::ShowNoEvent));
const std::string kHide(NameOf(API::AnimationsName::HideNoEvent));

void Report(const std::string& label) {
    FirebaseControler::Report("APP_Menu", "Profile", label);
}

}  // namespace

// Creation.

void ProfileMenu::Start() {
    MainMenu::Start();
    Wired(header, "header").Set_ReloadLanguage([this] { ReloadLanguages(); });
    // The stored form is drawn before the terms are looked at, so the fields already hold their
    // values when an accepted choice shows them.
    Draw_Menu();
    Wired(permitionBtn, "permitionBtn").SetActive(true);
    if (SavedData().acceptTermsAndConditions) {
        // A consent stored earlier takes the same path as a press on accept, which shows the form
        // and sets the texts and sizes. Without one, those steps wait until the user answers the
        // pop-up.
        Check_AcceptedTermsAndCodition(true);
    } else {
        ShowTermsPopUp();
    }
}

// Copies the stored form to the screen, overwriting whatever was typed but not saved. It runs at
// the start and again after an erase, when the form it reads is already empty.
void ProfileMenu::Draw_Menu() {
    const API::UserForm& form = SavedData().userForm;
    for (const Field& field : Fields()) {
        // field.text is a pointer to a member of UserForm, so one loop reaches every text of the
        // form through the table in Fields.
        Wired(field.input, field.name).SetText(form.*field.text);
    }
    Wired(birthDateText, "birthDateText").SetText(form.userBirthdate);
    // The date is kept as a value beside its text, because saving formats this value and does not
    // parse the text.
    birthDate = form.userBirthDateTime;
    ShowBirthDate(form.userBirthdate, birthDate);
    SetToggle(outerIsleWarningCanvas, form.warningsOI);
    SetToggle(northCoastWarningCanvas, form.warningsNS);
    SetToggle(mountainRegionWarningCanvas, form.warningsUP);
    SetToggle(southRegionWarningCanvas, form.warningsSS);
}

// Terms.

void ProfileMenu::Press_AcceptTC() {
    Check_AcceptedTermsAndCodition(true);
}

void ProfileMenu::Press_NotAcceptTC() {
    Check_AcceptedTermsAndCodition(false);
}

void ProfileMenu::Press_ShowTermsAgain() {
    ShowTermsPopUp();
}

// Both answers to the terms pop-up and a stored consent pass through here. The texts and sizes
// come last because the choice changes which nodes are active.
void ProfileMenu::Check_AcceptedTermsAndCodition(bool isAccepted) {
    FirebaseControler::Report(
        "APP_Menu", "Halden",
        isAccepted ? "B_AcceptTermsAndCondition" : "B_NotAcceptTermsAndCondition");
    Draw_MenuAfterChoice(isAccepted);
    SetLanguage();
    FixSizes();
}

// Applies a choice to the pop-up, the saved data and the visible nodes. Confirming an erase also
// comes here with false, so erasing the profile withdraws the consent as well.
void ProfileMenu::Draw_MenuAfterChoice(bool isAccepted) {
    // The hide clip plays only when the pop-up is fully shown; a stored consent or an erase from
    // the form can arrive here while it is hidden.
    if (Wired(popTCCanvas, "popTCCanvas").Alpha() == 1.0f) {
        Wired(popTCAnimation, "popTCAnimation").Play(kHide);
    }
    AppSavedData& saved = SavedData();
    saved.acceptTermsAndConditions = isAccepted;
    if (!isAccepted) {
        // The form must be cleared before Draw_Menu, which reads it, and both must come before
        // SaveData, so that the refusal and the empty form are stored together.
        saved.ClearUserForm();
        // What is erased leaves the screen too, so a later save cannot store it again.
        Draw_Menu();
    }
    saved.SaveData();
    // The two groups are opposites: the form's nodes show after consent, the refusal's nodes
    // without it. Their entries are used without a null check, so neither list may hold a null.
    for (engine::Node* node : inputFieldsTC) {
        node->SetActive(isAccepted);
    }
    for (engine::Node* node : termsRefusedObjects) {
        node->SetActive(!isAccepted);
    }
}

void ProfileMenu::Press_GoToTermsAndCondition() {
    Report("B_TermsAndCondition");
    Utils::OpenURL(SavedData().HALDEN_Contact.URLTermsAndConditions);
}

void ProfileMenu::ShowTermsPopUp() {
    Wired(popTCAnimation, "popTCAnimation").Play(kShow);
}

// Language and layout.

void ProfileMenu::SetLanguage() {
    const std::string text = Translate::This("PROFILE_MENU_TC");
    // A result equal to the key means there is no translation, and the label is then left empty.
    Wired(labelChangeText, "labelChangeText").SetText(text == "PROFILE_MENU_TC" ? "" : text);
}

void ProfileMenu::ReloadLanguages() {
    Wired(Wired(footer, "footer").fixBackground, "cover").Show([this] {
        FixLanguageAfterChange();
    });
}

void ProfileMenu::FixLanguageAfterChange() {
    SetLanguage();
    FixSizes();
}

// Text size.

void ProfileMenu::Press_AddFontSize() {
    StepFontSize(1, "B_BiggerLetterSize");
}

void ProfileMenu::Press_MinusFontSize() {
    StepFontSize(-1, "B_SmallerLetterSize");
}

// Stores the new size at once, but leaves the resizing of the texts to the cover's callback.
void ProfileMenu::StepFontSize(int step, const char* label) {
    Report(label);
    AppSavedData& saved = SavedData();
    // The clamp keeps the size within 0 to 3: a step up from 3 gives 4 and returns to 3, a step
    // down from 0 gives -1 and returns to 0.
    saved.fontSize = std::clamp(saved.fontSize + step, 0, kLargestFontSize);
    saved.SaveData();
    Wired(Wired(footer, "footer").fixBackground, "cover").Show([this] { ResizeText(); });
}

void ProfileMenu::ResizeText() {
    for (halden::ChangeFontSize* text : changeFontSizes) {
        text->UpdateFontSize();
    }
    // The layout is fixed only after every listed text has its new size.
    FixSizes();
}

// Input pop-up.

void ProfileMenu::Press_InputField(engine::InputField& input) {
    // The table is kept in a local because Fields builds a new vector on each call; both ends of
    // the search and the entry found must belong to the same one.
    const std::vector<Field> fields = Fields();
    // The input is recognised by its address, so it must be the very object wired to this screen.
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&input](const Field& field) { return field.input == &input; });
    // An input that is not in the table is treated as the user name, since reading the end
    // iterator would be undefined.
    const API::ProfileText profileText =
        found == fields.end() ? API::ProfileText::USER_NAME : found->profileText;
    Wired(popUpInsert, "popUpInsert").InitPopUp(profileText, &input);
    Report("I_" + input.Name());
}

void ProfileMenu::OnBackPressed() {
    // The back button closes the input pop-up only when it is fully opaque; while it is fading or
    // hidden, the press does nothing.
    if (Wired(popUpInsertCanvasGroup, "popUpInsertCanvasGroup").Alpha() == 1.0f) {
        Wired(popUpInsert, "popUpInsert").Press_Close();
    }
}

// Birth date.

void ProfileMenu::Press_Calendar() {
    Report("B_BirthDate");
    const DateTime stored = SavedData().userForm.userBirthDateTime;
    // Year 1 stands for no date chosen, so the calendar then opens on the current day instead.
    Wired(vellCalendar, "vellCalendar")
        .Show(stored.Year() == 1 ? DateTime::Now() : stored, VellCalendar::ReturnFormat::Date,
              [this](DateTime date) { Get_Data(date); });
}

// A picked date changes only the screen and birthDate; the stored form keeps its old date until
// Press_SaveForm.
void ProfileMenu::Get_Data(DateTime date) {
    birthDate = date;
    Wired(birthDateText, "birthDateText").SetText(DateText(date));
    ShowBirthDate(SavedData().userForm.userBirthdate, birthDate);
}

std::string ProfileMenu::DateText(DateTime date) {
    // 5 March 1990 becomes "05-03-1990".
    return CompositeFormat::Format("{0:00}-{1:00}-{2:0000}", date.Day(), date.Month(), date.Year());
}

void ProfileMenu::ShowBirthDate(const std::string& text, DateTime date) {
    // The date text and its label share one place, and exactly one of them is active. Either a
    // stored text or a date outside year 1 is enough to show the text. Press_SaveForm later reads
    // this active state to decide whether there is a date to store.
    const bool shown = !text.empty() || date.Year() != 1;
    Wired(birthDateText, "birthDateText").GetNode().SetActive(shown);
    Wired(birthDateLabel, "birthDateLabel").GetNode().SetActive(!shown);
}

// Region toggles.

void ProfileMenu::Press_Notification(int i) {
    // ToggleOf sends any other number to the north coast, so without this check an argument of 4
    // would switch that region.
    if (i < 0 || i > 3) {
        return;
    }
    const Toggle toggle = ToggleOf(i);
    // Read before a clip starts, because this state picks both the report and the clip. Button 0
    // while on reports "N_UnregisterSouthShore" and plays the hide clip.
    const bool on = IsOn(Wired(toggle.canvas, "toggle canvas"));
    Report(std::string(on ? "N_Unregister" : "N_Register") + toggle.region);
    // No flag is written here: the canvas's alpha is the toggle's state, read back at the next
    // press and when the form is saved.
    Wired(toggle.animation, "toggle animation").Play(on ? kHide : kShow);
}

ProfileMenu::Toggle ProfileMenu::ToggleOf(int i) const {
    switch (i) {
        case 0:
            return {southRegionWarningCanvas, southRegionWarningAnimation, "SouthShore"};
        case 1:
            return {outerIsleWarningCanvas, outerIsleWarningAnimation, "OuterIsle"};
        case 2:
            return {mountainRegionWarningCanvas, mountainRegionWarningAnimation, "Uplands"};
        default:
            return {northCoastWarningCanvas, northCoastWarningAnimation, "NorthShore"};
    }
}

bool ProfileMenu::IsOn(const engine::CanvasGroup& canvas) {
    // SetToggle writes exactly 1.0 or 0.0, so the exact comparison holds; a toggle caught halfway
    // through a fade counts as off.
    return canvas.Alpha() == 1.0f;
}

void ProfileMenu::SetToggle(engine::CanvasGroup* canvas, bool on) const {
    Wired(canvas, "toggle canvas").SetAlpha(on ? 1.0f : 0.0f);
}

// Save and erase.

void ProfileMenu::Press_SaveForm() {
    // Gathers the form from the screen, the reverse of Draw_Menu. A value added to one of the two
    // methods needs its counterpart in the other, or it is lost on saving or not shown on return.
    Report("B_SaveData");
    AppSavedData& saved = SavedData();
    API::UserForm& form = saved.userForm;
    for (const Field& field : Fields()) {
        form.*field.text = Wired(field.input, field.name).GetText();
    }
    const engine::Text& shownDate = Wired(birthDateText, "birthDateText");
    // The stored text is formatted again from birthDate, so it agrees with the date stored beside
    // it. When the date text is hidden or empty, an empty text is stored.
    form.userBirthdate = shownDate.GetNode().ActiveSelf() && !shownDate.GetText().empty()
                             ? DateText(birthDate)
                             : std::string();
    form.userBirthDateTime = birthDate;
    form.warningsOI = IsOn(Wired(outerIsleWarningCanvas, "outerIsleWarningCanvas"));
    form.warningsNS = IsOn(Wired(northCoastWarningCanvas, "northCoastWarningCanvas"));
    form.warningsUP = IsOn(Wired(mountainRegionWarningCanvas, "mountainRegionWarningCanvas"));
    form.warningsSS = IsOn(Wired(southRegionWarningCanvas, "southRegionWarningCanvas"));
    // Registration comes after the form and its region choices are filled in. When there is no
    // instance it is skipped, and the profile is still saved.
    if (FirebaseControler* firebase = FirebaseControler::Instance.Get()) {
        firebase->RegisterFirebase();
    }
    // The data is stored before the message that says so appears.
    saved.SaveData();
    OpenMenuOfType<PopUp>(Wired(popUp, "popUp"))
        .ShowOneButtonPopUp(
            PopUp::Icon::Correct, "MESSAGE_PROFILE_SAVED", "OK", [this] { ClosePopUp(); }, true);
}

void ProfileMenu::Press_EraseData() {
    Report("B_EraseData");
    // Nothing is erased yet; only the callback for "YES" leads to the erase. The callbacks hold
    // this screen's pointer, so it must outlive the pop-up.
    OpenMenuOfType<PopUp>(Wired(popUp, "popUp"))
        .ShowTwoButtonsPopUp(
            PopUp::Icon::Warning, "QUESTION_DO_YOU_WHANT_TO_DELETE", "YES", "NO",
            [this] { ConfirmEraseData(); }, [this] { ClosePopUp(); }, false);
}

void ProfileMenu::ConfirmEraseData() {
    // An erase is handled as a refusal of the terms: it clears and saves the form, redraws it and
    // hides the input fields.
    Draw_MenuAfterChoice(false);
}

void ProfileMenu::ClosePopUp() {
    DestroyMenuInStack(Wired(popUp, "popUp"), true);
}

// Permissions.

void ProfileMenu::Press_Permitions() {
    Report("B_Permitions");
    Wired(permitionsAndroid, "permitionsAndroid").GoTo_PermissionSettings();
}

// Helpers.

std::vector<ProfileMenu::Field> ProfileMenu::Fields() const {
    using ProfileText = API::ProfileText;
    using UserForm = API::UserForm;
    // The one table that ties each input to its scene name, its pop-up kind and its place in the
    // stored form. Drawing, saving and the input pop-up all read it, so a new text field is added
    // here once. The birth date and the region toggles are not text inputs and are handled
    // separately.
    return {
        {userNameInput, "userNameInput", ProfileText::USER_NAME, &UserForm::userName},
        {phoneNumberInput, "phoneNumberInput", ProfileText::USER_PHONE, &UserForm::userPhoneNumber},
        {emailInput, "emailInput", ProfileText::USER_EMAIL, &UserForm::userEmail},
        {knowDiseasesInput, "knowDiseasesInput", ProfileText::KNOWN_DISEASES,
         &UserForm::userKnowDiseases},
        {allergiesInput, "allergiesInput", ProfileText::ALLERGIES, &UserForm::userAllergies},
        {medicationInput, "medicationInput", ProfileText::MEDICATIONS_REGULARLY,
         &UserForm::userMedicationsRegularly},
        {bloodTypeInput, "bloodTypeInput", ProfileText::BLOOD_TYPE, &UserForm::userTypeofBlood},
        {emergencyNameInput, "emergencyNameInput", ProfileText::EMERGENCY_NAME,
         &UserForm::userEmergencyContactName},
        {emergencyPhoneNumberInput, "emergencyPhoneNumberInput", ProfileText::EMERGENCY_PHONE,
         &UserForm::userEmergencyContactPhoneNumber},
    };
}

template <class T>
T& ProfileMenu::Wired(T* field, std::string_view name) const {
    // The name is passed along with the field because a pointer cannot tell which scene entry it
    // came from.
    return SceneWiring::Required(field, *this, "ProfileMenu", name);
}

AppSavedData& ProfileMenu::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

}  // namespace halden
