// Raised when the scene's wiring lacks something a component needs.
#pragma once

#include <stdexcept>
#include <string>

namespace halden::engine {

class MissingReferenceError : public std::runtime_error {
  public:
    explicit MissingReferenceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace halden::engine
