// Bounded decoding of outside PNG (through Cairo) and JPEG (through
// libturbojpeg) bytes.
#include "platform/PictureDecoder.h"

#include <turbojpeg.h>

#include <cstdint>
#include <cstring>

namespace halden::platform {

namespace {

// Checks what a picture declares before a library may allocate for it. Measure picks the format by
// its first bytes and walks the PNG chunks or JPEG segments without decompressing anything,
// comparing the declared pixels with the compressed bytes present. Decode runs Measure first, then
// hands the same bytes to Cairo or libturbojpeg, and accepts the surface only if its size equals
// the measured one. No state is kept between calls.
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpegStart[] = {0xFF, 0xD8};

// The cast matters where char is signed: 0xFF would otherwise widen to a huge unsigned value.
// Callers check that `at` lies inside the bytes.
unsigned Byte(std::string_view bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t BigEndian32(std::string_view bytes, size_t at) {
    return (std::uint32_t{Byte(bytes, at)} << 24) | (Byte(bytes, at + 1) << 16) |
           (Byte(bytes, at + 2) << 8) | Byte(bytes, at + 3);
}

unsigned BigEndian16(std::string_view bytes, size_t at) {
    return (Byte(bytes, at) << 8) | Byte(bytes, at + 1);
}

bool StartsWith(std::string_view bytes, const unsigned char* prefix, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

// Samples a pixel of each PNG colour type: grey, -, RGB, palette, grey and
// alpha, -, RGBA.
int PngChannels(unsigned colourType) {
    // Zero marks a colour type PNG does not define, which MeasurePng then refuses; a palette pixel
    // counts as one sample, its index.
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    return colourType < std::size(kChannels) ? kChannels[colourType] : 0;
}

// Each side is checked first, so the product cannot overflow.
bool PixelCountAllowed(long long width, long long height) {
    constexpr long long kMax = PictureDecoder::kMaxPixels;
    return width >= 1 && height >= 1 && width <= kMax && height <= kMax && width * height <= kMax;
}

struct PngSource {
    std::string_view bytes;
    size_t offset = 0;
};

// Cairo's read callback: it delivers the full length or fails, so a truncated file ends in an
// error surface. The offset never passes the end, which keeps the unsigned subtraction from
// wrapping.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto& source = *static_cast<PngSource*>(closure);
    if (source.bytes.size() - source.offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, source.bytes.data() + source.offset, length);
    source.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

bool IsStartOfFrame(unsigned marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning)
    // share the range but start no frame.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers have no length field, so MeasureJpeg must go straight on to the next marker
// instead of skipping a body.
bool IsStandaloneMarker(unsigned marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

std::optional<PictureDecoder::Size> PictureDecoder::Measure(std::string_view bytes) {
    if (StartsWith(bytes, kPngSignature, sizeof kPngSignature)) {
        return MeasurePng(bytes);
    }
    if (StartsWith(bytes, kJpegStart, sizeof kJpegStart)) {
        return MeasureJpeg(bytes);
    }
    return std::nullopt;
}

PictureDecoder::Surface PictureDecoder::Decode(std::string_view bytes) {
    const std::optional<Size> size = Measure(bytes);
    if (!size) {
        return nullptr;
    }
    Surface surface = StartsWith(bytes, kPngSignature, sizeof kPngSignature)
                          ? DecodePng(bytes)
                          : DecodeJpeg(bytes, *size);
    // Cairo reports failure through a non-null surface with an error status, so testing the
    // pointer alone is not enough.
    if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface.get()) != size->width ||
        cairo_image_surface_get_height(surface.get()) != size->height) {
        return nullptr;
    }
    return surface;
}

// Chunks: length, type, data, CRC; the header first, the end last.
std::optional<PictureDecoder::Size> PictureDecoder::MeasurePng(std::string_view bytes) {
    size_t at = sizeof kPngSignature;
    long long width = 0;
    long long height = 0;
    unsigned depth = 0;
    int channels = 0;
    unsigned long long compressed = 0;
    for (bool first = true;; first = false) {
        // Twelve bytes are the length, type and CRC fields around a chunk's data. `at` starts
        // behind the matched signature and moves only past chunks known to fit, so the subtraction
        // cannot wrap.
        if (bytes.size() - at < 12) {
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian32(bytes, at);
        // Comparing with what is left, rather than adding length to `at`, avoids overflow for a
        // huge declared length.
        if (length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        const size_t data = at + 8;
        // Refuses both a first chunk other than IHDR and a second IHDR later, so the size cannot
        // change once read.
        if (first != (type == "IHDR")) {
            return std::nullopt;
        }
        if (first) {
            if (length != 13) {
                return std::nullopt;
            }
            width = BigEndian32(bytes, data);
            height = BigEndian32(bytes, data + 4);
            depth = Byte(bytes, data + 8);
            channels = PngChannels(Byte(bytes, data + 9));
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks; only their sum limits the picture.
            compressed += length;
        } else if (type == "IEND") {
            break;
        }
        at = data + length + 4;
    }
    if (channels == 0 || depth < 1 || depth > 16 || !PixelCountAllowed(width, height)) {
        return std::nullopt;
    }
    // Each row starts with its filter byte.
    const unsigned long long rowBytes = (width * channels * depth + 7) / 8 + 1;
    // For 100 x 50 RGBA at depth 8, a row takes 400 + 1 bytes and the picture 20050, so at least
    // 20 IDAT bytes are needed (19 * 1032 = 19608 is too few). With no IDAT at all the limit is
    // zero and the file is refused.
    if (rowBytes * height > kPngMaxExpansion * compressed) {
        return std::nullopt;
    }
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

// Segments up to the first scan: marker, length, body; the frame header
// gives the size, the bytes after the scan header carry the pixels.
std::optional<PictureDecoder::Size> PictureDecoder::MeasureJpeg(std::string_view bytes) {
    size_t at = sizeof kJpegStart;
    std::optional<Size> size;
    while (at < bytes.size()) {
        if (Byte(bytes, at) != 0xFF) {
            return std::nullopt;
        }
        // Also steps over the 0xFF that introduces the marker, so afterwards `at` is on the marker
        // code or at the end.
        while (at < bytes.size() && Byte(bytes, at) == 0xFF) {
            ++at;  // fill bytes
        }
        if (at == bytes.size()) {
            return std::nullopt;
        }
        const unsigned marker = Byte(bytes, at++);
        if (IsStandaloneMarker(marker)) {
            continue;
        }
        if (bytes.size() - at < 2) {
            return std::nullopt;
        }
        const unsigned length = BigEndian16(bytes, at);
        // A segment's length counts its own two bytes, hence the minimum of 2, and `at` still
        // points to that field, so adding length lands on the next marker.
        if (length < 2 || length > bytes.size() - at) {
            return std::nullopt;
        }
        if (IsStartOfFrame(marker)) {
            if (length < 7) {
                return std::nullopt;
            }
            // After the length come one precision byte, then height, then width; the check for 7
            // bytes covers the last of them at `at` + 6.
            size = Size{static_cast<int>(BigEndian16(bytes, at + 5)),
                        static_cast<int>(BigEndian16(bytes, at + 3))};
        } else if (marker == 0xDA) {
            // Everything behind the scan header counts, including later scans and markers, so the
            // limit is generous: 1024 x 1024 pixels need 2048 bytes. A scan before any frame
            // header is refused because the size is still empty.
            const long long scanBytes = static_cast<long long>(bytes.size() - at - length);
            if (!size || !PixelCountAllowed(size->width, size->height) ||
                static_cast<long long>(size->width) * size->height >
                    kJpegMaxPixelsPerByte * scanBytes) {
                return std::nullopt;
            }
            return size;
        }
        at += length;
    }
    // The bytes ended before a scan began, so there are no pixels to decode.
    return std::nullopt;
}

PictureDecoder::Surface PictureDecoder::DecodePng(std::string_view bytes) {
    PngSource source{bytes};
    return Surface(cairo_image_surface_create_from_png_stream(ReadPng, &source));
}

PictureDecoder::Surface PictureDecoder::DecodeJpeg(std::string_view bytes, Size size) {
    const std::unique_ptr<void, TurboDeleter> decoder(tjInitDecompress());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // The library must read the same size that Measure approved, since the surface is allocated
    // from its figures.
    if (!decoder ||
        tjDecompressHeader3(decoder.get(), data, bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        Size{width, height} != size) {
        return nullptr;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards, or
    // it may work from stale contents. The stride is passed because rows can be padded.
    cairo_surface_flush(surface.get());
    if (tjDecompress2(decoder.get(), data, bytes.size(),
                      cairo_image_surface_get_data(surface.get()), width,
                      cairo_image_surface_get_stride(surface.get()), height, TJPF_BGRX,
                      TJFLAG_ACCURATEDCT) != 0) {
        return nullptr;
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace halden::platform
