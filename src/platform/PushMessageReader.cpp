// Reads a push message from its JSON form.
#include "platform/PushMessageReader.h"

#include <simdjson.h>

namespace halden::platform {

// Parses the whole text first, then walks the root object once and copies what it needs into a
// PushMessage. A wrong type under "opened" or "data" drops the entire message, while keys it does
// not know are passed over.
std::optional<PushMessage> PushMessageReader::Read(std::string_view json) {
    if (json.size() > kMaxBytes) {
        return std::nullopt;
    }
    simdjson::dom::parser parser;
    simdjson::dom::object root;
    if (parser.parse(json.data(), json.size()).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    PushMessage message;
    for (const auto [key, value] : root) {
        if (key == "opened") {
            if (value.get(message.openedFromTray) != simdjson::SUCCESS) {
                return std::nullopt;
            }
        } else if (key == "data") {
            simdjson::dom::object data;
            if (value.get(data) != simdjson::SUCCESS) {
                return std::nullopt;
            }
            for (const auto [dataKey, dataValue] : data) {
                std::string_view text;
                // Keys and values are copied because the views point into the parser's memory,
                // which ends with this call. Both {"n": "1"} and {"n": 1} give the pair n, 1, and
                // a repeated key is added again in its order.
                message.data.emplace_back(std::string(dataKey),
                                          dataValue.get(text) == simdjson::SUCCESS
                                              ? std::string(text)
                                              : simdjson::minify(dataValue));
            }
        }
    }
    return message;
}

}  // namespace halden::platform
