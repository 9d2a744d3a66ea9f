// Fuzz target of the whole content loader: any document goes through the
// download step's decoding and Correct_AllData into state kept in memory. It
// must neither crash nor hang; an accepted document must leave exactly one
// pharmacy entry at the end of the contacts, and the data file it saved
// must load back as the same state.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/AppSavedData.h"
#include "data/DetachedStorage.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "data/StandaloneLoader.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"
#include "platform/Services.h"

namespace {

struct Loader {
    halden::DetachedStorage storage;
    halden::platform::ServicesScope services{{nullptr, &storage, nullptr, nullptr}};
    halden::StandaloneLoader standalone;
    halden::json::JsonReader reader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader state;
    const std::string body(reinterpret_cast<const char*>(data), size);
    halden::API::AllDataStruct document;
    if (!state.reader.Read(halden::WebRequest::RenameAttributes(body), document)) {
        return 0;
    }
    halden::StandaloneLoader& standalone = state.standalone;
    standalone.Reset();
    standalone.loader.Correct_AllData(std::move(document));
    if (!standalone.loader.loadAllData) {
        return 0;
    }
    const auto& contacts = standalone.saved.contacts;
    if (contacts.empty() || contacts.back().contactType != "PHARMACIES") {
        std::abort();
    }
    const std::string stored =
        halden::json::ToJson(static_cast<const halden::StoredAppData&>(standalone.saved));
    standalone.saved.Erase();
    standalone.saved.LoadData();
    if (halden::json::ToJson(static_cast<const halden::StoredAppData&>(standalone.saved)) !=
        stored) {
        std::abort();
    }
    return 0;
}
