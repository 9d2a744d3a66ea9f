// Cost of a content load on generated documents of 100, 1,000 and 10,000
// occurrences (with contacts and warnings in proportion): a memory copy of
// the bytes as the ceiling, the raw parse, the parse with a copy of every
// string (the floor of any decoding into records), the decoding, the stored
// text's encoding, the whole load (renaming, decoding and Correct_AllData,
// saving into memory), and the data file's save (with fsync) and load.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "data/DetachedStorage.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "data/StandaloneLoader.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"

namespace halden {
namespace {

// The caller passes finished JSON members as `inner`, since nothing here is escaped. The key keeps
// the feed's "@attributes" spelling, which the decoding benchmarks pass through RenameAttributes
// first, while the raw parses read it as it stands.
std::string Attributes(const std::string& inner) {
    return "\"@attributes\":{" + inner + "}";
}

// Data("LOCAL", "Rua 7") gives {"@attributes":{"name":"LOCAL"},"value":"Rua 7"}. Key and value go
// in unescaped, so a quote or backslash in either would break the whole document.
std::string Data(const char* key, const std::string& value) {
    return "{" + Attributes(std::string("\"name\":\"") + key + "\"") + ",\"value\":\"" + value +
           "\"}";
}

// `data` is a comma-joined run of Data() objects, as it lands directly between the brackets of the
// "Data" array.
std::string Placemark(int i, const std::string& data) {
    // Longitude repeats after 1000 placemarks and latitude after 400, so a pair of them first
    // recurs after 2000. For i = 1234 the remainders are 234 and 34, which gives -16.989400 and
    // 32.684000.
    const std::string lon = std::to_string(-17.2 + (i % 1000) * 0.0009);
    const std::string lat = std::to_string(32.65 + (i % 400) * 0.001);
    // The doubled backslash puts the two characters \n into the text, because JSON allows no raw
    // line break inside a string. The parser therefore has an escape to undo in every placemark.
    return "{\"name\":\"Place " + std::to_string(i) +
           "\",\"description\":\"-\",\"ExtendedData\":{\"Data\":[" + data +
           "]},\"Point\":{\"coordinates\":\"\\n  " + lon + "," + lat + ",0\\n\"}}";
}

// A document in the shapes of the feed, "@attributes" keys included.
std::string Document(int occurrences) {
    static const char* kEventFolders[] = {"Incêndios", "Inundações", "Queda de árvore", "Acidente",
                                          "Encerramento / Condicionamento de Trânsito"};
    static const char* kContactFolders[] = {"Bombeiros", "Hospitais", "PSP", "Centros de Saúde"};
    static const char* kColors[] = {"green", "yellow", "orange", "red"};
    std::string text =
        "{\"HALDEN_Settings\":{\"appVersion\":\"1.0.0\"},"
        "\"emailURL\":\"https://www.halden-quenby.example/form\",\"Notifications\":[";
    // Integer division sets the share: 100 occurrences give 10 notifications, and fewer than 10
    // leave a valid empty array.
    for (int i = 0; i < occurrences / 10; ++i) {
        // The comma goes before each item but the first, so the array never ends in one. The
        // std::string around it makes the + a concatenation instead of an addition on pointers.
        text +=
            std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) +
            ",\"title_pt\":\"Aviso\",\"title_en\":\"Warning\",\"dia_hora\":\"18-12-2026 09:05\"}";
    }
    text += "]";
    for (const char* region :
         {"WeatherOuterIsle", "WeatherNorthCoast", "WeatherMontainRegion", "WeatherSouthCoast"}) {
        text += std::string(",\"") + region + "\":{\"country\":{\"local\":{\"awarenessLevel\":[";
        // This count is for each of the four regions: 100 occurrences give 2 warnings a region, 8
        // in all, and 10,000 give 250 a region, 1000 in all.
        for (int i = 0; i < occurrences / 40; ++i) {
            // The day runs from 10 to 27, so it has two digits without padding and always exists
            // in December.
            const std::string day = std::to_string(10 + i % 18);
            text += std::string(i ? "," : "") + "{" +
                    Attributes(std::string("\"awarenessLevelID\":\"") + kColors[i % 4] +
                               "\",\"awarenessTypeID\":\"coastal-event\"") +
                    ",\"awareness\":{" +
                    Attributes("\"startTime\":\"2026-12-" + day +
                               "T06:00:00\",\"endTime\":\"2026-12-" + day + "T18:00:00\"") +
                    "}}";
        }
        // Closes the awarenessLevel array, then the local, country and region objects opened
        // before the loop.
        text += "]}}}";
    }
    // Builds one "Folder" document for either kind of placemark; `events` picks the fields each
    // carries. `folderCount` must not exceed the length of `names`, which arrives as a bare
    // pointer.
    const auto folders = [&](const char* const* names, int folderCount, int placemarks,
                             bool events) {
        std::string document = "{\"Document\":{\"name\":\"x\",\"Folder\":[";
        for (int f = 0; f < folderCount; ++f) {
            document +=
                std::string(f ? "," : "") + "{\"name\":\"" + names[f] + "\",\"Placemark\":[";
            // Folders are dealt placemarks in turn: with 5 folders and 100 placemarks, folder 2
            // takes 2, 7, 12 up to 97. Each index lands in exactly one folder, so the total stays
            // `placemarks`, the number WholeLoad checks for.
            for (int i = f; i < placemarks; i += folderCount) {
                const std::string data =
                    events ? Data("DATA INICIO", "12/03/2024 - 14h30") + "," +
                                 Data("ESTADO", "Em curso") + "," + Data("CONCELHO", "Harbourton") +
                                 "," + Data("LOCAL", "Rua " + std::to_string(i))
                           : Data("TELEFONE", "291 000 " + std::to_string(i % 1000)) + "," +
                                 Data("MORADA", "Rua " + std::to_string(i));
                // The first placemark of folder f has index f, not 0, so that is the one written
                // without a comma.
                document += std::string(i == f ? "" : ",") + Placemark(i, data);
            }
            document += "]}";
        }
        return document + "]}}";
    };
    text += ",\"Points_MAP\":" + folders(kEventFolders, 5, occurrences, true);
    text += ",\"Contacts\":" + folders(kContactFolders, 4, occurrences / 2, false);
    text += ",\"HALDEN_Contacts\":{\"email\":\"geral@halden.example\"}}";
    return text;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(11)->ReportAggregatesOnly(true);
}

// Call it after the timed loop, when the iteration count is complete. The rate always rests on the
// raw document's size, whatever the benchmark produced from it, so the rates can be set against
// MemoryCopy's.
void SetBytes(benchmark::State& state, const std::string& document) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
    state.counters["bytes"] = static_cast<double>(document.size());
}

void MemoryCopy(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    std::string copy(document.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), document.data(), document.size());
        // Without these two calls the compiler could see that the copy is never read and drop the
        // memcpy.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    SetBytes(state, document);
}
BENCHMARK(MemoryCopy)->Apply(Sizes);

void RawParse(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    // One parser serves all iterations, so its buffers are reused and their allocation does not
    // weigh on each parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(document).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("document does not parse");
        }
        benchmark::DoNotOptimize(root);
    }
    SetBytes(state, document);
}
BENCHMARK(RawParse)->Apply(Sizes);

// Every string of the parsed tree copied into a std::string: what any
// decoder into records of std::string fields must at least do, the floor
// under Decode.
size_t CopyStrings(simdjson::dom::element element, std::vector<std::string>& strings) {
    using Type = simdjson::dom::element_type;
    // The result counts values and keys: {"a":["b","c"]} gives 5, for the object, the key, the
    // array and two strings. Only the two string values go into `strings`; keys are counted but
    // not copied.
    size_t count = 0;
    if (element.type() == Type::OBJECT) {
        // The unchecked access is allowed because the type was tested just before; the array and
        // string branches rely on the same test.
        const simdjson::dom::object members = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : members) {
            count += 1 + CopyStrings(member.value, strings);
        }
    } else if (element.type() == Type::ARRAY) {
        const simdjson::dom::array items = element.get_array().value_unsafe();
        for (const simdjson::dom::element item : items) {
            count += CopyStrings(item, strings);
        }
    } else if (element.type() == Type::STRING) {
        strings.emplace_back(element.get_string().value_unsafe());
    }
    return count + 1;
}

void ParseAndCopyStrings(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    simdjson::dom::parser parser;
    // Room for every string from the start, so the floor holds no growth.
    std::vector<std::string> counted;
    // An untimed first pass, needed only for the number of strings. They own their text, so later
    // parses with the same parser leave them intact.
    CopyStrings(parser.parse(document).value(), counted);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(document).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("document does not parse");
        }
        // A new vector each time, so the allocation of every string and its release are both
        // timed, as they are for the records in Decode.
        std::vector<std::string> strings;
        strings.reserve(counted.size());
        benchmark::DoNotOptimize(CopyStrings(root, strings));
    }
    SetBytes(state, document);
}
BENCHMARK(ParseAndCopyStrings)->Apply(Sizes);

// The loader's scene over the given storage.
struct Loader {
    // Only the storage slot is filled. The scope keeps a pointer to it, so the storage must
    // outlive the Loader; callers declare it first.
    explicit Loader(platform::Storage& storage) : services({nullptr, &storage, nullptr, nullptr}) {}

    // Members are built in this order and destroyed in reverse, so the services are in place for
    // the whole life of `standalone`.
    platform::ServicesScope services;
    StandaloneLoader standalone;
};

// The download step's share: renaming and decoding into the records.
void Decode(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    json::JsonReader reader;
    for (auto _ : state) {
        // Fresh records each iteration, so nothing decoded earlier is left in them; their
        // destruction falls within the timed loop.
        API::AllDataStruct all;
        if (!reader.Read(WebRequest::RenameAttributes(document), all)) {
            state.SkipWithError("document does not decode");
        }
        benchmark::DoNotOptimize(all);
    }
    SetBytes(state, document);
}
BENCHMARK(Decode)->Apply(Sizes);

// The stored text of a loaded state: what SaveData writes, without the disk.
void EncodeDataFile(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    DetachedStorage storage;
    Loader loader(storage);
    API::AllDataStruct all;
    json::JsonReader().Read(WebRequest::RenameAttributes(document), all);
    // The state is prepared once, outside the timing; `all` is moved from here and not used again.
    loader.standalone.loader.Correct_AllData(std::move(all));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppSavedData::EncodeDataFile(loader.standalone.saved));
    }
    SetBytes(state, document);
}
BENCHMARK(EncodeDataFile)->Apply(Sizes);

// What a download's success hands on: rename, decode, then Correct_AllData.
void WholeLoad(benchmark::State& state) {
    const std::string document = Document(static_cast<int>(state.range(0)));
    DetachedStorage storage;  // in memory: the loader, not the disk
    Loader loader(storage);
    json::JsonReader reader;
    for (auto _ : state) {
        API::AllDataStruct all;
        if (!reader.Read(WebRequest::RenameAttributes(document), all)) {
            state.SkipWithError("document does not decode");
        }
        loader.standalone.loader.Correct_AllData(std::move(all));
    }
    // Checked once, after many loads into the same loader, so the count matches only if each load
    // replaces the events of the one before instead of adding to them.
    if (!loader.standalone.loader.loadAllData ||
        loader.standalone.saved.mapEvents.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the load did not store every occurrence");
    }
    SetBytes(state, document);
}
BENCHMARK(WholeLoad)->Apply(Sizes);

// The data file after a load, written and read through the desktop storage.
class DataFile {
  public:
    // The size in the folder's name keeps the runs of different sizes apart. The order of the
    // members matters: the storage is built from the folder, and the loader from the storage.
    explicit DataFile(int occurrences)
        : folder(std::filesystem::temp_directory_path() /
                 ("halden-bench-" + std::to_string(occurrences))),
          storage(folder),
          loader(storage) {
        API::AllDataStruct all;
        json::JsonReader().Read(WebRequest::RenameAttributes(Document(occurrences)), all);
        loader.standalone.loader.Correct_AllData(std::move(all));
    }
    ~DataFile() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    platform::DesktopStorage storage;
    Loader loader;
};

// What a save costs its caller: the disk work is the writer thread's.
void SaveData(benchmark::State& state) {
    DataFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        file.loader.standalone.saved.SaveData();
    }
    // The file is written on another thread, so its size can be read only once the pending saves
    // are done.
    file.loader.standalone.saved.Flush();
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(file.loader.standalone.saved.dataFullPath));
}
BENCHMARK(SaveData)->Apply(Sizes);

void LoadData(benchmark::State& state) {
    DataFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        file.loader.standalone.saved.LoadData();
    }
    // Every pass loads into the same object, so a load that added to the events already there
    // would fail this count.
    if (file.loader.standalone.saved.mapEvents.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the file did not load back");
    }
}
BENCHMARK(LoadData)->Apply(Sizes);

}  // namespace
}  // namespace halden
