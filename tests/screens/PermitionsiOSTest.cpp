// The iOS camera request on a platform that is not iOS.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "screens/PermitionsiOS.h"

namespace halden {
namespace {

// Both values of isCameraQR lead to the accept callback, and it runs inside the call itself: no
// frame of the scene is run before the counters are read.
TEST(PermitionsiOS, OffIOSTheCameraRequestAcceptsAtOnce) {
    engine::Scene scene;
    auto& permissions = scene.Root().CreateChild("Camera").AddComponent<PermitionsiOS>();
    int accepts = 0;
    int denies = 0;
    for (bool isCameraQR : {false, true}) {
        permissions.VerifyCameraPermition([&] { ++accepts; }, [&] { ++denies; }, isCameraQR);
    }
    EXPECT_EQ(accepts, 2);
    EXPECT_EQ(denies, 0);
    // The deny callback must not step in for the absent accept one.
    permissions.VerifyCameraPermition(
        nullptr, [&] { ++denies; }, false);
    EXPECT_EQ(denies, 0) << "without an accept callback nothing runs";
}

}  // namespace
}  // namespace halden
