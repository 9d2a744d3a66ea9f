// A scene whose frame hook polls a real libcurl service, a loopback server to
// talk to, and a host component for the routines; frames are stepped until a
// condition holds, waiting on the network between them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/CurlHttp.h"
#include "platform/Services.h"
#include "support/LoopbackServer.h"
#include "support/NetworkFrames.h"

namespace halden::test {

class RoutineHost : public engine::Component {};

class NetworkFixture : public ::testing::Test {
  protected:
    explicit NetworkFixture(platform::CurlHttp::Limits limits = {}) : http(limits) {
        scene.AddFrameHook([this] { http.Poll(); });
        // One request a connection: a kept-alive socket would hold the
        // server's shutdown for its whole time-out.
        server.Server().set_keep_alive_max_count(1);
    }

    // Steps frames until `done` holds; fails the test after a few real
    // seconds, so a lost callback cannot hang the suite.
    void RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
        NetworkFrames::RunUntil(scene, http, done, realSeconds);
    }
    // Steps frames until no transfer is in flight, then a few more.
    void RunUntilQuiet() {
        RunUntil([this] { return !http.InFlight(); });
        scene.RunFrames(3);
    }

    platform::CurlHttp http;
    platform::ServicesScope services{{&http, nullptr, nullptr, nullptr}};
    LoopbackServer server;
    engine::Scene scene;
    RoutineHost& host = scene.Root().CreateChild("host").AddComponent<RoutineHost>();
    std::vector<std::string> logged;
    engine::LogSubscription logSubscription{
        [this](engine::LogLevel, const std::string& text) { logged.push_back(text); }};
};

}  // namespace halden::test
