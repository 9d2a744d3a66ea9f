// The app's templates, built detached as the screen stack builds them: every
// field the screens read is wired, and the nodes the app and its scripts
// name are there, each button with something to do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "scene/EmergencyMenuTemplate.h"
#include "scene/LoadingPopUpTemplate.h"
#include "scene/PopUpTemplate.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "scene/SplashMenuTemplate.h"
#include "scene/VellDebugTemplate.h"
#include "screens/EmergencyMenu.h"
#include "shell/ErrorPopUp.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/LoadingPopUp.h"
#include "shell/PopUp.h"
#include "shell/SplashMenu.h"
#include "support/MainScreenFixture.h"

namespace halden {
namespace {

using engine::Node;
using Fields = std::vector<std::pair<const char*, const void*>>;

class TemplateWiringTest : public test::MainScreenFixture {
  protected:
    TemplateWiringTest() { StartWith(haldenLink); }

    // One tree of the template, detached: no hook has run on it.
    template <class T>
    T& Built(engine::Template<T> (*make)(const SceneContext&)) {
        trees_.push_back(Node::Create(scene, "Built"));
        return make(*context).Build(*trees_.back());
    }

    static void ExpectSet(const Fields& fields) {
        for (const auto& [name, value] : fields) {
            EXPECT_NE(value, nullptr) << name << " is not wired";
        }
    }

    // Each path names a node under `root` that carries a button with at
    // least one listener.
    static void ExpectButtons(const Node& root, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const Node* node = root.Find(path);
            ASSERT_NE(node, nullptr) << path << " is missing";
            const auto* button = node->GetComponent<engine::Button>();
            ASSERT_NE(button, nullptr) << path << " is not a button";
            EXPECT_GT(button->onClick.Count(), 0u) << path << " does nothing";
        }
    }

    static void ExpectFrame(const MainMenu& screen, const SceneContext& context) {
        ASSERT_NE(screen.header, nullptr);
        ASSERT_NE(screen.footer, nullptr);
        const Header& header = *screen.header;
        const Footer& footer = *screen.footer;
        ExpectSet({{"appImageAndColors", screen.appImageAndColors},
                   {"areaMenu", screen.areaMenu},
                   {"header.appSavedData", header.appSavedData},
                   {"header.appImageAndColors", header.appImageAndColors},
                   {"header.sessionData", header.sessionData},
                   {"header.backButton", header.backButton},
                   {"header.warningLocalDate", header.warningLocalDate},
                   {"header.updateWarning", header.updateWarning},
                   {"header.updateWarningText", header.updateWarningText},
                   {"header.laguageAnimation", header.laguageAnimation},
                   {"header.safeZoneLanguage", header.safeZoneLanguage},
                   {"header.footer", header.footer},
                   {"header.emergencyMenu", header.emergencyMenu},
                   {"header.haldenMenu", header.haldenMenu},
                   {"header.loadingPop", header.loadingPop},
                   {"footer.sessionData", footer.sessionData},
                   {"footer.weatherButton", footer.weatherButton},
                   {"footer.weatherCanvas", footer.weatherCanvas},
                   {"footer.weatherAnimation", footer.weatherAnimation},
                   {"footer.occasionButton", footer.occasionButton},
                   {"footer.occasionCanvas", footer.occasionCanvas},
                   {"footer.occasionAnimation", footer.occasionAnimation},
                   {"footer.notificationButton", footer.notificationButton},
                   {"footer.notificationCanvas", footer.notificationCanvas},
                   {"footer.notificationAnimation", footer.notificationAnimation},
                   {"footer.contactButton", footer.contactButton},
                   {"footer.contactCanvas", footer.contactCanvas},
                   {"footer.contactAnimation", footer.contactAnimation},
                   {"footer.bookButton", footer.bookButton},
                   {"footer.bookCanvas", footer.bookCanvas},
                   {"footer.bookAnimation", footer.bookAnimation},
                   {"footer.userProfileButton", footer.userProfileButton},
                   {"footer.userProfileCanvas", footer.userProfileCanvas},
                   {"footer.userProfileAnimation", footer.userProfileAnimation},
                   {"footer.fixBackground", footer.fixBackground}});
        EXPECT_EQ(header.currentMenu, &screen);
        EXPECT_EQ(footer.currentMenu, &screen);
        EXPECT_EQ(header.footer, &footer);
        EXPECT_EQ(header.flagsImages.size(), context.theme.languages.size());
        const Linkers& linkers = context.linkers;
        EXPECT_EQ(footer.weatherMenu, &linkers.warningMenu);
        EXPECT_EQ(footer.occasionMenu, &linkers.occasionMenu);
        EXPECT_EQ(footer.notificationMenu, &linkers.notificationMenu);
        EXPECT_EQ(footer.contactsMenu, &linkers.contactsMenu);
        EXPECT_EQ(footer.bookMenu, &linkers.bookMenu);
        EXPECT_EQ(footer.profileMenu, &linkers.profileMenu);
        if (footer.fixBackground) {
            ExpectSet({{"cover.animationFix", footer.fixBackground->animationFix},
                       {"cover.canvasGroup", footer.fixBackground->canvasGroup}});
        }
        ExpectButtons(screen.GetNode(),
                      {"Header/BackButton", "Header/LogoButton", "Header/LanguageButton",
                       "Header/ReloadButton", "Header/EmergencyButton", "Footer/WeatherTab",
                       "Footer/OccasionTab", "Footer/NotificationTab", "Footer/ContactTab",
                       "Footer/BookTab", "Footer/ProfileTab"});
    }

  private:
    std::vector<std::unique_ptr<Node>> trees_;
};

TEST_F(TemplateWiringTest, EmergencyScreenAndItsFrame) {
    EmergencyMenu& screen = Built(&EmergencyMenuTemplate::Make);
    ExpectFrame(screen, *context);
    ExpectSet({{"appSavedData", screen.appSavedData},
               {"headerLabel", screen.headerLabel},
               {"footerLabel", screen.footerLabel},
               {"createProfileButton", screen.createProfileButton}});
    EXPECT_TRUE(screen.resetMenuStackOnStart) << "a main screen replaces the stack";
    ExpectButtons(screen.GetNode(), {"AreaMenu/EmergencyButton_0", "AreaMenu/EmergencyButton_1",
                                     "AreaMenu/EmergencyButton_2", "AreaMenu/EmergencyButton_3",
                                     "AreaMenu/CreateProfileButton"});
}

TEST_F(TemplateWiringTest, StartUpScreen) {
    SplashMenu& splash = Built(&SplashMenuTemplate::Make);
    ExpectSet({{"appSavedData", splash.appSavedData},
               {"appImageAndColors", splash.appImageAndColors},
               {"sessionData", splash.sessionData},
               {"loading", splash.loading},
               {"loadingText", splash.loadingText},
               {"repeatButton", splash.repeatButton},
               {"splashLabel", splash.splashLabel},
               {"permitionsAndroid", splash.permitionsAndroid},
               {"fixBackground", splash.fixBackground},
               {"notificationMenu", splash.notificationMenu},
               {"warningMenu", splash.warningMenu},
               {"emergencyMenu", splash.emergencyMenu},
               {"popUp", splash.popUp}});
    EXPECT_EQ(splash.warningMenu, &linkers.warningMenu);
    EXPECT_EQ(splash.notificationMenu, &linkers.notificationMenu);
    EXPECT_EQ(splash.emergencyMenu, &linkers.emergencyMenu);
    std::vector<std::string> buttons{"SOSButton", "RepeatButton"};
    for (const LanguageStruct& language : theme.languages) {
        buttons.push_back("Languages/Flag" + std::string(NameOf(language.language)));
    }
    ExpectButtons(splash.GetNode(), buttons);
}

TEST_F(TemplateWiringTest, MessagePopUp) {
    PopUp& popUp = Built(&PopUpTemplate::Make);
    ExpectSet({{"loadingPopUp", popUp.loadingPopUp},
               {"correctIcon", popUp.correctIcon},
               {"informationIcon", popUp.informationIcon},
               {"questionMarkIcon", popUp.questionMarkIcon},
               {"warningIcon", popUp.warningIcon},
               {"serverErrorIcon", popUp.serverErrorIcon},
               {"icon", popUp.icon},
               {"mask", popUp.mask},
               {"photo", popUp.photo},
               {"description", popUp.description},
               {"background", popUp.background},
               {"centerButton", popUp.centerButton},
               {"centerButtonText", popUp.centerButtonText},
               {"leftButton", popUp.leftButton},
               {"leftButtonText", popUp.leftButtonText},
               {"rightButton", popUp.rightButton},
               {"rightButtonText", popUp.rightButtonText},
               {"upperLeftButton", popUp.upperLeftButton},
               {"upperRightButton", popUp.upperRightButton}});
}

TEST_F(TemplateWiringTest, LoadingPopUpSpinsWhenOpened) {
    LoadingPopUp& loading = Built(&LoadingPopUpTemplate::Make);
    const Node* spinner = loading.GetNode().Find("Card/Spinner");
    ASSERT_NE(spinner, nullptr);
    const auto* clips = spinner->GetComponent<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    loading.onOpenAnimation.Invoke();
    EXPECT_TRUE(clips->IsPlaying("Loading")) << "the spinner starts with the pop-up";
}

TEST_F(TemplateWiringTest, DestinationSearch) {
    SelectDestinationMenu& search = Built(&SelectDestinationMenuTemplate::Make);
    ExpectSet({{"inputField", search.inputField},
               {"searchIcon", search.searchIcon},
               {"searchLoading", search.searchLoading},
               {"searchResultsLayout", search.searchResultsLayout},
               {"selectLocationButton", search.selectLocationButton},
               {"mapFrame", search.mapFrame}});
    EXPECT_TRUE(search.rowTemplate.has_value());
    EXPECT_EQ(search.searchedLocations.size(),
              static_cast<size_t>(SelectDestinationMenuTemplate::kSuggestionRows));
    EXPECT_FALSE(search.disableMenusUnder) << "the map below must stay live";
    ExpectButtons(search.GetNode(), {"MapFrame/SearchBar/DestinationInput",
                                     "MapFrame/SearchBar/CloseDestinationButton",
                                     "MapFrame/MyLocationButton", "MapFrame/SelectLocationButton"});
}

TEST_F(TemplateWiringTest, DebugErrorPopUp) {
    ErrorPopUp& popUp = Built(&VellDebugTemplate::MakePopUp);
    ExpectSet({{"description", popUp.description}});
    ExpectButtons(popUp.GetNode(), {"DebugErrorCard"});
}

}  // namespace
}  // namespace halden
