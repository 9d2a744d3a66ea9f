// Class names as the player prints them: demangled, without namespaces.
#include "app/TypeName.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"

namespace halden {
namespace {

// Real types go through TypeName::Of and ready-made spellings through TypeName::Unqualified; this
// one lies in an unnamed namespace, so that qualifier has to be dropped as well.
struct LocalScreen {};

TEST(TypeNameTest, DropsNamespacesAndTemplateArguments) {
    EXPECT_EQ(TypeName::Of(typeid(engine::Image)), "Image");
    EXPECT_EQ(TypeName::Of(typeid(LocalScreen)), "LocalScreen");
    EXPECT_EQ(TypeName::Of(typeid(std::vector<engine::Image>)), "vector");
    EXPECT_EQ(TypeName::Of(typeid(int)), "int");
    // In "a::C<d::E>" the last "::" lies inside the template arguments: cutting there alone would
    // leave "E>".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a::b::C", "C"}, {"C", "C"}, {"a::C<d::E>", "C"}, {"(anonymous namespace)::M", "M"}};
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(TypeName::Unqualified(name), plain) << name;
    }
}

}  // namespace
}  // namespace halden
