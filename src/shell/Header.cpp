/*
 * Turns presses on the top bar into screen changes, language changes and reloads, and runs the
 * callbacks the screen has registered for them. Screen changes go through the footer, so they get
 * the same cover and freeze as a tab press. A reload runs behind a pop-up that either outcome
 * removes. The session carries the stored-content flag and the tab selection from screen to
 * screen.
 */
#include "shell/Header.h"

#include <string>

#include "data/FirebaseControler.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Weak.h"
#include "platform/Settings.h"
#include "shell/AppImageAndColors.h"
#include "shell/Footer.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "text/Translate.h"
#include "text/Utils.h"

namespace halden {

namespace {

// Shared by all header events, so that they differ only in their label.
void Report(const std::string& label) {
    FirebaseControler::Report("APP_UI", "Header", label);
}

std::string AnimationName(API::AnimationsName name) {
    return std::string(NameOf(name));
}

}  // namespace

void Header::Start() {
    Draw_Flags();
    SessionData& session = Session();
    // The marker, the banner and its text are optional: a header without them skips the step,
    // while a missing theme or session throws.
    if (warningLocalDate) {
        warningLocalDate->SetActive(session.useLocalData);
    }
    if (updateWarning) {
        const bool newer = session.Check_AppVersion();
        updateWarning->SetActive(newer);
        // The table translates plain texts only; this rich one is filled here.
        if (newer && updateWarningText) {
            updateWarningText->SetText(Translate::This("UPDATEAPP"));
        }
    }
}

// A later registration replaces the earlier one, and an empty function turns the action off,
// because each caller tests it first. The same holds for the two setters below.
void Header::Set_BackFunction(std::function<void()> _pressBack) {
    pressBack = std::move(_pressBack);
}

void Header::Set_ReloadFunction(std::function<void()> _reloadAction) {
    reloadAction = std::move(_reloadAction);
}

void Header::Set_ReloadLanguage(std::function<void()> _reloadLanguage) {
    reloadLanguage = std::move(_reloadLanguage);
}

// Image i shows language i, the same index that Press_SelectLanguage takes. The shorter of the two
// lists sets the end, so surplus images keep the sprite they had.
void Header::Draw_Flags() {
    if (!appImageAndColors) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no AppImageAndColors");
    }
    const auto& languages = appImageAndColors->languages;
    for (size_t i = 0; i < languages.size() && i < flagsImages.size(); ++i) {
        flagsImages[i]->SetSprite(appImageAndColors->GetFlagLanguage(languages[i].language));
    }
}

void Header::Press_OnBack() {
    Report("B_Back");
    if (pressBack) {
        pressBack();
    }
}

void Header::Press_SelectLanguage(int index) {
    if (!appImageAndColors || !safeZoneLanguage || !laguageAnimation) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no language list");
    }
    // Signed, so that a negative index is compared as such. With three languages, 0 toggles the
    // list, 1 and 2 choose a language, and 3 or -1 only logs a warning.
    const int count = static_cast<int>(appImageAndColors->languages.size());
    if (index < 0 || index >= count) {
        engine::Log::Warning("Header: no language at position " + std::to_string(index));
        return;
    }
    if (index == 0) {
        ToggleLanguageList();
    } else {
        ChooseLanguage(index);
    }
}

void Header::ToggleLanguageList() {
    // The canvas group's interactable flag is the only record of whether the list is open, so it
    // must change only together with the clip.
    const bool open = !safeZoneLanguage->Interactable();
    laguageAnimation->Play(
        AnimationName(open ? API::AnimationsName::LanguageDown : API::AnimationsName::LanguageUp));
    SetLanguageListOpen(open);
}

void Header::ChooseLanguage(int index) {
    // Copied before SetLanguage reorders the list; afterwards the same index may name another
    // language, and the report below would be wrong.
    const DeviceLanguage language = appImageAndColors->languages[index].language;
    appImageAndColors->SetLanguage(language, true);
    // The list is now in its new order; the flags follow it at once, so each
    // flag still chooses the language it shows.
    Draw_Flags();
    laguageAnimation->Play(AnimationName(API::AnimationsName::LanguageUp));
    SetLanguageListOpen(false);
    if (FirebaseControler* firebase = FirebaseControler::Instance.Get()) {
        firebase->RegisterLanguageFirebase();
    }
    // Start fills this text only once, so it has to be looked up again after the language has
    // changed.
    if (updateWarningText) {
        updateWarningText->SetText(Translate::This("UPDATEAPP"));
    }
    Report("L_" + std::string(NameOf(language)));
    // Runs last, so the screen redraws with the new language set and the list already closed.
    if (reloadLanguage) {
        reloadLanguage();
    }
}

void Header::SetLanguageListOpen(bool open) {
    safeZoneLanguage->SetInteractable(open);
    safeZoneLanguage->SetBlocksRaycasts(open);
}

void Header::Press_Emergency() {
    GoWithoutTab(emergencyMenu, "B_Emergency");
}

// CarriedOr settles the screen when both linkers are set. Without emergencyMenu, haldenMenu is
// used as it is; without haldenMenu the result is null and GoWithoutTab throws.
void Header::Press_Halden() {
    const MenuLinker* about = haldenMenu && emergencyMenu
                                  ? &MenuLinker::CarriedOr(*haldenMenu, *emergencyMenu)
                                  : haldenMenu;
    GoWithoutTab(about, "B_HaldenLogo");
}

void Header::GoWithoutTab(const MenuLinker* linker, const char* label) {
    Report(label);
    if (!footer || !linker) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no footer or screen for " + label);
    }
    // The next screen's footer reads this at its start: with none it lights no new tab, and only
    // the old highlight is there to be hidden.
    Session().footerMenu = API::FooterMenu::none;
    footer->GoToNextMenu(*linker);
}

void Header::Press_LoadOnlineData() {
    Report("B_Reload");
    if (!loadingPop) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no loading pop-up");
    }
    // Opened before the loader is looked up, because every ending from here on, a missing loader
    // included, removes the pop-up. The user cannot dismiss it with the back key.
    CurrentMenu().OpenMenu(*loadingPop);
    GetOnlineData* loader = GetOnlineData::Instance.Get();
    if (!loader) {
        engine::Log::Error("Header: no GetOnlineData to reload from");
        Error_GetData();
        return;
    }
    // The screen may go before the download ends; its header must not be
    // called back then.
    loader->GetAlldata(engine::WhileAlive(this, &Header::Correct_Data),
                       engine::WhileAlive(this, &Header::Error_GetData));
}

void Header::Correct_Data() {
    RemoveLoadingPopUp();
    // Cleared before reloadAction, so a redraw that reads the session finds the content no longer
    // marked as stored.
    Session().useLocalData = false;
    if (warningLocalDate) {
        warningLocalDate->SetActive(false);
    }
    if (reloadAction) {
        reloadAction();
    }
}

// The session flag and the marker stay as they were, and reloadAction does not run, so the screen
// keeps its present content.
void Header::Error_GetData() {
    RemoveLoadingPopUp();
}

// Needs loadingPop to be set; Press_LoadOnlineData checks that before it starts a download.
void Header::RemoveLoadingPopUp() {
    CurrentMenu().DestroyMenuInStack(*loadingPop, true);
}

void Header::Press_UpdateApp() {
    Report("B_UpdateApp");
    Utils::OpenStorePage(platform::Settings::Get("HALDEN_PACKAGE_ID"));
}

Menu& Header::CurrentMenu() const {
    if (!currentMenu) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no currentMenu");
    }
    return *currentMenu;
}

SessionData& Header::Session() const {
    if (!sessionData) {
        throw engine::MissingReferenceError("Header at " + GetNode().Path() +
                                            " has no SessionData");
    }
    return *sessionData;
}

}  // namespace halden
