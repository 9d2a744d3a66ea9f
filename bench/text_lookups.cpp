// Costs of the text layer that every drawn screen pays: translation lookups
// (plain and with a parameter) on the shipped table, and the conversions the
// loader runs on every server text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "text/CompositeFormat.h"
#include "text/Extensions.h"
#include "text/Translate.h"

namespace halden {
namespace {

// One table shared by the benchmarks, filled on the first call. The benchmarks call it before
// their loops, so reading the file stays out of their times.
Translate& ShippedTable() {
    static Translate table;
    if (table.translations.empty()) {
        std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/assets/translations.csv");
        table.translationFile = std::string(std::istreambuf_iterator<char>(file), {});
        table.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                              DeviceLanguage::French, DeviceLanguage::German};
        table.FillTranslation();
        table.activeLanguage = DeviceLanguage::German;
    }
    return table;
}

// The text is already in memory, so no disk access is timed. Besides FillTranslation, each
// iteration pays for copying the text and the languages into a new table and for destroying it.
void BM_ReadTranslationFile(benchmark::State& state) {
    const std::string file = *ShippedTable().translationFile;
    for (auto _ : state) {
        Translate table;
        table.translationFile = file;
        table.appLanguages = ShippedTable().appLanguages;
        table.FillTranslation();
        benchmark::DoNotOptimize(table.translations.size());
    }
}
BENCHMARK(BM_ReadTranslationFile);

void BM_LookupPlain(benchmark::State& state) {
    const Translate& table = ShippedTable();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from dropping a lookup whose result nobody reads. The
        // active language is German, as ShippedTable set it.
        benchmark::DoNotOptimize(table.GetTranslation("CONTACTS_MENU_HOSPITAIS", {}));
    }
}
BENCHMARK(BM_LookupPlain);

void BM_LookupWithSize(benchmark::State& state) {
    const Translate& table = ShippedTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            table.GetTranslation("EMERGENCY_MENU_ACTIVE_MOBILE_DATA", FormatArguments(48)));
    }
}
BENCHMARK(BM_LookupWithSize);

void BM_ConvertToDateTime(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Extensions::ConvertToDateTime("18-12-2026 09:05"));
    }
}
BENCHMARK(BM_ConvertToDateTime);

void BM_ConvertToVector2(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Extensions::ConvertToVector2("32.6669,-16.9241"));
    }
}
BENCHMARK(BM_ConvertToVector2);

// The value has four decimals and F2 asks for two, so shortening the number is part of what is
// timed.
void BM_FormatFixed(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompositeFormat::Format("{0:F2} km", 12.3456));
    }
}
BENCHMARK(BM_FormatFixed);

}  // namespace
}  // namespace halden
