// `halden state show [--data-dir DIR]`: prints the JSON text stored in the
// persisted data file, as it is stored. Exit 0; 1, naming why, when there is
// no data file or the app would refuse it (not one string, or a text that is
// not a JSON object of the stored state).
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
