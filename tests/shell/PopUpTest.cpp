// The general pop-up on the screen stack: its forms, the back key and the
// background, the timed close, the server-error form and the photo's turn.
#include "shell/PopUp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/LoadingPopUp.h"
#include "shell/MenuManager.h"
#include "shell/TestTranslations.h"
#include "support/PopUpTemplate.h"

namespace halden {
namespace {

using engine::Node;
using Icon = PopUp::Icon;

class Home : public Menu {};

engine::Sprite Picture(const std::string& name) {
    return {name, "art/" + name + ".svg", 96, 96};
}

// The shared pop-up tree, as an overlay or a full screen, with its loading
// pop-up; the rotate buttons turn the photo, as the scene wires them.
engine::Template<Menu> PopUpTemplate(const MenuLinker& loading, bool fullScreen) {
    // The lambda runs when the screen is opened, not here, and holds the loading linker by
    // reference. That linker must therefore outlive the template, while fullScreen is copied.
    return engine::Template<PopUp>("PopUp", [&loading, fullScreen](Node& root) -> PopUp& {
        // A cast to a reference throws if the shared tree's root is not a PopUp, so a wrong tree
        // fails here and not later through a bad pointer.
        auto& popUp = dynamic_cast<PopUp&>(test::PopUpTemplate().Build(root));
        popUp.disableMenusUnder = fullScreen;
        popUp.loadingPopUp = &loading;
        popUp.upperLeftButton->onClick.AddListener([&popUp] { popUp.RotateLeft(); });
        popUp.upperRightButton->onClick.AddListener([&popUp] { popUp.RotateRight(); });
        return popUp;
    });
}

// A loading pop-up whose close animation is subscribed, as its scene gives it.
engine::Template<Menu> LoadingTemplate(std::vector<std::string>& played) {
    return engine::Template<LoadingPopUp>("LoadingPopUp", [&played](Node& root) -> LoadingPopUp& {
        root.AddComponent<engine::Canvas>();
        auto& loading = root.AddComponent<LoadingPopUp>();
        // The subscription records the request to play the close animation. It plays nothing
        // itself, so a test can count the calls without any clip.
        loading.onCloseAnimation.Subscribe([&played] { played.push_back("Hide"); });
        return loading;
    });
}

engine::Template<Menu> HomeTemplate() {
    return engine::Template<Home>("Home", [](Node& root) -> Home& {
        root.AddComponent<engine::Canvas>();
        return root.AddComponent<Home>();
    });
}

// Runs a real menu manager with a Home screen at the bottom of its stack. Tests open the pop-up
// over whatever is on top, choose a form, then press keys or buttons and let scene time pass to
// see what the stack does.
class PopUpTest : public ::testing::Test {
  protected:
    PopUpTest() {
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        // The starting screen must be set before the first frame runs, as that frame is what opens
        // Home. The helpers below dereference the showing menu and need it to exist.
        manager->startingScreen = &homeLink;
        scene.RunFrames(1);
    }

    Menu& Top() const { return *manager->GetCurrentShowingMenu(); }
    PopUp& OpenPopUp() { return Top().OpenMenuOfType<PopUp>(popUpLink); }
    bool Showing(const PopUp& popUp) const { return manager->GetCurrentShowingMenu() == &popUp; }

    // Key down and key up go into separate frames, so the screens see a whole press and a later
    // call counts as a new one.
    void PressBack() {
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(1);
        scene.GetInput().QueueKeyUp(engine::Key::Escape);
        scene.RunFrames(1);
    }

    engine::Scene scene;
    test::TestTranslations translations{scene,
                                        "MESSAGE_SERVER_ERROR;Erro;Server error;Erreur;Fehler\n"
                                        "CLOSE;Fechar;Close;Fermer;Schließen\n"
                                        "OK;OK;OK;OK;OK\n"
                                        "YES;Sim;Yes;Oui;Ja\n"
                                        "NO;Não;No;Non;Nein\n"
                                        "MESSAGE_SAVED;Guardado;Saved;Enregistré;Gespeichert\n"};
    // Declaration order matters for these members: they are initialised from top to bottom, the
    // loading template keeps a reference to this list, and the pop-up template keeps one to
    // loadingLink.
    std::vector<std::string> loadingAnimations;
    MenuLinker homeLink{"Home", HomeTemplate()};
    MenuLinker loadingLink{"LoadingPopUp", LoadingTemplate(loadingAnimations)};
    MenuLinker popUpLink{"PopUp", PopUpTemplate(loadingLink, false)};
    MenuManager* manager = nullptr;
};

// What a form leaves visible.
struct Visible {
    // With false as the default, a case names only the parts it expects to see, and a part left
    // visible by mistake makes the comparison fail.
    bool icon = false;
    bool mask = false;
    bool center = false;
    bool left = false;
    bool right = false;
    bool upper = false;
    bool operator==(const Visible&) const = default;
};

// Reads the flag of the part's own node, so a hidden parent does not change the answer. The two
// rotate buttons count as one part, which is true only when both are shown.
Visible VisibleParts(const PopUp& p) {
    auto shown = [](const engine::Component* part) { return part->GetNode().ActiveSelf(); };
    return {shown(p.icon),         p.mask->ActiveSelf(),
            shown(p.centerButton), shown(p.leftButton),
            shown(p.rightButton),  shown(p.upperLeftButton) && shown(p.upperRightButton)};
}

// Runs the seven forms one after another on the pop-up and compares the whole set of visible
// parts, so a form must hide what it does not use as well as show what it does.
TEST_F(PopUpTest, EachFormShowsItsParts) {
    int pressed = 0;
    auto press = [&pressed] { ++pressed; };
    const struct {
        const char* form;
        std::function<void(PopUp&)> show;
        Visible visible;
    } cases[] = {
        {"temporary",
         [](PopUp& p) { p.ShowTemporarily(Icon::Information, "MESSAGE_SAVED", 3, false); },
         {.icon = true}},
        {"one button",
         [&](PopUp& p) { p.ShowOneButtonPopUp(Icon::Correct, "MESSAGE_SAVED", "OK", press, true); },
         {.icon = true, .center = true}},
        {"two buttons",
         [&](PopUp& p) {
             p.ShowTwoButtonsPopUp(Icon::QuestionMark, "MESSAGE_SAVED", "YES", "NO", press, press,
                                   true);
         },
         {.icon = true, .left = true, .right = true}},
        {"photo, one button",
         [&](PopUp& p) {
             p.ShowPhotoOneButtonPopUp(Picture("Shot"), "MESSAGE_SAVED", "OK", press, true);
         },
         {.mask = true, .center = true}},
        {"photo, two buttons",
         [&](PopUp& p) {
             p.ShowPhotoTwoButtonPopUp(Picture("Shot"), "MESSAGE_SAVED", "YES", "NO", press, press,
                                       true);
         },
         {.mask = true, .left = true, .right = true}},
        {"photo, four buttons",
         [&](PopUp& p) {
             // This is the form whose second action takes an int, the photo's turn; the other
             // forms take plain actions.
             p.ShowPhotoFourButtonPopUp(
                 Picture("Shot"), "MESSAGE_SAVED", "YES", "NO", press, [&](int) { ++pressed; },
                 true);
         },
         {.mask = true, .left = true, .right = true, .upper = true}},
        {"server error",
         [](PopUp& p) { p.ShowServerErrorPopUp(); },
         {.icon = true, .center = true}},
    };
    for (const auto& c : cases) {
        PopUp& popUp = OpenPopUp();
        // The previous form's parts are shown: each form starts from them.
        c.show(popUp);
        EXPECT_EQ(VisibleParts(popUp), c.visible) << c.form;
        // Closing keeps the pop-up in the stack's record, so the next case gets the same object
        // with the parts of this form still set.
        popUp.Close();
        scene.RunFrames(1);
    }
}

// The second form is shown without closing the first, so it must replace the description as well.
// A key with no translation appears as the key itself.
TEST_F(PopUpTest, TextsAreTranslatedAndPicturesPlaced) {
    PopUp& popUp = OpenPopUp();
    popUp.ShowTwoButtonsPopUp(Icon::Warning, "MESSAGE_SAVED", "YES", "NO", {}, {}, true);
    EXPECT_EQ(popUp.description->GetText(), "Saved");
    EXPECT_EQ(popUp.leftButtonText->GetText(), "Yes");
    EXPECT_EQ(popUp.rightButtonText->GetText(), "No");
    EXPECT_EQ(popUp.icon->GetSprite()->name, "WarningIcon");

    popUp.ShowPhotoOneButtonPopUp(Picture("Shot"), "UNKNOWN_KEY", "OK", {}, true);
    EXPECT_EQ(popUp.description->GetText(), "UNKNOWN_KEY");
    EXPECT_EQ(popUp.photo->GetSprite()->name, "Shot");
}

// The right button is clicked first, so the recorded order would come out reversed if the two
// actions were swapped.
TEST_F(PopUpTest, ButtonsRunTheActionsTheyWereGiven) {
    std::vector<std::string> pressed;
    PopUp& popUp = OpenPopUp();
    popUp.ShowTwoButtonsPopUp(
        Icon::QuestionMark, "MESSAGE_SAVED", "YES", "NO", [&] { pressed.push_back("left"); },
        [&] { pressed.push_back("right"); }, false);
    popUp.rightButton->Click();
    popUp.leftButton->Click();
    EXPECT_EQ(pressed, (std::vector<std::string>{"right", "left"}));
    EXPECT_TRUE(Showing(popUp));  // closing is the opener's business
}

TEST_F(PopUpTest, WithoutBackClosesBackAndBackgroundAreIgnored) {
    PopUp& popUp = OpenPopUp();
    popUp.ShowOneButtonPopUp(Icon::Information, "MESSAGE_SAVED", "OK", {}, false);
    PressBack();
    // The extra frame gives a close that waits for the next update the chance to happen, so that
    // the pop-up still showing means the click was ignored.
    popUp.background->Click();
    scene.RunFrames(1);
    EXPECT_TRUE(Showing(popUp));
}

// The second round opens the pop-up again after the back key closed it, so the background must
// work on a reused pop-up too.
TEST_F(PopUpTest, WithBackClosesBackOrBackgroundCloses) {
    for (bool byBack : {true, false}) {
        PopUp& popUp = OpenPopUp();
        popUp.ShowOneButtonPopUp(Icon::Information, "MESSAGE_SAVED", "OK", {}, true);
        byBack ? PressBack() : popUp.background->Click();
        scene.RunFrames(1);
        EXPECT_FALSE(Showing(popUp)) << (byBack ? "back" : "background");
        EXPECT_TRUE(Top().GetNode().Name() == "Home");
    }
}

// With back closing off, the opener's own listener stays and runs. With it on, the count is 1 and
// not 2: the opener's listener is removed and the closing one takes its place.
TEST_F(PopUpTest, BackgroundKeepsItsListenersWhenBackDoesNotClose) {
    int outside = 0;
    PopUp& popUp = OpenPopUp();
    popUp.background->onClick.AddListener([&outside] { ++outside; });
    popUp.ShowOneButtonPopUp(Icon::Information, "MESSAGE_SAVED", "OK", {}, false);
    popUp.background->Click();
    EXPECT_EQ(outside, 1);
    popUp.ShowOneButtonPopUp(Icon::Information, "MESSAGE_SAVED", "OK", {}, true);
    EXPECT_EQ(popUp.background->onClick.Count(), 1u);
}

// The two checks stand on either side of the 2 s limit, at 1.9 s and at about 2.1 s, which leaves
// room for the length of a frame.
TEST_F(PopUpTest, TemporaryPopUpClosesItselfOnTime) {
    PopUp& popUp = OpenPopUp();
    popUp.ShowTemporarily(Icon::Correct, "MESSAGE_SAVED", 2, false);
    scene.RunFor(1.9);
    EXPECT_TRUE(Showing(popUp));
    scene.RunFor(0.2);
    EXPECT_FALSE(Showing(popUp));
}

// Back closes the pop-up after 1 of its 2 seconds. The timed call must go with it, or it would
// close whatever form the reused pop-up shows next.
TEST_F(PopUpTest, EarlierCloseCancelsTheTimer) {
    PopUp& popUp = OpenPopUp();
    popUp.ShowTemporarily(Icon::Correct, "MESSAGE_SAVED", 2, true);
    scene.RunFor(1);
    PressBack();
    EXPECT_FALSE(Showing(popUp));
    EXPECT_FALSE(popUp.IsInvoking("Close"));

    // Shown again from the stack's record, it stays until asked to close.
    PopUp& again = OpenPopUp();
    // The rest of the test has a meaning only for the same object, since a new pop-up would have
    // no old timer to carry over.
    ASSERT_EQ(&again, &popUp);
    again.ShowOneButtonPopUp(Icon::Information, "MESSAGE_SAVED", "OK", {}, false);
    // Three seconds is well past the one second that was left on the first timer, so a surviving
    // timer would have closed the pop-up by now.
    scene.RunFor(3);
    EXPECT_TRUE(Showing(again));
}

// The stack holds Home, the loading pop-up and this one. The error form asks the loading pop-up to
// play its close, and only later takes it out from under itself, which leaves two entries with the
// error still on top.
TEST_F(PopUpTest, ServerErrorRemovesTheLoadingPopUpThroughItsCloseAnimation) {
    Top().OpenMenu(loadingLink);
    PopUp& popUp = OpenPopUp();
    int closes = 0;
    popUp.ShowServerErrorPopUp([&closes] { ++closes; });

    EXPECT_EQ(loadingAnimations, std::vector<std::string>{"Hide"});
    EXPECT_TRUE(Top().IsMenuEnabled(loadingLink));  // still playing its close
    // Long enough for the close animation's time to run out, after which the loading pop-up leaves
    // the stack.
    scene.RunFor(0.6);
    EXPECT_FALSE(Top().IsMenuEnabled(loadingLink));
    ASSERT_EQ(manager->menuStack.size(), 2u);
    EXPECT_TRUE(Showing(popUp));
    EXPECT_EQ(popUp.description->GetText(), "Server error");
    EXPECT_EQ(popUp.centerButtonText->GetText(), "Close");
    EXPECT_EQ(popUp.icon->GetSprite()->name, "ServerErrorIcon");
    // The call passes no choice about the back key, so this checks that the error form turns
    // closing by back on by itself.
    EXPECT_TRUE(popUp.backCloses);
    // The action given to the form runs from its single button; showing the error did not run it.
    popUp.centerButton->Click();
    EXPECT_EQ(closes, 1);
}

// A full-screen pop-up disables the screens under it, so the loading pop-up is in the stack but
// not enabled. The error form must still find it there, or closing the error would bring the
// loading pop-up back instead of Home.
TEST_F(PopUpTest, FullScreenServerErrorAlsoRemovesTheHiddenLoadingPopUp) {
    MenuLinker fullPopUp{"FullPopUp", PopUpTemplate(loadingLink, true)};
    Top().OpenMenu(loadingLink);
    PopUp& popUp = Top().OpenMenuOfType<PopUp>(fullPopUp);
    ASSERT_FALSE(Top().IsMenuEnabled(loadingLink));  // hidden under the pop-up
    popUp.ShowServerErrorPopUp();
    scene.RunFor(0.6);
    PressBack();
    EXPECT_EQ(Top().GetNode().Name(), "Home");
}

// Two entries are Home and the error itself. The empty list shows that no close animation was
// requested for a loading pop-up that was not open.
TEST_F(PopUpTest, ServerErrorWithoutLoadingPopUpLeavesTheStackAlone) {
    PopUp& popUp = OpenPopUp();
    popUp.ShowServerErrorPopUp();
    scene.RunFor(0.6);
    EXPECT_EQ(manager->menuStack.size(), 2u);
    EXPECT_TRUE(loadingAnimations.empty());
}

// A left turn adds 90 degrees and a right turn takes 90 away, and the report is brought into the
// range from 0 to below 360. Five right turns make -450, reported as 270; four left and one right
// also make 270.
TEST_F(PopUpTest, FourButtonFormReportsThePhotosTurn) {
    const struct {
        const char* turns;
        int reported;
    } cases[] = {{"", 0}, {"L", 90}, {"R", 270}, {"LL", 180}, {"RRRRR", 270}, {"LLLLR", 270}};
    for (const auto& c : cases) {
        std::vector<int> reported;
        PopUp& popUp = OpenPopUp();
        // Starts the photo upright, so the reported turn comes only from the clicks of this case.
        popUp.photo->GetNode().Rect().rotation = 0;
        popUp.ShowPhotoFourButtonPopUp(
            Picture("Shot"), "MESSAGE_SAVED", "NO", "YES", {},
            [&reported](int turn) { reported.push_back(turn); }, true);
        for (const char* turn = c.turns; *turn; ++turn) {
            (*turn == 'L' ? popUp.upperLeftButton : popUp.upperRightButton)->Click();
        }
        // The right button is the one that hands over the turn; the rotate buttons only change the
        // photo.
        popUp.rightButton->Click();
        EXPECT_EQ(reported, std::vector<int>{c.reported}) << c.turns;
        // A fresh copy for the next case: listeners stay with a recorded pop-up.
        popUp.Close();
        // Opening another screen in between makes the next OpenPopUp build a new pop-up. The
        // loading pop-up is then taken off again, so the next case starts over Home.
        Top().OpenMenu(loadingLink);
        Top().DestroyMenuInStack(loadingLink, true);
        scene.RunFrames(1);
    }
}

// Both halves are exact in a float, so they are true ties: 90.5 goes to 90 and 91.5 to 92. The
// range is applied after rounding: -0.4 becomes 0, and 359.6 becomes 360, which is reported as 0.
TEST_F(PopUpTest, TurnHalfwayBetweenDegreesRoundsToEven) {
    std::vector<int> reported;
    PopUp& popUp = OpenPopUp();
    popUp.ShowPhotoFourButtonPopUp(
        Picture("Shot"), "MESSAGE_SAVED", "NO", "YES", {},
        [&reported](int turn) { reported.push_back(turn); }, true);
    for (float rotation : {90.5f, 91.5f, -0.4f, 359.6f}) {
        // Sets the angle directly because the buttons turn by quarter turns and could not reach
        // these values.
        popUp.photo->GetNode().Rect().rotation = rotation;
        popUp.rightButton->Click();
    }
    EXPECT_EQ(reported, (std::vector<int>{90, 92, 0, 0}));
}

}  // namespace
}  // namespace halden
