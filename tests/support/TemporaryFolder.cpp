// A fresh temporary folder for one test.
#include "support/TemporaryFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace halden::test {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halden-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's, so it needs a writable
    // string, which then holds the real path.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code form reports failure without throwing, as a destructor must not throw here.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace halden::test
