// A share sheet for tests.
#include "support/RecordingShareSheet.h"

#include <fstream>
#include <sstream>

namespace halden::test {

void RecordingShareSheet::ShareFile(const std::filesystem::path& file, Callback onResult) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    // Recorded before the callback runs, so the callback may already look at the share or delete
    // the file.
    shares.push_back({file, bytes.str()});
    if (onResult) {
        onResult(result, target);
    }
}

}  // namespace halden::test
