// Frames drawn from what changed, compared pixel for pixel with a whole
// redraw of the same scene: scrolls by whole and by fractional pixels, down
// and sideways, a fading panel (a group of its own inside it, a text
// changing in it, also while it fades, the panel sliding while faded), a
// changed text, a hidden row, a moving mask, items drawn at another depth, a
// painted graphic, a resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/PaintedGraphic.h"
#include "engine/Renderer.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

namespace fs = std::filesystem;

// A size of the surface, and whether the frames there are drawn in part.
struct Size {
    int width;
    int height;
    // True only allows a smaller drawn area; the step must expect it too. With false, each step's
    // frame must cover at least the whole surface.
    bool partial;
};

// A chart that paints itself: a ring whose size follows its revision.
class Ring : public PaintedGraphic {
  public:
    // The group's alpha arrives as an argument and goes into the source colour, so the ring takes
    // part in fades without knowing about them.
    void Paint(cairo_t* cr, double width, double height, float alpha, SpriteCache&) override {
        cairo_set_source_rgba(cr, 0.2, 0.5, 0.3, alpha);
        // Revision 1 gives a radius of 17.4 and revision 3, the highest the test reaches, 31.6.
        // With half the stroke, 4.85, on top, the ring ends at 36.45 from the centre.
        cairo_arc(cr, width / 2, height / 2, 10.3 + 7.1 * static_cast<double>(revision), 0, 6.2832);
        cairo_set_line_width(cr, 9.7);
        cairo_stroke(cr);
    }
    // Paint takes its radius from this same field, so the picture cannot change shape while the
    // reported revision stays put.
    std::uint64_t Revision() const override { return revision; }
    std::uint64_t revision = 1;
};

// Googletest builds a new fixture for each size, so every size starts from the untouched scene.
// The pointers refer to nodes and components inside the scene, which the test then changes in
// place between frames.
class RendererDamageTest : public ::testing::TestWithParam<Size> {
  protected:
    RendererDamageTest() {
        // The process id keeps test processes running side by side out of each other's directory,
        // which the destructor removes whole.
        dir = fs::temp_directory_path() / ("renderer-damage-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path disc = dir / "disc.svg";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // picture is complete on disk before anything is drawn.
        std::ofstream(disc) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                               "<circle cx='5' cy='5' r='4.3' fill='#808080'/></svg>";
        icon = Sprite{"disc", disc.string(), 10, 10};
        canvas = &testing::AddCanvas(scene, "Canvas").GetNode();
        Fill(*canvas, "Background", 0, 0, 1080, 1920, {0.9f, 0.9f, 0.92f, 1});
        // The header ends at 200.4, exactly where the list's view begins, so at full size both
        // have a share in the pixel row at 200.
        Fill(*canvas, "Header", 0, 0, 1080, 200.4f, {0.1f, 0.2f, 0.5f, 1});
        header = &Label(*canvas->Find("Header"), "Title", {40, 60, 900, 100}, "Occurrences");
        BuildList();
        // Spans 1250.2 to 1370.2 down, inside the view's 200.4 to 1401, so the list scrolls
        // beneath a picture that itself stays still.
        Node& button = testing::BoxAt(*canvas, "Button", 900.5f, 1250.2f, 120, 120);
        button.AddComponent<Image>().SetSprite(icon);
        Node& panel = Fill(*canvas, "Panel", 100.2f, 500.7f, 880.3f, 600.1f, Color::White());
        panel.AddComponent<CanvasGroup>();
        advice = &Label(panel, "Advice", {30, 30, 800, 300}, "Stay indoors and keep the radio on.");
        Node& badge = Fill(panel, "Badge", 600.3f, 20.2f, 200.4f, 200.6f, {0.9f, 0.2f, 0.2f, 1});
        badge.AddComponent<CanvasGroup>().SetAlpha(0.7f);
        // The box runs from -50.2 to 249.8 across a badge only 200.4 wide. The badge has a group
        // but no mask, so its layer may need to hold more than the badge's own rectangle.
        Label(badge, "Count", {-50.2f, 60.4f, 300, 80}, "12 new");
        Node& window = Fill(*canvas, "Window", 50.4f, 1500.2f, 300.6f, 200.3f, Color::White());
        window.AddComponent<Mask>();
        // Reaches from -40.3 to 209.9 across and from -30.1 to 270.6 down, so the window's mask
        // cuts it at the left, top and bottom. The tag below runs past the right edge instead.
        Fill(window, "Inside", -40.3f, -30.1f, 250.2f, 300.7f, {0.8f, 0.3f, 0.1f, 1});
        Label(window, "Tag", {10, 80, 400, 60}, "Cut off by the window's edge");
        ring =
            &testing::BoxAt(*canvas, "Chart", 600.3f, 1450.6f, 300.2f, 300.3f).AddComponent<Ring>();
    }
    ~RendererDamageTest() override { fs::remove_all(dir); }

    Node& Fill(Node& parent, const std::string& name, float x, float y, float w, float h,
               const Color& color) {
        return testing::FillAt(parent, name, x, y, w, h, color);
    }
    Text& Label(Node& parent, const std::string& name, ScreenRect at, const std::string& content) {
        auto& text =
            testing::BoxAt(parent, name, at.x, at.y, at.width, at.height).AddComponent<Text>();
        text.SetText(content);
        text.SetFontSize(40);
        text.SetColor(Color::Black());
        return text;
    }
    // Cards with a text and a picture each in a masked scroll view whose
    // edges fall between pixels.
    void BuildList() {
        Node& view = Fill(*canvas, "View", 0, 200.4f, 1080, 1200.6f, Color::White());
        view.AddComponent<Mask>();
        // Lets the steps fade the whole list as one layer, on the same node that masks it.
        view.AddComponent<CanvasGroup>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // Forty rows of 150 make 6000 units, about five times the height of the view, so most
        // cards lie outside the mask at any time.
        content = &testing::BoxAt(view, "Content", 0, 0, 1080, 40 * 150);
        scroll->content = content;
        for (int i = 0; i < 40; ++i) {
            // Runs from 0.6 to 0.99, a different colour for each card, so a row left over from
            // another scroll position shows up in the comparison.
            const float shade = 0.6f + 0.01f * i;
            // Card i covers 150i + 10 to 150i + 140, which leaves 20 units of the view's ground
            // between neighbours, moving with each scroll.
            Node& card = Fill(*content, "Card" + std::to_string(i), 20, 150.0f * i + 10, 1040, 130,
                              {shade, 0.95f, 1 - shade / 2, 1});
            Label(card, "Name", {150, 35, 850, 60}, "Occurrence " + std::to_string(i));
            testing::BoxAt(card, "Icon", 20.3f, 15.2f, 100, 100)
                .AddComponent<Image>()
                .SetSprite(icon);
        }
    }
    // Moves the content directly, not through the scroll view's input, and adds to the earlier
    // offsets: 38, 12.37 and -45.7 leave 4.67.
    void Scroll(float by) { content->Rect().anchoredPosition.y += by; }

    // A new renderer has no earlier frame to build on, so its picture is the reference for
    // whatever the long-lived one pieced together.
    FrameImage Whole(int width, int height) {
        Renderer fresh(width, height);
        fresh.Render(scene);
        return fresh.CaptureFrame();
    }

    // Declared before the scene, so it is constructed first and destroyed after it.
    testing::ReferenceScreen screen;
    fs::path dir;
    Sprite icon;
    Scene scene;
    Node* canvas = nullptr;
    Text* header = nullptr;
    Text* advice = nullptr;
    ScrollRect* scroll = nullptr;
    Node* content = nullptr;
    Ring* ring = nullptr;
};

TEST_P(RendererDamageTest, EveryFrameIsTheWholeRedrawsPicture) {
    const auto [width, height, inPart] = GetParam();
    Renderer renderer(width, height);
    // The first frame has no predecessor; every step below is measured against the picture it
    // leaves.
    ASSERT_TRUE(renderer.RenderIfChanged(scene));
    CanvasGroup& panel = *canvas->Find("Panel")->GetComponent<CanvasGroup>();
    CanvasGroup& badge = *canvas->Find("Panel")->Find("Badge")->GetComponent<CanvasGroup>();
    // Adds to the panel's position, so slides build on one another like the scrolls.
    const auto slide = [&](Vector2 by) { canvas->Find("Panel")->Rect().anchoredPosition += by; };
    CanvasGroup& list = *canvas->Find("View")->GetComponent<CanvasGroup>();
    Mask& viewport = *canvas->Find("View")->GetComponent<Mask>();
    Node& window = *canvas->Find("Window");
    // What each step changes, and whether it draws less than the whole.
    const std::vector<std::tuple<std::string, std::function<void()>, bool>> steps = {
        {"scroll by whole pixels", [&] { Scroll(38); }, true},
        {"scroll by a fraction", [&] { Scroll(12.37f); }, true},
        {"scroll back a long way", [&] { Scroll(-45.7f); }, true},
        // Moved along the rows: shared out in bands of rows.
        {"scroll sideways", [&] { content->Rect().anchoredPosition.x -= 31; }, true},
        {"scroll sideways back", [&] { content->Rect().anchoredPosition.x += 31; }, true},
        {"scroll sideways and down",
         [&] {
             content->Rect().anchoredPosition += Vector2{-17, 23};
         },
         true},
        {"the panel fades", [&] { panel.SetAlpha(0.6f); }, true},
        {"the panel fades on", [&] { panel.SetAlpha(0.45f); }, true},
        {"a text in the faded panel changes", [&] { advice->SetText("Stay indoors."); }, true},
        {"a group in the faded panel fades", [&] { badge.SetAlpha(0.35f); }, true},
        // Its items keep their boxes while only the layer's alpha changes.
        {"the panel fades on while its text grows",
         [&] {
             // The comma joins both changes into one step, so a single frame has to account for
             // the new alpha and the new text together.
             panel.SetAlpha(0.5f), advice->SetText(
                                       "Stay indoors, keep the radio on and the "
                                       "windows shut until the all-clear.");
         },
         true},
        {"the faded panel slides",
         [&] {
             slide({0, 41.3f});
         },
         true},
        {"the faded panel slides by whole pixels",
         [&] {
             // At half size this is (-10, 20), still whole pixels; at a third it is not.
             slide({-20, 40});
         },
         true},
        {"slides and fades",
         [&] {
             // 41.3 + 40 - 81.3 brings the panel back to its first height, up to float rounding,
             // and leaves it 20 units to the left.
             slide({0, -81.3f}), panel.SetAlpha(0.6f);
         },
         true},
        {"the list fades", [&] { list.SetAlpha(0.8f); }, false},
        // The viewport then reaches past the cards, and so past the layer.
        {"the faded list's ground goes", [&] { viewport.SetShowMaskGraphic(false); }, false},
        {"the faded list scrolls by whole pixels", [&] { Scroll(38); }, true},
        {"the faded list scrolls by a fraction", [&] { Scroll(-12.37f); }, true},
        {"a card of the faded list changes",
         [&] {
             // The card must be in view, or the frame would not change and the step would fail. It
             // lies at 310 to 440 in the content, and the offset is only about 53 here.
             content->Find("Card2")->GetComponent<Image>()->SetColor({1, 0.5f, 0.5f, 1});
         },
         true},
        {"the faded list scrolls and fades", [&] { list.SetAlpha(0.7f), Scroll(-20); }, false},
        {"the list comes back", [&] { list.SetAlpha(1), viewport.SetShowMaskGraphic(true); },
         false},
        {"fades while the list scrolls", [&] { panel.SetAlpha(0.3f), Scroll(7); }, true},
        {"the panel goes", [&] { panel.SetAlpha(0); }, true},
        {"scroll under the floating button", [&] { Scroll(151); }, true},
        {"a text changes", [&] { header->SetText("Occurrences near you"); }, true},
        {"a card is hidden", [&] { content->Find("Card3")->SetActive(false); }, true},
        {"the mask moves",
         [&] {
             window.Rect().anchoredPosition += Vector2{13.3f, -7.6f};
         },
         true},
        {"the picture's tint changes",
         [&] {
             canvas->Find("Button")->GetComponent<Image>()->SetColor({1, 0, 0, 1});
         },
         true},
        {"the painted chart changes", [&] { ++ring->revision; }, true},
        {"the chart changes while the list scrolls", [&] { ++ring->revision, Scroll(-9); }, true},
        {"the panel comes back", [&] { panel.SetAlpha(1); }, true},
        {"a card is shown again", [&] { content->Find("Card3")->SetActive(true); }, true},
        {"a card drawn over the others",
         [&] { content->Find("Card5")->SetAsLastSibling(), Scroll(-3); }, true},
        {"the panel drawn under the list", [&] { canvas->Find("Panel")->SetSiblingIndex(1); },
         true},
        {"the list's ground changes",
         [&] {
             // Shows only because an earlier step turned the mask's graphic back on. The ground
             // takes up about 63 percent of the screen, and a whole redraw is expected.
             canvas->Find("View")->GetComponent<Image>()->SetColor({1, 1, 0.9f, 1});
         },
         false},
    };
    const long long area = static_cast<long long>(width) * height;
    // Steps run in order on the state the earlier ones left, so adding, removing or moving one can
    // change what later ones draw and whether they draw in part.
    for (const auto& [what, change, partial] : steps) {
        change();
        ASSERT_TRUE(renderer.RenderIfChanged(scene)) << what;
        // No tolerance: one channel of one pixel off by one fails the step.
        EXPECT_EQ(testing::LargestDifference(renderer.CaptureFrame(), Whole(width, height)), 0)
            << what;
        // Checked both ways: a step marked partial must draw less than the surface, and one not
        // marked must not.
        EXPECT_EQ(renderer.LastDrawn().Area() < area, inPart && partial) << what;
        // The reference renderer has drawn the same scene in between, so this also shows that its
        // pass leaves nothing for this renderer to redraw.
        EXPECT_FALSE(renderer.RenderIfChanged(scene)) << what << ": nothing left to draw";
    }
    // Integer division: 1080 by 1920 becomes 720 by 1280, and 360 by 640 becomes 240 by 426.
    renderer.Resize(width * 2 / 3, height * 2 / 3);
    ASSERT_TRUE(renderer.RenderIfChanged(scene));
    // Pictures at a new size are drawn scaled first, sharp the frame after.
    ASSERT_TRUE(renderer.RenderIfChanged(scene));
    EXPECT_EQ(
        testing::LargestDifference(renderer.CaptureFrame(), Whole(width * 2 / 3, height * 2 / 3)),
        0);
    // One more scroll checks that frames built on the resized surface still match; how much of it
    // was drawn is not checked here.
    Scroll(-20);
    ASSERT_TRUE(renderer.RenderIfChanged(scene));
    EXPECT_EQ(
        testing::LargestDifference(renderer.CaptureFrame(), Whole(width * 2 / 3, height * 2 / 3)),
        0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererDamageTest,
                         ::testing::Values(Size{1080, 1920, true}, Size{540, 960, true},
                                           // A third: not every position is exact.
                                           Size{360, 640, false}));

}  // namespace
}  // namespace halden::engine
