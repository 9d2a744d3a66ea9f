// `halden serve`: the dev server alone, in the foreground, until it is
// interrupted. Each emergency form received is printed on standard output.
#pragma once

#include <filesystem>

namespace halden {

class CommandLine;

class ServeCommand {
  public:
    // The shipped sample document, served when no --content is given.
    static std::filesystem::path DefaultContent();
    static int Run(const CommandLine& commandLine);
};

}  // namespace halden
