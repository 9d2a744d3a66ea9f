// Push messaging and analytics: the start-up sequence on the virtual clock,
// the topic table, the token and message handlers, and the analytics call.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopMessaging.h"
#include "platform/DesktopNotificationPermission.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingLog.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/ScreenTemplate.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

using platform::TopicAction;
using Status = platform::PlatformTask::Status;
using PermissionStatus = platform::NotificationPermission::Status;

// Two separate empty types let a dynamic_cast on the showing menu tell the start-up screen from
// the home screen.
class Home : public Menu {};
class Splash : public Menu {};

struct TimedTopic {
    double at;  // seconds after the token arrived
    TopicAction action;
    std::string topic;
};

// Member order matters here. The services scope receives the addresses of the storage and the
// recorders, so they are declared before it; the scene comes later and is destroyed first, while
// the services its components may use still exist.
class FirebaseControlerTest : public ::testing::Test {
  protected:
    // A distinctive text, so that searching logs, events and topics for it cannot match by
    // accident.
    static constexpr const char* kToken = "tok-3f9a-SECRET";

    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder.Path()};
    test::RecordingMessaging messaging;
    test::RecordingNotificationPermission permission;
    test::RecordingAnalytics analytics;
    platform::ServicesScope services{{.storage = &storage,
                                      .messaging = &messaging,
                                      .notificationPermission = &permission,
                                      .analytics = &analytics}};
    test::RecordingLog log;
    MenuLinker home{"Home", test::ScreenTemplate<Home>("Home")};
    MenuLinker splash{"Splash", test::ScreenTemplate<Splash>("SplashMenu")};
    engine::Scene scene;
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    MenuManager* manager = nullptr;
    FirebaseControler* firebase = nullptr;

    // Wires the objects together without running a frame, so a test can still set the language,
    // the profile flags or the permission answer before the controller starts.
    void SetUp() override {
        engine::Node& state = scene.Root().CreateChild("State");
        saved = &state.AddComponent<AppSavedData>();
        session = &state.AddComponent<SessionData>();
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        manager->startingScreen = &home;
        firebase = &scene.Root().CreateChild("FirebaseControler").AddComponent<FirebaseControler>();
        firebase->appSavedData = saved;
        firebase->sessionData = session;
        firebase->splashMenu = &splash;
        // The controller opens screens through this callback; forwarding it to the real manager
        // lets tests inspect the resulting menu stack.
        firebase->menuManager = [this](const MenuLinker& linker) { manager->OpenMenu(linker); };
    }

    // Runs frame by frame until the controller listens for tokens; returns
    // the clock time at which it started to.
    double RunUntilListening(double limit = 20) {
        // The limit keeps a controller that never listens from hanging the test; the returned time
        // is then about the limit, which the timing checks reject.
        while (messaging.tokenObservers.Empty() && scene.Time() < limit) {
            scene.RunFrames(1);
        }
        return scene.Time();
    }

    // Raises a token event and follows the topic requests for `seconds`.
    std::vector<TimedTopic> TopicsAfterToken(double seconds) {
        const double tokenAt = scene.Time();
        // Requests made before this token event are skipped by remembering how many there were.
        const size_t before = messaging.topicRequests.size();
        std::vector<TimedTopic> seen;
        auto note = [&] {
            // Starts at the first request not yet noted: with 9 earlier requests and 2 already
            // seen, that is index 11.
            for (size_t i = before + seen.size(); i < messaging.topicRequests.size(); ++i) {
                const auto& [action, topic] = messaging.topicRequests[i];
                seen.push_back({scene.Time() - tokenAt, action, topic});
            }
        };
        messaging.tokenObservers.Notify(kToken);
        // Noting once before any frame runs gives a request made inside the token handler the time
        // 0.0 instead of that of the next frame.
        note();
        while (scene.Time() - tokenAt < seconds) {
            scene.RunFrames(1);
            note();
        }
        return seen;
    }

    // Messages go through the same observers the platform would use, so a test has to run until
    // the controller listens before it delivers one.
    void Deliver(std::vector<std::pair<std::string, std::string>> data, bool openedFromTray) {
        messaging.messageObservers.Notify({std::move(data), openedFromTray});
    }

    // Compares whole lines, not fragments, so spacing and punctuation count.
    bool Logged(const std::string& line) const {
        const std::vector<std::string> lines = log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(FirebaseControlerTest, FirstRunAsksPermissionThenListensAndRegistersEveryTopicInOrder) {
    // Set before the first frame so that the language topics further down start with French.
    saved->language = DeviceLanguage::French;
    scene.RunFrames(1);
    // Time is measured from after the first frame, the one in which the controller starts, so the
    // 2 s wait is not blurred by it.
    const double started = scene.Time();

    scene.RunFor(2);
    EXPECT_EQ(permission.requests, 1) << "the permission is asked 2 s after the start";
    const double askedAt = scene.Time();
    EXPECT_NEAR(askedAt - started, 2, 1e-6);

    // Listening begins about 4 s after the start: 2 s before the permission request and 2 s after
    // its answer.
    const double listeningAt = RunUntilListening();
    EXPECT_NEAR(listeningAt - askedAt, 2, 1e-6) << "an answered request goes on 2 s later";
    EXPECT_FALSE(messaging.messageObservers.Empty());

    const std::vector<TimedTopic> topics = TopicsAfterToken(3);
    // The general topic goes first at 0.0, the four regions follow every 0.2 s, and the languages
    // start at 1.2 s, again 0.2 s apart. No region flag is set, so all four regions are
    // unsubscribed, and of the languages only French is subscribed.
    const std::vector<TimedTopic> expected = {
        {0.0, TopicAction::Subscribe, "appPersonalizada"},
        {0.2, TopicAction::Unsubscribe, "appSouthShore"},
        {0.4, TopicAction::Unsubscribe, "appUplands"},
        {0.6, TopicAction::Unsubscribe, "appNorthShore"},
        {0.8, TopicAction::Unsubscribe, "appOuterIsle"},
        {1.2, TopicAction::Subscribe, "appFR"},
        {1.4, TopicAction::Unsubscribe, "appPT"},
        {1.6, TopicAction::Unsubscribe, "appEN"},
        {1.8, TopicAction::Unsubscribe, "appDE"},
    };
    // The loop indexes both lists by the expected size, so a shorter result has to stop the test
    // here.
    ASSERT_EQ(topics.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].topic);
        EXPECT_EQ(topics[i].topic, expected[i].topic);
        EXPECT_EQ(topics[i].action, expected[i].action);
        EXPECT_NEAR(topics[i].at, expected[i].at, 1e-6);
    }
    // One token event leads to one deletion and one fetch, the two steps that come before the
    // topics.
    EXPECT_EQ(messaging.deleteTokenCalls, 1);
    EXPECT_EQ(messaging.getTokenCalls, 1);
}

TEST_F(FirebaseControlerTest, UnansweredPermissionRequestGivesUpAfterFiveSeconds) {
    // The request stays unanswered, which forces the controller onto its timeout.
    permission.statusAfterRequest = PermissionStatus::Pending;
    scene.RunFrames(1);
    const double started = scene.Time();
    const double listeningAt = RunUntilListening();
    EXPECT_EQ(permission.requests, 1);
    // The 9 s are 2 s before the request, 5 s of waiting for an answer and 2 s before listening.
    // Two frames at 60 per second are allowed for checks made once per frame, and the next line
    // rules out ending early.
    EXPECT_NEAR(listeningAt - started, 2 + 5 + 2, 2.0 / 60);
    EXPECT_GE(listeningAt - started, 9 - 1e-6);
}

TEST_F(FirebaseControlerTest, SecondTokenEventOfTheRunDoesNothing) {
    RunUntilListening();
    // Three seconds cover the whole first sequence, whose last topic comes at 1.8 s, so a request
    // seen afterwards could only come from the second event.
    TopicsAfterToken(3);
    const size_t topicsBefore = messaging.topicRequests.size();

    const std::vector<TimedTopic> again = TopicsAfterToken(3);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(messaging.topicRequests.size(), topicsBefore);
    EXPECT_EQ(messaging.deleteTokenCalls, 1);
    EXPECT_EQ(messaging.getTokenCalls, 1);
    // The flag is still set after both events, which matches the second one having no effect.
    EXPECT_TRUE(firebase->_auxGetToke);
}

TEST_F(FirebaseControlerTest, FailingTokenStepEndsTheSequenceWithItsStatusLogged) {
    struct Case {
        const char* what;
        Status deleteResult;
        Status getResult;
        std::vector<std::string> lines;
        int getCalls;
    };
    // A deletion that faults or is cancelled logs its status and the fetch is never called. A
    // failing fetch comes after a successful deletion, so there are two lines, the second being
    // the bare prefix with its trailing space and no status name.
    const std::vector<Case> cases = {
        {"deletion faulted",
         Status::Faulted,
         Status::RanToCompletion,
         {"GET TOKEN ASYNC Faulted"},
         0},
        {"deletion cancelled",
         Status::Canceled,
         Status::RanToCompletion,
         {"GET TOKEN ASYNC Canceled"},
         0},
        {"fetch faulted",
         Status::RanToCompletion,
         Status::Faulted,
         {"GET TOKEN ASYNC RanToCompletion", "GET TOKEN ASYNC "},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingMessaging client;
        client.deleteTokenResult = c.deleteResult;
        client.getTokenResult = c.getResult;
        // Copies the current services and replaces just the messaging client, so storage,
        // permission and analytics stay those of the fixture. Each case gets its own client, scene
        // and controller, since a controller acts on one token event per run.
        platform::ServiceSet set = platform::Services::Current();
        set.messaging = &client;
        platform::ServicesScope scope(set);
        engine::Scene own;
        auto& controller = own.Root().CreateChild("Firebase").AddComponent<FirebaseControler>();
        controller.appSavedData = saved;
        controller.sessionData = session;
        // Called directly to skip the permission steps and their waits; the controller listens as
        // soon as this returns, so the token can be raised without running a frame.
        controller.Invoke_Start();
        // Drops the lines written during start-up, leaving those of the token sequence.
        log.Clear();

        client.tokenObservers.Notify(kToken);
        // Longer than the 1.8 s a successful sequence needs, so an empty topic list means that
        // none was sent, not that one was still pending.
        own.RunFor(3);
        std::vector<std::string> tokenLines;
        const std::vector<std::string> lines = log.Lines();
        // Other lines, such as the one reporting that a token arrived, are filtered out so the
        // comparison covers the token steps alone.
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(tokenLines),
                     [](const std::string& line) { return line.starts_with("GET TOKEN ASYNC"); });
        EXPECT_EQ(tokenLines, c.lines);
        EXPECT_EQ(client.getTokenCalls, c.getCalls);
        EXPECT_TRUE(client.topicRequests.empty()) << "no topic is registered after a failure";
    }
}

TEST_F(FirebaseControlerTest, TokenIsNeverWrittenToTheLogOrAnEvent) {
    RunUntilListening();
    TopicsAfterToken(3);
    // A second token event takes the path that does nothing, and that path must not write the
    // token either.
    TopicsAfterToken(1);
    // Without this check an empty log would let the loop below pass without testing anything.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(Logged("Received a messaging registration token"));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
    for (const auto& event : analytics.events) {
        EXPECT_EQ(event.value.find(kToken), std::string::npos);
        EXPECT_EQ(event.parameter.find(kToken), std::string::npos);
    }
    for (const auto& [action, topic] : messaging.topicRequests) {
        EXPECT_EQ(topic.find(kToken), std::string::npos);
    }
}

// Each call logs and sends its request at once, with no frame run in between. The method puts
// "app" before the name it is given and writes the flag as True or False with a capital, so "FR"
// becomes appFR.
TEST_F(FirebaseControlerTest, RegisterFirebaseTopicsWritesItsExactLines) {
    firebase->RegisterFirebaseTopics("FR", true);
    firebase->RegisterFirebaseTopics("OuterIsle", false);
    const std::vector<std::string> expected = {
        "********************** SUBSCRIBE _topic(appFR) || isSubscribe(True)  "
        "**********************",
        "********************** UNSUBSCRIBE _topic(appOuterIsle) || isSubscribe(False)  "
        "**********************",
    };
    EXPECT_EQ(log.Lines(), expected);
    const std::vector<std::pair<TopicAction, std::string>> requests = {
        {TopicAction::Subscribe, "appFR"}, {TopicAction::Unsubscribe, "appOuterIsle"}};
    EXPECT_EQ(messaging.topicRequests, requests);
}

// Each region flag decides between subscribing and unsubscribing, but all four topics are sent in
// a fixed order. With SS and NS set, the first and third are subscribed. Called on its own, the
// method sends no general or language topic.
TEST_F(FirebaseControlerTest, RegionTopicsFollowTheProfileFlags) {
    saved->userForm.warningsSS = true;
    saved->userForm.warningsNS = true;
    firebase->RegisterFirebase();
    scene.RunFor(1);
    const std::vector<std::pair<TopicAction, std::string>> expected = {
        {TopicAction::Subscribe, "appSouthShore"},
        {TopicAction::Unsubscribe, "appUplands"},
        {TopicAction::Subscribe, "appNorthShore"},
        {TopicAction::Unsubscribe, "appOuterIsle"},
    };
    EXPECT_EQ(messaging.topicRequests, expected);
}

// The current language moves to the front and the others keep the order PT, EN, DE, FR: German
// gives DE, PT, EN, FR. Spanish has no topic of its own, so the plain order is used and all four
// are unsubscribed.
TEST_F(FirebaseControlerTest, LanguageTopicsStartWithTheCurrentLanguage) {
    struct Case {
        DeviceLanguage language;
        std::vector<std::string> order;
        std::string subscribed;
    };
    const std::vector<Case> cases = {
        {DeviceLanguage::English, {"appEN", "appPT", "appDE", "appFR"}, "appEN"},
        {DeviceLanguage::French, {"appFR", "appPT", "appEN", "appDE"}, "appFR"},
        {DeviceLanguage::German, {"appDE", "appPT", "appEN", "appFR"}, "appDE"},
        {DeviceLanguage::Portuguese, {"appPT", "appEN", "appDE", "appFR"}, "appPT"},
        {DeviceLanguage::Spanish, {"appPT", "appEN", "appDE", "appFR"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.language)));
        // Fixture and controller are shared by the cases, so requests from the previous one are
        // removed first.
        messaging.topicRequests.clear();
        saved->language = c.language;
        firebase->RegisterLanguageFirebase();
        for (const std::string& topic : c.order) {
            // Right after the call all four registrations are waiting as named invocations.
            // Cutting the three letters of "app" turns appEN into RegisterEN, so renaming those
            // methods breaks this check.
            EXPECT_TRUE(firebase->IsInvoking("Register" + topic.substr(3))) << topic;
        }
        // Lets every waiting registration run, so that none is left to fire during the next case.
        scene.RunFor(1);
        std::vector<std::string> order;
        std::vector<std::string> subscribed;
        for (const auto& [action, topic] : messaging.topicRequests) {
            order.push_back(topic);
            if (action == TopicAction::Subscribe) {
                subscribed.push_back(topic);
            }
        }
        EXPECT_EQ(order, c.order);
        // A language without a topic must compare with an empty list, not with a list holding one
        // empty text.
        EXPECT_EQ(subscribed, c.subscribed.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.subscribed});
    }
}

// The keys of the data choose the screen, compared with exact case. A lower-case key or the word
// as a value does not count, and when both keys are present the one later in the list decides.
TEST_F(FirebaseControlerTest, MessageDataChoosesTheStartUpScreen) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> data;
        API::FirebaseMenus expected;
    };
    const std::vector<Case> cases = {
        {"weather", {{"Meteorologia", "1"}}, API::FirebaseMenus::Meteorologia},
        {"custom", {{"title", "x"}, {"Personalizada", "1"}}, API::FirebaseMenus::Personalizada},
        {"later key wins",
         {{"Personalizada", "1"}, {"Meteorologia", "1"}},
         API::FirebaseMenus::Meteorologia},
        {"no such key",
         {{"meteorologia", "1"}, {"body", "Meteorologia"}},
         API::FirebaseMenus::Normal},
    };
    RunUntilListening();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each case, because a message without a known key would otherwise show the
        // choice made by the case before.
        session->firebaseMenus = API::FirebaseMenus::Normal;
        // Delivered as received while the app is open: the choice is stored even though no screen
        // is opened.
        Deliver(c.data, false);
        EXPECT_EQ(session->firebaseMenus, c.expected);
    }
}

TEST_F(FirebaseControlerTest, OnlyAMessageOpenedFromTheTrayOpensTheStartUpScreen) {
    RunUntilListening();
    // The home screen is already on the stack by the time the controller listens, so the counts
    // below start from one.
    ASSERT_EQ(manager->menuStack.size(), 1u);

    Deliver({{"Meteorologia", "1"}}, false);
    EXPECT_EQ(manager->menuStack.size(), 1u) << "a message received while open opens nothing";

    // The same data as before, now marked as opened from the tray, so the extra screen can only
    // come from that flag.
    Deliver({{"Meteorologia", "1"}}, true);
    ASSERT_EQ(manager->menuStack.size(), 2u);
    EXPECT_NE(dynamic_cast<Splash*>(manager->GetCurrentShowingMenu()), nullptr);
    EXPECT_EQ(session->firebaseMenus, API::FirebaseMenus::Meteorologia);
}

TEST_F(FirebaseControlerTest, CallAnaliticsLogsOneEventWithItsParameter) {
    firebase->CallAnalitics("APP_Menu", "EmergencyNumber", "B_Geral");
    ASSERT_EQ(analytics.events.size(), 1u);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(analytics.events[0],
              (platform::AnalyticsEvent{"APP_Menu", "EmergencyNumber", "B_Geral"}));
}

TEST_F(FirebaseControlerTest, InstanceLivesWithTheObjectAndReportsThroughIt) {
    // The first frame runs before Instance is read, so the controller has had its chance to start.
    scene.RunFrames(1);
    EXPECT_EQ(FirebaseControler::Instance.Get(), firebase);
    FirebaseControler::Report("APP_UI", "Header", "B_Share");
    EXPECT_EQ(analytics.events.size(), 1u);

    scene.Destroy(firebase->GetNode());
    // The check waits one frame after Destroy, giving the removal time to take effect before
    // Instance is read.
    scene.RunFrames(1);
    EXPECT_FALSE(FirebaseControler::Instance);
    // Callers may report with no controller present: the static method then drops the event, so
    // the count stays at 1.
    FirebaseControler::Report("APP_UI", "Header", "B_Share");
    EXPECT_EQ(analytics.events.size(), 1u) << "without a controller the event is dropped";
}

// Runs the whole sequence against the desktop services instead of the recorders, which is why it
// builds its own objects and does not use the fixture.
TEST(FirebaseControlerOnTheDesktop, FirstRunLeavesTheChosenTopicsAndATrayMessageOpensTheStartUp) {
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder.Path()};
    platform::DesktopMessaging messaging(storage);
    platform::DesktopNotificationPermission permission;
    platform::ServicesScope services{
        {.storage = &storage, .messaging = &messaging, .notificationPermission = &permission}};
    test::RecordingLog log;
    MenuLinker home{"Home", test::ScreenTemplate<Home>("Home")};
    MenuLinker splash{"Splash", test::ScreenTemplate<Splash>("SplashMenu")};
    engine::Scene scene;
    // Polling on every frame is what lets the desktop client pass its token and messages to the
    // controller while the scene runs.
    scene.AddFrameHook([&] { messaging.Poll(); });
    engine::Node& state = scene.Root().CreateChild("State");
    auto& saved = state.AddComponent<AppSavedData>();
    auto& session = state.AddComponent<SessionData>();
    // Language and flags are set before the first frame, so one run has a region and a language to
    // subscribe.
    saved.language = DeviceLanguage::German;
    saved.userForm.warningsUP = true;
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    auto& firebase = scene.Root().CreateChild("Firebase").AddComponent<FirebaseControler>();
    firebase.appSavedData = &saved;
    firebase.sessionData = &session;
    firebase.splashMenu = &splash;
    firebase.menuManager = [&manager](const MenuLinker& linker) { manager.OpenMenu(linker); };

    // Enough even for the slowest start: 9 s until listening when the permission goes unanswered,
    // then 1.8 s for the topics, 10.8 s in all.
    scene.RunFor(12);
    // The complete set is compared, so a region or language that should have been unsubscribed
    // would show up as an extra entry.
    EXPECT_EQ(messaging.SubscribedTopics(),
              (std::set<std::string>{"appPersonalizada", "appUplands", "appDE"}));
    const std::vector<std::string> lines = log.Lines();
    // Exactly one such line means the token steps ran once, however often the desktop client
    // raised its token event.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET TOKEN ASYNC RanToCompletion"), 1);

    // Push reports whether it took the message; delivery happens in the poll of the next frame, so
    // one frame must run before the screen is checked.
    ASSERT_TRUE(messaging.Push(R"({"data":{"Meteorologia":"1"},"opened":true})"));
    scene.RunFrames(1);
    EXPECT_EQ(session.firebaseMenus, API::FirebaseMenus::Meteorologia);
    EXPECT_NE(dynamic_cast<Splash*>(manager.GetCurrentShowingMenu()), nullptr);
}

}  // namespace
}  // namespace halden
