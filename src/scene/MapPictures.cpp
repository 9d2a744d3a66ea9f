// Writing the map artwork in solid colours.
#include "scene/MapPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/Assets.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden {

namespace {

constexpr std::size_t kLargestArtwork = 1 << 20;
constexpr std::string_view kWhiteFill = "fill=\"#FFFFFF\"";
// How every picture of the map artwork gives its canvas.
constexpr std::string_view kCanvas = R"(width="1000" height="600" viewBox="0 0 1000 600")";

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The pixels a side the written size stands for.
int Pixels(const std::string& written) {
    return static_cast<int>(std::lround(std::stod(written)));
}

int Channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

std::string MapPictures::Hex(const engine::Color& color) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", Channel(color.r), Channel(color.g),
                  Channel(color.b), Channel(color.a));
    return hex;
}

engine::Sprite MapPictures::Coloured(const std::string& relative, const engine::Color& color,
                                     const Part& part) {
    platform::Storage& storage = platform::Services::GetStorage();
    const std::optional<std::string> white =
        storage.ReadFile(platform::Assets::Path(relative), kLargestArtwork);
    if (!white || white->find(kCanvas) == std::string::npos) {
        throw std::runtime_error("cannot read map artwork " + relative);
    }
    const std::string hex = Hex(color);
    const std::string width = Number(part.width);
    const std::string height = Number(part.height);
    const std::string size = width + "\" height=\"" + height;
    std::string coloured = *white;
    ReplaceAll(coloured, kCanvas,
               "width=\"" + size + "\" viewBox=\"" + Number(part.x) + " " + Number(part.y) + " " +
                   width + " " + height + "\"");
    ReplaceAll(coloured, kWhiteFill,
               "fill=\"#" + hex.substr(0, 6) + "\" fill-opacity=\"" + Number(color.a) + "\"");
    // Named after what it holds, so a changed artwork or part is written anew.
    const std::string name = std::filesystem::path(relative).stem().string() + "-" + hex + "-" +
                             std::to_string(std::hash<std::string>{}(coloured));
    const auto file = storage.TemporaryCachePath() / "map-art" / (name + ".svg");
    // The pictures are a cache, replaced whole but never synced: one a crash
    // left short or empty differs from what it should hold, and is written
    // again by the next build that reads it.
    if (!platform::PictureFiles::Writing(file) &&
        storage.ReadFile(file, coloured.size()) != coloured) {
        platform::PictureFiles::Write(file, std::move(coloured),
                                      "The map picture " + file.string() + " could not be written",
                                      platform::PictureFiles::Kind::Cache);
    }
    // The size the picture's own width and height give it.
    return {name, file.string(), Pixels(width), Pixels(height)};
}

}  // namespace halden
