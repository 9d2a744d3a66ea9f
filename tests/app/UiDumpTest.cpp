// The UI dump: the stack's classes, and for every active node in drawing
// order its path, components, plain text, effective alpha, interactable
// flag, rectangle, colour and sprite.
#include "app/UiDump.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"

namespace halden {
namespace {

using engine::Node;

// SetUp builds a small scene, dumps it once and parses the JSON, and the fixture's tests then read
// different parts of that one dump. Two menus come from the menu manager, through links whose
// templates build a canvas and a menu; an overlay canvas beside them holds a panel, a button and a
// label. A frame runs before the second menu is opened, so the starting screen is already on the
// stack, and another before the dump. The colour test needs no scene.
class SplashMenu : public Menu {};
class PopUpMenu : public Menu {};

template <class T>
engine::Template<Menu> ScreenTemplate(const std::string& name, int order) {
    // The order is captured by value because the lambda runs when the menu is opened, long after
    // this function has returned.
    return engine::Template<T>(name, [order](Node& root) -> T& {
        root.AddComponent<engine::Canvas>().SetSortingOrder(order);
        return root.AddComponent<T>();
    });
}

class UiDumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        manager.startingScreen = &splash;
        scene.RunFrames(1);
        Menu& popUp = manager.OpenMenu(popUpLink);
        // This is what makes SplashMenu inactive in the stack, and so absent from the listed
        // nodes.
        popUp.disableMenusUnder = true;
        Node& overlay = scene.Root().CreateChild("Overlay");
        // Below the menus' orders of 10 and 20, so the overlay is listed first although it was
        // created last.
        overlay.AddComponent<engine::Canvas>().SetSortingOrder(-5);
        Node& panel = overlay.CreateChild("Panel");
        // The button has no group of its own and takes its effective alpha of 0.5 from here. The
        // image colour's own 0.5 is kept apart, in the dumped colour; multiplied in, it would give
        // 0.25.
        panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
        Node& button = panel.CreateChild("Ok");
        button.Rect().sizeDelta = {200, 100};
        button.Rect().anchoredPosition = {0, 460};
        auto& image = button.AddComponent<engine::Image>();
        image.SetColor({1, 0, 0, 0.5f});
        image.SetSprite(engine::Sprite{"button_round", "round.svg", 64, 64});
        button.AddComponent<engine::Button>().SetInteractable(false);
        Node& label = button.CreateChild("Label");
        label.AddComponent<engine::RichText>().SetText("<b>OK</b> & go");
        overlay.CreateChild("Off").SetActive(false);
        scene.RunFrames(1);
        // get yields an error code, which is false on success. The text is kept in json so that
        // failure messages can show it.
        ASSERT_FALSE(parser.parse(json = UiDump::Write(scene)).get(dump)) << json;
    }

    simdjson::dom::element NodeAt(const std::string& path) {
        for (auto node : dump["nodes"].get_array()) {
            if (std::string_view(node["path"].get_string()) == path) {
                return node;
            }
        }
        // The failure is recorded here; the whole dump is returned only because the function must
        // return some element.
        ADD_FAILURE() << "no node " << path << " in " << json;
        return dump;
    }

    engine::Scene scene;
    MenuLinker splash{"Splash", ScreenTemplate<SplashMenu>("SplashMenu", 10)};
    MenuLinker popUpLink{"PopUp", ScreenTemplate<PopUpMenu>("PopUpMenu", 20)};
    // The element below points into this parser's document, so the parser must live as long and
    // must not parse anything else meanwhile.
    simdjson::dom::parser parser;
    simdjson::dom::element dump;
    std::string json;
};

TEST_F(UiDumpTest, ListsTheStackClassesAndWhetherEachIsActive) {
    // SetUp ran two frames; at a sixtieth of a second each they make 0.0333, given here to the
    // millisecond.
    EXPECT_DOUBLE_EQ(double(dump["t"]), 0.033);
    auto stack = dump["stack"].get_array();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(std::string_view(stack.at(0)["class"]), "SplashMenu");
    EXPECT_FALSE(bool(stack.at(0)["active"])) << "hidden under a full screen";
    EXPECT_EQ(std::string_view(stack.at(1)["class"]), "PopUpMenu");
    EXPECT_TRUE(bool(stack.at(1)["active"]));
}

TEST_F(UiDumpTest, ListsActiveNodesInDrawingOrder) {
    std::vector<std::string> paths;
    for (auto node : dump["nodes"].get_array()) {
        paths.emplace_back(std::string_view(node["path"].get_string()));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Overlay", "Overlay/Panel", "Overlay/Panel/Ok",
                                               "Overlay/Panel/Ok/Label", "MenuManager/PopUpMenu"}))
        << "canvases by sorting order; inactive nodes and nodes outside canvases are not drawn";
}

TEST_F(UiDumpTest, GivesEachNodesComponentsTextAlphaRectColourAndSprite) {
    auto ok = NodeAt("Overlay/Panel/Ok");
    std::vector<std::string> components;
    for (auto name : ok["components"].get_array()) {
        components.emplace_back(std::string_view(name.get_string()));
    }
    EXPECT_EQ(components, (std::vector<std::string>{"Image", "Button"}));
    EXPECT_DOUBLE_EQ(double(ok["alpha"]), 0.5);
    EXPECT_FALSE(bool(ok["interactable"]));
    std::vector<double> rect;
    for (auto v : ok["rect"].get_array()) {
        rect.push_back(double(v));
    }
    // The values fit a button anchored at the centre of a 1080 by 1920 screen, with y counted from
    // the top: 540 - 100 = 440 and 960 - 460 - 50 = 450.
    EXPECT_EQ(rect, (std::vector<double>{440, 450, 200, 100}));
    EXPECT_EQ(std::string_view(ok["color"]), "#FF000080");
    EXPECT_EQ(std::string_view(ok["sprite"]), "button_round");
    // Looking up a key that is not there gives an error, which is how these tests check that a
    // field was left out.
    EXPECT_TRUE(ok["text"].error()) << "no text of its own";

    auto label = NodeAt("Overlay/Panel/Ok/Label");
    EXPECT_EQ(std::string_view(label["text"]), "OK & go") << "markup removed";
    EXPECT_EQ(std::string_view(label["color"]), "#FFFFFFFF");
    EXPECT_TRUE(label["sprite"].error());
    EXPECT_TRUE(bool(NodeAt("MenuManager/PopUpMenu")["interactable"]));
    EXPECT_TRUE(NodeAt("MenuManager/PopUpMenu")["color"].error()) << "neither image nor text";
}

TEST(UiDumpColor, WritesRoundedChannelsAsUpperCaseHex) {
    // 0.5 * 255 = 127.5 rounds up to 128, hex 80, and 0.2 * 255 = 51 is hex 33.
    EXPECT_EQ(UiDump::HexColor({0, 0.5f, 1, 0.2f}), "#0080FF33");
    // Channels outside 0 to 1 are clamped, -1 to 00 and 2 to FF; 0.999 * 255 = 254.7 rounds to FF.
    EXPECT_EQ(UiDump::HexColor({-1, 2, 0.999f, 0}), "#00FFFF00");
}

}  // namespace
}  // namespace halden
