// Pictures for tests, written through cairo and libturbojpeg.
#include "support/TestPictures.h"

#include <cairo.h>

#include <vector>

namespace halden::test {

std::string TestPictures::Png(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo hands over the PNG in pieces, so each is appended to the string behind
            // `closure`.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string TestPictures::Jpeg(int width, int height, int subsampling, int flags) {
    // Three bytes a pixel. The cast comes first so that the product is worked out in size_t, not
    // int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0);
    // Starts at the third byte of the first RGB pixel: a 2 by 2 picture has 12 bytes, and 2, 5, 8
    // and 11 are set.
    for (size_t i = 2; i < pixels.size(); i += 3) {
        pixels[i] = 255;  // blue
    }
    tjhandle encoder = tjInitCompress();
    // A null buffer makes the library allocate one itself, which is why tjFree has to release it,
    // after the bytes are copied out.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The pitch of 0 means rows packed without padding, as the vector holds them.
    tjCompress2(encoder, pixels.data(), width, 0, height, TJPF_RGB, &out, &size, subsampling, 95,
                flags);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

}  // namespace halden::test
