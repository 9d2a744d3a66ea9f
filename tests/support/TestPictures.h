// Real PNG and JPEG files made in memory for tests: a PNG painted opaque
// red, a JPEG painted blue, in the chosen subsampling and coding flags.
#pragma once

#include <turbojpeg.h>

#include <string>

namespace halden::test {

class TestPictures {
  public:
    static std::string Png(int width, int height);
    static std::string Jpeg(int width, int height, int subsampling = TJSAMP_444, int flags = 0);
};

}  // namespace halden::test
