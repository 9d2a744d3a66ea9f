// The parse step of the reader: simdjson with a bounded depth and size.
#include "data/json/JsonReader.h"

#include <algorithm>

namespace halden::json {

JsonReader::JsonReader() : parser_(kMaxBytes) {}

bool JsonReader::Parse(std::string_view text, Element& root) {
    if (text.size() > kMaxBytes) {
        return false;
    }
    // The first parse sets the depth limit; simdjson keeps it when it grows
    // its buffers later.
    if (parser_.max_depth() != kMaxDepth &&
        parser_.allocate(std::max(text.size(), size_t{4096}), kMaxDepth) != simdjson::SUCCESS) {
        return false;
    }
    return parser_.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS;
}

bool JsonReader::IsValid(std::string_view text) {
    Element root;
    return Parse(text, root);
}

}  // namespace halden::json
