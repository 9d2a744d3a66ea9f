// A translation table for tests of the shell: the services it reads, and a
// Translate object in the test's scene with the given rows, English active.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/Services.h"
#include "support/MemoryPreferences.h"
#include "support/RecordingDevice.h"
#include "text/Translate.h"

namespace halden::test {

class TestTranslations {
  public:
    // `rows`: lines of "KEY;Portuguese;English;French;German".
    TestTranslations(engine::Scene& scene, const std::string& rows) {
        Translate::instance = {};
        auto node = engine::Node::Create(scene, "Translate");
        Translate& translate = node->AddComponent<Translate>();
        translate.translationFile = "KEY;Portuguese;English;French;German\n" + rows;
        translate.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                                  DeviceLanguage::French, DeviceLanguage::German};
        scene.Root().AddChild(std::move(node));
        translate.SetLanguage(DeviceLanguage::English);
    }

  private:
    MemoryPreferences preferences_;
    RecordingDevice device_;
    platform::ServicesScope services_{{.preferences = &preferences_, .device = &device_}};
};

}  // namespace halden::test
