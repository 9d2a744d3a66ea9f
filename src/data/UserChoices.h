// What the theme reads from, and writes to, the user's persisted choices: the
// text-size level, the map type and the chosen language. The persisted state
// object implements it; tests give a plain one.
#pragma once

#include "text/DeviceLanguage.h"

namespace halden {

class UserChoices {
  public:
    virtual ~UserChoices() = default;

    virtual int FontSize() const = 0;
    virtual bool MapUseSatellite() const = 0;
    // Stores the language and saves the persisted data.
    virtual void SaveLanguage(DeviceLanguage language) = 0;
};

}  // namespace halden
