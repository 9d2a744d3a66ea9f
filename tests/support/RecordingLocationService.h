// A location service for tests: the test sets the user's switch, the status
// a start leads to and the fix; starts are counted.
#pragma once

#include "platform/LocationService.h"

namespace halden::test {

class RecordingLocationService : public platform::LocationService {
  public:
    void Start() override;
    bool IsEnabledByUser() const override { return enabledByUser; }
    Status GetStatus() const override { return status; }
    platform::LocationFix LastFix() const override { return fix; }

    bool enabledByUser = true;
    Status statusAfterStart = Status::Running;
    Status status = Status::Stopped;
    platform::LocationFix fix;
    int starts = 0;
};

}  // namespace halden::test
