// Frame stepping for tests that talk to a loopback server through the real
// web-request service: frames run on the virtual clock while the test waits
// on the network between them, and a lost answer fails the test after a few
// real seconds instead of hanging the suite.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/Scene.h"
#include "platform/Http.h"

namespace halden::test {

class NetworkFrames {
  public:
    static void RunUntil(engine::Scene& scene, platform::Http& http,
                         const std::function<bool()>& done, double realSeconds = 10) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nothing came back";
            http.WaitForActivity(0.01);
            scene.Tick(scene.FrameLength());
        }
    }
};

}  // namespace halden::test
