// Main screens for tests: each counts its start steps and what its header
// calls back, and settles its layout like every main screen. StandIn<N> gives
// a distinct class per screen, as the screen stack tells screens by class.
#pragma once

#include "shell/MainMenu.h"

namespace halden::test {

class StandInScreen : public MainMenu {
  public:
    int starts = 0;
    int backs = 0;
    int reloads = 0;
    int languageReloads = 0;

  protected:
    void Start() override;
};

template <int N>
class StandIn : public StandInScreen {};

using WeatherScreen = StandIn<1>;
using OccasionScreen = StandIn<2>;
using NotificationScreen = StandIn<3>;
using ContactsScreen = StandIn<4>;
using BookScreen = StandIn<5>;
using ProfileScreen = StandIn<6>;
using EmergencyScreen = StandIn<7>;
using HaldenScreen = StandIn<8>;

}  // namespace halden::test
