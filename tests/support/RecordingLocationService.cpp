// A location service for tests.
#include "support/RecordingLocationService.h"

namespace halden::test {

void RecordingLocationService::Start() {
    ++starts;
    status = statusAfterStart;
}

}  // namespace halden::test
