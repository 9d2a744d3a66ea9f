// The one-string binary-serialisation stream of the data file.
#include "data/NrbfString.h"

#include <gtest/gtest.h>

namespace halden {
namespace {

using namespace std::string_literals;

const std::string kHeader = "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"s;

TEST(NrbfStringTest, ShortTextIsFramedByteForByte) {
    EXPECT_EQ(NrbfString::Encode("{}"), kHeader + "\x06\x01\x00\x00\x00\x02{}\x0b"s);
    EXPECT_EQ(NrbfString::Encode(""), kHeader + "\x06\x01\x00\x00\x00\x00\x0b"s);
}

TEST(NrbfStringTest, LengthTakesSevenBitGroupsLowFirst) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {127, "\x7f"}, {128, "\x80\x01"}, {300, "\xac\x02"}, {16384, "\x80\x80\x01"}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        const std::string stream = NrbfString::Encode(text);
        EXPECT_EQ(stream.substr(kHeader.size() + 5, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(NrbfString::Decode(stream), text) << c.length;
    }
}

TEST(NrbfStringTest, AnythingButOneStringIsRefused) {
    const std::string good = NrbfString::Encode("{\"a\":1}");
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),                                // no end record
        good + "\x0b",                                                  // trailing bytes
        "\x01" + good.substr(1),                                        // not a header record
        kHeader + "\x06\x02\x00\x00\x00\x02{}\x0b"s,                    // object id not the root's
        kHeader + "\x07\x01\x00\x00\x00\x02{}\x0b"s,                    // not a string record
        kHeader + "\x06\x01\x00\x00\x00\x05{}\x0b"s,                    // length beyond the stream
        kHeader + "\x06\x01\x00\x00\x00\xff\xff\xff\xff\x0f{}\x0b"s,    // length above 2^31
        kHeader + "\x06\x01\x00\x00\x00\x80\x80\x80\x80\x80\x00\x0b"s,  // six length groups
        kHeader + "\x06\x01\x00"s,                                      // cut inside the object id
    };
    for (const std::string& stream : cases) {
        EXPECT_FALSE(NrbfString::Decode(stream)) << testing::PrintToString(stream);
    }
}

}  // namespace
}  // namespace halden
