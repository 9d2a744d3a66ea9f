// A script that cannot run on: a line that does not read as a command, a
// target that matches nothing, a file that cannot be written. The player
// prints it and exits with status 2.
#pragma once

#include <stdexcept>

namespace halden {

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace halden
