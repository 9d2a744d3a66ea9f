// A sink of lines that writes each one, ended, into a stream: the driver's
// error lines read back by a test.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace halden::test {

inline std::function<void(const std::string&)> LinesInto(std::ostream& out) {
    return [&out](const std::string& line) { out << line << '\n'; };
}

}  // namespace halden::test
