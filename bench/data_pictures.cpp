// Cost of decoding outside pictures: a 44-byte PNG whose chunk claims 2 GB
// and a JPEG whose frame claims far more pixels than its scan carries (both
// must be refused at once, whatever they claim), against real pictures of
// 512 x 512.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/Texture2D.h"

namespace halden {
namespace {

std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string ForgedChunkPng() {
    const std::string header = BigEndian32(1) + BigEndian32(1) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1A\n") + BigEndian32(13) + "IHDR" + header + BigEndian32(0) +
           BigEndian32(0x7FFFFFF0) + "iCCP" + "abc";
}

std::string RealPng() {
    Texture2D picture{512, 512, {}};
    picture.rgba.resize(512 * 512 * 4);
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        picture.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7 % 251);
    }
    return picture.EncodePng();
}

std::string RealJpeg(int side) {
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 7 % 251);
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(encoder, pixels.data(), side, 0, side, TJPF_RGB, &out, &size, TJSAMP_420, 85, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

// A real JPEG of 64 x 64 whose frame claims 16000 x 1000 pixels.
std::string ForgedFrameJpeg() {
    std::string jpeg = RealJpeg(64);
    const size_t frame = jpeg.find("\xFF\xC0");
    jpeg.replace(frame + 5, 4, std::string("\x03\xE8\x3E\x80", 4));
    return jpeg;
}

void Decode(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Texture2D::Decode(bytes));
    }
}

BENCHMARK_CAPTURE(Decode, ForgedChunkPng, ForgedChunkPng())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, ForgedFrameJpeg, ForgedFrameJpeg())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, RealPng512, RealPng())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, RealJpeg512, RealJpeg(512))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halden
