// Decoding URL-encoded form bodies.
#include "app/FormFields.h"

#include <gtest/gtest.h>

namespace halden {
namespace {

TEST(FormFieldsTest, DecodesEscapesAndKeepsBrokenOnesAsWritten) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a+b", "a b"}, {"%41%62", "Ab"}, {"%C3%A7", "\xC3\xA7"}, {"100%", "100%"},
        {"%4", "%4"},   {"%zz1", "%zz1"}, {"%2B", "+"},           {"%-1", "%-1"},
    };
    for (const auto& [encoded, decoded] : cases) {
        EXPECT_EQ(FormFields::Decode(encoded), decoded) << encoded;
    }
}

TEST(FormFieldsTest, KeepsFieldOrderAndEmptyValues) {
    const FormFields::Fields expected = {{"z", "1"}, {"a", ""}, {"m", ""}, {"a", "2=3"}};
    EXPECT_EQ(FormFields::Parse("z=1&a=&&m&a=2%3D3"), expected);
    EXPECT_TRUE(FormFields::Parse("").empty());
}

}  // namespace
}  // namespace halden
