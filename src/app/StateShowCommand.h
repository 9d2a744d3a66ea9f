// `halden state show [--data-dir DIR]`: prints the JSON text stored in the
// persisted data file, as it is stored. Exit 0; 1 when there is no data file
// or it does not hold one string.
#pragma once

#include <filesystem>
#include <ostream>

namespace halden {

class CommandLine;

class StateShowCommand {
  public:
    static constexpr const char* kDataFileName = "AppSavedData.data";

    static int Run(const CommandLine& line, std::ostream& out, std::ostream& errors);
    static int Show(const std::filesystem::path& file, std::ostream& out, std::ostream& errors);
};

}  // namespace halden
