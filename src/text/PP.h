// The names of the app's preferences.
#pragma once

namespace halden {

struct PP {
    // Integer: the number of the chosen DeviceLanguage.
    static constexpr const char* LANGUAGE = "Language";
};

}  // namespace halden
