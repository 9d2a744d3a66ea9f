// The languages as the device reports them. The numbers are stored (the
// "Language" preference, the persisted data file), so they never change; the
// member names are the column titles of the translation file.
#pragma once

#include <string_view>

#include "text/EnumNames.h"

#define HALDEN_DEVICE_LANGUAGE(X) \
    X(Afrikaans, 0)               \
    X(Arabic, 1)                  \
    X(Basque, 2)                  \
    X(Belarusian, 3)              \
    X(Bulgarian, 4)               \
    X(Catalan, 5)                 \
    X(Chinese, 6)                 \
    X(Czech, 7)                   \
    X(Danish, 8)                  \
    X(Dutch, 9)                   \
    X(English, 10)                \
    X(Estonian, 11)               \
    X(Faroese, 12)                \
    X(Finnish, 13)                \
    X(French, 14)                 \
    X(German, 15)                 \
    X(Greek, 16)                  \
    X(Hebrew, 17)                 \
    X(Hungarian, 18)              \
    X(Icelandic, 19)              \
    X(Indonesian, 20)             \
    X(Italian, 21)                \
    X(Japanese, 22)               \
    X(Korean, 23)                 \
    X(Latvian, 24)                \
    X(Lithuanian, 25)             \
    X(Norwegian, 26)              \
    X(Polish, 27)                 \
    X(Portuguese, 28)             \
    X(Romanian, 29)               \
    X(Russian, 30)                \
    X(SerboCroatian, 31)          \
    X(Slovak, 32)                 \
    X(Slovenian, 33)              \
    X(Spanish, 34)                \
    X(Swedish, 35)                \
    X(Thai, 36)                   \
    X(Turkish, 37)                \
    X(Ukrainian, 38)              \
    X(Vietnamese, 39)             \
    X(ChineseSimplified, 40)      \
    X(ChineseTraditional, 41)     \
    X(Hindi, 42)                  \
    X(Unknown, 43)

namespace halden {

HALDEN_ENUM(DeviceLanguage, HALDEN_DEVICE_LANGUAGE)

// The language of a system locale as the OS names it ("de_DE.UTF-8",
// "pt-PT", "zh_TW"); `Unknown` for "C", "POSIX" and languages not listed.
DeviceLanguage DeviceLanguageOfLocale(std::string_view locale);

}  // namespace halden

HALDEN_ENUM_NAMES(halden::DeviceLanguage, HALDEN_DEVICE_LANGUAGE)
