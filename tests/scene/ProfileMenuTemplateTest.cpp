// The profile screen on the tree its template builds, driven by touches: the
// terms, the field pop-up and the back key, the birth date through the
// picker, the region toggles, the text size, save and erase, and the links
// out of the app.
#include "scene/ProfileMenuTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/AppSavedData.h"
#include "engine/CanvasGroup.h"
#include "engine/InputField.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "scene/SceneFixture.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/PopUp.h"
#include "shell/PopUpInsert.h"
#include "text/Translate.h"
#include "widgets/VellCalendar.h"
#include "widgets/VellYear.h"

namespace halden {
namespace {

using engine::Node;
using platform::AnalyticsEvent;
using platform::TopicAction;

// Gives the event the tests expect from a control inside the form, so Profile("B_EraseData")
// stands for {"APP_Menu", "Profile", "B_EraseData"}. The two answers to the terms carry "Halden"
// in the second place, so their tests write the event out in full.
AnalyticsEvent Profile(const std::string& label) {
    return {"APP_Menu", "Profile", label};
}

// The other fields keep their defaults. The birth date test depends on this, since its form must
// hold no date before the picker is used.
API::UserForm WithName(const std::string& name) {
    API::UserForm form;
    form.userName = name;
    return form;
}

// The tests share one path: the saved data is prepared, Open puts the screen on the stack, touches
// go through the scene's input, and the outcome is read from the nodes, the recorded events and
// the data file. Comparing the file with the screen is what separates an edit that is merely shown
// from one that is stored.
class ProfileMenuTemplateTest : public test::SceneFixture {
  protected:
    // The builder dereferences the context, which is still empty while this member is initialised.
    // That works because the lambda runs when the menu is built, so the link must not be opened
    // before StartScene has filled the context.
    MenuLinker profileLink{
        "ProfileMenu",
        engine::Template<ProfileMenu>("ProfileMenu", [this](Node& root) -> ProfileMenu& {
            return ProfileMenuTemplate::Make(*context).Build(root);
        })};

    // The language is fixed because some tests compare literal English words such as "Name" and
    // "Phone", and one test switches to French.
    ProfileMenuTemplateTest() {
        StartScene();
        Translate::instance->SetLanguage(DeviceLanguage::English);
    }

    // A user who accepted the terms and saved `form` earlier.
    void Stored(const API::UserForm& form, int fontSize = 0) {
        saved->acceptTermsAndConditions = true;
        saved->userForm = form;
        saved->fontSize = fontSize;
        saved->SaveData();
    }
    // The second of running time lets the opening finish, and the events gathered up to then are
    // thrown away. A later TakeEvents therefore compares just what the test's own presses
    // reported.
    void Open() {
        manager->GetCurrentShowingMenu()->OpenMenu(profileLink);
        scene.RunFor(1);
        TakeEvents();
    }
    ProfileMenu& Screen() const { return Current<ProfileMenu>(); }
    // Looks below the profile screen, so the buttons of a message that opens as a menu of its own
    // must be tapped from that menu's node instead. A missing name throws and fails the test with
    // that name.
    Node& Part(const std::string& name) const { return Named(Screen().GetNode(), name); }
    void Press(const std::string& name) {
        Tap(Screen().GetNode(), name);
        scene.RunFor(0.4);
    }
    // Scrolls the form until the node is in view, as a finger would.
    void Reveal(const std::string& name) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        auto& scroll = *Part("Form").GetComponent<engine::ScrollRect>();
        const float y = engine::RectResolver::ScreenRectOf(Part(name)).y;
        scroll.StopMovement();
        scroll.SetContentAnchoredPosition({0, scroll.content->Rect().anchoredPosition.y + y - 700});
        scene.RunFor(0.3);
    }
    void PressInForm(const std::string& name) {
        Reveal(name);
        Press(name);
    }
    // What the data file holds now.
    StoredAppData File() const {
        saved->Flush();
        std::ifstream in(saved->dataFullPath, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return AppSavedData::DecodeDataFile(bytes).value();
    }
    std::string Shown(const std::string& input) const {
        return Part(input).GetComponent<engine::InputField>()->GetText();
    }
    float CoverAlpha() const { return Screen().footer->fixBackground->canvasGroup->Alpha(); }
    // Typing adds to what the box already holds: " Silva" after a stored "Ana" gives "Ana Silva".
    void TypeInPopUp(const std::string& text) {
        engine::InputField& box = *Screen().popUpInsert->textInput;
        box.ActivateInputField();
        box.Type(text);
    }
};

TEST_F(ProfileMenuTemplateTest, ANewUserSeesTheTermsOverTheCoverAndAcceptingShowsTheForm) {
    Open();
    EXPECT_EQ(Screen().popTCCanvas->Alpha(), 1.0f);
    EXPECT_EQ(CoverAlpha(), 1.0f);  // the screen settles behind the question
    EXPECT_FALSE(Part("Form").ActiveSelf());
    Press("AcceptTermsButton");
    // Press runs 0.4 seconds; this further second lets the question and the cover fade fully, as
    // the exact alphas below require.
    scene.RunFor(1);
    EXPECT_EQ(TakeEvents(),
              (std::vector<AnalyticsEvent>{{"APP_Menu", "Halden", "B_AcceptTermsAndCondition"}}));
    EXPECT_TRUE(File().acceptTermsAndConditions);
    EXPECT_TRUE(Part("Form").ActiveInHierarchy());
    EXPECT_EQ(Screen().popTCCanvas->Alpha(), 0.0f);
    EXPECT_EQ(CoverAlpha(), 0.0f);
    EXPECT_EQ(Screen().labelChangeText->GetText(), Translate::This("PROFILE_MENU_TC"));
}

TEST_F(ProfileMenuTemplateTest, RefusingClearsTheProfileFromFileAndScreenAndOffersTheTermsAgain) {
    // The form is filled in memory without Stored, so the terms stay unaccepted and the question
    // appears although there is a profile to lose. Refusing must then empty the file and the input
    // on the screen alike.
    saved->userForm.userName = "Ana";
    saved->userForm.warningsSS = true;
    Open();
    Press("RefuseTermsButton");
    scene.RunFor(1);
    EXPECT_EQ(
        TakeEvents(),
        (std::vector<AnalyticsEvent>{{"APP_Menu", "Halden", "B_NotAcceptTermsAndCondition"}}));
    const StoredAppData file = File();
    EXPECT_FALSE(file.acceptTermsAndConditions);
    EXPECT_EQ(file.userForm.userName, "");
    EXPECT_FALSE(file.userForm.warningsSS);
    EXPECT_EQ(Shown("userNameInput"), "");
    EXPECT_FALSE(Part("Form").ActiveSelf());
    EXPECT_TRUE(Part("TermsRefused").ActiveInHierarchy());
    Press("ShowTermsButton");
    EXPECT_EQ(Screen().popTCCanvas->Alpha(), 1.0f);
}

TEST_F(ProfileMenuTemplateTest, TheTextSizeStopsAtItsEndsButIsStoredAndAppliedAtEachPress) {
    struct Case {
        int level;
        const char* button;
        int expected;
        const char* label;
    };
    // Levels run from 0 to 3. The first two cases press beyond an end, where the level stays put,
    // and the third takes an ordinary step from 1 to 2.
    const Case cases[] = {{3, "BiggerTextButton", 3, "B_BiggerLetterSize"},
                          {0, "SmallerTextButton", 0, "B_SmallerLetterSize"},
                          {1, "BiggerTextButton", 2, "B_BiggerLetterSize"}};
    for (const Case& c : cases) {
        Stored({}, c.level);
        Open();
        engine::Text& intro = *Screen().labelChangeText;
        // A size that no level produces, so the check below passes only if the press itself sets
        // the font again, even at an end where the level is unchanged.
        intro.SetFontSize(1);
        // The save made by Stored has to land before the removal, or it could recreate the file
        // later and hide a press that wrote nothing.
        saved->Flush();
        std::filesystem::remove(saved->dataFullPath);
        PressInForm(c.button);
        scene.RunFor(1);
        EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{Profile(c.label)}) << c.button;
        EXPECT_EQ(saved->fontSize, c.expected);
        EXPECT_EQ(File().fontSize, c.expected);
        // The fixture gives the Info texts a base of 28 and a step of 3, so level 0 shows 28,
        // level 2 shows 34 and level 3 shows 37.
        EXPECT_EQ(intro.FontSize(), 28 + 3 * c.expected) << "resized again";
        EXPECT_EQ(CoverAlpha(), 0.0f);
    }
}

TEST_F(ProfileMenuTemplateTest, ABirthDateNeverChosenIsSavedEmptyAndThePickerOpensOnToday) {
    Stored(WithName("Ana"));
    Open();
    EXPECT_TRUE(Screen().birthDateLabel->GetNode().ActiveSelf());
    EXPECT_FALSE(Screen().birthDateText->GetNode().ActiveSelf());
    PressInForm("SaveButton");
    EXPECT_EQ(File().userForm.userBirthdate, "");
    // Year 1 is how a date that was never chosen reads, next to the empty text above.
    EXPECT_EQ(saved->userForm.userBirthDateTime.Year(), 1);
    // The save has put a message on top of the profile screen. It must be closed from its own node
    // before the form can be touched again.
    Tap(manager->GetCurrentShowingMenu()->GetNode(), "CenterButton");
    scene.RunFor(0.5);
    PressInForm("BirthDateButton");
    EXPECT_TRUE(Screen().vellCalendar->GetNode().ActiveSelf());
    EXPECT_EQ(Screen().vellCalendar->WorkingDate().Date(), DateTime::Now().Date());
}

TEST_F(ProfileMenuTemplateTest, TheFirstOfJanuary2001ChosenInThePickerIsStoredAsItsText) {
    Stored(WithName("Ana"));
    Open();
    PressInForm("BirthDateButton");
    EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{Profile("B_BirthDate")});
    // Two presses on the centre climb to the list of years; the choice then comes down again
    // through year, month and day.
    Press("CalendarCenter");
    Press("CalendarCenter");
    const VellCalendar& calendar = *Screen().vellCalendar;
    // Pages back until the first year listed is 2001 or earlier. The button's number is the
    // distance from that first year, so on a page starting at 1997 the year 2001 would be
    // YearButton_4.
    while (calendar.vellYears.front()->dateTime.Year() > 2001) {
        Press("CalendarLeft");
    }
    Press("YearButton_" + std::to_string(2001 - calendar.vellYears.front()->dateTime.Year()));
    Press("MonthButton_0");
    Press("DayButton_1");  // Sunday 31 December 2000 fills the first cell
    EXPECT_EQ(Screen().birthDateText->GetText(), "01-01-2001");
    EXPECT_TRUE(Screen().birthDateText->GetNode().ActiveSelf());
    EXPECT_EQ(File().userForm.userBirthdate, "");  // nothing is stored before the save
    PressInForm("SaveButton");
    EXPECT_EQ(File().userForm.userBirthdate, "01-01-2001");
    // The date is kept twice, as text and as a DateTime, and the save must fill both.
    EXPECT_EQ(File().userForm.userBirthDateTime, DateTime::Of(2001, 1, 1));
    // The cast to a reference throws if the menu on top is not a pop-up, so it also checks that
    // the save opened its message.
    auto& message = dynamic_cast<PopUp&>(*manager->GetCurrentShowingMenu());
    EXPECT_EQ(message.description->GetText(), Translate::This("MESSAGE_PROFILE_SAVED"));
    Tap(message.GetNode(), "CenterButton");
    scene.RunFor(0.5);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &Screen());
}

TEST_F(ProfileMenuTemplateTest, AToggleTurnedOnAndOffBeforeSavingLeavesItsFlag) {
    Stored(WithName("Ana"));
    Open();
    PressInForm("RegionToggle_3");
    // The first toggle has already been scrolled into view, so the next presses tap without
    // scrolling. North Shore is pressed twice and ends as it began, while South Shore ends turned
    // on.
    Press("RegionToggle_3");
    Press("RegionToggle_0");
    EXPECT_EQ(TakeEvents(), (std::vector<AnalyticsEvent>{Profile("N_RegisterNorthShore"),
                                                         Profile("N_UnregisterNorthShore"),
                                                         Profile("N_RegisterSouthShore")}));
    EXPECT_FALSE(File().userForm.warningsSS);  // not stored before the save
    // Drops the requests recorded so far, leaving those of the save to be compared.
    messaging.topicRequests.clear();
    PressInForm("SaveButton");
    scene.RunFor(1);
    EXPECT_FALSE(File().userForm.warningsNS);
    EXPECT_TRUE(File().userForm.warningsSS);
    // Saving sends one request for each of the four regions, including those that were never
    // touched: a subscription where the flag is on, a removal where it is off. The comparison also
    // fixes their order.
    EXPECT_EQ(messaging.topicRequests, (std::vector<std::pair<TopicAction, std::string>>{
                                           {TopicAction::Subscribe, "appSouthShore"},
                                           {TopicAction::Unsubscribe, "appUplands"},
                                           {TopicAction::Unsubscribe, "appNorthShore"},
                                           {TopicAction::Unsubscribe, "appOuterIsle"}}));
}

TEST_F(ProfileMenuTemplateTest, EraseAsksFirstThenClearsTheStoredProfileButNotTheSubscriptions) {
    API::UserForm form = WithName("Ana");
    form.userTypeofBlood = "A+";
    form.warningsOI = true;
    Stored(form);
    Open();
    EXPECT_EQ(Shown("bloodTypeInput"), "A+");
    EXPECT_EQ(Screen().outerIsleWarningCanvas->Alpha(), 1.0f);
    messaging.topicRequests.clear();
    PressInForm("EraseButton");
    EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{Profile("B_EraseData")});
    auto& question = dynamic_cast<PopUp&>(*manager->GetCurrentShowingMenu());
    // The back key must leave the question open and the stored profile untouched, so that data is
    // lost only by an explicit answer.
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFor(0.5);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &question);  // back does not answer it
    EXPECT_TRUE(File().acceptTermsAndConditions);
    Tap(question.GetNode(), "LeftButton");  // "YES"
    scene.RunFor(1);
    const StoredAppData file = File();
    EXPECT_FALSE(file.acceptTermsAndConditions);
    EXPECT_EQ(file.userForm.userName, "");
    EXPECT_EQ(file.userForm.userTypeofBlood, "");
    EXPECT_FALSE(file.userForm.warningsOI);
    EXPECT_FALSE(Part("Form").ActiveSelf());
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &Screen());
    // The Outer Isle warnings were on in the erased form, yet erasing sends no request to leave
    // that topic.
    EXPECT_TRUE(messaging.topicRequests.empty());
}

TEST_F(ProfileMenuTemplateTest, TheFieldPopUpCopiesBackOnlyOnSaveAndTheBackKeyDropsTheEdit) {
    Stored(WithName("Ana"));
    Open();
    PressInForm("userNameInput");
    EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{Profile("I_userNameInput")});
    EXPECT_EQ(Screen().popUpInsertCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(Screen().popUpInsert->inputLabel->GetText(), "Name");
    TypeInPopUp(" Silva");
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFor(0.4);
    EXPECT_EQ(Screen().popUpInsertCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(Shown("userNameInput"), "Ana");

    Press("userNameInput");
    // The box starts again from the field's "Ana". Had it kept the dropped edit, the result below
    // would be "Ana Silva Silva".
    TypeInPopUp(" Silva");
    Press("PopUpInsertSave");
    EXPECT_EQ(Shown("userNameInput"), "Ana Silva");
    EXPECT_EQ(File().userForm.userName, "Ana");  // stored only by the save button

    // A phone field's box takes a phone's characters only, up to its limit.
    PressInForm("phoneNumberInput");
    EXPECT_EQ(Screen().popUpInsert->inputLabel->GetText(), "Phone");
    // The letter x is dropped and the rest is cut at 20 characters, spaces included: "+351 912 345
    // 678 901" is exactly 20 long.
    TypeInPopUp("+351 912 x345 678 901 234 567");
    EXPECT_EQ(Screen().popUpInsert->textInput->GetText(), "+351 912 345 678 901");
}

TEST_F(ProfileMenuTemplateTest, AChangeOfLanguageRedrawsTheNoteBehindTheCover) {
    Stored(WithName("Ana"));
    Open();
    Translate::instance->SetLanguage(DeviceLanguage::French);
    // Setting the language does not redraw the screen in this test; the header's callback does. A
    // tenth of a second later the cover is on its way, and after another second it has gone and
    // the note is in French.
    Screen().header->reloadLanguage();
    scene.RunFor(0.1);
    EXPECT_GT(CoverAlpha(), 0.0f);
    scene.RunFor(1);
    EXPECT_EQ(Screen().labelChangeText->GetText(), Translate::This("PROFILE_MENU_TC"));
    // The check above compares the screen with the same table it is written from, so this one
    // makes sure the table really gave French.
    EXPECT_NE(Translate::This("PROFILE_MENU_TC").find("Protection civile"), std::string::npos);
    EXPECT_EQ(CoverAlpha(), 0.0f);
    EXPECT_EQ(Shown("userNameInput"), "Ana");
}

TEST_F(ProfileMenuTemplateTest, TheTermsLinkAndThePermissionsButtonLeaveTheApp) {
    saved->HALDEN_Contact.URLTermsAndConditions = "https://halden.example/terms";
    Open();
    Press("TermsLinkButton");
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://halden.example/terms"});
    // The permissions button belongs to the form, which stays inactive until the terms are
    // accepted. Following the link did not count as accepting.
    Press("AcceptTermsButton");
    scene.RunFor(1);
    TakeEvents();
    PressInForm("PermissionsButton");
    EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{Profile("B_Permitions")});
    EXPECT_EQ(permissions.settingsPageOpenings, 1);
}

}  // namespace
}  // namespace halden
