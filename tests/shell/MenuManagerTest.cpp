// The screen stack: opening, re-showing, closing and destroying screens, the
// canvas order, overlays, the stack errors and the back key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Canvas.h"
#include "engine/InvalidOperationError.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Weak.h"
#include "shell/LoadingPopUp.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"

namespace halden {
namespace {

using engine::Canvas;
using engine::Node;
using engine::Template;

// A screen that counts its start steps and back presses.
class CountingMenu : public Menu {
  public:
    int starts = 0;
    int backs = 0;
    int state = 0;  // something the user changed on the screen

    void OnBackPressed() override {
        ++backs;
        // Passes the press on, so apart from the count the screen reacts to back like an ordinary
        // one.
        Menu::OnBackPressed();
    }

  protected:
    void Start() override {
        Menu::Start();
        ++starts;
    }
};

// Empty on purpose: the manager tells screens apart by their class, so each role in the tests
// needs a type of its own.
class ScreenA : public CountingMenu {};
class ScreenB : public CountingMenu {};
class ScreenC : public CountingMenu {};
class Overlay : public CountingMenu {};
class Resetter : public CountingMenu {};
class Animated : public CountingMenu {};
class Ignoring : public CountingMenu {
  public:
    // Does not call the base method, so the press is counted and nothing else happens.
    void OnBackPressed() override { ++backs; }
};

template <class T>
Template<Menu> ScreenTemplate(const std::string& name, int order = 0,
                              std::function<void(T&)> configure = {}) {
    // The builder runs later, when a screen is created from the template. It therefore captures
    // the order and the configure function by value.
    return Template<T>(name, [order, configure](Node& root) -> T& {
        root.AddComponent<Canvas>().SetSortingOrder(order);
        T& menu = root.AddComponent<T>();
        // Runs on the new screen before the builder returns it, so the options are set by the time
        // the manager gets it.
        if (configure) {
            configure(menu);
        }
        return menu;
    });
}

class MenuManagerTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // The template orders, 5 here and 40 for the next two, lie far apart, so a test can tell an
    // order given by the manager from one kept from the template.
    MenuLinker linkA{"A", ScreenTemplate<ScreenA>("ScreenA", 5)};
    MenuLinker linkB{"B", ScreenTemplate<ScreenB>("ScreenB", 40)};
    MenuLinker linkC{"C", ScreenTemplate<ScreenC>("ScreenC", 40)};
    MenuLinker linkOverlay{"Overlay", ScreenTemplate<Overlay>("Overlay", 0, [](Overlay& m) {
                               m.disableMenusUnder = false;
                           })};
    MenuLinker linkResetter{"Resetter", ScreenTemplate<Resetter>("Resetter", 7, [](Resetter& m) {
                                m.resetMenuStackOnStart = true;
                            })};
    MenuLinker linkAnimated{"Animated", ScreenTemplate<Animated>("Animated", 0, [](Animated& m) {
                                m.closeAnimationLength = 0.5f;
                                // The listener plays nothing; the close phase is then just the
                                // half second set above.
                                m.onCloseAnimation.Subscribe([] {});
                            })};
    MenuLinker linkIgnoring{"Ignoring", ScreenTemplate<Ignoring>("Ignoring")};
    MenuManager* manager = nullptr;

    void SetUp() override {
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        // Must be set before the first frame, because the manager's start step opens this screen
        // and raises an error without one.
        manager->startingScreen = &linkA;
        scene.RunFrames(1);
    }

    // Valid only while ScreenA is at the bottom of the stack; at() throws if the stack is empty.
    ScreenA& A() { return *dynamic_cast<ScreenA*>(manager->menuStack.at(0)); }
    int Order(const Menu& menu) { return menu.Canvas()->SortingOrder(); }
    // Lists the stack from bottom to top, including closed screens that are still recorded.
    std::vector<std::string> Classes() {
        std::vector<std::string> names;
        for (Menu* m : manager->menuStack) {
            names.push_back(m->Name());
        }
        return names;
    }
    void Back() {
        // The key is only queued here; the frame that follows delivers it to the screen.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(1);
    }
};

TEST_F(MenuManagerTest, StartsWithTheStartingScreenAt60FramesPerSecond) {
    EXPECT_EQ(scene.TargetFrameRate(), 60);
    ASSERT_EQ(manager->menuStack.size(), 1u);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &A());
    EXPECT_EQ(Order(A()), 5) << "a screen created into an empty list keeps its template's order";
    EXPECT_EQ(A().starts, 0) << "opened by the manager's start step, it starts a frame later";
    scene.RunFrames(1);
    EXPECT_EQ(A().starts, 1);
}

TEST(MenuManagerStart, WithoutStartingScreenRaisesAMissingReference) {
    // Uses a scene of its own, since the fixture always sets a starting screen.
    engine::Scene scene;
    std::string error;
    // The error is raised inside a frame, where the test cannot catch it, so it is picked up from
    // the log.
    engine::LogSubscription log([&](engine::LogLevel, const std::string& text) { error = text; });
    scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    scene.RunFrames(1);
    EXPECT_NE(error.find("No Starting Screen"), std::string::npos);
}

TEST_F(MenuManagerTest, ReShownScreenKeepsItsStateAndDoesNotStartAgain) {
    auto& b = dynamic_cast<ScreenB&>(manager->OpenMenu(linkB));
    scene.RunFrames(1);
    // Survives only if the very same object is shown again; a newly created screen would have 0.
    b.state = 42;
    EXPECT_FALSE(A().GetNode().ActiveSelf()) << "a full screen hides the one under it";

    b.Close();
    EXPECT_TRUE(A().GetNode().ActiveSelf());
    EXPECT_FALSE(b.GetNode().ActiveSelf());
    // Closing hides the screen but leaves its entry above the current one, which lets the next
    // OpenMenu of that class show it again.
    EXPECT_EQ(manager->menuStack.size(), 2u) << "the closed screen is recorded";

    Menu& again = manager->OpenMenu(linkB);
    scene.RunFrames(1);
    EXPECT_EQ(&again, &b);
    EXPECT_EQ(b.state, 42);
    EXPECT_EQ(b.starts, 1);
}

TEST_F(MenuManagerTest, ScreenThatAskedForARedrawStartsAgainWhenReShown) {
    auto& b = dynamic_cast<ScreenB&>(manager->OpenMenu(linkB));
    scene.RunFrames(1);
    // Asks for the start step to run again at the next showing. One request serves one showing, as
    // the flag is cleared by then.
    b.RedrawViewOnEnable();
    b.Close();
    manager->OpenMenu(linkB);
    // No frame has run since OpenMenu, so the second start happened within that call.
    EXPECT_EQ(b.starts, 2);
    EXPECT_FALSE(b.reDrawView);
}

TEST_F(MenuManagerTest, AnotherClassDestroysTheRecordedScreensFirst) {
    // Held weakly because the screen is destroyed during the test; the handle turns empty where a
    // reference would dangle.
    engine::Weak<Menu> b(manager->OpenMenu(linkB));
    b->Close();
    Menu& c = manager->OpenMenu(linkC);
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenA", "ScreenC"}));
    // The recorded ScreenB is removed before the order is worked out, so ScreenC counts from
    // ScreenA: 5 + 1 = 6, and not its template's 40.
    EXPECT_EQ(Order(c), Order(A()) + 1);
    scene.RunFrames(1);
    EXPECT_FALSE(b) << "the recorded screen is gone at the end of the frame";
}

TEST_F(MenuManagerTest, EachNewScreenIsOrderedAboveTheLastEntry) {
    Menu& b = manager->OpenMenu(linkB);
    Menu& overlay = manager->OpenMenu(linkOverlay);
    // ScreenA has 5, so the next two get 6 and 7. Their template orders of 40 and 0 play no part.
    EXPECT_EQ(Order(b), 6);
    EXPECT_EQ(Order(overlay), 7);
}

TEST_F(MenuManagerTest, ResettingScreenLeavesOnlyItselfWithItsTemplateOrder) {
    manager->OpenMenu(linkB);
    Menu& resetter = manager->OpenMenu(linkResetter);
    EXPECT_EQ(Classes(), (std::vector<std::string>{"Resetter"}));
    // currentShowingMenu is an index into the stack, so 0 is the one screen left.
    EXPECT_EQ(manager->currentShowingMenu, 0);
    EXPECT_EQ(Order(resetter), 7);
    scene.RunFrames(1);
    // The nodes of the replaced screens are gone too once the frame has ended, not just their
    // stack entries.
    EXPECT_EQ(scene.Root().Find("MenuManager")->ChildCount(), 1u);
}

TEST_F(MenuManagerTest, OverlayKeepsTheScreenUnderItActive) {
    Menu& b = manager->OpenMenu(linkB);
    Menu& overlay = manager->OpenMenu(linkOverlay);
    EXPECT_TRUE(b.GetNode().ActiveSelf());
    // ScreenB covers the full screen and so hid ScreenA; the overlay, with disableMenusUnder off,
    // hid nothing more.
    EXPECT_FALSE(A().GetNode().ActiveSelf());
    overlay.Close();
    EXPECT_TRUE(b.GetNode().ActiveSelf());
    EXPECT_FALSE(A().GetNode().ActiveSelf()) << "nothing below the first full screen comes back";
    EXPECT_TRUE(manager->IsMenuEnabled(typeid(ScreenB)));
    // The closed overlay may still be recorded, but only an active screen counts as enabled.
    EXPECT_FALSE(manager->IsMenuEnabled(typeid(Overlay)));
}

TEST_F(MenuManagerTest, StackErrorsCarryTheirMessagesAndLeaveTheStackUnchanged) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    };
    // The cases run in order on the same manager. The second opens and closes ScreenB, which
    // leaves two entries with ScreenA the current one, so the other message is due.
    const std::vector<Case> cases = {
        {"only one screen", [] {},
         "Can't close any Menu, because it's the only one left! Use 'ResetStack' as an "
         "alternative."},
        {"bottom screen with a recorded one above", [this] { manager->OpenMenu(linkB).Close(); },
         "Can't close Menu, because it's the first in the stack! Use 'ResetStack' as an "
         "alternative."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // A copy of the stack, so an entry removed before the error was raised would show up
        // below.
        const auto before = manager->menuStack;
        const int current = manager->currentShowingMenu;
        try {
            manager->CloseMenu(A());
            ADD_FAILURE() << "no error";
        } catch (const engine::InvalidOperationError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(manager->menuStack, before);
        EXPECT_EQ(manager->currentShowingMenu, current);
    }
    manager->ResetStack();
    try {
        // An empty stack is an error here, whereas a class that is merely absent from a filled
        // stack is ignored.
        manager->DestroyMenuInStack(typeid(ScreenA), true);
        ADD_FAILURE() << "no error";
    } catch (const engine::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Menu Stack is empty");
    }
}

TEST_F(MenuManagerTest, LinkerWithoutTemplateNamesItself) {
    MenuLinker empty("PopUpLinker");
    try {
        manager->OpenMenu(empty);
        ADD_FAILURE() << "no error";
    } catch (const engine::MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "MenuLinker PopUpLinker doesn't have a Menu");
    }
}

TEST_F(MenuManagerTest, ScreenWithoutCanvasIsReported) {
    std::string error;
    engine::LogSubscription log([&](engine::LogLevel, const std::string& text) { error = text; });
    // Leaves out the Canvas that ScreenTemplate would add.
    MenuLinker bare("Bare", Template<Menu>("Bare", [](Node& root) -> Menu& {
                        return root.AddComponent<ScreenB>();
                    }));
    // OpenMenu does not throw for this; the problem is reported through the log, which is why the
    // test listens there.
    manager->OpenMenu(bare);
    EXPECT_NE(error.find("Menu with no Canvas"), std::string::npos);
}

TEST_F(MenuManagerTest, SecondBackDuringTheCloseAnimationClosesOnce) {
    Menu& b = manager->OpenMenu(linkB);
    auto& animated = dynamic_cast<Animated&>(manager->OpenMenu(linkAnimated));
    scene.RunFrames(1);
    Back();
    // Each Back takes one frame, so this one arrives well within the half-second close phase. It
    // still reaches the handler, but closeAnimationRunning keeps it from starting another close.
    Back();
    EXPECT_EQ(animated.backs, 2);
    EXPECT_TRUE(animated.closeAnimationRunning);
    EXPECT_TRUE(animated.GetNode().ActiveSelf()) << "the animation phase comes first";
    // Longer than the 0.5 s phase, so a second close would have had time to happen as well.
    scene.RunFor(1);
    // Closed once: recorded above B. A second close would have removed it.
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenA", "ScreenB", "Animated"}));
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &b);
    EXPECT_TRUE(b.GetNode().ActiveSelf());
    EXPECT_FALSE(animated.GetNode().ActiveSelf());
    EXPECT_FALSE(animated.closeAnimationRunning);
}

TEST_F(MenuManagerTest, BackOnAScreenThatIgnoresItChangesNothing) {
    Menu& ignoring = manager->OpenMenu(linkIgnoring);
    scene.RunFrames(1);
    // The press reaches the screen's own handler, which does nothing, so the manager has no close
    // to carry out.
    Back();
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &ignoring);
    EXPECT_TRUE(ignoring.GetNode().ActiveSelf());
    EXPECT_EQ(manager->menuStack.size(), 2u);
}

TEST_F(MenuManagerTest, LoadingPopUpIgnoresBack) {
    // Built without ScreenTemplate because the class under test is the real pop-up and not a
    // counting screen.
    MenuLinker loading("Loading",
                       Template<LoadingPopUp>("LoadingPopUp", [](Node& root) -> LoadingPopUp& {
                           root.AddComponent<Canvas>();
                           return root.AddComponent<LoadingPopUp>();
                       }));
    Menu& popUp = manager->OpenMenu(loading);
    Back();
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &popUp);
}

TEST_F(MenuManagerTest, DestroyInStackRemovesTheTopmostOfTheClass) {
    Menu& b = manager->OpenMenu(linkB);
    manager->OpenMenu(linkOverlay);
    // The true skips the close animation, so the entry is gone when the call returns and the
    // screen below is current again.
    manager->DestroyMenuInStack(typeid(Overlay), true);
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenA", "ScreenB"}));
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &b);
    manager->DestroyMenuInStack(typeid(ScreenC), true);  // not in the stack: nothing
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenA", "ScreenB"}));
}

TEST_F(MenuManagerTest, DestroyWithAnimationWaitsThenRemovesThatVeryScreen) {
    manager->OpenMenu(linkAnimated);
    manager->DestroyMenuInStack(typeid(Animated), false);
    // With false the entry stays for as long as the animation runs, and it goes only after the
    // screen's 0.5 s.
    EXPECT_EQ(manager->menuStack.size(), 2u);
    scene.RunFor(0.5);
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenA"}));
    // Removing the top screen shows the one below again, just as closing it does.
    EXPECT_TRUE(A().GetNode().ActiveSelf());
}

TEST_F(MenuManagerTest, ScreenMayResetTheStackFromItsOwnHandler) {
    auto& b = dynamic_cast<ScreenB&>(manager->OpenMenu(linkB));
    // Tells the test when the screen is really destroyed: still set after the reset, empty after
    // the next frame.
    engine::Weak<Menu> handle(b);
    // The side menu's log-out: reset, then open, from the screen's handler.
    b.CloseALLMenus();
    // Opens from a screen that has already left the stack. The new one goes into an empty list and
    // becomes its only entry.
    b.OpenMenu(linkC);
    b.state = 7;  // the handler still runs on a live object
    EXPECT_TRUE(handle);
    scene.RunFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenC"}));
    EXPECT_EQ(scene.Root().Find("MenuManager")->ChildCount(), 1u);
}

// A close animation may end after a main screen has replaced the stack (the
// side menu closing while its profile entry opens the profile): the screen
// it meant to close is gone, and nothing else may be closed in its place.
TEST_F(MenuManagerTest, ClosingAScreenThatAlreadyLeftTheStackChangesNothing) {
    Menu& overlay = manager->OpenMenu(linkOverlay);
    scene.RunFrames(1);
    // The overlay leaves the stack here, but no frame runs before the end of the test, so the
    // reference to it stays valid for the CloseMenu call below.
    manager->ResetStack();
    manager->OpenMenu(linkB);
    // ScreenB is now the only entry. Closing it by mistake would raise the "only one left" error,
    // so the absence of an exception matters here.
    EXPECT_NO_THROW(manager->CloseMenu(overlay));
    EXPECT_EQ(Classes(), (std::vector<std::string>{"ScreenB"}));
    EXPECT_EQ(manager->GetCurrentShowingMenu(), manager->menuStack.at(0));
}

}  // namespace
}  // namespace halden
