// The warnings screen's "you are here" mark on the screen its template
// builds: the line in each language, the pin under the marked area, and
// the selection left as the user made it.
#include "map/YouAreHereMark.h"

#include <gtest/gtest.h>

#include <string>

#include "data/SessionData.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "map/WarningMenu.h"
#include "scene/SceneAssets.h"
#include "support/AppSceneFixture.h"
#include "text/Translate.h"

namespace halden {
namespace {

using Local = API::WarningLocal;

// The tests work on the screen as its template builds it: Open brings it to the top, MoveTo writes
// a position into the session and runs a frame, and the results are read back by node name. The
// text comes from the node YouAreHereLine and the pin from the nodes called YouAreHere, so
// renaming either in the mark breaks these tests.
class YouAreHereMarkTest : public test::AppSceneFixture {
  protected:
    // Hides the base's Open, hence the qualified call inside. The cast is to a reference, so a
    // different screen on top throws instead of giving null.
    WarningMenu& Open() {
        AppSceneFixture::Open(assets->linkers.warningMenu);
        return dynamic_cast<WarningMenu&>(Top());
    }
    void MoveTo(float latitude, float longitude) {
        session->userLocation = {latitude, longitude};
        scene.RunFrames(1);
    }
    std::string Line() { return Named("YouAreHereLine").GetComponent<engine::Text>()->GetText(); }
};

TEST_F(YouAreHereMarkTest, TheLineNamesTheSubRegionInEachLanguage) {
    Open();
    MoveTo(32.83f, -16.95f);
    struct Case {
        DeviceLanguage language;
        const char* line;
    };
    const Case cases[] = {{DeviceLanguage::Portuguese, "Está aqui: Costa Norte"},
                          {DeviceLanguage::English, "You are here: North Shore"},
                          {DeviceLanguage::French, "Vous êtes ici : Côte Nord"},
                          {DeviceLanguage::German, "Sie sind hier: Nordküste"}};
    for (const Case& c : cases) {
        // The position stays as it was, so the line has to follow the language change by itself
        // within one frame.
        Translate::instance->SetLanguage(c.language);
        scene.RunFrames(1);
        EXPECT_EQ(Line(), c.line);
    }
}

TEST_F(YouAreHereMarkTest, ThePinMovesUnderTheAreaAndTheSelectionStays) {
    WarningMenu& menu = Open();
    menu.Press_SelectRegion(static_cast<int>(Local::UP));
    const std::string title = menu.warningTextTitle->GetText();
    struct Case {
        float latitude, longitude;
        // A pointer to member lets the table name an area without a menu; `menu.*c.area` resolves
        // it on the opened one.
        engine::Image* WarningMenu::*area;  // null: no pin
    };
    // The position without a pin stands between two with one, so the pin has to disappear and then
    // come back.
    const Case cases[] = {{32.651f, -16.915f, &WarningMenu::southRegionMap},
                          {33.0601f, -16.3421f, &WarningMenu::outerIsleMap},
                          {32.55f, -16.9f, nullptr},
                          {32.83f, -16.95f, &WarningMenu::northCoastMap}};
    for (const Case& c : cases) {
        MoveTo(c.latitude, c.longitude);
        const auto pins = AllNamed("YouAreHere");
        if (!c.area) {
            EXPECT_TRUE(pins.empty());
            EXPECT_EQ(Line(), "");
            continue;
        }
        // Exactly one pin proves that the previous area lost its own. It is an ASSERT because the
        // next line reads `pins[0]`.
        ASSERT_EQ(pins.size(), 1U);
        EXPECT_EQ(pins[0]->Parent(), &(menu.*c.area)->GetNode());
        EXPECT_EQ(menu.newWarningLocal, Local::UP);
        EXPECT_EQ(menu.warningTextTitle->GetText(), title);
    }
}

}  // namespace
}  // namespace halden
