// JSON string literals for the platform's small files.
#include "platform/JsonString.h"

#include <cstdio>

namespace halden::platform {

// The result includes the enclosing quotes. Bytes from 0x20 up, other than quotes and backslashes,
// pass unchanged, so UTF-8 text stays as it is.
std::string JsonString::Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace halden::platform
