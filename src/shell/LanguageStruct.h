// Theme row: one of the app's languages, its flag, and its place in the list.
#pragma once

#include "engine/Sprite.h"
#include "text/DeviceLanguage.h"

namespace halden {

struct LanguageStruct {
    DeviceLanguage language = DeviceLanguage::Portuguese;
    engine::Sprite flag;
    int position = 0;
};

}  // namespace halden
