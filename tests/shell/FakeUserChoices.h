// The user's choices in memory, for tests of what the theme reads and saves.
#pragma once

#include <vector>

#include "data/UserChoices.h"

namespace halden::test {

class FakeUserChoices : public UserChoices {
  public:
    int fontSize = 0;
    bool mapUseSatellite = false;
    std::vector<DeviceLanguage> savedLanguages;

    int FontSize() const override { return fontSize; }
    bool MapUseSatellite() const override { return mapUseSatellite; }
    void SaveLanguage(DeviceLanguage language) override { savedLanguages.push_back(language); }
};

}  // namespace halden::test
