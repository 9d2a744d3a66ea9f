// Reading the theme file: the shipped theme resolves every sprite to a
// picture that draws, covers every kind, and broken files are refused.
#include "shell/ThemeFile.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Canvas.h"
#include "engine/FrameImage.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteCache.h"
#include "platform/DesktopStorage.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "shell/SkinSheets.h"
#include "shell/SpriteArtwork.h"
#include "support/RecordingLog.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Reads themes from disk and checks the pictures, tables and cache files that come out. One
// fixture reads the shipped theme once and lets its tests look at the shared result, down to
// counting the pixels each picture paints. The other writes a small theme into a temporary folder,
// damages one thing in it, and expects a refusal that names the culprit or a repaired cache file.
// Glyph documents are written behind by another thread, so a test that looks at the files calls
// PictureFiles::Finish first, usually through ReadTheme.
const std::filesystem::path kShippedTheme =
    std::filesystem::path(HALDEN_SOURCE_DIR) / "assets/theme.json";

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// How many pixels of an ARGB32 surface are not transparent.
int OpaquePixels(cairo_surface_t* surface) {
    // Cairo asks for a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so the step from one to the next is the stride and not the width times
    // four.
    const int stride = cairo_image_surface_get_stride(surface);
    int painted = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            // In ARGB32 the alpha is the top byte of the 32-bit pixel: 0x80FF0000 >> 24 is 0x80,
            // which counts as one, while a fully transparent pixel adds nothing.
            painted += (row[x] >> 24) != 0;
        }
    }
    return painted;
}

// How many pixels of the sprite the renderer's cache paints at 48 × 48; -1
// when it draws nothing.
int PixelsDrawnBySpriteCache(const engine::Sprite& sprite) {
    CairoSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48),
                        cairo_surface_destroy);
    {
        // The cache and the drawing context live in a block of their own, so both are gone before
        // the surface's pixels are counted.
        engine::SpriteCache sprites;
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(target.get()),
                                                              cairo_destroy);
        // Draws by path through the renderer's cache, so it also works for a document whose file
        // has not been written yet; PaintedPixels needs the file.
        if (!sprites.Draw(cr.get(), sprite.path, 48, 48)) {
            return -1;
        }
    }
    return OpaquePixels(target.get());
}

// How many pixels of the picture, drawn at its own size, are not transparent.
int PaintedPixels(const engine::Sprite& sprite) {
    // Loads the file with librsvg directly, past the sprite cache. A null handle is fine here,
    // because unique_ptr does not call its deleter on null.
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(sprite.path.c_str(), nullptr), g_object_unref);
    if (!handle) {
        return -1;
    }
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
    // The viewport is exactly the sprite's size, so the picture is drawn at the scale the theme
    // reports for it.
    const RsvgRectangle viewport{0, 0, double(sprite.width), double(sprite.height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, nullptr)) {
        return -1;
    }
    return OpaquePixels(surface.get());
}

// The whole theme is read once for the suite and shared, so tests must treat theme and skin as
// read-only; a change would leak into the tests after it.
class ShippedThemeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Order matters: the folder holds the storage's paths, the services scope points at the
        // storage, and the scope has to be in place before the theme is read.
        glyphs = new test::TemporaryFolder;
        storage = new platform::DesktopStorage(glyphs->Path() / "data", glyphs->Path() / "cache");
        services = new platform::ServicesScope({.storage = storage});
        theme = new AppImageAndColors;
        skin = new UIData;
        ThemeFile::Read(kShippedTheme, glyphs->Path(), *theme, *skin);
        platform::PictureFiles::Finish();  // the files written behind too
    }
    static void TearDownTestSuite() {
        // Deleted in reverse order of creation, so the scope ends while its storage still exists
        // and the folder goes last.
        delete skin;
        delete theme;
        delete services;
        delete storage;
        delete glyphs;
    }

    // Null outside the suite's set-up and tear-down. Being static inline, the members need no
    // separate definition.
    static inline test::TemporaryFolder* glyphs = nullptr;
    static inline platform::DesktopStorage* storage = nullptr;
    static inline platform::ServicesScope* services = nullptr;
    static inline AppImageAndColors* theme = nullptr;
    static inline UIData* skin = nullptr;
};

TEST_F(ShippedThemeTest, EverySheetSpriteIsAPictureThatDraws) {
    // An assertion and not an expectation, because the loop below indexes the sheet by position.
    ASSERT_EQ(skin->spritesheet.size(), 69u);
    for (const auto& member : EnumNames<SpriteSheet>::members) {
        if (member.value == SpriteSheet::Default) {
            continue;
        }
        // Default has no picture, so the sheet begins with the member of value 1 at index 0; the
        // subtraction relies on that. at() throws if the sheet is too short.
        const engine::Sprite& sprite = skin->spritesheet.at(static_cast<size_t>(member.value) - 1);
        // Ties position to name: two sprites in swapped places would both draw, but each would
        // carry the wrong name.
        EXPECT_EQ(sprite.name, member.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(sprite.path)) << sprite.path;
        EXPECT_GT(sprite.width, 0) << sprite.name;
        // A glyph missing from the font would draw nothing at all.
        EXPECT_GT(PaintedPixels(sprite), sprite.width * sprite.height / 500) << sprite.name;
    }
}

// Both the enum and the row type are deduced from the member pointer, which then serves as the
// projection for the count.
template <NamedEnum E, class Row>
void ExpectEveryKindHasARow(const std::vector<Row>& rows, E Row::*kind) {
    for (const auto& member : EnumNames<E>::members) {
        // Exactly one: a count of 0 means a kind without a row, and 2 means a row listed twice.
        EXPECT_EQ(std::ranges::count(rows, member.value, kind), 1) << member.name;
    }
}

TEST_F(ShippedThemeTest, EveryKindHasItsRow) {
    // These go through the enums' own member lists, so a kind added to an enum fails here until
    // the theme gets a row for it.
    ExpectEveryKindHasARow(theme->warningsColors, &WarningsColors::warningColors);
    ExpectEveryKindHasARow(theme->warningsImages, &WarningsImages::warningType);
    ExpectEveryKindHasARow(theme->eventTypeImages, &EventTypeImages::eventType);
    ExpectEveryKindHasARow(theme->contactTypes, &MajorContactTypes::contactType);
    ExpectEveryKindHasARow(theme->textSizes, &TextSize::textType);
}

TEST_F(ShippedThemeTest, TablePicturesDraw) {
    // Gathers the pictures that are neither in the sprite sheet nor among the tinted icons; those
    // have tests of their own.
    std::vector<engine::Sprite> pictures{theme->iconSatellite, theme->iconStreet};
    for (const auto& row : theme->eventTypeImages) {
        pictures.push_back(row.texture);
    }
    for (const auto& row : theme->languages) {
        pictures.push_back(row.flag);
    }
    for (const auto& sprite : pictures) {
        EXPECT_GT(PaintedPixels(sprite), 0) << sprite.name;
    }
}

// How many pixels a sprite covers when the renderer draws it tinted, alone,
// over a black screen.
int TintedPixels(const engine::Sprite& sprite, const engine::Color& tint) {
    // Builds a complete little scene so that the tint goes through the real renderer and not just
    // through librsvg.
    engine::Scene scene;
    engine::Node& canvas = scene.Root().CreateChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Node& node = canvas.CreateChild(sprite.name);
    auto& image = node.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(tint);
    // Keeps the picture's proportions inside the square, so that stretching does not change the
    // covered area.
    image.SetPreserveAspect(true);
    node.Rect().sizeDelta = {1000, 1000};
    engine::Renderer renderer(108, 192);
    renderer.SetClearColor(engine::Color::Black());
    renderer.Render(scene);
    const engine::FrameImage frame = renderer.CaptureFrame();
    int painted = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // Counts whatever differs from the black background, so the result means something
            // only for a tint that is not black itself.
            painted += frame.PixelAt(x, y) != engine::Color::Black();
        }
    }
    return painted;
}

// Icons of kinds are shown tinted: each must keep its whole shape under a
// tint, not only draw untinted.
TEST_F(ShippedThemeTest, KindIconsKeepTheirShapeWhenTinted) {
    // These are the sprite or icon fields of the rows. The textures and flags are covered by
    // TablePicturesDraw.
    std::vector<engine::Sprite> icons;
    for (const auto& row : theme->warningsImages) {
        icons.push_back(row.sprite);
    }
    for (const auto& row : theme->eventTypeImages) {
        icons.push_back(row.sprite);
    }
    for (const auto& row : theme->contactTypes) {
        icons.push_back(row.icon);
    }
    for (const auto& icon : icons) {
        // The white tint gives the reference count for each icon, since icons cover very different
        // areas.
        const int white = TintedPixels(icon, engine::Color::White());
        // Without a floor, an icon that draws almost nothing would pass the comparison below.
        EXPECT_GT(white, 100) << icon.name;
        // A loss of up to a tenth is allowed for soft edges: with 1000 pixels in white, the main
        // colour must cover more than 900.
        EXPECT_GT(TintedPixels(icon, theme->mainColor), white * 9 / 10) << icon.name;
    }
}

TEST_F(ShippedThemeTest, LanguagesAndSettlingSequenceAreUsable) {
    using enum DeviceLanguage;
    ASSERT_EQ(theme->languages.size(), 4u);
    EXPECT_EQ(theme->languages[0].language, Portuguese);
    EXPECT_EQ(theme->GetFlagLanguage(German).name, "FlagGerman");
    EXPECT_GT(theme->delayTime, 0.0f);
    // The reader refuses an odd number as well; BrokenTablesAreRefusedByName tries 3.
    EXPECT_EQ(theme->repeatTimes % 2, 0);
    EXPECT_GT(theme->repeatTimes, 0);
    // One colour for each enum member, which is what makes indexing by the member's value valid in
    // the next line.
    ASSERT_EQ(skin->colors.size(), std::size(EnumNames<ColorSheet>::members));
    EXPECT_EQ(skin->colors[static_cast<size_t>(ColorSheet::Transparent)].a, 0.0f);
    EXPECT_EQ(skin->fonts[static_cast<size_t>(FontSheet::Bold)].style, engine::FontStyle::Bold);
}

// The other tests pass their paths to Read; here the theme's own location is used, and the glyph
// folder has to follow from the storage's cache folder.
TEST(ThemeAtStartTest, AppThemeIsReadWithItsGlyphsInTheCache) {
    test::TemporaryFolder folder;
    platform::DesktopStorage storage(folder / "data", folder / "cache");
    platform::ServicesScope services{{.storage = &storage}};
    AppImageAndColors theme;
    UIData skin;
    ThemeFile::ReadAtStart(theme, skin);
    platform::PictureFiles::Finish();  // the files written behind too
    const engine::Sprite rain = theme.Get_WarningImage("rain");
    EXPECT_EQ(std::filesystem::path(rain.path).parent_path(), folder / "cache/theme-glyphs");
    EXPECT_TRUE(std::filesystem::is_regular_file(rain.path));
}

// A small theme with one row per table, edited by each case.
class BrokenThemeTest : public ::testing::Test {
  protected:
    // Read, with the files it writes behind on the disk.
    void ReadTheme(AppImageAndColors& theme, UIData& skin) {
        // Leaves exceptions to the caller, so a test can check with EXPECT_THROW that a start is
        // stopped.
        ThemeFile::Read(folder / "theme.json", folder / "glyphs", theme, skin);
        platform::PictureFiles::Finish();  // the files written behind too
    }

    // Puts an 8 by 8 picture beside the theme, which is where the widths of 8 in the tests come
    // from. Each stream is a temporary and closes at the end of its statement, so both files are
    // complete on return. Calling it again overwrites both.
    void Write(const std::string& json) {
        std::filesystem::create_directories(folder / "art");
        std::ofstream(folder / "art/dot.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
               "<circle cx=\"4\" cy=\"4\" r=\"4\"/></svg>";
        std::ofstream(folder / "theme.json") << json;
    }

    // Passes only if reading throws and the message contains the culprit. A refusal for some other
    // reason fails too, so the error has to tell the theme's author which entry to mend.
    void ExpectRefused(const std::string& json, const std::string& culprit) {
        Write(json);
        AppImageAndColors theme;
        UIData skin;
        try {
            ThemeFile::Read(folder / "theme.json", folder / "glyphs", theme, skin);
            // Reached only when Read returns normally. It records a failure and lets the test go
            // on with the next case.
            ADD_FAILURE() << "accepted a theme with " << culprit;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(culprit), std::string::npos) << error.what();
        }
    }

    // Declared first because the storage's paths come from it; destroyed last, after the services
    // and the storage.
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    platform::ServicesScope services{{.storage = &storage}};
};

TEST_F(BrokenThemeTest, BrokenEntriesAreRefusedByName) {
    const std::string sprites = R"("sprites": [{"name": "Dot", "svg": "art/dot.svg"}])";
    // Each theme ends after its sprites and has no tables, so a case passes only if the sprite is
    // refused by name before a missing table is noticed.
    const struct {
        std::string sprites;
        std::string culprit;
    } cases[] = {
        {R"("sprites": [{"name": "Dot", "svg": "art/none.svg"}])", "none.svg"},
        {R"("sprites": [{"name": "Dot", "svg": "../theme.json"}])", "outside the assets folder"},
        {R"("sprites": [{"name": "Dot", "icon": "mdi-unknown"}])", "mdi-unknown"},
        {R"("sprites": [{"name": "../Dot", "icon": "mdi-fire"}])", "not a plain identifier"},
        {R"("sprites": [{"name": "Dot", "svg": "art/dot.svg"}, {"name": "Dot", "icon": "mdi-fire"}])",
         "listed twice"},
    };
    for (const auto& c : cases) {
        ExpectRefused(
            R"({"iconFont": {"family": "Material Design Icons", "glyphs": {"mdi-fire": "F238"}}, )" +
                c.sprites + "}",
            c.culprit);
    }
}

// Every key the reader needs, one row per table.
std::string SmallTheme() {
    std::string skinColors;
    // Walks the enum so that the theme stays complete when a colour is added.
    for (const auto& member : EnumNames<ColorSheet>::members) {
        // The comma goes before each entry except the first, because JSON allows none at the end.
        skinColors += std::string(skinColors.empty() ? "" : ", ") + "\"" +
                      std::string(member.name) + "\": \"#FFFFFF\"";
    }
    std::string sheet;
    for (const auto& member : EnumNames<SpriteSheet>::members) {
        if (member.value != SpriteSheet::Default) {
            // Starts with a comma each time, since the Dot entry comes before these in the list.
            // All of them share one glyph; only the names have to differ.
            sheet += ", {\"name\": \"" + std::string(member.name) + "\", \"icon\": \"mdi-fire\"}";
        }
    }
    // Dot is the one picture from the assets folder, and the table rows refer to it by name. The
    // sheet's sprites are glyphs, so both kinds of picture are covered.
    return R"({"iconFont": {"family": "Material Design Icons", "glyphs": {"mdi-fire": "F238"}},
      "sprites": [{"name": "Dot", "svg": "art/dot.svg"})" +
           sheet + R"(],
      "mainColor": "#0D47A1", "selectColor": "#F57C00", "oddLine": "#E8EEF7",
      "evenLine": "#FFFFFF", "oddMapLine": "#DCE5F2", "evenMapLine": "#F4F7FB",
      "warningsTypes": [],
      "warningsColors": [{"warningColors": "green", "color": "#2E7D32"}],
      "warningsImages": [{"warningType": "rain", "sprite": "Dot"}],
      "eventTypeImages": [{"eventType": "none", "sprite": "Dot", "texture": "Dot"}],
      "contactTypes": [{"contactType": "DAE", "icon": "Dot"}],
      "textSizes": [{"textType": "Title", "sizeText": 40, "multiplayerText": 5}],
      "languages": [{"language": "Portuguese", "flag": "Dot"}],
      "delayTime": 0.05, "repeatTimes": 4, "iconSatellite": "Dot", "iconStreet": "Dot",
      "iconChosenPlace": "Dot",
      "skin": {"colors": {)" +
           skinColors + R"(},
        "fonts": {"Regular": {"family": "Roboto", "bold": false}, "Bold": {"family": "Roboto", "bold": true}},
        "fontAssets": {"Regular": {"family": "Roboto", "bold": false}, "Bold": {"family": "Roboto", "bold": true}},
        "fontSizes": {"Title": 46, "Text": 36, "Notes": 28}}})";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match only. If the text is not there, find returns npos and replace
    // throws, so a case that no longer fits SmallTheme fails instead of testing an unchanged
    // theme.
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(BrokenThemeTest, SmallThemeIsRead) {
    // Shows that the small theme is accepted as it stands; the refusals in the next test can then
    // be put down to their one edit.
    Write(SmallTheme());
    AppImageAndColors theme;
    UIData skin;
    ThemeFile::Read(folder / "theme.json", folder / "glyphs", theme, skin);
    EXPECT_EQ(theme.Get_WarningImage("rain").width, 8);
    // The base of 40 plus two steps of 5.
    EXPECT_EQ(theme.Get_FontSize(API::TextType::Title).SizeAt(2), 50);
    // The first sheet entry follows the enum's order, not the theme's list, where Dot comes first.
    EXPECT_EQ(skin.spritesheet.at(0).name, "BackgroundMenus");
}

TEST_F(BrokenThemeTest, BrokenTablesAreRefusedByName) {
    // Each row replaces one fragment of a valid theme. An edit hits the first match: "icon": "Dot"
    // occurs in contactTypes alone, as the sheet's sprites have "mdi-fire" there.
    const struct {
        const char* from;
        const char* to;
        const char* culprit;
    } cases[] = {
        {R"("repeatTimes": 4)", R"("repeatTimes": 3)", "repeatTimes"},
        {R"("warningType": "rain")", R"("warningType": "Rain")", "\"Rain\" names no member"},
        {R"("icon": "Dot")", R"("icon": "Nothing")", "\"Nothing\""},
        {R"([{"textType": "Title", "sizeText": 40, "multiplayerText": 5}])", "[]",
         "textSizes is empty"},
        {R"("#2E7D32")", R"("green")", "#RRGGBB"},
        {R"("sizeText": 40)", R"("sizeText": "40")", "textSizes row 0"},
        {R"({"name": "Wind", "icon": "mdi-fire"})", R"({"name": "Wind2", "icon": "mdi-fire"})",
         "\"Wind\""},
    };
    for (const auto& c : cases) {
        ExpectRefused(Replaced(SmallTheme(), c.from, c.to), c.culprit);
    }
}

TEST_F(BrokenThemeTest, GlyphsThatWouldBreakTheirDocumentsAreRefused) {
    // Ends with the theme's closing brace, so the cases supply only the font in front of it.
    const std::string sprites = R"("sprites": [{"name": "Dot", "icon": "mdi-fire"}]})";
    // The family name and the character both end up in an XML document. A quotation mark would end
    // an attribute early, U+0000 is not allowed in XML, and D800 is half of a surrogate pair and
    // no character by itself.
    const struct {
        const char* iconFont;
        const char* culprit;
    } cases[] = {
        {R"({"family": "Material \"Design\" Icons", "glyphs": {"mdi-fire": "F238"}})",
         "holds a character of XML's"},
        {R"({"family": "Material Design Icons", "glyphs": {"mdi-fire": "0"}})", "is no character"},
        {R"({"family": "Material Design Icons", "glyphs": {"mdi-fire": "D800"}})",
         "is no character"},
    };
    for (const auto& c : cases) {
        ExpectRefused(std::string(R"({"iconFont": )") + c.iconFont + ", " + sprites, c.culprit);
    }
}

std::string FileText(const std::string& path) {
    // Binary, so the bytes come back unchanged on every platform. A file that cannot be opened
    // gives an empty text, which then fails the caller's comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A start finds the glyph documents of the last one and leaves them alone;
// one changed since (cut short by a full disk, edited) is written again.
TEST_F(BrokenThemeTest, GlyphDocumentsAreWrittenOnlyWhenTheyDiffer) {
    Write(SmallTheme());
    AppImageAndColors theme;
    UIData skin;
    // The first read creates the documents; the later ones are compared with what it wrote.
    ReadTheme(theme, skin);
    const engine::Sprite icon = skin.spritesheet.at(0);
    const std::string written = FileText(icon.path);
    // The file is dated back because a rewrite moments later could otherwise carry nearly the same
    // time and go unnoticed.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(icon.path, anHourAgo);

    ReadTheme(theme, skin);
    EXPECT_EQ(std::filesystem::last_write_time(icon.path), anHourAgo);

    // An empty file, one cut in half, one with something added and one replaced. The added comment
    // leaves a valid picture, so it is caught only by comparing the content and not by trying to
    // draw it.
    for (const std::string& changed : {std::string(), written.substr(0, written.size() / 2),
                                       written + "<!-- -->", std::string("not a picture")}) {
        std::ofstream(icon.path, std::ios::binary | std::ios::trunc) << changed;
        ReadTheme(theme, skin);
        EXPECT_EQ(FileText(icon.path), written) << changed;
    }
    // The size given is the document's own, and the picture draws.
    const engine::Sprite again = skin.spritesheet.at(0);
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(again.path.c_str(), nullptr), g_object_unref);
    ASSERT_TRUE(handle);
    double width = 0;
    double height = 0;
    ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height));
    // The sprite's sizes are whole numbers, so the document's are cut to int before they are
    // compared.
    EXPECT_EQ(again.width, static_cast<int>(width));
    EXPECT_EQ(again.height, static_cast<int>(height));
    EXPECT_GT(PaintedPixels(again), 0);
    // Temporary files are recognised here by a leading dot; one left behind would mean a write
    // that was never finished.
    const auto leftovers = std::ranges::count_if(
        std::filesystem::directory_iterator(folder / "glyphs"),
        [](const auto& entry) { return entry.path().filename().string().starts_with("."); });
    EXPECT_EQ(leftovers, 0) << "a file written whole beside its place is renamed into it";
}

// The size of a picture of the assets folder is read with librsvg the first
// time its content is seen, and kept for the starts after; a changed
// picture is measured again, and a broken one still stops the start.
TEST_F(BrokenThemeTest, AnAssetPictureIsMeasuredOnceForItsContent) {
    Write(SmallTheme());
    AppImageAndColors theme;
    UIData skin;
    // Reads the theme again into the same objects and returns the sprite for rain, which is Dot,
    // the one asset picture.
    const auto read = [&] {
        ReadTheme(theme, skin);
        return theme.Get_WarningImage("rain");
    };
    EXPECT_EQ(read().width, 8);
    const std::filesystem::path sizes = folder / "glyphs/picture-sizes";
    // One line a picture: the key of its content, then its two sizes.
    const auto records = [&] {
        std::vector<std::string> lines;
        std::istringstream in(FileText(sizes.string()));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    // One record although the sheet is full of glyphs: only pictures of the assets folder are
    // measured and recorded.
    ASSERT_EQ(records().size(), 1u);
    // The key is the part before the first space. Taking it from the record keeps the test
    // independent of how it is computed.
    const std::string key = records()[0].substr(0, records()[0].find(' '));
    // A kept size stands for the picture: it is not opened again.
    std::ofstream(sizes, std::ios::trunc) << key << " 30 40\n";
    // The picture is 8 by 8, so a height of 40 can only have come from the record just written.
    EXPECT_EQ(read().height, 40);
    EXPECT_EQ(records(), std::vector<std::string>{key + " 30 40"})
        << "nothing measured, nothing written";

    // New content gives a new key, so the record with 30 and 40 no longer applies and the picture
    // is measured.
    std::ofstream(folder / "art/dot.svg", std::ios::trunc)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\">"
           "<circle cx=\"6\" cy=\"6\" r=\"6\"/></svg>";
    EXPECT_EQ(read().width, 16);
    // The old key is gone too: the file is written anew with this start's pictures and does not
    // grow with every change.
    ASSERT_EQ(records().size(), 1u) << "only the sizes of this start's pictures are kept";
    const std::string record = records()[0];
    EXPECT_TRUE(record.ends_with(" 16 12")) << record;
    const std::string newKey = record.substr(0, record.find(' '));
    // Each text breaks the form of a record in a different way: words for numbers, one size, a
    // size of zero, a third number, no key that fits, and an empty file.
    for (const std::string& damaged :
         {newKey + " not a size\n", newKey + " 16\n", newKey + " 16 0\n", newKey + " 16 12 9\n",
          std::string("not a record\n"), std::string()}) {
        std::ofstream(sizes, std::ios::trunc) << damaged;
        // Read from the picture again, as its height is 12; the next check shows that the record
        // was repaired as well.
        EXPECT_EQ(read().height, 12) << damaged;
        EXPECT_EQ(records(), std::vector<std::string>{record})
            << "a damaged record is written again: " << damaged;
    }
    // A file cut short: its last line lacks its end, and is not taken for a size.
    std::ofstream(sizes, std::ios::trunc) << newKey << " 16 1";
    // Taken at face value, the cut line would give a height of 1. The missing line end is what
    // shows that digits may be lost.
    EXPECT_EQ(read().height, 12) << "a record cut short is not taken for a size";
    EXPECT_EQ(records(), std::vector<std::string>{record});
    // A size record of the per-file layout is not read.
    std::filesystem::remove(sizes);
    // The old layout kept one file per key. This one has the right key and a height of 40, so
    // reading it would be noticed.
    std::filesystem::create_directories(folder / "glyphs/sizes");
    std::ofstream(folder / "glyphs/sizes" / (newKey + ".size")) << "30 40\n";
    EXPECT_EQ(read().height, 12);

    // The changed bytes have no kept size, so the picture has to be opened, and its failure ends
    // the read with an exception.
    std::ofstream(folder / "art/dot.svg", std::ios::trunc) << "<svg xmlns=";
    EXPECT_THROW(read(), std::runtime_error);
}

// The size kept under a content's key is that content's: the bytes hashed are
// the bytes measured, whatever the file holds by then.
TEST_F(BrokenThemeTest, APictureIsMeasuredFromTheBytesItsKeyWasMadeOf) {
    Write(SmallTheme());
    const std::filesystem::path dot = folder / "art/dot.svg";
    // Twenty wide where the file on disk says eight, so the result shows which of the two was
    // measured.
    const std::string wide =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"12\"/>";
    const engine::Sprite measured = SpriteArtwork::Measured("Dot", dot, wide);
    EXPECT_EQ(measured.width, 20) << "the file itself is 8 wide";
    EXPECT_EQ(measured.height, 12);
    // The path is still the file's: the bytes passed in give the size, not the place to draw from.
    EXPECT_EQ(measured.path, dot.string());
    EXPECT_EQ(SpriteArtwork::Measured("Dot", dot, FileText(dot.string())).width, 8);
    // The file on disk is intact here; broken bytes alone are enough for a refusal.
    EXPECT_THROW(SpriteArtwork::Measured("Dot", dot, "<svg xmlns="), std::runtime_error);
}

// The start hands its glyph documents to the drawing and leaves their files
// to the writer thread: a slow disk holds up neither the start nor the
// first frame, which draws the glyphs from memory, and the end of the run
// waits for the files.
TEST_F(BrokenThemeTest, TheStartDrawsItsGlyphsBeforeTheDiskHasThem) {
    Write(SmallTheme());
    // Holds writes back until Release is called, which makes the time between reading the theme
    // and having its files as long as the test needs.
    test::SlowDisk disk(folder / "data", folder / "cache");
    // Kept in a pointer so that the test can end the scope, and with it the run, at a moment of
    // its choosing.
    auto slow = std::make_unique<platform::ServicesScope>(platform::ServiceSet{.storage = &disk});
    AppImageAndColors theme;
    UIData skin;
    // Read is called directly, because ReadTheme would go on to wait for the files that the disk
    // is holding back.
    ThemeFile::Read(folder / "theme.json", folder / "glyphs", theme, skin);
    // Makes sure the writer is at work before the checks, so that the missing file below means a
    // held write and not one yet to begin.
    ASSERT_TRUE(disk.WaitForAWrite());
    const engine::Sprite icon = skin.spritesheet.at(0);
    EXPECT_FALSE(std::filesystem::exists(icon.path));
    EXPECT_FALSE(platform::PictureFiles::Waiting()) << "the drawing does not wait for the disk";
    // The file does not exist at this point, so the pixels can only come from the document in
    // memory.
    EXPECT_GT(PixelsDrawnBySpriteCache(icon), 0) << "the glyph is drawn from its document";
    // A share or a screenshot waits for the pictures it reads, not these.
    auto flushed = std::async(std::launch::async, [] { platform::PictureFiles::Flush(); });
    // Flush runs in a thread of its own, so one that waited for the held disk would show here as a
    // timeout.
    EXPECT_EQ(flushed.wait_for(std::chrono::seconds(10)), std::future_status::ready);

    // Released from another thread because the reset below blocks until the files are written;
    // this thread could not release the disk while waiting in it.
    std::thread release([&disk] { disk.Release(); });
    slow.reset();  // the end of the run
    release.join();
    EXPECT_FALSE(disk.GaveUp());
    // Opened from the path with librsvg, past the cache's copy in memory, to show that a whole
    // document is on the disk.
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_file(icon.path.c_str(), nullptr), g_object_unref);
    EXPECT_TRUE(handle) << "the document reached its file";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "glyphs/picture-sizes"));
}

// The cache folder is only a cache: a start that cannot write it still
// draws its glyphs, and says why the next start will write them again.
TEST_F(BrokenThemeTest, AGlyphFolderThatCannotBeWrittenStopsNothing) {
    Write(SmallTheme());
    // A plain file takes the folder's name, so the folder cannot be created and each write into it
    // fails.
    std::ofstream(folder / "glyphs") << "a file where the folder goes";
    test::RecordingLog log;
    AppImageAndColors theme;
    UIData skin;
    ReadTheme(theme, skin);
    // Dot lies in the assets folder, so its size can be measured although it cannot be recorded.
    EXPECT_EQ(theme.Get_WarningImage("rain").width, 8);
    const engine::Sprite icon = skin.spritesheet.at(0);
    EXPECT_GT(PixelsDrawnBySpriteCache(icon), 0);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
        // The whole line is compared, path included, so the log tells which file was affected.
        return line == "The cache file " + icon.path + " could not be written";
    })) << "one warning per file";
}

}  // namespace
}  // namespace halden
