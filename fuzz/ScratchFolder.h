// A folder of the fuzz target's process, in memory where the system has one,
// removed when the fuzzer ends its run (a crash leaves it to look at).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace halden::fuzz {

inline std::filesystem::path ScratchFolder(const std::string& target) {
    namespace fs = std::filesystem;
    static fs::path made;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    made = base / (target + "." + std::to_string(getpid()));
    fs::create_directories(made);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    });
    return made;
}

}  // namespace halden::fuzz
