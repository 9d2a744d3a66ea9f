// The theme's lookups, the text-size rule and the language reordering.
#include "shell/AppImageAndColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "shell/FakeUserChoices.h"
#include "shell/TestTranslations.h"
#include "text/Translate.h"

namespace halden {
namespace {

// Builds one small theme in a fixture and checks what its lookups answer by name, by enum value,
// by row number and by the user's map choice. The tables are short and their rows differ, so a
// lookup that takes the wrong row gives a visibly wrong sprite, colour or size. The theme reads
// the user's choices through a pointer to an in-memory fake, which a test can change between two
// lookups. Language tests add a scene and a translation table on top, because choosing a language
// reorders the theme's list, switches the table and may save the choice.
engine::Sprite SpriteNamed(const std::string& name) {
    return {name, "art/" + name + ".svg", 96, 96};
}

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

class AppImageAndColorsTest : public ::testing::Test {
  protected:
    // The first row of each table doubles as the answer for a failed lookup, so reordering rows
    // here changes what the fallback tests expect. GoogleTest builds a new fixture for each test,
    // so a test may drop or reorder rows freely.
    AppImageAndColorsTest() {
        theme.appSavedData = &choices;
        theme.warningsColors = {{API::WarningColorsType::green, kGreen},
                                {API::WarningColorsType::yellow, kYellow},
                                {API::WarningColorsType::red, kRed}};
        theme.warningsImages = {{API::WarningType::coastalevent, SpriteNamed("BigWaves")},
                                {API::WarningType::rain, SpriteNamed("Rain")}};
        theme.eventTypeImages = {
            {API::EventType::none, SpriteNamed("OtherDangers"), SpriteNamed("MarkerOther")},
            {API::EventType::Incêndios, SpriteNamed("FireOngoing"), SpriteNamed("MarkerFire")}};
        theme.contactTypes = {
            {API::ContactType::Bombeiros, SpriteNamed("FireDepartment")},
            {API::ContactType::ServiçosdeUrgência, SpriteNamed("EmergencyServices")}};
        // Each row is a kind, its size at level 0 and the step added per level: Title at level 2
        // is 46 + 2 * 6 = 58.
        theme.textSizes = {{API::TextType::Title, 46, 6},
                           {API::TextType::Text, 36, 4},
                           {API::TextType::Info, 28, 3}};
        // Spanish has no row on purpose of the flag lookup, which needs a language the theme does
        // not hold.
        theme.languages = {{DeviceLanguage::Portuguese, SpriteNamed("FlagPortuguese"), 0},
                           {DeviceLanguage::English, SpriteNamed("FlagEnglish"), 1},
                           {DeviceLanguage::French, SpriteNamed("FlagFrench"), 2},
                           {DeviceLanguage::German, SpriteNamed("FlagGerman"), 3}};
        // Four different colours, so mixing up odd with even, or the list with the map, cannot
        // pass.
        theme.oddLine = kYellow;
        theme.evenLine = kGreen;
        theme.oddMapLine = kRed;
        theme.evenMapLine = engine::Color::White();
        theme.iconSatellite = SpriteNamed("MapSatellite");
        theme.iconStreet = SpriteNamed("MapStreet");
    }

    std::vector<DeviceLanguage> LanguageOrder() const {
        std::vector<DeviceLanguage> order;
        for (const auto& entry : theme.languages) {
            order.push_back(entry.language);
        }
        return order;
    }

    // Declared before the theme, and so destroyed after it, because the theme points at it.
    test::FakeUserChoices choices;
    AppImageAndColors theme;
};

struct NameCase {
    const char* name;
    const char* expected;  // sprite name
};

// Neither colour is the first row's green, so a lookup that always fell back would fail here.
TEST_F(AppImageAndColorsTest, WarningColorIsFoundByExactMemberName) {
    EXPECT_EQ(theme.Get_WarningColor("yellow"), kYellow);
    EXPECT_EQ(theme.Get_WarningColor("red"), kRed);
}

TEST_F(AppImageAndColorsTest, LookupsByNameAnswerTheFirstEntryWhenNothingMatches) {
    // A capital first letter is not the member name: case matters.
    for (const char* name : {"Yellow", "RED", "", "purple"}) {
        EXPECT_EQ(theme.Get_WarningColor(name), kGreen) << name;
    }
    // A rain row does exist, second in its table; getting the first row's sprite shows that one
    // capital letter is enough to miss it.
    EXPECT_EQ(theme.Get_WarningImage("Rain").name, "BigWaves");
    EXPECT_EQ(theme.Get_EventImage("incêndios").name, "OtherDangers");
    // Dropping the accent misses too: the name must match Incêndios exactly.
    EXPECT_EQ(theme.Get_EventTexture("Incendios").name, "MarkerOther");
    EXPECT_EQ(theme.Get_ContactIcon("serviçosdeurgência").name, "FireDepartment");
}

TEST_F(AppImageAndColorsTest, SpriteLookupsByNameFindTheirKind) {
    // The four lookups share one signature, so a member pointer lets a single loop run them. Each
    // expected sprite is in the second row of its table, which rules out a pass by fallback.
    const struct {
        engine::Sprite (AppImageAndColors::*lookup)(std::string_view) const;
        NameCase search;
    } cases[] = {
        {&AppImageAndColors::Get_WarningImage, {"rain", "Rain"}},
        {&AppImageAndColors::Get_EventImage, {"Incêndios", "FireOngoing"}},
        {&AppImageAndColors::Get_EventTexture, {"Incêndios", "MarkerFire"}},
        {&AppImageAndColors::Get_ContactIcon, {"ServiçosdeUrgência", "EmergencyServices"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((theme.*c.lookup)(c.search.name).name, c.search.expected) << c.search.name;
    }
}

TEST_F(AppImageAndColorsTest, LookupsByValueFindTheirEntryOrTheFirst) {
    EXPECT_EQ(theme.Get_FontSize(API::TextType::Info).sizeText, 28);
    // Info is the last row, so removing it turns the lookup that just succeeded into a miss,
    // answered by the Title row.
    theme.textSizes.pop_back();
    EXPECT_EQ(theme.Get_FontSize(API::TextType::Info).textType, API::TextType::Title);

    EXPECT_EQ(theme.GetFlagLanguage(DeviceLanguage::French).name, "FlagFrench");
    EXPECT_EQ(theme.GetFlagLanguage(DeviceLanguage::Spanish).name, "FlagPortuguese");
}

TEST_F(AppImageAndColorsTest, BookletPositionIsZeroUntilStored) {
    EXPECT_EQ(theme.Get_BookStuck(static_cast<int>(API::PanfletType::Floods)), 0.0f);
    theme.bookStruck = {{API::PanfletType::Drought, -120.5f}, {API::PanfletType::Floods, -300.0f}};
    EXPECT_EQ(theme.Get_BookStuck(static_cast<int>(API::PanfletType::Floods)), -300.0f);
    // The table has rows by now, yet a missing booklet gives 0 and not the first row's -120.5,
    // unlike the sprite and colour lookups.
    EXPECT_EQ(theme.Get_BookStuck(static_cast<int>(API::PanfletType::Earthquake)), 0.0f);
}

// Row -1 counts as odd. In C++ -1 % 2 is -1, so a parity rule written as row % 2 == 1 would give
// it the even colours.
TEST_F(AppImageAndColorsTest, RowColoursAlternateWithOddRowsOdd) {
    const struct {
        int row;
        engine::Color line;
        engine::Color mapLine;
    } cases[] = {{0, kGreen, engine::Color::White()},
                 {1, kYellow, kRed},
                 {2, kGreen, engine::Color::White()},
                 {-1, kYellow, kRed}};
    for (const auto& c : cases) {
        EXPECT_EQ(theme.Get_LineColor(c.row), c.line) << c.row;
        EXPECT_EQ(theme.Get_LineMapColor(c.row), c.mapLine) << c.row;
    }
}

TEST_F(AppImageAndColorsTest, MapTypeIconFollowsTheUsersMapType) {
    EXPECT_EQ(theme.GetTypeOfMap().name, "MapStreet");
    // Changed after the first lookup, so the icon has to be worked out on each call; a cached
    // answer would stay on the street map.
    choices.mapUseSatellite = true;
    EXPECT_EQ(theme.GetTypeOfMap().name, "MapSatellite");
}

TEST_F(AppImageAndColorsTest, TextSizeGrowsByEachKindsStepPerLevel) {
    const struct {
        int level;
        int title;
        int text;
        int info;
    } cases[] = {{0, 46, 36, 28}, {1, 52, 40, 31}, {2, 58, 44, 34}, {3, 64, 48, 37}};
    for (const auto& c : cases) {
        EXPECT_EQ(theme.Get_FontSize(API::TextType::Title).SizeAt(c.level), c.title) << c.level;
        EXPECT_EQ(theme.Get_FontSize(API::TextType::Text).SizeAt(c.level), c.text) << c.level;
        EXPECT_EQ(theme.Get_FontSize(API::TextType::Info).SizeAt(c.level), c.info) << c.level;
    }
}

class SetLanguageTest : public AppImageAndColorsTest {
  protected:
    // Must come before the translations, which are built from it.
    engine::Scene scene;
    test::TestTranslations translations{scene, "OK;Sim;Yes;Oui;Ja\n"};
};

// The chosen entry moves to the front and the ones before it shift back by one. A swap would
// differ: French with Portuguese would give French, English, Portuguese, German. Choosing the
// language already in front changes nothing.
TEST_F(SetLanguageTest, ChosenLanguageComesFirstAndTheOthersKeepTheirOrder) {
    using enum DeviceLanguage;
    theme.SetLanguage(French, false);
    EXPECT_EQ(LanguageOrder(), (std::vector{French, Portuguese, English, German}));
    theme.SetLanguage(German, false);
    EXPECT_EQ(LanguageOrder(), (std::vector{German, French, Portuguese, English}));
    theme.SetLanguage(German, false);
    EXPECT_EQ(LanguageOrder(), (std::vector{German, French, Portuguese, English}));
}

// The table switches even though the second argument is false; that argument governs saving alone.
TEST_F(SetLanguageTest, ChosenLanguageBecomesTheTablesLanguage) {
    theme.SetLanguage(DeviceLanguage::German, false);
    EXPECT_EQ(Translate::instance->activeLanguage, DeviceLanguage::German);
    EXPECT_EQ(Translate::This("OK"), "Ja");
}

TEST_F(SetLanguageTest, LanguageIsSavedOnlyWhenAsked) {
    theme.SetLanguage(DeviceLanguage::English, false);
    EXPECT_TRUE(choices.savedLanguages.empty());
    theme.SetLanguage(DeviceLanguage::French, true);
    // The fake appends each save, so comparing the whole list also catches a language saved twice.
    EXPECT_EQ(choices.savedLanguages, std::vector{DeviceLanguage::French});
}

}  // namespace
}  // namespace halden
