// A script that cannot run on: a line that does not read as a command, a
// target that matches nothing, a file that cannot be written. The player
// prints it and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace halden {

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // Script bytes as an error text may show them: valid UTF-8 as it is,
    // control characters and stray bytes as \xNN, so a binary file cannot
    // write to the terminal through the message.
    static std::string Shown(std::string_view bytes);
};

}  // namespace halden
