// The accessibility audit: contrast against what lies behind a text, the
// touch area of controls, texts cut off, on small trees; and the audit event
// of a real screen through the headless driver.
#include "app/ScreenAudit.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "shell/Footer.h"
#include "support/EndToEndFixture.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

using engine::Color;
using engine::Node;

// Below 3:1, so this grey fails at any text size.
constexpr Color kGrey{0.6f, 0.6f, 0.6f, 1};    // 2.85:1 on white
// Between the limits for large and normal text, so the same colour passes or fails by size and
// weight alone.
constexpr Color kDim{0.53f, 0.53f, 0.53f, 1};  // 3.6:1 on white

// Position is an offset from the parent and y grows upwards, so a box at y 500 with height 300
// covers 350 to 650 when its parent's centre is 0.
Node& Box(Node& parent, const std::string& name, float x, float y, float w, float h) {
    Node& node = parent.CreateChild(name);
    node.Rect().sizeDelta = {w, h};
    node.Rect().anchoredPosition = {x, y};
    return node;
}

// Adds a text in the middle of its parent and returns it, so a case can still make it bold, change
// its wrapping or move its node. The node's fixed name is why expected paths end in Label.
engine::Text& Label(Node& parent, const std::string& text, int size, Color color, float width = 800,
                    float height = 100) {
    Node& node = Box(parent, "Label", 0, 0, width, height);
    auto& label = node.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

// A square button with an image. Size and distance are what the target check looks at, so cases
// vary only x and size.
Node& Control(Node& parent, const std::string& name, float x, float size) {
    Node& node = Box(parent, name, x, 0, size, size);
    node.AddComponent<engine::Image>();
    node.AddComponent<engine::Button>();
    return node;
}

// A canvas holding one white page the size of the window.
Node& WhitePage(engine::Scene& scene) {
    // These two names start every expected path, as in Canvas/Page/Label.
    Node& canvas = scene.Root().CreateChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Node& page = Box(canvas, "Page", 0, 0, 1080, 1920);
    page.AddComponent<engine::Image>().SetColor(Color::White());
    return page;
}

// One small tree and the exact failures it must give. An empty list means that the tree passes all
// checks.
struct Case {
    const char* name;
    std::function<void(Node& page)> build;
    std::vector<std::string> failures;  // "check path", in drawing order
};

TEST(ScreenAuditTest, EachCheckPassesAndFails) {
    // Many cases come in pairs that differ in one property, so that a wrong result points to the
    // rule that broke. For example, bold text at size 24 counts as large and passes with the dim
    // grey, while at 23 it is held to the stricter limit.
    const Case cases[] = {
        {"dark text on white", [](Node& p) { Label(p, "Alerta", 20, Color::Black()); }, {}},
        {"grey text on white",
         [](Node& p) { Label(p, "Alerta", 20, kGrey); },
         {"contrast Canvas/Page/Label"}},
        {"faint black on white",
         [](Node& p) {
             // The text's own alpha counts: black at 0.3 over white is seen as a grey of 0.7, far
             // from the 21:1 of solid black.
             Label(p, "Alerta", 20, {0, 0, 0, 0.3f});
         },
         {"contrast Canvas/Page/Label"}},
        {"dim text, large", [](Node& p) { Label(p, "Alerta", 32, kDim); }, {}},
        {"dim text, bold 24",
         [](Node& p) { Label(p, "Alerta", 24, kDim).SetStyle(engine::FontStyle::Bold); },
         {}},
        {"dim text, bold 23",
         [](Node& p) { Label(p, "Alerta", 23, kDim).SetStyle(engine::FontStyle::Bold); },
         {"contrast Canvas/Page/Label"}},
        {"white text on a dark card",
         [](Node& p) {
             // The card is drawn over the page and lies behind the whole text, so white is
             // measured against dark blue and not against the white page.
             Node& card = Box(p, "Card", 0, 0, 900, 300);
             card.AddComponent<engine::Image>().SetColor({0.1f, 0.2f, 0.4f, 1});
             Label(card, "Alerta", 20, Color::White());
         },
         {}},
        {"white text beside a dark card",
         [](Node& p) {
             // The card covers y 350 to 650 and the text -50 to 50. They never meet, so the text
             // is white on white although a dark card was drawn before it.
             Box(p, "Card", 0, 500, 900, 300)
                 .AddComponent<engine::Image>()
                 .SetColor(Color::Black());
             Label(p, "Alerta", 20, Color::White());
         },
         {"contrast Canvas/Page/Label"}},
        {"text half outside a list, on its card",
         [](Node& p) {
             // A black sheet lies behind everything, so any part of the black text measured
             // outside the list would come out at 1:1.
             Box(p, "Dark", 0, 0, 1080, 1920)
                 .AddComponent<engine::Image>()
                 .SetColor(Color::Black());
             Node& list = Box(p, "List", 0, 0, 900, 400);
             list.AddComponent<engine::Image>().SetColor(Color::White());
             list.AddComponent<engine::Mask>();
             // The list shows y -200 to 200 and this card reaches from 100 to 300. The text box
             // below, centred at 220, covers 160 to 280, so only its lowest 40 units are visible.
             // Those lie on white, and the clipped rest must not count.
             Node& card = Box(list, "Card", 0, 200, 900, 200);
             card.AddComponent<engine::Image>().SetColor(Color::White());
             Label(card, "Alerta", 20, Color::Black(), 800, 120).GetNode().Rect().anchoredPosition =
                 {0, 20};
         },
         {}},
        {"white text scrolled below a list's edge, over the page",
         [](Node& p) {
             Node& list = Box(p, "List", 0, 0, 900, 400);
             list.AddComponent<engine::Mask>();
             // The text box covers -500 to -400 while the list ends at -200. Nothing of it is
             // seen, so it must not be reported as white on the white page.
             Label(list, "Alerta", 20, Color::White()).GetNode().Rect().anchoredPosition = {0,
                                                                                            -450};
         },
         {}},
        {"grey text and small controls under a pop-up's veil",
         [](Node& p) {
             // The same text and the same pair of controls fail in cases without a veil.
             Label(p, "Alerta", 20, kGrey);
             Control(p, "Yes", 0, 60);
             Control(p, "No", 100, 60);
             // Later siblings are drawn on top, so the veil covers the three nodes before it and
             // they drop out of the audit. The card comes after the veil and is audited as usual.
             Box(p, "Veil", 0, 0, 1080, 1920)
                 .AddComponent<engine::Image>()
                 .SetColor({0, 0, 0, 0.7f});
             Node& card = Box(p, "Card", 0, 0, 900, 300);
             card.AddComponent<engine::Image>().SetColor(Color::White());
             Label(card, "Erro", 20, Color::Black());
         },
         {}},
        {"grey text under a clear pane",
         [](Node& p) {
             // The counterpart of the veil: a pane with alpha 0 covers the text but hides nothing,
             // so the text is still checked.
             Label(p, "Alerta", 20, kGrey);
             Box(p, "Pane", 0, 0, 1080, 1920)
                 .AddComponent<engine::Image>()
                 .SetColor(Color::Clear());
         },
         {"contrast Canvas/Page/Label"}},
        {"faded footer tab",
         [](Node& p) {
             // Low contrast directly under a Footer is accepted, since a faded tab is meant to
             // look faded.
             Node& footer = Box(p, "Footer", 0, 0, 1080, 200);
             footer.AddComponent<Footer>();
             Label(footer, "Perfil", 20, kGrey);
         },
         {}},
        {"lit footer tab",
         [](Node& p) {
             Node& footer = Box(p, "Footer", 0, 0, 1080, 200);
             footer.AddComponent<Footer>();
             Node& lit = Box(footer, "Lit", 0, 0, 1080, 200);
             // The CanvasGroup between footer and label is the one thing that sets this tab apart
             // from the faded one, and it brings the label back into the audit.
             lit.AddComponent<engine::CanvasGroup>();
             Label(lit, "Perfil", 20, kGrey);
         },
         {"contrast Canvas/Page/Footer/Lit/Label"}},
        {"big control", [](Node& p) { Control(p, "Ok", 0, 126); }, {}},
        {"small control alone", [](Node& p) { Control(p, "Ok", 0, 60); }, {}},
        {"small controls close together",
         [](Node& p) {
             // Centres 100 apart leave a gap of 40 between the two squares. Neither is at fault
             // alone, as the case before shows, so both are reported.
             Control(p, "Yes", 0, 60);
             Control(p, "No", 100, 60);
         },
         {"target Canvas/Page/Yes", "target Canvas/Page/No"}},
        {"small controls spaced apart",
         [](Node& p) {
             // The same sizes with centres 200 apart leave a gap of 140, which makes up for the
             // small squares.
             Control(p, "Yes", 0, 60);
             Control(p, "No", 200, 60);
         },
         {}},
        {"small control beside a locked one",
         [](Node& p) {
             Control(p, "Yes", 0, 60);
             // A button that can't be pressed is neither reported itself nor counted as a
             // neighbour, so Yes passes as if it stood alone.
             Control(p, "No", 100, 60).GetComponent<engine::Button>()->SetInteractable(false);
         },
         {}},
        {"text that fits", [](Node& p) { Label(p, "Alerta", 36, Color::Black(), 400, 80); }, {}},
        {"text too long for its lines",
         [](Node& p) {
             // The text wraps at 400 and then needs more lines than a height of 80 can hold, so it
             // is cut at the bottom.
             Label(p, "Aviso vermelho de agitação marítima na costa norte", 36, Color::Black(), 400,
                   80);
         },
         {"cut Canvas/Page/Label"}},
        {"single line too wide",
         [](Node& p) {
             // Without wrapping the height is enough, but the single line runs past the width of
             // 400.
             Label(p, "Aviso vermelho de agitação marítima", 36, Color::Black(), 400, 80)
                 .SetWrap(engine::TextWrap::Overflow);
         },
         {"cut Canvas/Page/Label"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps nodes of one tree from lying behind or beside those of
        // the next.
        engine::Scene scene;
        Node& page = WhitePage(scene);
        c.build(page);
        // Layout has to run before the draw list is built, since the checks work on final
        // positions and sizes.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        std::vector<std::string> found;
        for (const auto& failure : ScreenAudit::Check(engine::DrawList::Build(scene.Root()))) {
            found.push_back(failure.check + " " + failure.path);
        }
        // Whole lists are compared, so an additional failure or another order breaks the case just
        // as a missing one does.
        EXPECT_EQ(found, c.failures);
    }
}

// What a value means depends on the check: a ratio for contrast, the side of the control for a
// target. The controls are 60 and 80 wide with a gap of 30, so both fail, and each must report its
// own side.
TEST(ScreenAuditTest, FailuresCarryTheirMeasure) {
    engine::Scene scene;
    Node& page = WhitePage(scene);
    Label(page, "Alerta", 20, kGrey);
    Control(page, "Yes", 300, 60);
    Control(page, "No", 400, 80);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    const auto failures = ScreenAudit::Check(engine::DrawList::Build(scene.Root()));
    ASSERT_EQ(failures.size(), 3U);
    EXPECT_NEAR(failures[0].value, 2.85, 0.01);
    EXPECT_FLOAT_EQ(failures[1].value, 60);
    EXPECT_FLOAT_EQ(failures[2].value, 80);
    // The two ends of the scale: (1 + 0.05) / (0 + 0.05) is 21, and equal colours give 1. Black is
    // passed first, so the result must not depend on the lighter colour leading.
    EXPECT_NEAR(ScreenAudit::Contrast(Color::Black(), Color::White()), 21, 1e-9);
    EXPECT_NEAR(ScreenAudit::Contrast(kGrey, kGrey), 1, 1e-9);
}

// On a screen that passes, the worst measures are those nearest their limit:
// a normal text at 4.6:1 is nearer than a large one at 3.6:1 (limit 3).
TEST(ScreenAuditTest, TheWorstMeasuresAreKeptWhenAllPass) {
    engine::Scene scene;
    Node& page = WhitePage(scene);
    // The three labels share one place and are told apart by name. Each is measured against the
    // page, not against the texts drawn before it.
    Label(page, "Titulo", 20, Color::Black()).GetNode().SetName("Dark");
    Label(page, "Aviso", 32, kDim).GetNode().SetName("Large");
    // About 4.59:1 on white, just over the 4.5 for normal text, a factor of 1.02. The large text
    // has 3.6 / 3, or 1.2, so picking the lowest plain ratio would wrongly name Large.
    Label(page, "Nota", 20, {0.46f, 0.46f, 0.46f, 1}).GetNode().SetName("Near");
    // Both controls pass, so the smaller one, 130, must be kept as the smallest target.
    Control(page, "Wide", 0, 140);
    Control(page, "Ok", 300, 130);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    const ScreenAudit::Result result = ScreenAudit::Audit(engine::DrawList::Build(scene.Root()));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.worstContrast.path, "Canvas/Page/Near");
    EXPECT_NEAR(result.worstContrast.value, 4.6, 0.1);
    EXPECT_EQ(result.smallestTarget.path, "Canvas/Page/Ok");
    EXPECT_FLOAT_EQ(result.smallestTarget.value, 130);
}

// A picture counts as what it draws under the text: white text passes on a
// blue picture drawn untinted, and fails where the picture is transparent
// over the white page.
TEST(ScreenAuditTest, APictureCountsAsThePixelsItDraws) {
    test::TemporaryFolder folder;
    const std::filesystem::path art = folder / "half.svg";
    // Only the right half is painted, the left stays transparent. The stream is a temporary that
    // closes at the end of this statement, so the file is complete before the audit needs it.
    std::ofstream(art) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                          "<rect x='50' width='50' height='100' fill='#0D47A1'/></svg>";
    engine::Scene scene;
    Node& page = WhitePage(scene);
    Node& picture = Box(page, "Picture", 0, 0, 1000, 1000);
    // No colour is set on the image. An audit that looked at the tint alone could not tell the two
    // halves apart.
    picture.AddComponent<engine::Image>().SetSprite(engine::Sprite{"half", art.string(), 100, 100});
    // The picture is 1000 wide, so its blue half covers x 0 to 500. OnBlue spans 100 to 400 and
    // OnClear -400 to -100, each well inside its half. White on this blue is about 8.6:1.
    for (const auto& [name, x] : {std::pair{"OnBlue", 250.0f}, std::pair{"OnClear", -250.0f}}) {
        Node& label = Label(picture, name, 20, Color::White(), 300, 100).GetNode();
        label.SetName(name);
        label.Rect().anchoredPosition = {x, 0};
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    const auto failures = ScreenAudit::Check(engine::DrawList::Build(scene.Root()));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].path, "Canvas/Page/Picture/OnClear");
    // White text seen through the transparent half onto the white page has no contrast at all.
    EXPECT_NEAR(failures[0].value, 1, 0.01);
}

class ScreenAuditEndToEndTest : public test::EndToEndFixture {};

// The event names the screen and lists each failure with a known check; the
// warnings screen's own title and list must pass.
TEST_F(ScreenAuditEndToEndTest, TheWarningsScreenIsAudited) {
    Run("wait 3\ntap name:WeatherTab\nwait 2\naudit\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> audits = Events("audit");
    ASSERT_EQ(audits.size(), 1U);
    // The parser owns the parsed document that the elements point into, so it has to live as long
    // as they are read.
    simdjson::dom::parser parser;
    simdjson::dom::element event = parser.parse(audits[0]);
    EXPECT_EQ(std::string_view(event["screen"]), "WarningMenu");
    // The list may be empty. A listed failure needs a known check and a positive measure, and must
    // not come from the title.
    for (simdjson::dom::element failure : event["failures"].get_array()) {
        const std::string check{std::string_view(failure["check"])};
        const std::string path{std::string_view(failure["path"])};
        EXPECT_TRUE(check == "contrast" || check == "target" || check == "cut") << check;
        EXPECT_GT(double(failure["value"]), 0) << path;
        EXPECT_EQ(path.find("/WarningTitle"), std::string::npos) << path;
    }
    std::vector<std::string> worst;
    for (simdjson::dom::element measure : event["worst"].get_array()) {
        worst.emplace_back(std::string_view(measure["check"]));
        EXPECT_GT(double(measure["value"]), 0);
    }
    // One entry for each of the two checks that keep a nearest measure, in this order. Cut texts
    // appear only among the failures.
    EXPECT_EQ(worst, (std::vector<std::string>{"contrast", "target"}));
}

}  // namespace
}  // namespace halden
