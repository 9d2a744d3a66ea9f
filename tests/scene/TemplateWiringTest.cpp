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
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/ContactsMenuTemplate.h"
#include "scene/EmergencyMenuTemplate.h"
#include "scene/FirstContactPrefabTemplate.h"
#include "scene/HaldenMenuTemplate.h"
#include "scene/LoadingPopUpTemplate.h"
#include "scene/NotificationMenuTemplate.h"
#include "scene/NotificationPrefabTemplate.h"
#include "scene/PopUpTemplate.h"
#include "scene/SecoundContactPrefabTemplate.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "scene/SideMenuTemplate.h"
#include "scene/SplashMenuTemplate.h"
#include "scene/VellDebugTemplate.h"
#include "screens/Area3Content.h"
#include "screens/EmergencyMenu.h"
#include "shell/ErrorPopUp.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/LoadingPopUp.h"
#include "shell/PopUp.h"
#include "shell/SideMenu.h"
#include "shell/SideMenuButton.h"
#include "shell/SplashMenu.h"
#include "support/MainScreenFixture.h"

namespace halden {
namespace {

using engine::Node;
using Fields = std::vector<std::pair<const char*, const void*>>;

// Builds screens, pop-ups and list rows from their templates and checks the wiring without showing
// them. A test calls Built, which makes a fresh root node and returns the component the template
// put on it, then passes that component's pointers to ExpectSet and its button paths to
// ExpectButtons. Screens with a header and footer also go through ExpectFrame. Links to other
// menus are compared by address with the entries in the linkers, so a button wired to the wrong
// menu fails as well as an unwired one. The trees stay alive in trees_ until the test ends.
class TemplateWiringTest : public test::MainScreenFixture {
  protected:
    // gtest constructs a new fixture object for every test, so this start runs before each test
    // body and no test sees trees or state left by another.
    TemplateWiringTest() { StartWith(haldenLink); }

    // One tree of the template, detached: no hook has run on it.
    template <class T>
    T& Built(engine::Template<T> (*make)(const SceneContext&)) {
        // Every call gets its own root, so one test can build a screen and then its row prefabs
        // without the trees mixing.
        trees_.push_back(Node::Create(scene, "Built"));
        // The argument is a pointer to the template's static factory, and T is deduced from it:
        // passing &PopUpTemplate::Make gives back a PopUp&. The reference points into the tree
        // just stored, so it is valid for as long as trees_ holds that tree.
        return make(*context).Build(*trees_.back());
    }

    // Takes the fields as untyped pointers so that components, nodes and assets fit in one list.
    // It tells null from not null and nothing more; where the target matters, the tests add an
    // EXPECT_EQ or a check of the node's name.
    static void ExpectSet(const Fields& fields) {
        for (const auto& [name, value] : fields) {
            // A non-fatal check, so one run reports every missing field of the list instead of
            // stopping at the first.
            EXPECT_NE(value, nullptr) << name << " is not wired";
        }
    }

    // Each path names a node under `root` that carries a button with at
    // least one listener.
    static void ExpectButtons(const Node& root, const std::vector<std::string>& paths) {
        // The ASSERT lines return from this helper alone: the paths after a missing node or button
        // go unchecked, while the calling test carries on with its next statement.
        for (const std::string& path : paths) {
            const Node* node = root.Find(path);
            ASSERT_NE(node, nullptr) << path << " is missing";
            const auto* button = node->GetComponent<engine::Button>();
            ASSERT_NE(button, nullptr) << path << " is not a button";
            // A button without listeners does not end the loop, since nothing after this line
            // depends on the count.
            EXPECT_GT(button->onClick.Count(), 0u) << path << " does nothing";
        }
    }

    // Checks the header and footer that the main screens have in common. The caller passes the
    // context the screen was built from, because the footer's links must point at the linkers of
    // that same context.
    static void ExpectFrame(const MainMenu& screen, const SceneContext& context) {
        // Both pointers are dereferenced just below, so a null one has to end this helper here.
        ASSERT_NE(screen.header, nullptr);
        ASSERT_NE(screen.footer, nullptr);
        const Header& header = *screen.header;
        const Footer& footer = *screen.footer;
        // The prefixes in the names tell the three owners apart in a failure message: plain names
        // belong to the screen, the others to its header or its footer.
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
        // The frame has to point back at the screen it was built for. A non-null check would also
        // accept a pointer to some other screen's tree.
        EXPECT_EQ(header.currentMenu, &screen);
        EXPECT_EQ(footer.currentMenu, &screen);
        EXPECT_EQ(header.footer, &footer);
        // One flag image for each language of the theme, so a language added to the theme needs
        // its flag in the header too.
        EXPECT_EQ(header.flagsImages.size(), context.theme.languages.size());
        const Linkers& linkers = context.linkers;
        // The addresses are compared, not the contents: the footer must refer to the shared linker
        // entries themselves. Note the names, as the weather tab leads to warningMenu.
        EXPECT_EQ(footer.weatherMenu, &linkers.warningMenu);
        EXPECT_EQ(footer.occasionMenu, &linkers.occasionMenu);
        EXPECT_EQ(footer.notificationMenu, &linkers.notificationMenu);
        EXPECT_EQ(footer.contactsMenu, &linkers.contactsMenu);
        EXPECT_EQ(footer.bookMenu, &linkers.bookMenu);
        EXPECT_EQ(footer.profileMenu, &linkers.profileMenu);
        // A null cover has already been reported by the list above, which does not stop the
        // helper, so the guard keeps the dereference from crashing the run.
        if (footer.fixBackground) {
            ExpectSet({{"cover.animationFix", footer.fixBackground->animationFix},
                       {"cover.canvasGroup", footer.fixBackground->canvasGroup}});
        }
        // The paths start at the screen's own node. The header and the footer contribute six
        // buttons each, and every one needs a listener straight from the template, before any
        // start hook has run.
        ExpectButtons(screen.GetNode(),
                      {"Header/SideMenuButton", "Header/BackButton", "Header/LogoButton",
                       "Header/LanguageButton", "Header/ReloadButton", "Header/EmergencyButton",
                       "Footer/WeatherTab", "Footer/OccasionTab", "Footer/NotificationTab",
                       "Footer/ContactTab", "Footer/BookTab", "Footer/ProfileTab"});
    }

  private:
    // Owns the roots made by Built. The nodes sit behind unique_ptr, so growing the vector does
    // not move them and references from earlier calls stay good. As a member of the derived class
    // it is destroyed before the members of the base fixture.
    std::vector<std::unique_ptr<Node>> trees_;
};

// The shared frame is checked first, then the screen's own fields, then the buttons in its body,
// with paths from the same root as the frame's.
TEST_F(TemplateWiringTest, EmergencyScreenAndItsFrame) {
    EmergencyMenu& screen = Built(&EmergencyMenuTemplate::Make);
    ExpectFrame(screen, *context);
    ExpectSet({{"appSavedData", screen.appSavedData},
               {"headerLabel", screen.headerLabel},
               {"footerLabel", screen.footerLabel},
               {"createProfileButton", screen.createProfileButton}});
    EXPECT_TRUE(screen.resetMenuStackOnStart) << "a main screen replaces the stack";
    // The emergency buttons are numbered from 0, so the four of them end at EmergencyButton_3.
    // Renaming a node in the template breaks these lookups.
    ExpectButtons(screen.GetNode(),
                  {"Body/AreaMenu/EmergencyButton_0", "Body/AreaMenu/EmergencyButton_1",
                   "Body/AreaMenu/EmergencyButton_2", "Body/AreaMenu/EmergencyButton_3",
                   "Body/AreaMenu/CreateProfileButton"});
}

// This screen does not go through ExpectFrame; its SOS, repeat and language buttons are checked as
// direct parts of its own tree.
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
    // The list above shows that these links are set; these lines show that each leads to the right
    // menu, which matters because swapped links would both be non-null.
    EXPECT_EQ(splash.warningMenu, &linkers.warningMenu);
    EXPECT_EQ(splash.notificationMenu, &linkers.notificationMenu);
    EXPECT_EQ(splash.emergencyMenu, &linkers.emergencyMenu);
    std::vector<std::string> buttons{"SOSButton", "RepeatButton"};
    // The expected flags come from the theme rather than from a fixed list. A language that NameOf
    // calls "X" needs a button at Languages/FlagX, so a new language without a flag fails here.
    for (const LanguageStruct& language : theme.languages) {
        buttons.push_back("Languages/Flag" + std::string(NameOf(language.language)));
    }
    ExpectButtons(splash.GetNode(), buttons);
}

// Covers the icons for the kinds of message, the parts that show the message, and the buttons with
// their texts. It checks the fields and not the listeners, as no button path is passed to
// ExpectButtons.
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

// Checks both ends of the link: the drawer's entries lead to the right menus, and the opener in a
// screen's header names the drawer and the screen it belongs to.
TEST_F(TemplateWiringTest, SideMenuAndTheHeaderButtonThatOpensIt) {
    SideMenu& drawer = Built(&SideMenuTemplate::Make);
    EXPECT_EQ(drawer.loginMenu, &linkers.splashMenu) << "starting again opens the start-up screen";
    EXPECT_EQ(drawer.haldenMenu, &linkers.haldenMenu);
    EXPECT_EQ(drawer.profileMenu, &linkers.profileMenu);
    EXPECT_EQ(drawer.emergencyMenu, &linkers.emergencyMenu);
    EXPECT_EQ(drawer.sessionData, session);
    EXPECT_FALSE(drawer.disableMenusUnder) << "the screen stays visible under the drawer";
    // The background counts as a button here, so a touch beside the drawer's entries has a
    // listener as well.
    ExpectButtons(drawer.GetNode(), {"Background", "Drawer/AboutEntry", "Drawer/ProfileEntry",
                                     "Drawer/StartAgainEntry"});

    // A second tree in the same test. The drawer built above stays valid, because trees_ keeps
    // both roots.
    EmergencyMenu& screen = Built(&EmergencyMenuTemplate::Make);
    const Node* button = screen.GetNode().Find("Header/SideMenuButton");
    ASSERT_NE(button, nullptr);
    const auto* opener = button->GetComponent<SideMenuButton>();
    ASSERT_NE(opener, nullptr);
    // The opener must know the very screen instance it sits in, while the drawer is reached
    // through the shared linker entry.
    EXPECT_EQ(opener->fromMenu, &screen);
    EXPECT_EQ(opener->sideMenu, &linkers.sideMenu);
}

// Nothing opens a detached tree, so the test fires the open event by hand and looks at the
// spinner's clips.
TEST_F(TemplateWiringTest, LoadingPopUpSpinsWhenOpened) {
    LoadingPopUp& loading = Built(&LoadingPopUpTemplate::Make);
    const Node* spinner = loading.GetNode().Find("Card/Spinner");
    ASSERT_NE(spinner, nullptr);
    const auto* clips = spinner->GetComponent<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    // No frame runs between this call and the check, so the listener has to start the clip at once
    // and not on a later update.
    loading.onOpenAnimation.Invoke();
    EXPECT_TRUE(clips->IsPlaying("Loading")) << "the spinner starts with the pop-up";
}

// Goes from the outside in: the frame, the three areas, the detail view inside the third area, and
// last the two kinds of row, which have templates of their own.
TEST_F(TemplateWiringTest, ContactsScreenItsAreasAndItsRows) {
    ContactsMenu& screen = Built(&ContactsMenuTemplate::Make);
    ExpectFrame(screen, *context);
    ExpectSet({{"appSavedData", screen.appSavedData},
               {"backbotton", screen.backbotton},
               {"area1", screen.area1},
               {"area2", screen.area2},
               {"area3", screen.area3},
               {"contentArea1", screen.contentArea1},
               {"contentArea2", screen.contentArea2},
               {"area2Title", screen.area2Title},
               {"area2Icon", screen.area2Icon},
               {"area3Content", screen.area3Content}});
    // Both fields must hold the same button. With two separate ones, the screen would listen to an
    // arrow that the user never sees.
    EXPECT_EQ(screen.backbotton, screen.header->backButton) << "the header's arrow is the way back";
    // The prefabs are optional values rather than pointers, so they cannot go into the ExpectSet
    // list and are checked on their own.
    EXPECT_TRUE(screen.firstContactPrefab.has_value());
    EXPECT_TRUE(screen.secoundContactPrefab.has_value());
    EXPECT_TRUE(screen.resetMenuStackOnStart);
    // Clips are looked up by name and a missing one comes back as null, so each area needs both
    // names exactly as spelled here.
    for (const engine::Animation* area : {screen.area1, screen.area2, screen.area3}) {
        EXPECT_NE(area->GetClip("ShowNoEvent"), nullptr);
        EXPECT_NE(area->GetClip("HideNoEvent"), nullptr);
    }
    // The detail view is part of the screen's tree, so it is read through the screen and not built
    // separately.
    const Area3Content& detail = *screen.area3Content;
    ExpectSet({{"detail.appSavedData", detail.appSavedData},
               {"detail.appImageAndColors", detail.appImageAndColors},
               {"detail.sessionData", detail.sessionData},
               {"detail.titleIcon", detail.titleIcon},
               {"detail.titleText", detail.titleText},
               {"detail.titleSubText", detail.titleSubText},
               {"detail.phoneObject", detail.phoneObject},
               {"detail.phoneText", detail.phoneText},
               {"detail.phoneBackground", detail.phoneBackground},
               {"detail.emailObject", detail.emailObject},
               {"detail.emailText", detail.emailText},
               {"detail.emailBackground", detail.emailBackground},
               {"detail.addressObject", detail.addressObject},
               {"detail.addressText", detail.addressText},
               {"detail.addressBackground", detail.addressBackground},
               {"detail.infoObject", detail.infoObject},
               {"detail.infoText", detail.infoText},
               {"detail.infoBackground", detail.infoBackground}});
    // These paths start at the detail's own node, not at the screen's root.
    ExpectButtons(detail.GetNode(), {"Rows/PhoneRow", "Rows/EmailRow", "Rows/DirectionsButton"});
    // The address and info rows are only required to exist; unlike the phone and email rows they
    // need no button.
    EXPECT_NE(detail.GetNode().Find("Rows/AddressRow"), nullptr);
    EXPECT_NE(detail.GetNode().Find("Rows/InfoRow"), nullptr);

    // The row prefabs are built as trees of their own, since the screen holds just the prefab and
    // not a row made from it.
    FirstContactPrefab& kind = Built(&FirstContactPrefabTemplate::Make);
    ExpectSet({{"kind.appSavedData", kind.appSavedData},
               {"kind.appImageAndColors", kind.appImageAndColors},
               {"kind.icon", kind.icon},
               {"kind.text", kind.text},
               {"kind.background", kind.background}});
    // The button sits on the row's root node. ExpectButtons looks up nodes below a root by path,
    // so the listener count is read directly here.
    EXPECT_GT(kind.GetNode().GetComponent<engine::Button>()->onClick.Count(), 0u);
    SecoundContactPrefab& contact = Built(&SecoundContactPrefabTemplate::Make);
    ExpectSet({{"contact.appSavedData", contact.appSavedData},
               {"contact.appImageAndColors", contact.appImageAndColors},
               {"contact.text", contact.text},
               {"contact.background", contact.background}});
    EXPECT_GT(contact.GetNode().GetComponent<engine::Button>()->onClick.Count(), 0u);
}

TEST_F(TemplateWiringTest, NotificationsScreenAndItsItem) {
    NotificationMenu& screen = Built(&NotificationMenuTemplate::Make);
    ExpectFrame(screen, *context);
    ExpectSet({{"appSavedData", screen.appSavedData},
               {"notificationScroolContent", screen.notificationScroolContent},
               {"noNotification", screen.noNotification}});
    // Shows that the screen has a prefab for its items; the item's own wiring is checked below on
    // a separate tree.
    EXPECT_TRUE(screen.notificationPrefab.has_value());
    // The field could point at any node and still be non-null, so the name confirms it is the
    // panel for an empty list.
    EXPECT_EQ(screen.noNotification->Name(), "NoNotification");
    ExpectButtons(screen.GetNode(), {"Body/AreaMenu/ShareButton"});

    NotificationPrefab& item = Built(&NotificationPrefabTemplate::Make);
    ExpectSet({{"appSavedData", item.appSavedData},
               {"appImageAndColors", item.appImageAndColors},
               {"titleNotification", item.titleNotification},
               {"textNotification", item.textNotification},
               {"dateNotification", item.dateNotification},
               {"backgroundNotification", item.backgroundNotification}});
    // The names are part of the contract: TextSizingTest finds the title and the date of an item
    // by these very names.
    EXPECT_EQ(item.titleNotification->GetNode().Name(), "NotificationTitle");
    EXPECT_EQ(item.textNotification->GetNode().Name(), "NotificationText");
    EXPECT_EQ(item.dateNotification->GetNode().Name(), "NotificationDate");
}

TEST_F(TemplateWiringTest, AboutScreen) {
    HaldenMenu& screen = Built(&HaldenMenuTemplate::Make);
    ExpectFrame(screen, *context);
    ExpectSet({{"appSavedData", screen.appSavedData},
               {"version", screen.version},
               {"emailText", screen.emailText},
               {"phoneText", screen.phoneText},
               {"websiteText", screen.websiteText}});
    // Confirms that the field is bound to the version text and not to one of the other texts on
    // the screen.
    EXPECT_EQ(screen.version->GetNode().Name(), "VersionText");
    ExpectButtons(screen.GetNode(),
                  {"Body/AreaMenu/EmailButton", "Body/AreaMenu/PhoneButton",
                   "Body/AreaMenu/SiteButton", "Body/AreaMenu/DataProtectionButton",
                   "Body/AreaMenu/TermsButton", "Body/AreaMenu/MakerButton"});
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
    // The suggestion rows are in place as soon as the template is built, so their number must
    // match the template's constant before any search has run.
    EXPECT_EQ(search.searchedLocations.size(),
              static_cast<size_t>(SelectDestinationMenuTemplate::kSuggestionRows));
    EXPECT_FALSE(search.disableMenusUnder) << "the map below must stay live";
    // The input field is in this list too, so it has to carry a button with a listener besides
    // being a field to type in.
    ExpectButtons(search.GetNode(), {"MapFrame/SearchBar/DestinationInput",
                                     "MapFrame/SearchBar/CloseDestinationButton",
                                     "MapFrame/MyLocationButton", "MapFrame/SelectLocationButton"});
}

// The whole card is the button. VellDebugTest invokes the listener found under this same name to
// dismiss a pop-up.
TEST_F(TemplateWiringTest, DebugErrorPopUp) {
    ErrorPopUp& popUp = Built(&VellDebugTemplate::MakePopUp);
    ExpectSet({{"description", popUp.description}});
    ExpectButtons(popUp.GetNode(), {"DebugErrorCard"});
}

}  // namespace
}  // namespace halden
