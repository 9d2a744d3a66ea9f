// The streaming writer: escaping, numbers, separators.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/json/JsonWriter.h"

namespace halden::json {
namespace {

// Checks the exact text JsonWriter produces, calling it directly without any record. Each case
// uses a new writer, since output accumulates until Text() is read.
TEST(JsonWriterTest, EscapesTextAsRfc8259Asks) {
    JsonWriter writer;
    writer.String("quote\" back\\ nl\n tab\t bell\x07 unit\x1f é");
    EXPECT_EQ(writer.Text(), R"("quote\" back\\ nl\n tab\t bell\u0007 unit\u001f é")");
}

TEST(JsonWriterTest, FloatsInShortestRoundTripFormWhateverTheLocale) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {-16.91f, "-16.91"},
        {32.65f, "32.65"},
        {1e-7f, "1e-07"},
        {3, "3"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        JsonWriter writer;
        writer.Float(c.value);
        EXPECT_EQ(writer.Text(), c.text);
    }
}

TEST(JsonWriterTest, SeparatesMembersAndElements) {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("a");
    writer.BeginArray();
    writer.Int(1);
    writer.Bool(true);
    writer.BeginObject();
    writer.EndObject();
    writer.Null();
    writer.EndArray();
    writer.Key("b");
    writer.String("");
    writer.EndObject();
    // Commas come from the writer itself: none after an opening bracket or a key, one before each
    // later member or element, including after a nested empty object.
    EXPECT_EQ(writer.Text(), R"({"a":[1,true,{},null],"b":""})");
}

}  // namespace
}  // namespace halden::json
