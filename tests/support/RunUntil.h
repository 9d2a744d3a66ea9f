// Frames of a scene until work done on another thread shows in it: the
// wait takes real time, bounded so a fault fails the test instead of
// hanging it.
#pragma once

#include <chrono>
#include <thread>

#include "engine/Scene.h"

namespace halden::test {

template <class Done>
void RunUntil(engine::Scene& scene, Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        scene.RunFrames(1);
        std::this_thread::yield();
    }
}

}  // namespace halden::test
