// Raised on misuse of an object whose state does not allow the operation
// (the screen stack's checks, for one).
#pragma once

#include <stdexcept>
#include <string>

namespace halden::engine {

class InvalidOperationError : public std::logic_error {
  public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace halden::engine
