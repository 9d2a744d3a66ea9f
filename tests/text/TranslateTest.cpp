// The translation table: reading the file, lookups, and the start language.
#include "text/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/TranslationFixture.h"

namespace halden {
namespace {

using TranslateTest = testing::TranslationFixture;
using testing::kHeader;

// A table file, the language it starts in, and one key to look up. Where expected equals key, the
// row or the whole file was refused, because a lookup that finds nothing answers its key. The name
// becomes the suffix of the test's name, so it has to be unique and made of letters and digits.
struct FileCase {
    const char* name;
    std::string file;
    DeviceLanguage language;
    const char* key;
    const char* expected;
};

class TranslationFileCases : public TranslateTest,
                             public ::testing::WithParamInterface<FileCase> {};

// CreateIn stores the language as a preference before the table comes to life, so the table starts
// in c.language whatever the device says. The empty parameter list keeps formatting out of the
// result.
TEST_P(TranslationFileCases, ReadsTheTable) {
    const FileCase& c = GetParam();
    Translate& translate = CreateIn(c.language, c.file);
    EXPECT_EQ(translate.GetTranslation(c.key, {}), c.expected);
}

// A faulty row is dropped whole: EMPTY lacks its French cell, yet the English lookup finds nothing
// although "Empty" is there. A faulty header refuses the whole table: four app languages need five
// columns, KEY included, so headers of four or six columns leave even a good TODAY row unread.
// Column order is free because columns are matched by the language name, and that match minds the
// case.
INSTANTIATE_TEST_SUITE_P(
    Files, TranslationFileCases,
    ::testing::Values(
        FileCase{"WindowsLineEndsAndBlankLines",
                 "KEY;Portuguese;English;French;German\r\n\r\n\r\nTODAY;Hoje;Today;Aujourd'hui;"
                 "Heute\r\n\r\n",
                 DeviceLanguage::German, "TODAY", "Heute"},
        FileCase{"ColumnsInAnyOrder", "KEY;German;French;English;Portuguese\nTODAY;Heute;A;B;Hoje",
                 DeviceLanguage::Portuguese, "TODAY", "Hoje"},
        FileCase{"RowWithAnEmptyCellIsDropped",
                 std::string(kHeader) + "EMPTY;Vazio;Empty;;Leer\nTODAY;Hoje;Today;Auj;Heute",
                 DeviceLanguage::English, "EMPTY", "EMPTY"},
        FileCase{"RowWithTooManyCellsIsDropped",
                 std::string(kHeader) + "MORE;a;b;c;d;e\nTODAY;Hoje;Today;Auj;Heute",
                 DeviceLanguage::Portuguese, "MORE", "MORE"},
        FileCase{"FirstRowOfAKeyWins",
                 std::string(kHeader) + "TODAY;Hoje;Today;Auj;Heute\nTODAY;X;Y;Z;W",
                 DeviceLanguage::English, "TODAY", "Today"},
        FileCase{"SpacesBelongToTheText", std::string(kHeader) + "PAD;  Hoje ;Today;Auj;Heute",
                 DeviceLanguage::Portuguese, "PAD", "  Hoje "},
        FileCase{"HeaderWithAColumnTooFew", "KEY;Portuguese;English;French\nTODAY;Hoje;Today;Auj",
                 DeviceLanguage::English, "TODAY", "TODAY"},
        FileCase{"HeaderWithAColumnTooMany",
                 std::string("KEY;Portuguese;English;French;German;Italian\n") +
                     "TODAY;Hoje;Today;Auj;Heute;Oggi",
                 DeviceLanguage::English, "TODAY", "TODAY"},
        FileCase{"HeaderLanguageInTheWrongCase",
                 "KEY;Portuguese;english;French;German\nTODAY;Hoje;Today;Auj;Heute",
                 DeviceLanguage::English, "TODAY", "TODAY"},
        FileCase{"EmptyFile", "", DeviceLanguage::English, "TODAY", "TODAY"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// Both tables write to the same log, so the order of the lines tells which header caused which.
// The first header has the right five columns and fails on a name; the second has two columns and
// is reported for its count, with no complaint about a language.
TEST_F(TranslateTest, ReportsWhatIsWrongWithTheHeader) {
    Create("KEY;Portuguese;english;French;German\n");
    Create("KEY;Portuguese\n");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Error reading translationFile: couldn't find language 'english'",
                  "Error reading translationFile: columns don't match with app languages"}));
}

// One lookup in the English table. Whether parameters is empty matters as much as what it holds,
// because a text is formatted when there is something to put into it.
struct LookupCase {
    const char* tag;
    std::vector<FormatArgument> parameters;
    const char* expected;
};

class LookupCases : public TranslateTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupCases, LooksUpInTheActiveLanguage) {
    // In this source "\\n" is a backslash followed by an n, so the LINES row stays one line of the
    // file. The lookup has to turn the two characters into a real line break.
    Translate& translate =
        CreateIn(DeviceLanguage::English, std::string(kHeader) +
                                              "TODAY;Hoje;Today;Aujourd'hui;Heute\n"
                                              "HELLO;Olá {0};Hello {0};Bonjour {0};Hallo {0}\n"
                                              "BRACES;{{0}};{{0}} and {0};{{0}};{{0}}\n"
                                              "LINES;Um\\nDois;One\\nTwo;Un\\nDeux;Eins\\nZwei\n");
    EXPECT_EQ(translate.GetTranslation(GetParam().tag, GetParam().parameters), GetParam().expected);
}

// Spaces and tabs around a tag are cut before the search, and an unknown tag comes back cut as
// well, while a blank one comes back as it was. Without parameters the braces stay as written,
// "{{0}} and {0}"; with 7 the doubled braces shrink to "{0}" and the single ones become "7". A
// written "\n" inside a parameter becomes a line break too, as "a\\nb" shows.
INSTANTIATE_TEST_SUITE_P(
    Lookups, LookupCases,
    ::testing::Values(LookupCase{"TODAY", {}, "Today"}, LookupCase{"  TODAY \t", {}, "Today"},
                      LookupCase{" NOT_THERE ", {}, "NOT_THERE"},
                      LookupCase{"NOT_THERE", {"x"}, "NOT_THERE"}, LookupCase{"   ", {}, "   "},
                      LookupCase{"", {}, ""}, LookupCase{"HELLO", {}, "Hello {0}"},
                      LookupCase{"HELLO", {"Ana"}, "Hello Ana"},
                      LookupCase{"HELLO", {"a\\nb"}, "Hello a\nb"},
                      LookupCase{"BRACES", {}, "{{0}} and {0}"},
                      LookupCase{"BRACES", {7}, "{0} and 7"}, LookupCase{"LINES", {}, "One\nTwo"}));

// The reference from CreateIn is not needed here: the static lookup finds the table by itself once
// it is in the scene. HELLO has no row in this file, so 5 and 1.5 have nothing to fill and the key
// comes back.
TEST_F(TranslateTest, StaticLookupUsesTheScenesTable) {
    CreateIn(DeviceLanguage::French, std::string(kHeader) + "TODAY;Hoje;Today;Aujourd'hui;Heute");
    EXPECT_EQ(Translate::This("TODAY"), "Aujourd'hui");
    EXPECT_EQ(Translate::This("HELLO", 5, 1.5), "HELLO");
}

// The fixture's constructor clears Translate::instance and this test creates no table, so the
// first call has to make one without a file, which logs the line. The second call finds that one
// and logs nothing more.
TEST_F(TranslateTest, StaticLookupWithoutATableAnswersTheKey) {
    EXPECT_EQ(Translate::This(" TODAY "), "TODAY");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"translationFile is null"});
    EXPECT_EQ(Translate::This("YESTERDAY"), "YESTERDAY");
    EXPECT_EQ(log.Lines().size(), 1u);  // the stand-in table is made once
}

TEST_F(TranslateTest, DefaultLanguageOutsideTheAppLanguagesLeavesTheTableEmpty) {
    // Create is used here rather than CreateIn, which would store a language itself and so spoil
    // the check that a failed start leaves the preferences empty.
    Translate& translate =
        Create(std::string(kHeader) + "TODAY;Hoje;Today;Auj;Heute", {DeviceLanguage::Portuguese});
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"appLanguages doesn't contain defaultLanguage"});
    EXPECT_TRUE(translate.translations.empty());
    EXPECT_TRUE(preferences.Values().empty());
}

TEST_F(TranslateTest, SetLanguageStoresItAndTellsTheSubscribers) {
    Translate& translate =
        CreateIn(DeviceLanguage::English, std::string(kHeader) + "TODAY;Hoje;Today;Auj;Heute");
    // Subscribing after the table has started means that the count covers the SetLanguage call and
    // not the choice of the start language.
    int changes = 0;
    translate.OnLanguageChanged.Subscribe([&] { ++changes; });
    translate.SetLanguage(DeviceLanguage::German);
    EXPECT_EQ(Translate::This("TODAY"), "Heute");
    // 15 is the number of DeviceLanguage::German. It is what a later start reads back, as the
    // StoredBeatsDevice case does.
    EXPECT_EQ(preferences.Values().at("Language"), 15);
    EXPECT_EQ(changes, 1);
}

// A flag is found by the position of its language in appLanguages, not by its name. French is
// third of Portuguese, English, French, German, so it gets index 2, "fr". German has index 3, past
// the three flags, and Italian has no position at all; both give an empty result.
TEST_F(TranslateTest, FlagsFollowThePositionsOfTheAppLanguages) {
    Translate& translate = CreateIn(DeviceLanguage::English, kHeader);
    translate.languageFlags = {{"pt", "pt.svg"}, {"en", "en.svg"}, {"fr", "fr.svg"}};
    EXPECT_EQ(translate.GetLanguageFlag(DeviceLanguage::French)->name, "fr");
    EXPECT_EQ(translate.GetLanguageFlag(DeviceLanguage::Portuguese)->name, "pt");
    EXPECT_FALSE(translate.GetLanguageFlag(DeviceLanguage::German));  // no flag at its place
    EXPECT_FALSE(translate.GetLanguageFlag(DeviceLanguage::Italian));
}

// What a start finds, and the language it must choose. An empty stored value means that the
// preference does not exist, which differs from one holding a number without a language.
struct StartCase {
    const char* name;
    std::optional<int> stored;
    const char* locale;
    DeviceLanguage expected;
};

class StartLanguageCases : public TranslateTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageCases, PrefersStoredThenDeviceThenEnglish) {
    const StartCase& c = GetParam();
    if (c.stored) {
        preferences.SetInt("Language", *c.stored);
    }
    // The locale has to be set before Create, because the start language is chosen as the table
    // joins the scene.
    device.locale = c.locale;
    Translate& translate = Create(std::string(kHeader) + "TODAY;Hoje;Today;Auj;Heute");
    EXPECT_EQ(translate.activeLanguage, c.expected);
    // The choice is written back even when it replaces a stored number: 999 with the neutral
    // locale ends up as the number of English.
    EXPECT_EQ(preferences.Values().at("Language"), static_cast<int>(c.expected));
}

// A stored number counts if it belongs to one of the four app languages. 21 does not, so the
// choice moves on to the device's fr_FR and gives French; 999 with the locale "C" finds nothing
// there either and ends at English.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartLanguageCases,
    ::testing::Values(
        StartCase{"StoredBeatsDevice", 15, "fr_FR.UTF-8", DeviceLanguage::German},
        StartCase{"SupportedDevice", std::nullopt, "de_DE.UTF-8", DeviceLanguage::German},
        StartCase{"PortugueseDevice", std::nullopt, "pt_PT.UTF-8", DeviceLanguage::Portuguese},
        StartCase{"UnsupportedDevice", std::nullopt, "it_IT.UTF-8", DeviceLanguage::English},
        StartCase{"NeutralLocale", std::nullopt, "C", DeviceLanguage::English},
        StartCase{"StoredLanguageNotOffered", 21, "fr_FR.UTF-8", DeviceLanguage::French},
        StartCase{"StoredNumberOfNoLanguage", 999, "C", DeviceLanguage::English}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// Every row of the shipped file must survive the reader in every language:
// an empty cell or a stray ';' would silently turn a text back into its key.
TEST_F(TranslateTest, ShippedFileTranslatesEveryKeyInEveryLanguage) {
    std::ifstream file(std::string(HALDEN_SOURCE_DIR) + "/assets/translations.csv");
    ASSERT_TRUE(file);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    Translate& translate = CreateIn(DeviceLanguage::English, text);
    // The one taken off is the header's line end. This counts on the file ending in a line break
    // and having no blank lines: a header and three rows make four line ends, so three rows.
    const size_t rows = std::count(text.begin(), text.end(), '\n') - 1;
    // The table holds one entry per row and language, so three rows would give twelve. A dropped
    // row or a repeated key makes the number too small.
    EXPECT_EQ(translate.translations.size(), rows * 4);
    EXPECT_TRUE(log.Lines().empty());
    for (const char* key : {"TODAY",
                            "YESTERDAY",
                            "MESSAGE_SERVER_ERROR",
                            "MESSAGE_SERVER_ERROR_WITH_DATA",
                            "CONTINUE",
                            "REPEAT",
                            "CLOSE",
                            "UPDATEAPP",
                            "SPLASH_MENU_TEXT",
                            "SKIP",
                            "ACCEPT",
                            "QUESTION_LOCATION_PERMISSION",
                            "PROFILE_MENU_BLOOD_TYPE",
                            "RAIN_SUGGESTIONS",
                            "EMERGENCY_MENU_EMEGENCY_TC",
                            "EMERGENCY_MENU_ACTIVE_MOBILE_DATA",
                            "HD_MENU_VERSION",
                            "CONTACTS_MENU_SERVIÇOSDEURGÊNCIA",
                            "JANUARY",
                            "SATURDAY"}) {
        for (DeviceLanguage language : translate.appLanguages) {
            // Setting the field directly switches lookups without storing a preference or telling
            // subscribers, which SetLanguage would do.
            translate.activeLanguage = language;
            EXPECT_NE(translate.GetTranslation(key, {}), key) << key << " in " << NameOf(language);
        }
    }
    // The loop leaves the last app language active, so German is set openly for the check on the
    // size parameter and the line break.
    translate.activeLanguage = DeviceLanguage::German;
    EXPECT_EQ(Translate::This("SPLASH_MENU_TEXT", 60),
              "<size=60><b>Halden</b></size>\nKatastrophenschutz Quenby");
}

}  // namespace
}  // namespace halden
