// JSON string literals: what goes in comes back out of a JSON reader.
#include "platform/JsonString.h"

#include <gtest/gtest.h>
#include <simdjson.h>

namespace halden::platform {
namespace {

TEST(JsonStringTest, EscapesWhatJsonRequires) {
    EXPECT_EQ(JsonString::Quote("plain"), "\"plain\"");
    EXPECT_EQ(JsonString::Quote("a\"b\\c\n\x01"), R"("a\"b\\c\u000a\u0001")");
}

TEST(JsonStringTest, RoundTripsThroughAReader) {
    const std::string texts[] = {"", "SERVIÇOS DE URGÊNCIA", std::string("nul\0inside", 10),
                                 "\t\r\n\x1f/</script>", "\"\\\""};
    simdjson::dom::parser parser;
    for (const std::string& text : texts) {
        std::string_view read;
        ASSERT_EQ(parser.parse(JsonString::Quote(text)).get(read), simdjson::SUCCESS) << text;
        EXPECT_EQ(read, text);
    }
}

}  // namespace
}  // namespace halden::platform
