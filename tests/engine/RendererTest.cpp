// Screenshots of a small fixed scene, checked by the colour of pixels at
// known points: fills, group alpha, masks, sprites (SVG and PNG, tinted),
// plain and rich text, sizes other than the reference, the PNG format; what
// lies under opaque fills, and pictures while their size changes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Mask.h"
#include "engine/RectResolver.h"
#include "engine/Renderer.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

namespace fs = std::filesystem;

// Channels within a tolerance (anti-aliasing, 8-bit rounding).
::testing::AssertionResult Near(const Color& actual, const Color& expected,
                                float tolerance = 0.03f) {
    const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                              std::abs(actual.b - expected.b)});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), want ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

const Color kBlue{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

class RendererTest : public ::testing::Test {
  protected:
    RendererTest() {
        dir = fs::temp_directory_path() / ("renderer-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        canvas = &testing::AddCanvas(scene, "Canvas").GetNode();
        Fill(*canvas, "Background", 0, 0, 1080, 1920, kBlue);
        Fill(*canvas, "Red", 100, 100, 200, 200, kRed);
        Node& faded = Fill(*canvas, "Faded", 400, 100, 200, 200, kGreen);
        faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
        Node& clip = Fill(*canvas, "Clip", 100, 400, 300, 300, Color::White());
        clip.AddComponent<Mask>().SetShowMaskGraphic(false);
        Fill(clip, "Overflow", 200, 200, 400, 400, kRed);  // reaches past the mask
    }
    ~RendererTest() override { fs::remove_all(dir); }

    Node& Fill(Node& parent, const std::string& name, float x, float y, float w, float h,
               const Color& color) {
        return testing::FillAt(parent, name, x, y, w, h, color);
    }
    // A black text of `size` units over (x, y, w, h) of `parent`.
    template <class T = Text>
    T& Label(Node& parent, const std::string& name, ScreenRect at, const std::string& content,
             int size) {
        auto& text =
            testing::BoxAt(parent, name, at.x, at.y, at.width, at.height).AddComponent<T>();
        text.SetText(content);
        text.SetFontSize(size);
        text.SetColor(Color::Black());
        return text;
    }
    FrameImage Shoot(int width = 1080, int height = 1920) {
        Renderer renderer(width, height);
        renderer.Render(scene);
        return renderer.CaptureFrame();
    }
    std::string WriteFile(const std::string& name, const std::string& content) {
        const fs::path path = dir / name;
        std::ofstream(path) << content;
        return path.string();
    }
    // A grey disc on a clear ground: soft edges, a colour of its own.
    std::string Disc() {
        return WriteFile("disc.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<circle cx='5' cy='5' r='4.3' fill='#808080'/></svg>");
    }
    // Not quite opaque: nothing counts as hiding what lies under these fills.
    void AlmostOpaque(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            Image& image = *canvas->Find(name)->GetComponent<Image>();
            Color c = image.GetColor();
            c.a = 0.9999f;
            image.SetColor(c);
        }
    }
    // Pixels darker than mid-grey inside a rectangle of the frame.
    static int DarkPixels(const FrameImage& frame, int x, int y, int w, int h) {
        int count = 0;
        for (int py = y; py < y + h; ++py) {
            for (int px = x; px < x + w; ++px) {
                const Color c = frame.PixelAt(px, py);
                count += (c.r + c.g + c.b) < 1.5f;
            }
        }
        return count;
    }

    testing::ReferenceScreen screen;
    fs::path dir;
    Scene scene;
    Node* canvas = nullptr;
};

TEST_F(RendererTest, FillsGroupAlphaAndMasks) {
    const FrameImage frame = Shoot();
    EXPECT_TRUE(Near(frame.PixelAt(10, 10), kBlue));
    EXPECT_TRUE(Near(frame.PixelAt(200, 200), kRed));
    EXPECT_TRUE(Near(frame.PixelAt(500, 200), {0, 0.5f, 0.5f, 1}));  // half green over blue
    EXPECT_TRUE(Near(frame.PixelAt(350, 650), kRed));                // inside the mask
    EXPECT_TRUE(Near(frame.PixelAt(450, 650), kBlue));               // past its right edge
    EXPECT_TRUE(Near(frame.PixelAt(150, 450), kBlue));  // the mask's own graphic is hidden
}

TEST_F(RendererTest, SmallerPicturesScaleTheSameScene) {
    const FrameImage frame = Shoot(432, 768);
    EXPECT_EQ(frame.Width(), 432);
    EXPECT_TRUE(Near(frame.PixelAt(80, 80), kRed));   // (200, 200) at 0.4
    EXPECT_TRUE(Near(frame.PixelAt(30, 30), kBlue));  // (75, 75)
    EXPECT_TRUE(Near(frame.PixelAt(140, 260), kRed));
    EXPECT_TRUE(Near(frame.PixelAt(180, 260), kBlue));
    // A wider picture letterboxes the portrait screen in the clear colour.
    const FrameImage wide = Shoot(800, 600);
    EXPECT_TRUE(Near(wide.PixelAt(5, 300), Color::Black()));
    EXPECT_TRUE(Near(wide.PixelAt(400, 300), kBlue));
}

TEST_F(RendererTest, SpritesAreDrawnAndTinted) {
    const std::string svg =
        WriteFile("white.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                  "<rect width='10' height='10' fill='#ffffff'/></svg>");
    Node& icon = testing::BoxAt(*canvas, "Icon", 700, 400, 200, 200);
    auto& image = icon.AddComponent<Image>();
    image.SetSprite(Sprite{"white", svg, 10, 10});
    image.SetColor(kGreen);

    CairoSurfacePtr png(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    CairoPtr cr(cairo_create(png.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 0);
    cairo_paint(cr.get());
    const std::string pngPath = (dir / "yellow.png").string();
    cairo_surface_write_to_png(png.get(), pngPath.c_str());
    Node& photo = testing::BoxAt(*canvas, "Photo", 700, 700, 200, 100);
    photo.AddComponent<Image>().SetSprite(Sprite{"yellow", pngPath, 4, 4});

    Node& broken = testing::BoxAt(*canvas, "Broken", 700, 900, 200, 100);
    broken.AddComponent<Image>().SetSprite(Sprite{"missing", (dir / "none.svg").string(), 1, 1});

    const FrameImage frame = Shoot();
    EXPECT_TRUE(Near(frame.PixelAt(800, 500), kGreen));
    EXPECT_TRUE(Near(frame.PixelAt(800, 750), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(frame.PixelAt(800, 950), kBlue));  // nothing drawn, nothing broken
}

TEST_F(RendererTest, TintReachesEveryElementOfASprite) {
    // Two squares that do not overlap, and the space between them clear.
    const std::string svg =
        WriteFile("two.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='10'>"
                  "<rect width='10' height='10' fill='#ffffff'/>"
                  "<rect x='20' width='10' height='10' fill='#ffffff'/></svg>");
    Node& icon = testing::BoxAt(*canvas, "Pair", 500, 1200, 300, 100);
    auto& image = icon.AddComponent<Image>();
    image.SetSprite(Sprite{"pair", svg, 30, 10});
    image.SetColor(kGreen);

    const FrameImage frame = Shoot();
    EXPECT_TRUE(Near(frame.PixelAt(550, 1250), kGreen));
    EXPECT_TRUE(Near(frame.PixelAt(750, 1250), kGreen));
    EXPECT_TRUE(Near(frame.PixelAt(650, 1250), kBlue)) << "the gap stays transparent";
}

TEST_F(RendererTest, TextIsDrawnInsideItsRectangleInItsColours) {
    Node& panel = Fill(*canvas, "Panel", 0, 1000, 1080, 400, Color::White());
    Label(panel, "Plain", {20, 20, 500, 150}, "<b>Tom & Jerry</b>", 60);
    Label<RichText>(panel, "Rich", {20, 200, 1000, 150},
                    "<color=#FF0000>RED</color> <b>and</b> 1 < 2", 100);

    const FrameImage frame = Shoot();
    EXPECT_GT(DarkPixels(frame, 20, 1020, 500, 150), 500);
    EXPECT_EQ(DarkPixels(frame, 540, 1020, 500, 150), 0);
    int red = 0;
    for (int y = 1200; y < 1350; ++y) {
        for (int x = 20; x < 300; ++x) {
            red += Near(frame.PixelAt(x, y), kRed, 0.1f);
        }
    }
    EXPECT_GT(red, 500);
    EXPECT_GT(DarkPixels(frame, 300, 1200, 700, 150), 500);
}

TEST_F(RendererTest, WrappedTextIsDrawnWithinTheHeightItWasMeasuredAt) {
    Node& panel = Fill(*canvas, "Panel", 0, 1000, 1080, 900, Color::White());
    auto& text =
        Label(panel, "Box", {40, 40, 600, 100},
              "Strong wind and heavy rain expected along the north shore tonight, keep away", 48);
    Node& box = text.GetNode();
    ContentSizeFitter& fitter = box.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const int size : {1080, 432}) {
        Renderer renderer(size, size * 16 / 9);
        renderer.Render(scene);
        const FrameImage frame = renderer.CaptureFrame();
        const float k = size / 1080.0f;
        const ScreenRect rect = RectResolver::ScreenRectOf(box);
        const float line = text.Measure(-1).y;
        ASSERT_GT(rect.height, 2.5f * line);  // three lines or more
        const auto at = [k](float v) { return static_cast<int>(v * k); };
        // Ink on the last line, none below the measured rectangle or right of it.
        EXPECT_GT(DarkPixels(frame, at(rect.x), at(rect.y + rect.height - line), at(rect.width),
                             at(line)),
                  10)
            << size;
        EXPECT_EQ(DarkPixels(frame, at(rect.x), at(rect.y + rect.height + 2), at(1000), at(200)), 0)
            << size;
        EXPECT_EQ(
            DarkPixels(frame, at(rect.x + rect.width + 2), at(rect.y), at(300), at(rect.height)), 0)
            << size;
    }
}

TEST_F(RendererTest, TheFocusedFieldShowsItsCaret) {
    Node& box = Fill(*canvas, "Field", 0, 1000, 1080, 200, Color::White());
    auto& field = box.AddComponent<InputField>();
    field.textComponent = &Label(box, "Text", {100, 50, 800, 100}, "", 80);
    field.SetText("ab");
    const float end = 100 + field.textComponent->Measure(-1).x;
    const int bandX = static_cast<int>(end) + 1;
    const auto caretPixels = [&] {
        Renderer renderer(1080, 1920);
        renderer.Render(scene);
        return DarkPixels(renderer.CaptureFrame(), bandX - 4, 1060, 8, 80);
    };
    EXPECT_EQ(caretPixels(), 0);
    scene.RunFrames(1);
    field.ActivateInputField();
    EXPECT_GT(caretPixels(), 40);  // after the last character
    field.SetCaretPosition(0);
    EXPECT_EQ(caretPixels(), 0);
    Renderer renderer(1080, 1920);
    renderer.Render(scene);
    EXPECT_GT(DarkPixels(renderer.CaptureFrame(), 96, 1060, 8, 80), 40);  // before the first
}

TEST_F(RendererTest, TranslucentTextIsBlendedWhole) {
    Node& panel = Fill(*canvas, "Panel", 0, 1000, 1080, 400, Color::White());
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Full blocks, two with a colour of their own.
    Label<RichText>(panel, "Block", {20, 20, 1000, 300},
                    "<color=#000000>\xe2\x96\x88\xe2\x96\x88</color>\xe2\x96\x88", 200);
    Text block;
    block.SetText("\xe2\x96\x88");
    block.SetFontSize(200);
    const int width = static_cast<int>(block.Measure(-1).x);
    const FrameImage frame = Shoot();
    // White at half over blue; black on white, at half over blue: the same
    // dark blue for the span with its own colour and for the one without.
    const Color paper{0.5f, 0.5f, 1, 1};
    const Color ink{0, 0, 0.5f, 1};
    EXPECT_TRUE(Near(frame.PixelAt(1060, 1390), paper));
    EXPECT_TRUE(Near(frame.PixelAt(20 + width / 2, 1150), ink));      // own colour
    EXPECT_TRUE(Near(frame.PixelAt(20 + width * 5 / 2, 1150), ink));  // the text's colour
}

// A translucent group's items are drawn together, then laid on at its
// alpha: where they overlap, the one below does not show through, and a
// group inside it blends inside it.
TEST_F(RendererTest, ATranslucentGroupIsLaidOnAsOnePicture) {
    Node& panel = Fill(*canvas, "Panel", 50, 1000, 980, 400, Color::White());
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Fill(panel, "Over", 100, 100, 200, 200, kRed);
    Fill(panel, "Inner", 500, 100, 200, 200, kGreen).AddComponent<CanvasGroup>().SetAlpha(0.5f);
    for (const auto& [width, scale] : {std::pair{1080, 1}, {540, 2}}) {
        const FrameImage frame = Shoot(width, width * 16 / 9);
        const auto at = [&](int x, int y) { return frame.PixelAt(x / scale, y / scale); };
        const Color paper{0.5f, 0.5f, 1, 1};
        EXPECT_TRUE(Near(at(1000, 1350), paper)) << width;
        EXPECT_TRUE(Near(at(200, 1200), {0.5f, 0, 0.5f, 1})) << width;
        EXPECT_TRUE(Near(at(650, 1200), {0.25f, 0.5f, 0.75f, 1})) << width;
        // The layer lies where the panel does.
        EXPECT_TRUE(Near(at(46, 1200), kBlue)) << width;
        EXPECT_TRUE(Near(at(54, 1200), paper)) << width;
        EXPECT_TRUE(Near(at(500, 996), kBlue)) << width;
        EXPECT_TRUE(Near(at(500, 1004), paper)) << width;
    }
}

TEST_F(RendererTest, RedrawsOnlyWhenThePictureWouldChange) {
    Renderer renderer(432, 768);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    EXPECT_FALSE(renderer.RenderIfChanged(scene));
    Node& red = *canvas->Find("Red");
    red.GetComponent<Image>()->SetColor(kGreen);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    EXPECT_TRUE(Near(renderer.CaptureFrame().PixelAt(80, 80), kGreen));
    red.Rect().anchoredPosition.x += 1;
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    red.SetActive(false);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    auto& label = testing::BoxAt(*canvas, "Label", 0, 0, 500, 100).AddComponent<Text>();
    EXPECT_FALSE(renderer.RenderIfChanged(scene)) << "an empty text draws nothing";
    label.SetText("changed");
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    EXPECT_FALSE(renderer.RenderIfChanged(scene));
    canvas->Find("Faded")->GetComponent<CanvasGroup>()->SetAlpha(0.25f);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    renderer.Resize(216, 384);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
}

TEST_F(RendererTest, SurfacePointsMapToScreenUnits) {
    Renderer renderer(800, 600);  // letterboxed: 337.5 wide, from x = 231.25
    const Vector2 topLeft = renderer.SurfaceToScreen({231.25f, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 0, 1e-3);
    const Vector2 centre = renderer.SurfaceToScreen({400, 300});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960, 1e-3);
}

TEST_F(RendererTest, ScreenshotIsAnRgbPngOfEightBitsWithoutAlpha) {
    Renderer renderer(432, 768);
    renderer.Render(scene);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(renderer.WritePng(path));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 432 & 0xFF);  // width, big-endian
    EXPECT_EQ(bytes[24], 8);                                       // bits a channel
    EXPECT_EQ(bytes[25], 2);                                       // colour type: RGB
    EXPECT_EQ(renderer.CaptureFrame().EncodePng().size(), bytes.size());

    CairoSurfacePtr read(cairo_image_surface_create_from_png(path.c_str()));
    EXPECT_EQ(cairo_image_surface_get_format(read.get()), CAIRO_FORMAT_RGB24);
}

// The player draws only when something changed: the frame after the size
// settles is drawn without being asked, and is the sharp picture.
TEST_F(RendererTest, APictureResizedEveryFrameIsDrawnSharpOnceItsSizeHolds) {
    Node& icon = testing::BoxAt(*canvas, "Icon", 300, 300, 100, 100);
    icon.AddComponent<Image>().SetSprite(Sprite{"disc", Disc(), 10, 10});
    Renderer renderer(540, 960);
    EXPECT_TRUE(renderer.RenderIfChanged(scene));
    for (int frame = 0; frame < 40; ++frame) {
        icon.Rect().sizeDelta += Vector2{13, 13};
        EXPECT_TRUE(renderer.RenderIfChanged(scene));
    }
    const FrameImage scaled = renderer.CaptureFrame();
    EXPECT_TRUE(renderer.RenderIfChanged(scene)) << "the settle redraw";
    const FrameImage settled = renderer.CaptureFrame();
    EXPECT_FALSE(renderer.RenderIfChanged(scene));
    EXPECT_GT(testing::LargestDifference(scaled, settled), 0) << "scaled while the size changed";
    EXPECT_EQ(testing::LargestDifference(settled, Shoot(540, 960)), 0);
}

// Fills and pictures under opaque panels, with edges between pixels, and the
// screen's whole ground opaque: the frame is the same whether what the panels
// hide (and the clear) is drawn or not.
TEST_F(RendererTest, WhatOpaqueFillsHideIsLeftOutWithoutChangingTheFrame) {
    const std::string disc = Disc();
    Node& panel = Fill(*canvas, "Panel", 50.3f, 80.7f, 700.2f, 900.6f, Color::White());
    for (int i = 0; i < 6; ++i) {
        const float y = 70.5f + 160.3f * i;  // the first and last reach past the panel
        Fill(*canvas, "Row" + std::to_string(i), 100.4f, y, 400.4f, 120.1f, kGreen);
        auto& icon = testing::BoxAt(*canvas, "Icon" + std::to_string(i), 500.6f, y, 120.3f, 120.3f)
                         .AddComponent<Image>();
        icon.SetSprite(Sprite{"disc", disc, 10, 10});
        icon.SetColor(kRed);
    }
    Fill(*canvas, "Cover", 100.4f, 60.2f, 600.3f, 1000.7f, {0.9f, 0.8f, 0.1f, 1});
    panel.SetAsLastSibling();
    Fill(*canvas, "Whole", 0, 0, 1080, 1920, {0.2f, 0.3f, 0.4f, 1}).SetAsFirstSibling();
    const FrameImage culled = Shoot(540, 960);
    // Nothing counts as hidden, everything is drawn.
    AlmostOpaque({"Panel", "Cover", "Whole"});
    EXPECT_EQ(testing::LargestDifference(culled, Shoot(540, 960)), 0);
}

// Fills partly under covers that overlap one another, a translucent one
// among them, and the clear showing between: each is drawn only where no
// cover hides it, to the same pixels.
TEST_F(RendererTest, FillsPartlyHiddenAreDrawnOnlyWhereTheyShow) {
    canvas->Find("Background")->SetActive(false);
    Fill(*canvas, "Under", 20.2f, 30.6f, 900.3f, 1200.4f, {0.1f, 0.6f, 0.3f, 0.5f});
    Fill(*canvas, "Large", 60.5f, 500.5f, 1000.1f, 900.9f, {0.7f, 0.2f, 0.9f, 1});
    Fill(*canvas, "Top", 0, 0, 700.7f, 800.2f, {0.9f, 0.8f, 0.1f, 1});
    Fill(*canvas, "Crossing", 300.3f, 600.1f, 700.6f, 300.3f, {0.3f, 0.3f, 0.3f, 1});
    const FrameImage clipped = Shoot(540, 960);
    AlmostOpaque({"Large", "Top", "Crossing"});
    EXPECT_LE(testing::LargestDifference(clipped, Shoot(540, 960)), 1)
        << "0.9999 of alpha may round";
    EXPECT_TRUE(Near(clipped.PixelAt(10, 10), {0.9f, 0.8f, 0.1f, 1}));
    EXPECT_TRUE(Near(clipped.PixelAt(530, 950), Color::Black())) << "the clear";
}

}  // namespace
}  // namespace halden::engine
