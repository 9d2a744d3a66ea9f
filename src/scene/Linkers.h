// The scene's screen designations, one per screen kind. Templates are
// attached by the composition root as the screens exist; a linker without a
// template says so when it is opened.
#pragma once

#include "shell/MenuLinker.h"

namespace halden {

struct Linkers {
    MenuLinker splashMenu{"SplashMenu"};
    MenuLinker emergencyMenu{"EmergencyMenu"};
    MenuLinker warningMenu{"WarningMenu"};
    MenuLinker occasionMenu{"OccasionMenu"};
    MenuLinker notificationMenu{"NotificationMenu"};
    MenuLinker contactsMenu{"ContactsMenu"};
    MenuLinker bookMenu{"BookMenu"};
    MenuLinker profileMenu{"ProfileMenu"};
    MenuLinker haldenMenu{"HaldenMenu"};
    MenuLinker sideMenu{"SideMenu"};
    MenuLinker popUp{"PopUp"};
    MenuLinker loadingPop{"LoadingPopUp"};
    MenuLinker selectDestinationMenu{"SelectDestinationMenu"};
};

}  // namespace halden
