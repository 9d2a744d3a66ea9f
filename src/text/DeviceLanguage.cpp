// The mapping from a system locale to the device language.
#include "text/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace halden {

namespace {

// Turns a system locale name into a DeviceLanguage. The code in front of the first separator is
// lower-cased and looked up in a flat table whose first match wins. Chinese goes another way,
// because its one code covers two scripts and the rest of the locale has to decide. A code that
// neither way knows gives Unknown.
struct LocaleLanguage {
    std::string_view code;  // ISO 639 code, lower case
    DeviceLanguage language;
};

using enum DeviceLanguage;

// Several codes may lead to one language, as "iw" and "he" do for Hebrew. Entries must be lower
// case, since they are compared with a lower-cased code.
constexpr LocaleLanguage kLanguages[] = {
    {"af", Afrikaans},     {"ar", Arabic},        {"eu", Basque},        {"be", Belarusian},
    {"bg", Bulgarian},     {"ca", Catalan},       {"cs", Czech},         {"da", Danish},
    {"nl", Dutch},         {"en", English},       {"et", Estonian},      {"fo", Faroese},
    {"fi", Finnish},       {"fr", French},        {"de", German},        {"el", Greek},
    {"he", Hebrew},        {"iw", Hebrew},        {"hu", Hungarian},     {"is", Icelandic},
    {"id", Indonesian},    {"in", Indonesian},    {"it", Italian},       {"ja", Japanese},
    {"ko", Korean},        {"lv", Latvian},       {"lt", Lithuanian},    {"no", Norwegian},
    {"nb", Norwegian},     {"nn", Norwegian},     {"pl", Polish},        {"pt", Portuguese},
    {"ro", Romanian},      {"ru", Russian},       {"sh", SerboCroatian}, {"sr", SerboCroatian},
    {"hr", SerboCroatian}, {"bs", SerboCroatian}, {"sk", Slovak},        {"sl", Slovenian},
    {"es", Spanish},       {"sv", Swedish},       {"th", Thai},          {"tr", Turkish},
    {"uk", Ukrainian},     {"vi", Vietnamese},    {"hi", Hindi},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, so the bytes pass as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Chinese is told apart by its script, or by the region that uses it.
DeviceLanguage ChineseOf(std::string_view rest) {
    const std::string lower = Lower(rest);
    // The script names and regions of the traditional form are tried first, so "zh_Hant_CN" is
    // traditional despite its region.
    for (std::string_view traditional : {"hant", "tw", "hk", "mo"}) {
        if (lower.find(traditional) != std::string::npos) {
            return ChineseTraditional;
        }
    }
    for (std::string_view simplified : {"hans", "cn", "sg"}) {
        if (lower.find(simplified) != std::string::npos) {
            return ChineseSimplified;
        }
    }
    return Chinese;
}

}  // namespace

DeviceLanguage DeviceLanguageOfLocale(std::string_view locale) {
    // Without a separator the search gives npos; the minimum turns that into the size, so that
    // substr(end) below yields an empty text instead of throwing.
    const size_t end = std::min(locale.find_first_of("_-.@"), locale.size());
    const std::string code = Lower(locale.substr(0, end));
    if (code == "zh") {
        return ChineseOf(locale.substr(end));
    }
    for (const LocaleLanguage& entry : kLanguages) {
        if (entry.code == code) {
            return entry.language;
        }
    }
    return Unknown;
}

}  // namespace halden
