#include "app/StateShowCommand.h"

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

int StateShowCommand::Show(const std::filesystem::path& file, std::ostream& out,
                           std::ostream& errors) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        errors << "halden: no data file at " << file.string() << '\n';
        return 1;
    }
    if (size > AppSavedData::kMaxFileBytes) {
        errors << "halden: " << file.string() << " is too large to be a data file\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto text = NrbfString::Decode(bytes);
    if (!in || !text) {
        errors << "halden: " << file.string() << " does not hold a stored state\n";
        return 1;
    }
    out << *text << '\n';
    return 0;
}

}  // namespace halden
