#include "shell/SplashMenu.h"

#include <string>

#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Weak.h"
#include "shell/AppImageAndColors.h"
#include "shell/EmergencyCall.h"
#include "shell/FixBackground.h"
#include "shell/MenuLinker.h"
#include "shell/PermitionsAndroid.h"
#include "shell/PopUp.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/Translate.h"

namespace halden {

void SplashMenu::Start() {
    Menu::Start();
    GetScene().SetTargetFrameRate(60);
    Wired(appImageAndColors, "appImageAndColors").SetLanguage(StartLanguage(), false);
    ShowTitle();
    ShowDownloading(false);
    Invoke("Check_Permission", kPermissionDelay, [this] { Check_Permission(); });
}

// A stored language the app does not speak (a damaged or foreign data file)
// counts as no choice: the translation table's own start choice (the stored
// preference, the device's language or the default) stands, and is what the
// data file keeps from now on.
DeviceLanguage SplashMenu::StartLanguage() const {
    AppSavedData& saved = SavedData();
    const Translate* table = Translate::instance.Get();
    if (table && !table->IsAppLanguage(saved.language)) {
        engine::Log::Warning(
            "The stored language " + std::to_string(static_cast<int>(saved.language)) +
            " is not one of the app's; using " + std::string(NameOf(table->activeLanguage)));
        saved.language = table->activeLanguage;
    }
    return saved.language;
}

void SplashMenu::ShowTitle() {
    const int size =
        appImageAndColors->Get_FontSize(API::TextType::Title).SizeAt(SavedData().fontSize);
    Wired(splashLabel, "splashLabel").SetText(Translate::This("SPLASH_MENU_TEXT", size));
}

void SplashMenu::Check_Permission() {
    Wired(permitionsAndroid, "permitionsAndroid")
        .VerifyPermition(
            PermissionAndroid::Location, [this] { Accept_Permission(); },
            [this] { Accept_Permission(); });
}

void SplashMenu::Accept_Permission() {
    ShowDownloading(true);
    Wired(loading, "loading").Play(loadingClip);
    StartCoroutine(Check_OnlineData());
}

// The loading text while a download runs; once the repeat button has been
// offered, it takes the place of the animation and the text until the next
// download.
void SplashMenu::ShowDownloading(bool downloading) {
    downloading_ = downloading;
    if (loadingText) {
        loadingText->GetNode().SetActive(downloading);
    }
    if (downloading && repeatButton) {
        repeatButton->SetActive(false);
        Wired(loading, "loading").GetNode().SetActive(true);
    }
}

void SplashMenu::OfferRepeatOnScreen() {
    if (!downloading_ && repeatButton) {
        repeatButton->SetActive(true);
        Wired(loading, "loading").GetNode().SetActive(false);
    }
}

engine::Routine SplashMenu::Check_OnlineData() {
    co_await engine::WaitUntil{[] { return static_cast<bool>(GetOnlineData::Instance); }};
    // The loader outlives this screen: a main screen opened meanwhile (a
    // notification's, or the stored content chosen while a repeat runs)
    // ends it before the download does.
    GetOnlineData::Instance->GetAlldata(engine::WhileAlive(this, &SplashMenu::Active_Continue),
                                        engine::WhileAlive(this, &SplashMenu::Error_GetData));
}

void SplashMenu::Active_Continue() {
    if (!SavedData().userForm.firstTimeV2) {
        RecordFirstRun();
    }
    Change_Menu();
}

// All sub-region alerts are on until the user chooses otherwise; a refused
// location permission is recorded for the location cycle. The download saved
// the data file before these were set, so they are saved here: otherwise a
// restart without network would not know that content is stored, and would
// lose the alert defaults.
void SplashMenu::RecordFirstRun() {
    API::UserForm& form = SavedData().userForm;
    form.firstTimeV2 = true;
    form.warningsOI = form.warningsNS = form.warningsUP = form.warningsSS = true;
    SavedData().SaveData();
    const bool granted = permitionsAndroid->Check_Permission(PermissionAndroid::Location);
    engine::Log::Info(CompositeFormat::Format(
        "permitionsAndroid.Check_Permission(PermissionAndroid.Location) => {0}", granted));
    Session().rejectPermissionGPS = !granted;
}

void SplashMenu::Error_GetData() {
    loading->Stop();
    ShowDownloading(false);
    if (SavedData().userForm.firstTimeV2) {
        OfferRepeatOrStoredContent();
    } else {
        OfferRepeat();
    }
}

// Back or a tap outside may close this pop-up without an answer; the screen
// then keeps a way to repeat the download.
void SplashMenu::OfferRepeat() {
    PopUp& error = OpenMenuOfType<PopUp>(Wired(popUp, "popUp"));
    error.ShowOneButtonPopUp(
        PopUp::Icon::ServerError, "MESSAGE_SERVER_ERROR", "REPEAT", [this] { ReloadMenu(); }, true);
    error.onClose = engine::WhileAlive(this, &SplashMenu::OfferRepeatOnScreen);
}

void SplashMenu::OfferRepeatOrStoredContent() {
    OpenMenuOfType<PopUp>(Wired(popUp, "popUp"))
        .ShowTwoButtonsPopUp(
            PopUp::Icon::Warning, "MESSAGE_SERVER_ERROR_WITH_DATA", "CONTINUE", "REPEAT",
            [this] { UseLocalData(); }, [this] { ReloadMenu(); }, false);
}

void SplashMenu::ReloadMenu() {
    if (popUp && IsMenuEnabled(*popUp)) {
        DestroyMenuInStack(*popUp, true);
    }
    Accept_Permission();
}

// The run goes on with the content an earlier run stored: the pop-up goes,
// and the session remembers that what the screens show is not fresh.
void SplashMenu::UseLocalData() {
    if (popUp && IsMenuEnabled(*popUp)) {
        DestroyMenuInStack(*popUp, true);
    }
    Session().useLocalData = true;
    Change_Menu();
}

void SplashMenu::Change_Menu() {
    Wired(fixBackground, "fixBackground").Show([this] { Go_To_Menu(); });
}

void SplashMenu::Go_To_Menu() {
    Session().oldFooterMenu = API::FooterMenu::none;
    switch (Session().firebaseMenus) {
        case API::FirebaseMenus::Meteorologia:
            OpenMenu(MenuLinker::CarriedOr(Wired(warningMenu, "warningMenu"),
                                           Wired(emergencyMenu, "emergencyMenu")));
            break;
        case API::FirebaseMenus::Personalizada:
            OpenMenu(MenuLinker::CarriedOr(Wired(notificationMenu, "notificationMenu"),
                                           Wired(emergencyMenu, "emergencyMenu")));
            break;
        case API::FirebaseMenus::Normal:
            OpenMenu(Wired(emergencyMenu, "emergencyMenu"));
            break;
    }
}

void SplashMenu::Press_SOS() {
    EmergencyCall::Place(std::string(NameOf(API::EmergencyType::Geral)));
}

void SplashMenu::SetLanguage(DeviceLanguage language) {
    if (Translate::instance) {
        Translate::instance->SetLanguage(language);
    }
}

template <class T>
T& SplashMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "SplashMenu", name);
}

AppSavedData& SplashMenu::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

SessionData& SplashMenu::Session() const {
    return Wired(sessionData, "sessionData");
}

}  // namespace halden
