// The notifications screen on the app's own template: one item per stored
// notification with its title, text and age, ages on the virtual clock, the
// empty panel, a change of language, the share button and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/SceneAssets.h"
#include "screens/NotificationMenu.h"
#include "screens/NotificationPrefab.h"
#include "shell/Header.h"
#include "shell/MenuManager.h"
#include "support/AppSceneFixture.h"
#include "support/RunUntil.h"

namespace halden {
namespace {

// The sending time that the ages are measured from. It also appears as it is, as 07/03 and 09:05,
// once a notification is a day old.
constexpr DateTime kSent = DateTime::Of(2026, 3, 7, 9, 5, 0);
// The clock counts in ticks, so seconds are multiplied by this before they are added to a date.
constexpr long long kSecond = DateTime::kTicksPerSecond;

// The two titles differ by the "(en)" ending, which is how a test recognises the language an item
// was drawn in. No English description is set.
API::Notifications Notification(int id, const std::string& title, DateTime sent = kSent) {
    API::Notifications notification;
    notification.id = id;
    notification.title_pt = title;
    notification.title_en = title + " (en)";
    notification.description_pt = "Texto de " + title;
    notification.notificationDate = sent;
    return notification;
}

class NotificationMenuTest : public test::AppSceneFixture {
  protected:
    // The phone's clock: `offset` after the sending time when the screen
    // opens, then running with the scene's virtual clock.
    long long offset = 0;
    // The scene time at which the screen opened. The phone's clock counts from here.
    double openedAt = 0;

    // Puts the notifications screen up as the starting one, replaces its clock with the fixture's
    // and draws it again. A test sets saved->notifications and offset first, because the list is
    // drawn from them here.
    void OpenNotifications() {
        const MenuLinker& linker = assets->linkers.notificationMenu;
        manager->startingScreen = &linker;
        scene.RunFrames(1);
        openedAt = scene.Time();
        // The lambda reads offset on each call rather than copying it, so a test can move the
        // clock after the screen is open.
        Screen().clock = [this] {
            const auto since = static_cast<long long>((scene.Time() - openedAt) * kSecond);
            return DateTime::FromTicks(kSent.Ticks() + offset + since);
        };
        // Needed after the change of clock: items drawn before this would show ages taken from
        // another one.
        Screen().DrawMenu();
        scene.RunFor(1);
    }
    NotificationMenu& Screen() const { return dynamic_cast<NotificationMenu&>(Top()); }
    std::vector<std::string> Texts(const std::string& name) const {
        std::vector<std::string> texts;
        for (engine::Node* node : AllNamed(name)) {
            texts.push_back(node->GetComponent<engine::Text>()->GetText());
        }
        return texts;
    }
};

TEST_F(NotificationMenuTest, AgesOfTheNotifications) {
    struct Case {
        long long seconds;
        const char* age;
    };
    // The steps to minutes and to hours come after the bound, and each unit shows only its own
    // part: 60 s is still in seconds and shows 0, and 3600 s is still in minutes and shows 0.
    // Larger units drop the rest, so 5400 s is 1 h. At exactly 24 hours the date takes over.
    const std::vector<Case> cases = {
        {30, "Há 30 s"},
        {60, "Há 0 s"},  // exactly one minute is not more than one
        {61, "Há 1 min"},
        {59 * 60 + 59, "Há 59 min"},
        {3600, "Há 0 min"},  // exactly one hour
        {5400, "Há 1 h"},
        {23 * 3600 + 59 * 60, "Há 23 h"},
        {24 * 3600, "07/03 às 09:05"},
        {-20, "Há -20 s"},  // the phone's clock behind the server's
    };
    saved->notifications = {Notification(1, "Aviso")};
    OpenNotifications();
    for (const Case& one : cases) {
        // Takes off the scene time already passed, so the clock reads exactly the case's age. For
        // 30 s with 1 s gone, offset is 29 s and the clock adds the 1 s back.
        offset =
            one.seconds * kSecond - static_cast<long long>((scene.Time() - openedAt) * kSecond);
        Screen().DrawMenu();
        EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{one.age}) << one.seconds;
    }
}

TEST_F(NotificationMenuTest, AgesFollowTheClockWhenTheListIsDrawnAgainOnly) {
    saved->notifications = {Notification(1, "Aviso")};
    OpenNotifications();
    EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{"Há 0 s"});
    scene.RunFor(30.5);  // 31.5 s after the list was drawn, with the second the screen settled
    EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{"Há 0 s"})
        << "not refreshed while the screen stays open";
    // Asks for a new drawing through the header, as the age on screen does not move by itself.
    Screen().header->reloadAction();
    scene.RunFor(1);
    // The age is fixed at the moment of drawing and loses its fraction, so 31.5 s reads 31. The
    // second run afterwards does not count.
    EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{"Há 31 s"});
}

TEST_F(NotificationMenuTest, OneItemPerRecordInStoredOrderTheFirstOfAnIdShown) {
    // Two records share the id 7. Each still gets an item, but its content is found by id, so the
    // third item repeats the first record and "Repetido" never appears.
    saved->notifications = {Notification(7, "Primeiro"), Notification(3, "Segundo"),
                            Notification(7, "Repetido")};
    OpenNotifications();
    EXPECT_EQ(Texts("NotificationTitle"),
              (std::vector<std::string>{"Primeiro", "Segundo", "Primeiro"}));
    std::vector<std::string> bodies;
    for (engine::Node* node : AllNamed("NotificationText")) {
        bodies.push_back(node->GetComponent<engine::RichText>()->GetText());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"Texto de Primeiro", "Texto de Segundo",
                                                "Texto de Primeiro"}));
    const std::vector<NotificationPrefab*>& items = Screen().notificationPrefab_List;
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        // The background follows the position in the list: items 0 and 2 take the even colour and
        // item 1 the odd one.
        EXPECT_EQ(items[i]->backgroundNotification->GetColor(),
                  i % 2 == 0 ? assets->theme.evenLine : assets->theme.oddLine);
    }
    EXPECT_TRUE(AllNamed("NoNotification").empty());
}

TEST_F(NotificationMenuTest, WithoutNotificationsOnlyThePanelShows) {
    OpenNotifications();
    EXPECT_TRUE(Screen().notificationPrefab_List.empty());
    EXPECT_TRUE(AllNamed("NotificationItem").empty());
    EXPECT_EQ(Named("NoNotification").GetComponentInChildren<engine::Text>()->GetText(),
              "Ainda não recebeu notificações.");
    // Changing the stored list has no effect on the open screen until the reload below.
    saved->notifications = {Notification(1, "Aviso")};
    Screen().header->reloadAction();
    scene.RunFor(1);
    EXPECT_TRUE(AllNamed("NoNotification").empty());
    EXPECT_EQ(AllNamed("NotificationItem").size(), 1u);
}

TEST_F(NotificationMenuTest, ALanguageChangeRedrawsTitlesAndAges) {
    saved->notifications = {Notification(1, "Aviso")};
    // 90 minutes lies well inside the hours range, so the second that passes while the screen
    // settles cannot change the "1 h" expected in either language.
    offset = 90 * 60 * kSecond;
    OpenNotifications();
    EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{"Há 1 h"});
    const std::vector<LanguageStruct>& languages = assets->theme.languages;
    // The button below takes an index into the theme's list, so the test first makes sure that
    // index 1 is English.
    ASSERT_EQ(languages[1].language, DeviceLanguage::English);
    Screen().header->Press_SelectLanguage(1);
    scene.RunFor(1);
    EXPECT_EQ(Texts("NotificationTitle"), std::vector<std::string>{"Aviso (en)"});
    EXPECT_EQ(Texts("NotificationDate"), std::vector<std::string>{"1 h ago"});
}

TEST_F(NotificationMenuTest, TheShareButtonSharesAScreenshot) {
    saved->notifications = {Notification(1, "Aviso")};
    OpenNotifications();
    TakeEvents();
    Tap("ShareButton");
    // The picture is not shared within the tap, so frames are run until the share sheet has
    // received it.
    test::RunUntil(scene, [this] { return !shareSheet.shares.empty(); });
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Header", "B_Share"}}));
    ASSERT_EQ(shareSheet.shares.size(), 1u);
    EXPECT_EQ(shareSheet.shares[0].file.filename(), "shared_img.png");
    // In a PNG signature the letters follow one non-text byte, hence the start at 1.
    EXPECT_EQ(shareSheet.shares[0].bytes.substr(1, 3), "PNG");
}

TEST_F(NotificationMenuTest, TheBackKeyChangesNothing) {
    saved->notifications = {Notification(1, "Aviso")};
    OpenNotifications();
    NotificationMenu& before = Screen();
    TakeEvents();
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFrames(2);
    EXPECT_EQ(&Screen(), &before);
    EXPECT_EQ(AllNamed("NotificationItem").size(), 1u);
    EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
}  // namespace halden
