// The halden binary's command line: which tool to run and its options. Bad
// input (an unknown option, a malformed size or position) is refused with a
// text that says what was wrong, and the binary exits with status 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace halden {

class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Subcommand { Run, Serve, ContentCheck, StateShow, MapPack, Help };

struct WindowSize {
    int width = 432;
    int height = 768;

    bool operator==(const WindowSize&) const = default;
};

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPosition&) const = default;
};

class CommandLine {
  public:
    static constexpr int kExitUsage = 2;
    static constexpr int kMaxPackZoom = 19;

    // `args` without the program name. Throws CommandLineError.
    static CommandLine Parse(const std::vector<std::string>& args);
    static CommandLine Parse(int argc, const char* const* argv);
    static std::string Usage();

    // Pieces of the options, exposed for the driver's own commands.
    static WindowSize ParseSize(const std::string& text);
    static GeoPosition ParseLocation(const std::string& text);
    static std::pair<int, int> ParseZooms(const std::string& text);

    bool operator==(const CommandLine&) const = default;

    Subcommand command = Subcommand::Run;

    // run
    std::optional<std::filesystem::path> dataDir;  // also state show
    std::optional<std::string> contentUrl;
    std::optional<GeoPosition> location;
    WindowSize size;
    bool android = false;
    bool headless = false;
    bool debugPopups = false;
    std::optional<std::filesystem::path> script;
    bool stats = false;  // the frame-time distribution at the end (headless)
    bool draw = false;   // headless frames drawn as the window draws them
    // A headless frame of more processor time is traced by its phases.
    std::optional<double> traceFramesOver;

    // serve
    int port = 8080;
    std::optional<std::filesystem::path> content;
    std::optional<std::uint64_t> flapSeed;
    bool fixedDates = false;  // serve the document's dates as they stand
    bool large = false;       // serve it grown into a busy day's document

    // content check
    std::string source;
    bool json = false;

    // map pack
    std::filesystem::path packFile;
    std::pair<int, int> packZooms{9, 15};
};

}  // namespace halden
