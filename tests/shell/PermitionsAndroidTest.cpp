// Run-time permission requests on the recording permission store: granted
// already, granted in the system dialog, refused and explained, granted on
// the settings page, skipped, and kinds the app does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "platform/Services.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/PermitionsAndroid.h"
#include "shell/PopUp.h"
#include "support/PopUpTemplate.h"
#include "support/RecordingPermissions.h"

namespace halden {
namespace {

using engine::Node;

const std::string kFineLocation = "android.permission.ACCESS_FINE_LOCATION";

// The screen that holds the component and opens its pop-up.
class HostMenu : public Menu {};

class PermitionsAndroidTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // Declared before the scope that points at it, so it is still alive when that scope ends.
    test::RecordingPermissions store;
    platform::ServicesScope services{{.permissions = &store}};
    MenuLinker popUpLink{"PopUp", test::PopUpTemplate()};
    MenuLinker hostLink{"Host",
                        engine::Template<HostMenu>("HostMenu", [this](Node& root) -> HostMenu& {
                            root.AddComponent<engine::Canvas>();
                            auto& host = root.AddComponent<HostMenu>();
                            auto& permissions = root.AddComponent<PermitionsAndroid>();
                            permissions.fromMenu = &host;
                            // Points at a member declared above this one, so the linker exists
                            // before any host screen is built and outlives the template.
                            permissions.popUp = &popUpLink;
                            return host;
                        })};
    MenuManager* manager = nullptr;
    // Count the calls instead of just noting them, so a callback that runs twice is caught.
    int accepts = 0;
    int denies = 0;

    void SetUp() override {
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        manager->startingScreen = &hostLink;
        // Two frames: the manager opens the host in the first, and the host's own start step runs
        // in the second.
        scene.RunFrames(2);
    }

    PermitionsAndroid& Permissions() {
        // The component sits on the bottom screen, so it is found there even while a pop-up lies
        // on top.
        return *manager->menuStack.at(0)->GetComponent<PermitionsAndroid>();
    }
    void Verify(PermissionAndroid kind) {
        Permissions().VerifyPermition(
            kind, [this] { ++accepts; }, [this] { ++denies; });
    }
    // Gives null when the screen on top is of another class, which is how the tests see that no
    // pop-up is showing.
    PopUp* ShownPopUp() { return dynamic_cast<PopUp*>(manager->GetCurrentShowingMenu()); }
    void Press(engine::Button* button) {
        button->Click();
        // Gives the screens one frame to finish what the click set off.
        scene.RunFrames(1);
    }
    // Asks for the location; the dialog goes unanswered, so the explanation
    // shows a second later.
    PopUp* RefuseInTheDialog() {
        Verify(PermissionAndroid::Location);
        // The answer is looked at about one second after the request; 1.1 s goes just past that.
        scene.RunFor(1.1);
        return ShownPopUp();
    }
    void ExpectOutcome(int expectedAccepts, int expectedDenies) {
        EXPECT_EQ(accepts, expectedAccepts);
        EXPECT_EQ(denies, expectedDenies);
        EXPECT_EQ(ShownPopUp(), nullptr) << "no pop-up is left";
    }
};

TEST_F(PermitionsAndroidTest, OffAndroidAcceptRunsAtOnceEvenForNoKind) {
    store.runsOnAndroid = false;
    // On Android this kind calls neither callback and logs a warning; with the platform switched
    // off, the kind is not looked at.
    Verify(PermissionAndroid::None);
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(denies, 0);
    EXPECT_TRUE(store.requests.empty());
}

TEST_F(PermitionsAndroidTest, AlreadyGrantedAcceptsAtOnceWithoutDialogOrPopUp) {
    store.granted.insert(kFineLocation);
    Verify(PermissionAndroid::Location);
    EXPECT_EQ(accepts, 1);
    // Long enough for a delayed check to run, so a late pop-up or a second accept would show.
    scene.RunFor(3);
    EXPECT_TRUE(store.requests.empty());
    EXPECT_EQ(ShownPopUp(), nullptr);
    EXPECT_EQ(accepts, 1);
}

TEST_F(PermitionsAndroidTest, GrantedInTheDialogAcceptsAboutOneSecondLater) {
    Verify(PermissionAndroid::Location);
    EXPECT_EQ(store.requests, std::vector<std::string>{kFineLocation});
    scene.RunFor(0.3);
    store.granted.insert(kFineLocation);  // the user answers the dialog
    // 0.9 s after the request and 0.6 s after the grant, nothing has been called: the grant is
    // noticed only by the check one second after the request. The next 0.2 s bring the time to 1.1
    // s.
    scene.RunFor(0.6);
    EXPECT_EQ(accepts, 0);
    scene.RunFor(0.2);
    ExpectOutcome(1, 0);
}

TEST_F(PermitionsAndroidTest, RefusalIsExplainedInAPopUpThatBackDoesNotClose) {
    PopUp* question = RefuseInTheDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->description->GetText(), "QUESTION_LOCATION_PERMISSION");
    EXPECT_EQ(question->leftButtonText->GetText(), "SKIP");
    EXPECT_EQ(question->rightButtonText->GetText(), "ACCEPT");
    EXPECT_EQ(question->icon->GetSprite()->name, "WarningIcon");

    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFrames(2);
    EXPECT_EQ(ShownPopUp(), question);
    // Neither count can be negative, so a sum of 0 means that neither callback has run while the
    // question is open.
    EXPECT_EQ(accepts + denies, 0);
}

TEST_F(PermitionsAndroidTest, AcceptOpensTheSettingsPageAndAGrantThereAccepts) {
    Press(RefuseInTheDialog()->rightButton);
    EXPECT_EQ(ShownPopUp(), nullptr) << "the answered pop-up is removed";
    // The settings page opens about half a second after the press: not yet at 0.4 s, but by 0.6 s.
    scene.RunFor(0.4);
    EXPECT_EQ(store.settingsPageOpenings, 0);
    scene.RunFor(0.2);
    EXPECT_EQ(store.settingsPageOpenings, 1);
    // One request came from Verify and one followed the settings page.
    EXPECT_EQ(store.requests.size(), 2u)
        << "back from the settings page, the system is asked again";

    store.granted.insert(kFineLocation);  // granted on the settings page
    // The second request gets the same one-second wait as the first before the grant is looked at.
    scene.RunFor(1.1);
    ExpectOutcome(1, 0);
}

TEST_F(PermitionsAndroidTest, StillRefusedAfterTheSettingsPageExplainsAgainUntilSkip) {
    Press(RefuseInTheDialog()->rightButton);
    // Covers the half second before the settings page and the one-second wait after the new
    // request, with a small margin.
    scene.RunFor(1.7);
    PopUp* again = ShownPopUp();
    ASSERT_NE(again, nullptr) << "the explanation returns";

    Press(again->leftButton);
    ExpectOutcome(0, 1);  // one deny, however often the pop-up was shown
    // Nothing may still be pending after the skip: five more seconds bring no further request and
    // no second settings page.
    scene.RunFor(5);
    EXPECT_EQ(store.requests.size(), 2u);
    EXPECT_EQ(store.settingsPageOpenings, 1);
}

TEST_F(PermitionsAndroidTest, UnknownKindLogsWrongPermissionAndCallsNeither) {
    std::vector<std::string> warnings;
    engine::LogSubscription log([&](engine::LogLevel level, const std::string& text) {
        // Keeps warnings only, so other log lines cannot upset the exact comparison below.
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    Verify(PermissionAndroid::None);
    // A value outside the named kinds must take the same path as None.
    Verify(static_cast<PermissionAndroid>(42));
    scene.RunFor(3);
    EXPECT_EQ(warnings, (std::vector<std::string>{"WrongPermission", "WrongPermission"}));
    EXPECT_EQ(accepts + denies, 0);
    EXPECT_TRUE(store.requests.empty());
}

TEST_F(PermitionsAndroidTest, EachKindChecksItsAndroidPermission) {
    struct Case {
        PermissionAndroid kind;
        std::string permission;
    };
    // Both camera kinds map to the same permission, so granting the camera once serves them both.
    const std::vector<Case> cases = {
        {PermissionAndroid::Location, kFineLocation},
        {PermissionAndroid::Album, "android.permission.READ_EXTERNAL_STORAGE"},
        {PermissionAndroid::CameraToPhoto, "android.permission.CAMERA"},
        {PermissionAndroid::CameraToQR, "android.permission.CAMERA"},
        {PermissionAndroid::SaveLocalFiles, "android.permission.WRITE_EXTERNAL_STORAGE"},
    };
    for (const Case& c : cases) {
        // Each kind is tried with nothing granted and then with only its own permission, so a kind
        // that looked at another permission would fail the second check.
        store.granted = {};
        EXPECT_FALSE(Permissions().Check_Permission(c.kind)) << c.permission;
        store.granted = {c.permission};
        EXPECT_TRUE(Permissions().Check_Permission(c.kind)) << c.permission;
    }
    store.granted = {kFineLocation};
    // A grant is present here, so the refusal comes from the kind and not from an empty store.
    EXPECT_FALSE(Permissions().Check_Permission(PermissionAndroid::None));
    EXPECT_TRUE(store.requests.empty()) << "a check shows no dialog";
}

TEST_F(PermitionsAndroidTest, SettingsPageOpensOnRequest) {
    // Called directly, without a request or a pop-up before it, and the page opens within the
    // call; no frame is run.
    Permissions().GoTo_PermissionSettings();
    EXPECT_EQ(store.settingsPageOpenings, 1);
}

}  // namespace
}  // namespace halden
