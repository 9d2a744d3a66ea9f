// Fuzz target of the JSON reader: any bytes read into the content document's
// records must neither crash nor hang, and whatever was read must survive a
// write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/API.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static halden::json::JsonReader reader;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    halden::API::AllDataStruct document;
    if (!reader.Read(text, document)) {
        return 0;
    }
    const std::string written = halden::json::ToJson(document);
    halden::API::AllDataStruct again;
    if (!reader.Read(written, again) || halden::json::ToJson(again) != written) {
        std::abort();
    }
    return 0;
}
