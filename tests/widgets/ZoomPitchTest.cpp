// The zoom view driven through the input routing, finger by finger: the
// spread of two fingers scales the zoom within its limits, the picture does
// not pan while they pinch, lifting one hands the pan back to the other
// from the next frame, and a third finger freezes the zoom.
#include "widgets/ZoomPitch.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiFixture.h"

namespace halden {
namespace {

using engine::PointerPhase;
using engine::Vector2;

constexpr Vector2 kCentre{540, 960};
constexpr float kStartSpread = 200;
constexpr float kOpening = 7.0f / 3;  // (5 + 2) / 3

class ZoomPitchTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    engine::InputRouter router{scene};
    ZoomPitch* zoom = nullptr;
    engine::Node* picture = nullptr;

    ZoomPitchTest() {
        router.Install();
        engine::Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();
        engine::Node& view = engine::testing::BoxAt(canvas, "Viewport", 0, 0, 1080, 1920);
        view.AddComponent<engine::Image>();
        zoom = &view.AddComponent<ZoomPitch>();
        picture = &engine::testing::Box(view, "Picture", {.size = {430, 608}});
        picture->AddComponent<engine::Image>();
        zoom->content = picture;
        scene.RunFrames(1);
        zoom->Init();
        scene.RunFrames(1);
    }

    void Finger(int id, PointerPhase phase, Vector2 at) {
        scene.GetInput().QueuePointer({id, phase, at});
    }
    void Frame() { scene.RunFrames(1); }

    // Fingers 0 and 1 on a horizontal line through the centre, `spread` apart.
    void Pair(PointerPhase phase, float spread, Vector2 shift = {}) {
        Finger(0, phase, kCentre + shift - Vector2{spread / 2, 0});
        Finger(1, phase, kCentre + shift + Vector2{spread / 2, 0});
        Frame();
    }
    void StartPinch() { Pair(PointerPhase::Down, kStartSpread); }

    Vector2 PicturePosition() const { return picture->Rect().anchoredPosition; }
    float PictureScale() const { return picture->Rect().scale.x; }
};

TEST_F(ZoomPitchTest, OpensAtAThirdOfTheSumOfItsLimits) {
    EXPECT_FLOAT_EQ(zoom->_currentZoom, kOpening);
    EXPECT_FLOAT_EQ(PictureScale(), kOpening);
    zoom->_minZoom = 1;
    zoom->_maxZoom = 3;
    zoom->Init();
    EXPECT_FLOAT_EQ(zoom->_currentZoom, 4.0f / 3);
    EXPECT_FLOAT_EQ(picture->Rect().scale.y, 4.0f / 3);
}

TEST_F(ZoomPitchTest, TheSpreadOfTwoFingersScalesTheZoomWithinItsLimits) {
    struct Case {
        float spreadFactor;
        float zoom;
    };
    for (const Case& c :
         {Case{2, 2 * kOpening}, Case{1.2f, 1.2f * kOpening}, Case{3, 5}, Case{0.5f, 2}}) {
        zoom->Init();
        StartPinch();
        EXPECT_TRUE(zoom->_isPinching);
        EXPECT_FLOAT_EQ(zoom->_currentZoom, kOpening) << "touching alone changes nothing";
        Pair(PointerPhase::Move, kStartSpread * c.spreadFactor);
        EXPECT_NEAR(zoom->_currentZoom, c.zoom, 1e-4) << "spread x" << c.spreadFactor;
        EXPECT_NEAR(PictureScale(), c.zoom, 1e-3);
        Pair(PointerPhase::Up, kStartSpread * c.spreadFactor);
        EXPECT_FALSE(zoom->_isPinching);
        EXPECT_NEAR(zoom->_currentZoom, c.zoom, 1e-4) << "lifting keeps the zoom";
    }
}

TEST_F(ZoomPitchTest, TwoFingersMovingTogetherDoNotPanThePicture) {
    StartPinch();
    const Vector2 before = PicturePosition();
    for (float step = 1; step <= 5; ++step) {
        Pair(PointerPhase::Move, kStartSpread, {40 * step, 30 * step});
        EXPECT_EQ(PicturePosition(), before);
    }
    EXPECT_TRUE(zoom->blockPan);
    EXPECT_FLOAT_EQ(zoom->_currentZoom, kOpening);
}

// Whichever finger stays, it pans from where it is once the other is lifted,
// without the jump of the way it travelled during the pinch.
TEST_F(ZoomPitchTest, LiftingOneFingerEndsThePinchAndTheOtherPansFromTheNextFrame) {
    for (int lifted : {0, 1}) {
        const int kept = 1 - lifted;
        zoom->Init();
        StartPinch();
        Pair(PointerPhase::Move, 2 * kStartSpread);
        const Vector2 at[2] = {kCentre - Vector2{kStartSpread, 0},
                               kCentre + Vector2{kStartSpread, 0}};
        Finger(lifted, PointerPhase::Up, at[lifted]);
        Frame();
        EXPECT_FALSE(zoom->_isPinching) << "lifted finger " << lifted;
        EXPECT_FALSE(zoom->blockPan);
        const Vector2 before = PicturePosition();
        Finger(kept, PointerPhase::Move, at[kept] + Vector2{150, 0});
        Frame();
        EXPECT_NEAR(PicturePosition().x, before.x + 150, 0.01) << "lifted finger " << lifted;
        EXPECT_NEAR(PicturePosition().y, before.y, 0.01);
        Finger(kept, PointerPhase::Up, at[kept] + Vector2{150, 0});
        Frame();
        zoom->StopMovement();
        picture->Rect().anchoredPosition = {};
    }
}

TEST_F(ZoomPitchTest, AThirdFingerFreezesTheZoomUntilTwoAreLeft) {
    StartPinch();
    Pair(PointerPhase::Move, 2 * kStartSpread);
    const float zoomWithTwo = zoom->_currentZoom;
    Finger(2, PointerPhase::Down, {100, 300});
    Frame();
    EXPECT_EQ(zoom->countTouches, 3);
    Pair(PointerPhase::Move, 1.5f * kStartSpread);
    EXPECT_FLOAT_EQ(zoom->_currentZoom, zoomWithTwo);
    EXPECT_TRUE(zoom->_isPinching);
    Finger(2, PointerPhase::Up, {100, 300});
    Frame();
    EXPECT_NEAR(zoom->_currentZoom, 1.5f * kOpening, 1e-4)
        << "the pinch goes on from where it began";
}

// Two fingers landing on one point give no spread to compare with: the zoom
// stays as it was instead of becoming a division by zero.
TEST_F(ZoomPitchTest, TwoFingersOnOnePointLeaveTheZoomAlone) {
    Pair(PointerPhase::Down, 0);
    Pair(PointerPhase::Move, kStartSpread);
    EXPECT_FLOAT_EQ(zoom->_currentZoom, kOpening);
    EXPECT_FLOAT_EQ(PictureScale(), kOpening);
}

}  // namespace
}  // namespace halden
