// The state of an asynchronous platform operation.
#include "platform/PlatformTask.h"

namespace halden::platform {

// Maps each status to the name used in the log; the return after the switch covers a value outside
// the enum and gives "Running".
std::string_view PlatformTask::StatusName(Status status) {
    switch (status) {
        case Status::Running:
            return "Running";
        case Status::RanToCompletion:
            return "RanToCompletion";
        case Status::Faulted:
            return "Faulted";
        case Status::Canceled:
            return "Canceled";
    }
    return "Running";
}

}  // namespace halden::platform
