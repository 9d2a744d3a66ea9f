// Sharing the screen: the frame drawn at the end of the frame the share was
// asked in (over the renderer's kept frame, to a screenshot's pixels),
// written as an RGB PNG into the cache folder and handed to the share sheet,
// whose result is logged.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/FirebaseControler.h"
#include "engine/Canvas.h"
#include "engine/FrameImage.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "platform/Services.h"
#include "screens/VellNativeShare.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingLog.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/RecordingShareSheet.h"
#include "support/RunUntil.h"
#include "support/TemporaryFolder.h"
#include "support/WriterThreadStorage.h"

namespace halden {
namespace {

using engine::Color;
using engine::Vector2;
using ShareResult = platform::ShareSheet::Result;

// The size of the fixture's renderer, and so the size expected of the shared picture.
constexpr int kWidth = 432;
constexpr int kHeight = 768;
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Stays all zeros when the bytes are not a PNG, so the size checks in the tests fail instead of
// passing by chance.
struct Png {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
    Color centre;
};

// Reads the header fields and the centre pixel of a PNG file's bytes.
Png ReadPng(const std::string& bytes, const std::filesystem::path& file) {
    Png png;
    // The fields read below end at byte 25, so 26 bytes are needed: 8 of signature, 4 of chunk
    // length, "IHDR" at 12, then width at 16, height at 20, bit depth at 24 and colour type at 25.
    if (bytes.size() < 26 || bytes.substr(1, 3) != "PNG" || bytes.substr(12, 4) != "IHDR") {
        return png;
    }
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // PNG stores numbers with the highest byte first. A width of 432 is the bytes 0, 0, 1 and 176,
    // that is 256 + 176.
    png.width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
    png.height = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
    png.bitDepth = byte(24);
    png.colourType = byte(25);
    // The pixel comes from the file on disk, not from the bytes passed in, so the file must still
    // exist and hold the same picture.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        // Rows are stepped by the stride, because cairo may pad a row beyond its width.
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   cairo_image_surface_get_stride(surface) * (png.height / 2);
        uint32_t pixel;
        // Copies the four bytes into an integer, which avoids reading them through a pointer of
        // another type.
        std::memcpy(&pixel, row + 4 * (png.width / 2), sizeof pixel);
        // In cairo's 32-bit pixels red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
        // whatever the machine's byte order. Alpha is not read but set to 1.
        png.centre = {((pixel >> 16) & 0xFF) / 255.0f, ((pixel >> 8) & 0xFF) / 255.0f,
                      (pixel & 0xFF) / 255.0f, 1};
    }
    // Cairo returns a surface object even when loading failed, so it is released on both paths.
    cairo_surface_destroy(surface);
    return png;
}

// Builds a small scene with a full-screen red image and a share component, over recording
// services. The services are declared before the scope that holds their addresses, so they outlive
// it.
class VellNativeShareTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    // Uses the temporary folder above, which must therefore be declared first.
    test::WriterThreadStorage storage{folder / "data", folder / "cache"};
    test::RecordingShareSheet shareSheet;
    test::RecordingAnalytics analytics;
    // The analytics' start-up reaches for these a few frames in.
    test::RecordingMessaging messaging;
    test::RecordingNotificationPermission notificationPermission;
    platform::ServicesScope services{{.storage = &storage,
                                      .messaging = &messaging,
                                      .notificationPermission = &notificationPermission,
                                      .analytics = &analytics,
                                      .shareSheet = &shareSheet}};
    test::RecordingLog log;
    engine::Renderer renderer{kWidth, kHeight};
    engine::Scene scene;
    engine::Image* background = nullptr;
    VellNativeShare* share = nullptr;

    void SetUp() override {
        scene.Root().CreateChild("FirebaseControler").AddComponent<FirebaseControler>();
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::Node& fill = canvas.CreateChild("Background");
        // Anchors from corner to corner with no extra size stretch the image over the whole
        // canvas, so the centre pixel of a capture has its colour.
        fill.Rect().anchorMin = {0, 0};
        fill.Rect().anchorMax = {1, 1};
        fill.Rect().sizeDelta = {0, 0};
        background = &fill.AddComponent<engine::Image>();
        background->SetColor(kRed);
        share = &scene.Root().CreateChild("VellNativeShare").AddComponent<VellNativeShare>();
        // Hands over the renderer whose frame the capture builds on. One test sets it to null to
        // take the other path.
        share->renderer = &renderer;
        scene.RunFrames(1);
        // Drops whatever the start logged, so the tests can compare the complete log with the
        // share's result.
        log.Clear();
    }

    // The file is written on a thread of its own.
    void RunUntilShared(size_t count) {
        test::RunUntil(scene, [&] { return shareSheet.shares.size() >= count; });
    }

    // Allows a difference of about 5 in 255 per channel, to absorb rounding. Alpha is left out.
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
               std::abs(a.b - b.b) < 0.02f;
    }
};

TEST_F(VellNativeShareTest, WritesTheScreenAsAnRgbPngIntoTheCacheAndSharesIt) {
    share->Share_ScreenShoot();
    // The event is already there when the call returns, before the picture is taken.
    EXPECT_EQ(analytics.events,
              (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Header", "B_Share"}}));
    EXPECT_TRUE(shareSheet.shares.empty()) << "the capture waits for the end of the frame";

    RunUntilShared(1);
    ASSERT_EQ(shareSheet.shares.size(), 1u);
    const std::filesystem::path expected = storage.TemporaryCachePath() / "shared_img.png";
    EXPECT_EQ(shareSheet.shares[0].file, expected);
    const Png png = ReadPng(shareSheet.shares[0].bytes, expected);
    EXPECT_EQ(png.width, kWidth);
    EXPECT_EQ(png.height, kHeight);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2) << "RGB without alpha";
    EXPECT_TRUE(Near(png.centre, kRed));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Share result: shared, selected app: test-target"}));
}

TEST_F(VellNativeShareTest, TheFileIsWrittenOffTheFrameLoop) {
    share->Share_ScreenShoot();
    RunUntilShared(1);
    const std::vector<std::thread::id> writers = storage.Writers();
    // Exactly one write is expected for one share. The storage notes the thread of each write, and
    // this one must differ from the test's own.
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_NE(writers[0], std::this_thread::get_id());
    EXPECT_EQ(shareSheet.shares.size(), 1u);
}

TEST_F(VellNativeShareTest, CapturesTheFrameAsItStandsAtTheEndOfTheFrame) {
    share->Share_ScreenShoot();
    background->SetColor(kGreen);  // a change later in the same frame
    // A red centre here would mean the picture was taken inside the call and missed the later
    // change.
    RunUntilShared(1);
    ASSERT_EQ(shareSheet.shares.size(), 1u);
    EXPECT_TRUE(
        Near(ReadPng(shareSheet.shares[0].bytes, shareSheet.shares[0].file).centre, kGreen));
}

TEST_F(VellNativeShareTest, LaterShareReplacesTheFile) {
    share->Share_ScreenShoot();
    RunUntilShared(1);
    background->SetColor(kGreen);
    share->Share_ScreenShoot();
    // Waits for two shares in total, since the first one stays in the list.
    RunUntilShared(2);
    ASSERT_EQ(shareSheet.shares.size(), 2u);
    EXPECT_EQ(shareSheet.shares[1].file, shareSheet.shares[0].file);
    const std::filesystem::path file = shareSheet.shares[1].file;
    // Reads the file back from storage, which shows that the second picture is what remains on
    // disk and not only what the sheet was given.
    const auto stored = storage.ReadFile(file, 1 << 24);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(Near(ReadPng(*stored, file).centre, kGreen));
}

TEST_F(VellNativeShareTest, CancelledShareLogsTheNotSharedResultOnly) {
    shareSheet.result = ShareResult::NotShared;
    // With no app chosen, the log line ends right after the colon and its space.
    shareSheet.target = "";
    share->Share_ScreenShoot();
    RunUntilShared(1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Share result: not shared, selected app: "}));
    EXPECT_EQ(shareSheet.shares.size(), 1u);
}

TEST_F(VellNativeShareTest, WithoutTheWindowsRendererTheScreenIsDrawnAtItsPixelSize) {
    // The pixel size is shared by the whole process, so it is kept here to be put back.
    const engine::Vector2 before = engine::Screen::PixelSize();
    engine::Screen::SetPixelSize(216, 384);
    share->renderer = nullptr;
    share->Share_ScreenShoot();
    RunUntilShared(1);
    // Restored before the assertion below, because a failed ASSERT leaves the test at once and
    // would pass the small size on to the tests after it.
    engine::Screen::SetPixelSize(static_cast<int>(before.x), static_cast<int>(before.y));
    ASSERT_EQ(shareSheet.shares.size(), 1u);
    const Png png = ReadPng(shareSheet.shares[0].bytes, shareSheet.shares[0].file);
    EXPECT_EQ(png.width, 216);
    EXPECT_EQ(png.height, 384);
    EXPECT_EQ(png.colourType, 2);
    EXPECT_TRUE(Near(png.centre, kRed));
}

// Every pixel of a PNG file.
engine::FrameImage ReadPixels(const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    // Stays empty when the file cannot be read, so the size assertions of the caller fail first.
    engine::FrameImage image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        // Has to run before the surface is destroyed, as the pixel data belongs to the surface.
        image = engine::FrameImage::FromXrgb(
            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
            cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    }
    cairo_surface_destroy(surface);
    return image;
}

// The window's renderer at half the reference size, where a frame drawn in
// parts is the frame drawn whole, has drawn the last frame; then a square
// moves and a text changes, and the screen is shared, twice. The capture draws only
// what changed over the window's kept frame, and the picture is a
// screenshot's of the same frame to the pixel.
TEST_F(VellNativeShareTest, TheCaptureDrawsWhatChangedOverTheKeptFrameToTheScreenshotsPixels) {
    engine::Renderer window(540, 960);
    share->renderer = &window;
    engine::Node& canvas = *scene.Root().Find("Canvas");
    engine::Node& square = canvas.CreateChild("Square");
    square.Rect().sizeDelta = {200, 200};
    square.Rect().anchoredPosition = {-200, 300};
    square.AddComponent<engine::Image>().SetColor(kGreen);
    engine::Node& label = canvas.CreateChild("Label");
    label.Rect().sizeDelta = {800, 120};
    auto& text = label.AddComponent<engine::RichText>();
    text.SetText("Before");
    scene.RunFrames(1);
    // Draws the starting state once, so the window has a kept frame for the first capture to draw
    // over.
    window.RenderIfChanged(scene);

    // The second share copies into the buffer the first one left.
    const std::pair<Vector2, const char*> changes[] = {{{250, -400}, "<b>After</b>, shared"},
                                                       {{-100, 0}, "Shared again"}};
    // Each pass changes the scene, shares it and compares the file with a full drawing. The second
    // pass starts from what the first one left behind.
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].second);
        square.Rect().anchoredPosition = changes[i].first;
        text.SetText(changes[i].second);
        share->Share_ScreenShoot();
        RunUntilShared(i + 1);
        ASSERT_EQ(shareSheet.shares.size(), i + 1);
        // The whole frame is 540 * 960 = 518400 pixels, and the area drawn for the capture must be
        // smaller than that.
        EXPECT_LT(window.LastDrawn().Area(), 540LL * 960) << "only what changed is drawn";
        // A false result means there was nothing left to draw: the capture has already brought the
        // window's own frame up to date.
        EXPECT_FALSE(window.RenderIfChanged(scene)) << "the window's frame is the shared one";
        // A new renderer has no earlier frame to build on, so it draws everything and serves as
        // the reference.
        engine::Renderer screenshot(540, 960);
        screenshot.Render(scene);
        const engine::FrameImage shared = ReadPixels(shareSheet.shares[i].file);
        ASSERT_EQ(shared.Width(), 540);
        ASSERT_EQ(shared.Height(), 960);
        // Compares colours exactly, without the tolerance used elsewhere. Being a plain truth
        // check, a mismatch does not print the pixels.
        EXPECT_TRUE(shared.Rgb() == screenshot.CaptureFrame().Rgb());
    }
}

TEST_F(VellNativeShareTest, InstanceLivesWithTheObject) {
    EXPECT_EQ(VellNativeShare::Instance.Get(), share);
    // The static handle must not keep a destroyed object reachable: one frame after the removal it
    // has to test as empty.
    scene.Destroy(share->GetNode());
    scene.RunFrames(1);
    EXPECT_FALSE(VellNativeShare::Instance);
}

}  // namespace
}  // namespace halden
