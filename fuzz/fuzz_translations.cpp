// Feeds whole translation files to the translation table's reader: it may
// refuse a file, never crash or hang on one, and whatever it keeps is a
// non-empty key with a text in one of the app's languages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/DeviceLanguage.h"
#include "text/FormatArgument.h"
#include "text/Translate.h"

using namespace halden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Translate table;
    table.translationFile = std::string(reinterpret_cast<const char*>(data), size);
    table.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                          DeviceLanguage::French, DeviceLanguage::German};
    table.FillTranslation();
    for (const auto& [key, value] : table.translations) {
        if (key.first.empty() || !table.IsAppLanguage(key.second)) {
            std::abort();
        }
        table.activeLanguage = key.second;
        table.GetTranslation(key.first, FormatArguments("x\\ny", 7));
    }
    return 0;
}
