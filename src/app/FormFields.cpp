/*
 * Splits a form body at '&' and each non-empty piece at its first '=', then decodes the two
 * halves. Decoding comes after the split, so an encoded '&' or '=' stays part of its name or
 * value. A piece without '=' becomes a name with an empty value.
 */
#include "app/FormFields.h"

#include <charconv>

namespace halden {

FormFields::Fields FormFields::Parse(std::string_view body) {
    Fields fields;
    while (!body.empty()) {
        const size_t amp = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, amp);
        body = amp < body.size() ? body.substr(amp + 1) : std::string_view{};
        if (pair.empty()) {
            continue;
        }
        const size_t equals = std::min(pair.find('='), pair.size());
        fields.emplace_back(Decode(pair.substr(0, equals)),
                            Decode(equals < pair.size() ? pair.substr(equals + 1) : ""));
    }
    return fields;
}

std::string FormFields::Decode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        // Both digits must be consumed: "%4G" stops after the 4 and is copied as written, as is a
        // '%' with fewer than two characters after it.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr ==
                text.data() + i + 3) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

}  // namespace halden
