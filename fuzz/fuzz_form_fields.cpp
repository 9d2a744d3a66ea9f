// Fuzz target of the dev server's form reader: any body reads without
// crashing into no more fields than it has pairs, no name or value longer
// than the body, and fields that, URL-encoded again, read back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/FormFields.h"
#include "data/WebRequest.h"

using namespace halden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const FormFields::Fields fields = FormFields::Parse(body);
    if (fields.size() > static_cast<size_t>(std::count(body.begin(), body.end(), '&')) + 1) {
        std::abort();
    }
    std::string encoded;
    for (const auto& [name, value] : fields) {
        if (name.size() > size || value.size() > size) {
            std::abort();
        }
        encoded += (encoded.empty() ? "" : "&") + WebRequest::UrlEncode(name) + "=" +
                   WebRequest::UrlEncode(value);
    }
    if (FormFields::Parse(encoded) != fields) {
        std::abort();
    }
    return 0;
}
