// The booklets screen on the tree its own template builds, in the app's
// scene: opening and closing each booklet with its own clips and labels,
// the viewer for pages and for covers while a booklet is open, the back
// rules, the slides of the row and the pictures following the language.
#include "screens/BookMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/CurlHttp.h"
#include "scene/BookMenuTemplate.h"
#include "scene/SceneAssets.h"
#include "screens/BookMenuContent.h"
#include "screens/BookMenuPainter.h"
#include "screens/PafletObject.h"
#include "shell/Header.h"
#include "shell/Menu.h"
#include "support/AppSceneFixture.h"
#include "support/ProcessorBurn.h"
#include "text/EnumNames.h"
#include "text/Translate.h"
#include "widgets/BigImage.h"
#include "widgets/ZoomPitch.h"

namespace halden {
namespace {

using engine::Node;
using platform::AnalyticsEvent;
using Type = API::PanfletType;

// Drives the booklets screen through presses, the back button and the device key, then checks
// clips, reported events, row position and picture files. The fixture opens the screen, waits for
// its pictures and empties the event list, so each test starts from a settled screen with nothing
// reported. Presses act at once, while clips, slides and the viewer need frames, which is why most
// checks come in pairs around a run of the scene. TakeEvents is also called between steps to drop
// what the setup presses reported.
const AnalyticsEvent kBack{"APP_UI", "Header", "B_Back"};
const AnalyticsEvent kOpenImage{"APP_Menu", "Book", "F_OpenImage"};

class BookMenuTest : public test::AppSceneFixture {
  protected:
    // Points at the screen now on top of the stack; each reopening must set it again, or the
    // helpers would go on reading the earlier one.
    BookMenu* screen = nullptr;

    // The app's scene, then the booklets screen opened as its tab opens it;
    // the layout settles behind the cover before the test begins.
    BookMenuTest()
        : AppSceneFixture(std::make_unique<platform::CurlHttp>(),
                          "http://127.0.0.1:9/app/x/Get_AllData.php") {
        scene.RunFrames(1);
        Open();
    }

    // The pictures the screen asked for are painted before the test goes on.
    void Open() {
        AppSceneFixture::Open(assets->linkers.bookMenu);
        // The cast to a reference throws when another screen is on top, so a failed opening stops
        // the test here.
        screen = &dynamic_cast<BookMenu&>(Top());
        WaitForPictures();
        analytics.events.clear();
    }
    void WaitForPictures() {
        // Waiting ends once the files are drawn, but the screen takes them only during a frame, so
        // one frame must follow before a sprite is read.
        screen->Pictures().WaitUntilDrawn();
        scene.RunFrames(1);
    }

    // Page 0 is the cover and higher numbers are the inner pages. A pair that is not in the list
    // throws instead of handing back a null reference.
    PafletObject& Item(Type type, int page) const {
        for (PafletObject* paflet : screen->paflets) {
            if (paflet->panflet == type && paflet->page == page) {
                return *paflet;
            }
        }
        throw std::invalid_argument("no such booklet item");
    }
    Node& Row() const { return *screen->areaContent; }
    Node& Pages(Type type) const { return *Row().Find("Pages_" + std::string(NameOf(type))); }
    // The screen counts as open while its back button is active, which changes at the press itself
    // and not at the end of a clip.
    bool IsOpen() const { return screen->backButton->ActiveSelf(); }
    void DeviceBack() {
        // Key down and key up go into separate frames, so the press is seen on its own and the key
        // is released again before the next call.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(1);
        scene.GetInput().QueueKeyUp(engine::Key::Escape);
        scene.RunFrames(1);
    }
    const engine::Sprite& Picture(Type type, int page) const {
        return *Item(type, page).pafletImage->GetSprite();
    }
};

// All booklets are run through on one screen, so each must be fully closed before the next cover
// is pressed. The enum member's name is the stem of the clip names, of the page group and of the
// second event.
TEST_F(BookMenuTest, EachCoverOpensAndBackClosesItsBookletWithItsOwnClips) {
    for (const BookMenuContent::Booklet& booklet : BookMenuContent::Booklets()) {
        const std::string member(NameOf(booklet.type));
        Item(booklet.type, 0).Press_Image();
        EXPECT_TRUE(screen->animationController->IsPlaying(member + "Open"));
        EXPECT_EQ(TakeEvents(),
                  (std::vector<AnalyticsEvent>{kOpenImage, {"APP_Menu", "Book", "B_" + member}}));
        EXPECT_EQ(screen->panfletType, booklet.type);
        EXPECT_TRUE(IsOpen());
        // The pages and covers are compared only after a second, when the clip has had time to
        // swap them.
        scene.RunFor(1);
        EXPECT_TRUE(Pages(booklet.type).ActiveSelf()) << member;
        EXPECT_FALSE(Row().Find("Covers")->ActiveSelf());

        screen->PressBack();
        EXPECT_TRUE(screen->animationController->IsPlaying(member + "Close"));
        EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{kBack});
        // Checked before any frame runs: the way back disappears at the press, while the pages are
        // still shown until the clip hides them.
        EXPECT_FALSE(IsOpen());
        scene.RunFor(1);
        EXPECT_FALSE(Pages(booklet.type).ActiveSelf()) << member;
        EXPECT_TRUE(Row().Find("Covers")->ActiveSelf());
    }
}

TEST_F(BookMenuTest, APageOrASecondCoverWhileABookletIsOpenGoesToTheViewer) {
    Item(Type::Floods, 0).Press_Image();
    scene.RunFor(1);
    TakeEvents();
    struct Case {
        Type type;
        int page;
    };
    // The first case is a page of the open booklet, the second the cover of another one. Both must
    // leave the open booklet as it is.
    for (const Case& c : {Case{Type::Floods, 3}, Case{Type::Drought, 0}}) {
        Item(c.type, c.page).Press_Image();
        // Only the general event is expected; a cover that opened its booklet would add a second
        // one with the booklet's name.
        EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{kOpenImage}) << "no second booklet";
        EXPECT_FALSE(screen->animationController->IsPlaying());
        EXPECT_EQ(screen->panfletType, Type::Floods);
        scene.RunFor(0.5);
        EXPECT_TRUE(screen->bigImage->IsActive());
        // The viewer shows the very sprite of the pressed item, so the Drought cover appears
        // although Floods is the open booklet.
        EXPECT_EQ(screen->bigImage->image->GetSprite(), Picture(c.type, c.page));
        screen->bigImage->Hide();
        scene.RunFor(0.5);
        EXPECT_FALSE(screen->bigImage->IsActive());
    }
}

TEST_F(BookMenuTest, BackWithNoBookletOpenReportsNothingAndPlaysNothing) {
    EXPECT_FALSE(Part("Header/BackButton").ActiveSelf()) << "the header offers no way back";
    // Both ways back are tried before the checks, so an event from either one makes the test fail.
    screen->PressBack();
    DeviceBack();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(screen->animationController->IsPlaying());
}

TEST_F(BookMenuTest, TheHeaderBackIsReportedTwiceAndTheDeviceKeyOnce) {
    Item(Type::Earthquake, 0).Press_Image();
    EXPECT_TRUE(Part("Header/BackButton").ActiveInHierarchy()) << "the header shows the way back";
    TakeEvents();
    Part("Header/BackButton").GetComponent<engine::Button>()->Click();
    // A direct PressBack reports one back event, but a click on the header's arrow reports two
    // equal ones. The exact list keeps either count from changing unnoticed.
    EXPECT_EQ(TakeEvents(), (std::vector<AnalyticsEvent>{kBack, kBack}));
    EXPECT_FALSE(IsOpen());
    // The closing clip gets its time before the same cover is pressed again.
    scene.RunFor(1);
    Item(Type::Earthquake, 0).Press_Image();
    TakeEvents();
    DeviceBack();
    EXPECT_EQ(TakeEvents(), std::vector<AnalyticsEvent>{kBack});
    EXPECT_FALSE(IsOpen());
}

TEST_F(BookMenuTest, TheDeviceKeyClosesTheViewerBeforeTheBooklet) {
    Item(Type::Floods, 0).Press_Image();
    // No frame is needed between the two presses: the first opens the booklet at once, so the
    // second already goes to the viewer.
    Item(Type::Floods, 1).Press_Image();
    scene.RunFor(0.5);
    TakeEvents();
    DeviceBack();
    scene.RunFor(0.5);
    EXPECT_FALSE(screen->bigImage->IsActive());
    EXPECT_TRUE(IsOpen());
    // Closing the viewer with the key is not reported as a back step; the booklet stays open for
    // the second key press.
    EXPECT_TRUE(TakeEvents().empty());
    DeviceBack();
    EXPECT_FALSE(IsOpen());
}

TEST_F(BookMenuTest, TheViewerOpensAtItsStartingZoomEveryTime) {
    ZoomPitch& zoom = *screen->bigImage->zoomPitch;
    for (int opening = 0; opening < 3; ++opening) {
        Item(Type::FireHouse, 0).Press_Image();
        Item(Type::FireHouse, 2).Press_Image();
        // The start is a third of the sum of both limits: limits of 1 and 5 would give 2. Number
        // and scale are both checked before a frame runs, so opening must set them itself.
        EXPECT_FLOAT_EQ(zoom._currentZoom, (zoom._maxZoom + zoom._minZoom) / 3);
        EXPECT_FLOAT_EQ(zoom.content->Rect().scale.x, (zoom._maxZoom + zoom._minZoom) / 3);
        zoom._currentZoom = zoom._maxZoom;  // as a pinch would leave it
        scene.RunFor(0.5);
        // Proves that the large zoom really reached the content, so the second and third openings
        // have something to reset.
        EXPECT_FLOAT_EQ(zoom.content->Rect().scale.x, zoom._maxZoom);
        screen->bigImage->Hide();
        screen->PressBack();
        scene.RunFor(1);
    }
}

TEST_F(BookMenuTest, SettingTheFirstPageWithTheRowAtItsStartEndsAtTheFirstFrame) {
    ASSERT_EQ(Row().Rect().anchoredPosition, (engine::Vector2{0, 0}));
    screen->Set_FirstPage();
    // A slide with no distance to cover must finish within one frame instead of taking the usual
    // twenty.
    scene.RunFrames(1);
    EXPECT_FALSE(screen->animationGoBack);
    EXPECT_EQ(Row().Rect().anchoredPosition, (engine::Vector2{0, 0}));
}

// Opening slides the row from the cover to the first page, closing back to
// where the cover stands; each slide takes 20 frames.
TEST_F(BookMenuTest, TheClipsSlideTheRowToTheFirstPageAndBackToTheCover) {
    const float cover = BookMenuTemplate::CoverPosition(Type::Floods);
    // The cover must stand away from the start, otherwise the slide to the first page would have
    // nothing to move.
    ASSERT_LT(cover, 0);
    Row().Rect().anchoredPosition = {cover, 0};
    Item(Type::Floods, 0).Press_Image();
    // The clip asks for the slide at its middle, so after 0.25 seconds the slide is under way.
    // Another 20 frames at 60 a second, about 0.33 seconds, are enough to finish it.
    scene.RunFor(0.25);
    EXPECT_TRUE(screen->animationGoBack) << "the clip asks for the first page halfway";
    scene.RunFor(BookMenu::kSlideFrames / 60.0);
    EXPECT_FALSE(screen->animationGoBack);
    EXPECT_EQ(Row().Rect().anchoredPosition, (engine::Vector2{0, 0}));

    screen->PressBack();
    // Half a second for the closing clip plus a whole slide, about 0.83 seconds, covers the slide
    // wherever in the clip it is asked for.
    scene.RunFor(0.5 + BookMenu::kSlideFrames / 60.0);
    EXPECT_FALSE(screen->animationGoBack);
    EXPECT_FLOAT_EQ(Row().Rect().anchoredPosition.x, cover);
    // The position kept for the booklet must agree with the one the template works out, since the
    // row returns there.
    EXPECT_FLOAT_EQ(screen->appImageAndColors->Get_BookStuck(static_cast<int>(Type::Floods)),
                    cover);
}

TEST_F(BookMenuTest, ASlideTakesTwentyFramesAndAnyPressStopsIt) {
    // Set by hand, without opening the booklet, because it decides which cover the row slides to.
    screen->panfletType = Type::PasseioCampo;
    screen->Go_ToLastBook();
    EXPECT_FALSE(screen->menuGoLeft);
    // After 19 frames the slide must still run, and the next frame must end it; this pins the
    // length exactly.
    scene.RunFrames(BookMenu::kSlideFrames - 1);
    EXPECT_TRUE(screen->animationGoBack);
    scene.RunFrames(1);
    EXPECT_FALSE(screen->animationGoBack);
    const float last = BookMenuTemplate::CoverPosition(Type::PasseioCampo);
    EXPECT_FLOAT_EQ(Row().Rect().anchoredPosition.x, last);

    screen->Set_FirstPage();
    scene.RunFrames(5);
    const float stopped = Row().Rect().anchoredPosition.x;
    // The slide is even: after 5 of 20 frames 15/20 of the way is left, so a start at -2000 would
    // stand at -1500.
    EXPECT_NEAR(stopped, last * 15 / 20, 0.5);
    Item(Type::Drought, 0).Press_Image();
    EXPECT_FALSE(screen->animationGoBack);
}

TEST_F(BookMenuTest, ThePicturesFollowTheLanguage) {
    // A copy, because the sprite is replaced when the language changes.
    const std::string before = Picture(Type::Floods, 2).path;
    ASSERT_TRUE(std::filesystem::exists(before));
    Header& header = *screen->header;
    // The first call opens the language list and the second picks the entry with index 1.
    header.Press_SelectLanguage(0);
    header.Press_SelectLanguage(1);
    scene.RunFor(1);
    WaitForPictures();
    const std::string after = Picture(Type::Floods, 2).path;
    EXPECT_NE(after, before) << "each language has its own pictures";
    EXPECT_TRUE(std::filesystem::exists(after));
    // Only the path depends on the language; the sprite keeps its name.
    EXPECT_EQ(Picture(Type::Floods, 2).name, "BookPage_Floods_2");
}

TEST_F(BookMenuTest, ALaterOpeningInTheSameLanguageRedrawsOnlyMissingPictures) {
    const std::filesystem::path kept = Picture(Type::Earthquake, 1).path;
    const std::filesystem::path removed = Picture(Type::Earthquake, 2).path;
    // The file is dated an hour back, so a redraw would show even on a file system with coarse
    // time stamps.
    const auto earlier = std::filesystem::last_write_time(kept) - std::chrono::hours(1);
    std::filesystem::last_write_time(kept, earlier);
    std::filesystem::remove(removed);
    Open();
    EXPECT_EQ(Picture(Type::Earthquake, 1).path, kept.string());
    EXPECT_EQ(std::filesystem::last_write_time(kept), earlier) << "not drawn again";
    EXPECT_TRUE(std::filesystem::exists(removed)) << "drawn again";
}

// Painting every picture costs the processor a fifth of a second: the
// screen leaves it to the painter's thread and opens at once, then shows
// each picture as it comes.
TEST_F(BookMenuTest, OpeningTheScreenLeavesThePaintingToItsOwnThread) {
    const std::filesystem::path folder =
        std::filesystem::path(Picture(Type::Floods, 0).path).parent_path();
    // The variable first holds the start reading and then the difference. Painting everything on
    // this thread gives the cost to compare with on the same machine, so no fixed time limit is
    // needed.
    double painting = test::ThreadCpuMilliseconds();
    for (PafletObject* paflet : screen->paflets) {
        const BookMenuContent::Booklet& booklet = *BookMenuContent::Find(paflet->panflet);
        BookMenuPainter::Paint(
            booklet, paflet->page, folder,
            BookMenuPainter::Texts(booklet, paflet->page,
                                   [](std::string_view key) { return Translate::This(key); }));
    }
    painting = test::ThreadCpuMilliseconds() - painting;
    // With the files gone the screen has to have every picture painted again; otherwise a quick
    // opening would prove nothing.
    std::filesystem::remove_all(folder);

    double opening = test::ThreadCpuMilliseconds();
    // The base class's Open is used because the one of this fixture also waits for the pictures.
    // The clock counts this thread only, so work done on the painter's thread does not add to it.
    AppSceneFixture::Open(assets->linkers.bookMenu);
    opening = test::ThreadCpuMilliseconds() - opening;
    screen = &dynamic_cast<BookMenu&>(Top());
    EXPECT_LT(opening, painting / 2) << "milliseconds of processor time";

    WaitForPictures();
    for (PafletObject* paflet : screen->paflets) {
        const engine::Sprite& sprite = *paflet->pafletImage->GetSprite();
        EXPECT_EQ(sprite, BookMenuPainter::Stored(paflet->panflet, paflet->page, folder));
        EXPECT_TRUE(std::filesystem::exists(sprite.path)) << sprite.path;
    }
}

// A screen hidden under another full-screen one takes no pictures; once
// drawn they no longer count as painting, so a headless run does not spend
// real time on every later frame.
TEST_F(BookMenuTest, PicturesDrawnForAHiddenScreenNoLongerCountAsPainting) {
    // Without stored files there is something to paint, which the check for a busy state below
    // relies on.
    std::filesystem::remove_all(std::filesystem::path(Picture(Type::Floods, 0).path).parent_path());
    AppSceneFixture::Open(assets->linkers.bookMenu);
    screen = &dynamic_cast<BookMenu&>(Top());
    screen->GetNode().SetActive(false);
    ASSERT_TRUE(screen->Pictures().Busy());
    screen->Pictures().WaitUntilDrawn();
    scene.RunFrames(1);
    // Busy lasts until the screen has taken its pictures, Painting only until they are drawn. The
    // frame just run separates the two, because a hidden screen takes nothing.
    EXPECT_TRUE(screen->Pictures().Busy()) << "not taken";
    EXPECT_FALSE(BookletPictures::Painting());
}

}  // namespace
}  // namespace halden
