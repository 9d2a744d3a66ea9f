// The schemes that may be handed over to the system.
#include "platform/UrlPolicy.h"

#include <gtest/gtest.h>

namespace halden::platform {
namespace {

// Checks the link filter in two steps: whole links against the yes-or-no answer, then the scheme
// reader on its own. Both tests call static functions and share no state.
TEST(UrlPolicyTest, OnlyListedSchemesPass) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The near misses carry the rule: telx: must not pass as tel:, a line break spoils an https
    // link, and a letter case other than the listed one does not matter.
    const Case cases[] = {
        {"tel://112", true},
        {"mailto:info@halden.example?subject=Ol%C3%A1&body=x", true},
        {"http://www.halden.example", true},
        {"https://www.google.com/maps/dir/?api=1", true},
        {"geo:38.7,-27.2", true},
        {"comgooglemaps://?daddr=38.7,-27.2", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"sms:112", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {":no-scheme", false},
        {"ht tp://x", false},
        {"https://x.example/\nsecond line", false},
        {"telx:112", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlPolicy::IsAllowed(c.url), c.allowed) << c.url;
    }
}

TEST(UrlPolicyTest, SchemeIsLowerCasedOrEmpty) {
    EXPECT_EQ(UrlPolicy::Scheme("MailTo:a@b"), "mailto");
    // A plus sign may stand inside a scheme, but a leading digit makes the whole scheme empty.
    EXPECT_EQ(UrlPolicy::Scheme("web+cal:x"), "web+cal");
    EXPECT_EQ(UrlPolicy::Scheme("1abc:x"), "");
    EXPECT_EQ(UrlPolicy::Scheme("no scheme"), "");
}

}  // namespace
}  // namespace halden::platform
