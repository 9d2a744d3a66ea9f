// The emergency hand-over shared by the start-up screen's SOS button and the
// emergency screen: the user's profile and position go to the service as a
// form, then the dialler opens with 112.
#pragma once

#include <string>

namespace halden {

class EmergencyCall {
  public:
    static constexpr const char* kEmergencyNumber = "112";

    // The call goes out in every state of the app: without the content
    // loader (not created yet) only the form is skipped.
    static void Place(const std::string& emergencyType);
};

}  // namespace halden
