// Percent-encoding of query values.
#include "platform/UrlText.h"

#include <cctype>

namespace halden::platform {

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes: ø (C3 B8) gives %C3%B8.
std::string UrlText::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // isalnum is undefined for negative values, which a signed char yields from 0x80 up.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

}  // namespace halden::platform
