// The names of the share sheet's results.
#include "platform/ShareSheet.h"

namespace halden::platform {

std::string_view ShareSheet::ResultName(Result result) {
    switch (result) {
        case Result::Shared:
            return "shared";
        case Result::NotShared:
            return "not shared";
        case Result::Unknown:
            return "unknown";
    }
    return "unknown";
}

}  // namespace halden::platform
