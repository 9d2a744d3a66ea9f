// A drawn frame: RGB, 8 bits a channel, no alpha, rows from the top. What a
// screenshot writes and what sharing a screen hands on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace halden::engine {

class FrameImage {
  public:
    FrameImage() = default;
    FrameImage(int width, int height, std::vector<std::uint8_t> rgb);
    // From pixels as a Cairo RGB24 surface holds them: a 32-bit word
    // 0x00RRGGBB each, rows `stride` bytes apart.
    static FrameImage FromXrgb(int width, int height, const unsigned char* data, int stride);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Rgb() const { return rgb_; }
    Color PixelAt(int x, int y) const;

    std::vector<unsigned char> EncodePng() const;
    bool WritePng(const std::string& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace halden::engine
