// Reading push messages from their JSON form.
#include "platform/PushMessageReader.h"

#include <gtest/gtest.h>

namespace halden::platform {
namespace {

using Data = std::vector<std::pair<std::string, std::string>>;

// Values that are not strings are kept as their JSON text: the number 2 is read as "2" and the
// object under "o" as {"a":[1]}. The "title" key is ignored rather than refused.
TEST(PushMessageReaderTest, ReadsDataInOrderAndTheTrayFlag) {
    const auto message = PushMessageReader::Read(
        R"({"data":{"Meteorologia":"1","Personalizada":"x","n":2,"o":{"a":[1]}},"opened":true,"title":"t"})");
    ASSERT_TRUE(message);
    EXPECT_EQ(
        message->data,
        (Data{{"Meteorologia", "1"}, {"Personalizada", "x"}, {"n", "2"}, {"o", R"({"a":[1]})"}}));
    EXPECT_TRUE(message->openedFromTray);
}

TEST(PushMessageReaderTest, MissingPartsTakeTheirDefaults) {
    const auto message = PushMessageReader::Read("{}");
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->data.empty());
    EXPECT_FALSE(message->openedFromTray);
}

TEST(PushMessageReaderTest, DuplicateKeysAreKeptInOrder) {
    const auto message = PushMessageReader::Read(R"({"data":{"a":"1","a":"2"}})");
    ASSERT_TRUE(message);
    // A pair list rather than a map, so the second "a" neither replaces the first nor is dropped.
    EXPECT_EQ(message->data, (Data{{"a", "1"}, {"a", "2"}}));
}

TEST(PushMessageReaderTest, AnythingElseIsRefused) {
    // Well-formed apart from its 70,000-character value, so length alone can be the reason for
    // refusing it.
    const std::string tooLong = R"({"data":{"a":")" + std::string(70'000, 'x') + R"("}})";
    for (const std::string& text :
         {std::string(""), std::string("[]"), std::string("\"x\""), std::string(R"({"data":[1]})"),
          std::string(R"({"opened":1})"), std::string(R"({"data":{"a":"1")"), tooLong}) {
        // The failure message is cut to 40 characters, so the long text cannot flood the output.
        EXPECT_FALSE(PushMessageReader::Read(text)) << text.substr(0, 40);
    }
}

}  // namespace
}  // namespace halden::platform
