// A scene with the services a translation table needs (recorded preferences
// and device) and a builder for tables of the four app languages.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/Services.h"
#include "support/MemoryPreferences.h"
#include "support/RecordingDevice.h"
#include "support/RecordingLog.h"
#include "text/Translate.h"

namespace halden::testing {

constexpr const char* kHeader = "KEY;Portuguese;English;French;German\n";

class TranslationFixture : public ::testing::Test {
  protected:
    TranslationFixture() {
        Translate::instance = {};
        device.locale = "C.UTF-8";
    }

    // Built detached and then attached, as a template does, so the table
    // comes to life with its scene data set.
    Translate& Create(std::optional<std::string> file,
                      std::vector<DeviceLanguage> languages = {
                          DeviceLanguage::Portuguese, DeviceLanguage::English,
                          DeviceLanguage::French, DeviceLanguage::German}) {
        auto node = engine::Node::Create(scene, "Translate");
        Translate& translate = node->AddComponent<Translate>();
        translate.translationFile = std::move(file);
        translate.appLanguages = std::move(languages);
        scene.Root().AddChild(std::move(node));
        return translate;
    }

    Translate& CreateIn(DeviceLanguage language, std::string file) {
        preferences.SetInt("Language", static_cast<int>(language));
        return Create(std::move(file));
    }

    test::RecordingLog log;
    test::MemoryPreferences preferences;
    test::RecordingDevice device;
    platform::ServicesScope services{{.preferences = &preferences, .device = &device}};
    engine::Scene scene;
};

}  // namespace halden::testing
