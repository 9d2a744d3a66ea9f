// The operators' check of a content document.
#include "app/ContentCheck.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "data/DetachedStorage.h"
#include "data/NrbfString.h"
#include "data/StandaloneLoader.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/CurlHttp.h"
#include "platform/Services.h"
#include "text/EnumNames.h"
#include "text/Extensions.h"

namespace halden {

namespace {

// Schemes are case-insensitive: "HTTP://" is an address too.
bool IsAddress(const std::string& source) {
    const auto startsWith = [&](std::string_view scheme) {
        return source.size() >= scheme.size() &&
               EqualsIgnoringCase(source.substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

// Returns the whole file, or nothing with the reason in error. The directory test comes first
// because on some platforms a directory opens like a file and fails only when read. It takes an
// error code, so a missing path does not throw here but goes on to the open, which gives the
// reason.
std::optional<std::string> ReadSource(const std::string& path, std::string& error) {
    std::error_code status;
    if (std::filesystem::is_directory(path, status)) {
        error = "it is a directory";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    // The last read is normally a short one: it fails but still delivers bytes, which gcount
    // reports. A file of 70000 bytes arrives as 65536, then 4464, and the next read delivers 0 and
    // ends the loop. Testing read alone would lose the tail.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(file.gcount()));
        // Checked after each piece, so an oversized file is given up at most one buffer past the
        // limit. A file of exactly kMaxBytes passes.
        if (text.size() > json::JsonReader::kMaxBytes) {
            error = "it is larger than " + std::to_string(json::JsonReader::kMaxBytes) + " bytes";
            return std::nullopt;
        }
    }
    // Reaching the end sets only the eof and fail flags; bad means that the reading itself broke,
    // so the text collected so far is not the whole file.
    if (file.bad()) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

// Downloads through the web-request helper, stepping a scene's frames and
// waiting on the network between them.
std::optional<std::string> Download(const std::string& url, std::string& error) {
    platform::CurlHttp http;
    // This scope ends with the function, before Run opens its own scope with the in-memory
    // storage. The client is declared ahead of the scope and the scene, so it outlives both.
    const platform::ServicesScope services({&http, nullptr, nullptr, nullptr});
    engine::Scene scene;
    scene.AddFrameHook([&http] { http.Poll(); });
    engine::Node& node = scene.Root().CreateChild("ContentCheck");
    // An empty component, needed only as the owner the coroutine is started on.
    class Host : public engine::Component {};
    Host& host = node.AddComponent<Host>();
    std::optional<std::string> body;
    bool done = false;
    // Both callbacks write to locals by reference. That holds because the loop below leaves only
    // after one of them has set done. On failure body stays empty, and that is what the caller
    // tests.
    host.StartCoroutine(WebRequest::Call(
        url,
        [&](std::string text) {
            body = std::move(text);
            done = true;
        },
        [&](std::string failure) {
            error = std::move(failure);
            done = true;
        }));
    // The wait keeps the loop from spinning while the network is idle. Each tick advances the
    // scene by its own frame length, whatever time the wait really took.
    while (!done) {
        http.WaitForActivity(0.05);
        scene.Tick(scene.FrameLength());
    }
    return body;
}

// Tests the converted date but reports the original text, so the operator can find it in the
// document. A text that converts to the sentinel date itself is reported too.
void CheckDate(std::vector<std::string>& problems, const std::string& what, DateTime date,
               const std::string& text, const std::string& name) {
    if (date == Extensions::kSentinelDate) {
        problems.push_back("unreadable date '" + text + "' in " + what + " (" + name + ")");
    }
}

// Only both coordinates at zero count as a problem: (0, 5) passes. The text shown is the one the
// point was converted from.
void CheckPoint(std::vector<std::string>& problems, const std::string& what, engine::Vector2 point,
                const std::string& text, const std::string& name) {
    if (point == engine::Vector2(0, 0)) {
        problems.push_back("(0, 0) point from '" + text + "' in " + what + " (" + name + ")");
    }
}

}  // namespace

// Reads the stored state without changing it. The order of the result is fixed: shapes first, then
// notifications, warnings, occurrences and contacts, each in stored order. One record can add
// several lines, and an empty state with no keys gives an empty list.
std::vector<std::string> ContentCheck::Problems(const StoredAppData& state,
                                                const std::vector<std::string>& singleElementKeys) {
    std::vector<std::string> problems;
    for (const std::string& key : singleElementKeys) {
        problems.push_back("object instead of array under '" + key + "' (read as one element)");
    }
    for (const API::Notifications& notification : state.notifications) {
        CheckDate(problems, "notification", notification.notificationDate, notification.dia_hora,
                  std::to_string(notification.id));
    }
    // The list holds pointers, so the four regions share one set of checks without their warnings
    // being copied.
    for (const auto* warnings :
         {&state.weatherStruct.WeatherOuterIsle, &state.weatherStruct.WeatherNorthCoast,
          &state.weatherStruct.WeatherMontainRegion, &state.weatherStruct.WeatherSouthCoast}) {
        for (const API::WarningsStruct& warning : *warnings) {
            // Built from the stored kind and level texts, so an unknown word still shows up in the
            // name by which the warning is reported.
            const std::string name = std::string(NameOf(warning.warningLocal)) + " " +
                                     warning.warningType + " " + warning.warningColor;
            // Kind and level are stored as texts, and one that names no enumerator is reported. A
            // warning with both unknown and both dates unreadable gives four lines.
            if (!ParseName<API::WarningType>(warning.warningType)) {
                problems.push_back("unknown warning kind '" + warning.warningType + "' (" + name +
                                   ")");
            }
            if (!ParseName<API::WarningColorsType>(warning.warningColor)) {
                problems.push_back("unknown warning level '" + warning.warningColor + "' (" + name +
                                   ")");
            }
            CheckDate(problems, "warning start", warning.startDateTime, warning.startDate, name);
            CheckDate(problems, "warning end", warning.endDateTime, warning.endDate, name);
        }
    }
    for (const API::MapEvents& event : state.mapEvents) {
        if (!ParseName<API::EventType>(event.eventType)) {
            problems.push_back("unknown occurrence kind '" + event.eventType + "' (" +
                               event.eventName + ")");
        }
        CheckDate(problems, "occurrence start", event.eventStartingDateTime,
                  event.eventStartingDate, event.eventName);
        CheckPoint(problems, "occurrence", event.eventCoordinateVector2, event.eventCoordinate,
                   event.eventName);
    }
    for (const API::Contacts& contact : state.contacts) {
        if (!ParseName<API::ContactType>(contact.contactType)) {
            problems.push_back("unknown contact kind '" + contact.contactType + "' (" +
                               contact.contactName + ")");
        }
        // Pharmacies may lack a position without being reported. A contact of unknown kind is not
        // exempt, so it can be reported for its kind and again for its point.
        if (contact.contactType != NameOf(API::ContactType::PHARMACIES)) {
            CheckPoint(problems, "contact", contact.contactCoordinateVector2,
                       contact.contactCoordinate, contact.contactName);
        }
    }
    return problems;
}

// Dates are printed as their stored texts, while points are the converted coordinates. An empty
// list still prints its heading with a count of 0.
void ContentCheck::PrintRecords(const StoredAppData& state, std::ostream& out) {
    out << "emailURL: " << state.emailURL << "\n";
    out << "Notifications (" << state.notifications.size() << ")\n";
    for (const API::Notifications& n : state.notifications) {
        out << "  " << n.id << "  " << n.dia_hora << "  " << n.Get_Title(DeviceLanguage::Portuguese)
            << "\n";
    }
    // The headings are set here and differ from the member names in places: WeatherMontainRegion
    // prints as Uplands. The pointers refer into state, so nothing is copied.
    const std::pair<const char*, const std::vector<API::WarningsStruct>*> regions[] = {
        {"OuterIsle", &state.weatherStruct.WeatherOuterIsle},
        {"NorthShore", &state.weatherStruct.WeatherNorthCoast},
        {"Uplands", &state.weatherStruct.WeatherMontainRegion},
        {"SouthShore", &state.weatherStruct.WeatherSouthCoast}};
    for (const auto& [region, warnings] : regions) {
        out << "Warnings " << region << " (" << warnings->size() << ")\n";
        for (const API::WarningsStruct& w : *warnings) {
            out << "  " << w.warningColor << "  " << w.warningType << "  " << w.startDate << " .. "
                << w.endDate << "\n";
        }
    }
    out << "Occurrences (" << state.mapEvents.size() << ")\n";
    for (const API::MapEvents& e : state.mapEvents) {
        out << "  " << e.eventType << "  " << e.eventName << "  " << e.eventStartingDate << "  "
            << e.eventState << "  (" << e.eventCoordinateVector2.x << ", "
            << e.eventCoordinateVector2.y << ")\n";
    }
    out << "Contacts (" << state.contacts.size() << ")\n";
    for (const API::Contacts& c : state.contacts) {
        out << "  " << c.contactType << "  " << c.contactName << "  " << c.contactPhone << "  ("
            << c.contactCoordinateVector2.x << ", " << c.contactCoordinateVector2.y << ")\n";
    }
}

// Fetches the text, decodes it, hands it to the loader and only then judges what was stored. A
// source that cannot be read, a text that is no JSON object and a document the loader turns down
// all return kRefused.
int ContentCheck::Run(const std::string& source, bool json, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<std::string> body =
        IsAddress(source) ? Download(source, error) : ReadSource(source, error);
    // An empty file is not a failure here: it yields an empty text, which goes on to the reader.
    if (!body) {
        err << "halden: cannot read " << source << (error.empty() ? "" : ": " + error) << "\n";
        return kRefused;
    }

    // The loader on freshly erased state that lives in memory only.
    DetachedStorage storage;
    // Declared before the loader so that the storage is in place while the loader is constructed
    // and until it has been destroyed.
    const platform::ServicesScope services({nullptr, &storage, nullptr, nullptr});
    StandaloneLoader standalone;
    AppSavedData& saved = standalone.saved;
    GetOnlineData& loader = standalone.loader;

    // The same decoding as the loader's download step.
    std::vector<std::string> singleElementKeys;
    json::JsonReader reader;
    // Set before reading, because the keys are gathered during Read. They are kept apart from the
    // document, and Problems receives them as its second argument.
    reader.ReportSingleElementArrays(&singleElementKeys);
    API::AllDataStruct document;
    if (!reader.Read(WebRequest::RenameAttributes(*body), document)) {
        err << "halden: " << source << " is not a JSON object\n";
        return kRefused;
    }
    // The document is moved from here on. The results are read back from saved and from
    // loadAllData, so both must be looked at after this call.
    loader.Correct_AllData(std::move(document));
    const std::vector<std::string> problems = Problems(saved, singleElementKeys);
    const bool accepted = loader.loadAllData;
    // With --json the output carries only the document's JSON, so the list of problems goes to the
    // error stream. It goes there for a refused document too; only an accepted one without --json
    // has it on out.
    std::ostream& problemsOut = json || !accepted ? err : out;
    if (!accepted) {
        err << "halden: the loader refuses " << source << ": it has no emailURL\n";
    } else if (json) {
        // The flush must come before the read, which takes the file back from the in-memory
        // storage. Printing the decoded file rather than the state shows the text as it was
        // stored, and no newline is added.
        saved.Flush();
        const auto stored = storage.ReadFile(saved.dataFullPath, AppSavedData::kMaxFileBytes);
        const auto text = stored ? NrbfString::Decode(*stored) : std::nullopt;
        if (text) {
            out << *text;
        }
    } else {
        PrintRecords(saved, out);
    }
    problemsOut << "Problems (" << problems.size() << ")\n";
    for (const std::string& problem : problems) {
        problemsOut << "  " << problem << "\n";
    }
    // Problems do not change the result: an accepted document with ten of them still returns
    // kAccepted.
    return accepted ? kAccepted : kRefused;
}

// The flag may stand before or after the source. A second source is a usage error, reported before
// anything is fetched. An empty argument leaves source empty and so counts as none given.
int RunContentCheck(const std::vector<std::string>& args) {
    std::string source;
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (source.empty()) {
            source = arg;
        } else {
            std::cerr << "halden: content check takes one SOURCE\n";
            return ContentCheck::kUsage;
        }
    }
    if (source.empty()) {
        std::cerr << "halden: content check needs a SOURCE: an http(s) address or a file\n";
        return ContentCheck::kUsage;
    }
    return ContentCheck::Run(source, json, std::cout, std::cerr);
}

}  // namespace halden
