// A monkey run that found a fault: a crash, an exception that reached the
// frame loop, an error-level log line or a frame over the time limit. The
// player prints it, with the seed and the event number, and exits with 3.
#pragma once

#include <stdexcept>

namespace halden {

class MonkeyFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace halden
