// A share sheet for tests: records each file with its bytes at the moment of
// the share, and answers with the result and target the test chooses.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ShareSheet.h"

namespace halden::test {

class RecordingShareSheet : public platform::ShareSheet {
  public:
    struct Share {
        std::filesystem::path file;
        std::string bytes;  // empty when the file could not be read
    };

    void ShareFile(const std::filesystem::path& file, Callback onResult) override;

    Result result = Result::Shared;
    std::string target = "test-target";
    std::vector<Share> shares;
};

}  // namespace halden::test
