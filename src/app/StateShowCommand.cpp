// The state show tool: the stored JSON text, or why the app would refuse the file.
#include "app/StateShowCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CommandLine.h"
#include "data/AppSavedData.h"
#include "data/NrbfString.h"
#include "platform/DesktopStorage.h"

namespace halden {

int StateShowCommand::Run(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    // Only read: the folder is not created when it is missing.
    const std::filesystem::path folder =
        line.dataDir ? *line.dataDir : platform::DesktopStorage::DefaultPersistentPath();
    return Show(folder / kDataFileName, out, errors);
}

// The checks run from cheap to costly, each failing one writes its reason to `errors` and returns
// 1, and `out` stays untouched until all have passed.
int StateShowCommand::Show(const std::filesystem::path& file, std::ostream& out,
                           std::ostream& errors) {
    const std::string name = file.string();
    std::error_code error;
    // Tested ahead of the size so that a directory gets its own message. A missing file gives
    // false here and is reported by the size check, which sets `error` afresh.
    if (std::filesystem::is_directory(file, error)) {
        errors << "halden: " << name << " is a directory, not a data file\n";
        return 1;
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        errors << "halden: no data file at " << name << ": " << error.message() << '\n';
        return 1;
    }
    // Checked before reading, since the whole file is then held in memory; a file of exactly the
    // limit still passes.
    if (size > AppSavedData::kMaxFileBytes) {
        errors << "halden: " << name << " is too large to be a data file\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors << "halden: cannot read " << name << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto text = NrbfString::Decode(bytes);
    if (!text) {
        errors << "halden: " << name
               << " does not hold a stored state: it is not one serialised string\n";
        return 1;
    }
    // The decoded state is used just as a yes or no. What gets printed is the text from
    // NrbfString, so the output keeps the stored spelling instead of a rewritten form.
    if (!AppSavedData::DecodeDataFile(bytes)) {
        errors << "halden: the app would not read " << name
               << ": its text is not a JSON object of the stored state\n";
        return 1;
    }
    out << *text << '\n';
    return 0;
}

}  // namespace halden
