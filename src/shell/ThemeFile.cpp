// Reading of the theme file with simdjson.
#include "shell/ThemeFile.h"

#include <simdjson.h>

#include <charconv>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/Assets.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "shell/SkinSheets.h"
#include "shell/SpriteArtwork.h"

namespace halden {
namespace {

using simdjson::dom::element;
using Sprites = std::map<std::string, engine::Sprite, std::less<>>;

std::string Text(element value) {
    return std::string(std::string_view(value));
}

template <NamedEnum E>
E Kind(element value) {
    const std::string_view name = value;
    if (auto kind = ParseName<E>(name)) {
        return *kind;
    }
    throw std::invalid_argument("\"" + std::string(name) + "\" names no member");
}

unsigned HexNumber(std::string_view digits) {
    unsigned number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("\"" + std::string(digits) + "\" is not hexadecimal");
    }
    return number;
}

// "#RRGGBB" or "#RRGGBBAA".
engine::Color ColorOf(element value) {
    const std::string_view text = value;
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        throw std::invalid_argument("colour \"" + std::string(text) + "\" is not #RRGGBB[AA]");
    }
    auto channel = [&](size_t at) { return HexNumber(text.substr(at, 2)) / 255.0f; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

const engine::Sprite& SpriteNamed(const Sprites& sprites, std::string_view name) {
    auto found = sprites.find(name);
    if (found == sprites.end()) {
        throw std::invalid_argument("sprite \"" + std::string(name) +
                                    "\" is not in the sprite table");
    }
    return found->second;
}

const engine::Sprite& SpriteOf(const Sprites& sprites, element value) {
    return SpriteNamed(sprites, std::string_view(value));
}

SpriteArtwork ArtworkOf(element file, const std::filesystem::path& folder,
                        const std::filesystem::path& glyphFolder) {
    std::map<std::string, char32_t, std::less<>> glyphs;
    for (auto [name, codePoint] : file["iconFont"]["glyphs"].get_object()) {
        glyphs.emplace(std::string(name), HexNumber(std::string_view(codePoint)));
    }
    return SpriteArtwork(folder, glyphFolder, Text(file["iconFont"]["family"]), std::move(glyphs));
}

engine::Sprite SpriteFrom(const SpriteArtwork& artwork, element entry) {
    const std::string name = Text(entry["name"]);
    if (auto svg = entry["svg"]; !svg.error()) {
        return artwork.Svg(name, std::string_view(svg.value()));
    }
    if (auto icon = entry["icon"]; !icon.error()) {
        return artwork.Icon(name, std::string_view(icon.value()));
    }
    return artwork.Marker(name, std::string_view(entry["marker"]), ColorOf(entry["color"]));
}

Sprites SpritesOf(element file, const SpriteArtwork& artwork) {
    Sprites sprites;
    for (element entry : file["sprites"].get_array()) {
        engine::Sprite sprite = SpriteFrom(artwork, entry);
        if (!sprites.emplace(sprite.name, sprite).second) {
            throw std::invalid_argument("sprite \"" + sprite.name + "\" is listed twice");
        }
    }
    artwork.KeepSizes();
    return sprites;
}

// One row per element of the array at `key`; lookup tables must not be empty.
template <class Row, class Convert>
std::vector<Row> RowsOf(element file, const char* key, Convert convert, bool lookedUp = true) {
    std::vector<Row> rows;
    for (element entry : file[key].get_array()) {
        try {
            rows.push_back(convert(entry));
        } catch (const std::exception& error) {
            throw std::invalid_argument(std::string(key) + " row " + std::to_string(rows.size()) +
                                        ": " + error.what());
        }
    }
    if (lookedUp && rows.empty()) {
        throw std::invalid_argument(std::string("table ") + key + " is empty");
    }
    return rows;
}

void ReadTables(element file, const Sprites& sprites, AppImageAndColors& theme) {
    theme.warningsTypes = RowsOf<WarningsTypes>(
        file, "warningsTypes",
        [](element row) {
            return WarningsTypes{Kind<API::FirebaseSubscribe>(row["firebaseSubscribe"]),
                                 bool(row["warningsOI"]),
                                 bool(row["warningsQ"]),
                                 bool(row["warningsYellow"]),
                                 bool(row["warningsOrange"]),
                                 bool(row["warningsRed"])};
        },
        false);
    theme.warningsColors = RowsOf<WarningsColors>(file, "warningsColors", [](element row) {
        return WarningsColors{Kind<API::WarningColorsType>(row["warningColors"]),
                              ColorOf(row["color"])};
    });
    theme.warningsImages = RowsOf<WarningsImages>(file, "warningsImages", [&](element row) {
        return WarningsImages{Kind<API::WarningType>(row["warningType"]),
                              SpriteOf(sprites, row["sprite"])};
    });
    theme.eventTypeImages = RowsOf<EventTypeImages>(file, "eventTypeImages", [&](element row) {
        return EventTypeImages{Kind<API::EventType>(row["eventType"]),
                               SpriteOf(sprites, row["sprite"]), SpriteOf(sprites, row["texture"])};
    });
    theme.contactTypes = RowsOf<MajorContactTypes>(file, "contactTypes", [&](element row) {
        return MajorContactTypes{Kind<API::ContactType>(row["contactType"]),
                                 SpriteOf(sprites, row["icon"])};
    });
    theme.textSizes = RowsOf<TextSize>(file, "textSizes", [](element row) {
        return TextSize{Kind<API::TextType>(row["textType"]), int(int64_t(row["sizeText"])),
                        int(int64_t(row["multiplayerText"]))};
    });
    int position = 0;
    theme.languages = RowsOf<LanguageStruct>(file, "languages", [&](element row) {
        return LanguageStruct{Kind<DeviceLanguage>(row["language"]), SpriteOf(sprites, row["flag"]),
                              position++};
    });
}

void ReadValues(element file, const Sprites& sprites, AppImageAndColors& theme) {
    theme.mainColor = ColorOf(file["mainColor"]);
    theme.selectColor = ColorOf(file["selectColor"]);
    theme.oddLine = ColorOf(file["oddLine"]);
    theme.evenLine = ColorOf(file["evenLine"]);
    theme.oddMapLine = ColorOf(file["oddMapLine"]);
    theme.evenMapLine = ColorOf(file["evenMapLine"]);
    theme.delayTime = static_cast<float>(double(file["delayTime"]));
    theme.repeatTimes = static_cast<int>(int64_t(file["repeatTimes"]));
    // The layout-settling sequence ends showing the screen only after an
    // even number of toggles.
    if (theme.repeatTimes < 0 || theme.repeatTimes % 2 != 0) {
        throw std::invalid_argument("repeatTimes must be an even count");
    }
    theme.iconSatellite = SpriteOf(sprites, file["iconSatellite"]);
    theme.iconStreet = SpriteOf(sprites, file["iconStreet"]);
    theme.iconChosenPlace = SpriteOf(sprites, file["iconChosenPlace"]);
    theme.bookStruck.clear();
}

// One entry per member of E, in member order, from the object's key of
// each member's name.
template <NamedEnum E, class Entry, class Convert>
std::vector<Entry> BySheet(element table, Convert convert, size_t skip = 0) {
    std::vector<Entry> entries;
    for (const auto& member : EnumNames<E>::members) {
        if (static_cast<size_t>(member.value) >= skip) {
            entries.push_back(convert(table, member.name));
        }
    }
    return entries;
}

SkinFont FontOf(element table, std::string_view name) {
    element font = table[name];
    return {Text(font["family"]),
            bool(font["bold"]) ? engine::FontStyle::Bold : engine::FontStyle::Normal};
}

void ReadSkin(element file, const Sprites& sprites, UIData& skin) {
    element table = file["skin"];
    // SpriteSheet member 0 means no image, so the sheet starts at member 1.
    skin.spritesheet = BySheet<SpriteSheet, engine::Sprite>(
        file, [&](element, std::string_view name) { return SpriteNamed(sprites, name); }, 1);
    skin.colors = BySheet<ColorSheet, engine::Color>(
        table["colors"],
        [](element colors, std::string_view name) { return ColorOf(colors[name]); });
    skin.fonts = BySheet<FontSheet, SkinFont>(table["fonts"], FontOf);
    skin.fontAssets = BySheet<FontAssetSheet, SkinFont>(table["fontAssets"], FontOf);
    skin.fontSizes =
        BySheet<FontSizes, int>(table["fontSizes"], [](element sizes, std::string_view name) {
            return static_cast<int>(int64_t(sizes[name]));
        });
}

}  // namespace

void ThemeFile::Read(const std::filesystem::path& file, const std::filesystem::path& glyphFolder,
                     AppImageAndColors& theme, UIData& skin) {
    try {
        simdjson::dom::parser parser;
        element root = parser.load(file.string());
        const Sprites sprites = SpritesOf(root, ArtworkOf(root, file.parent_path(), glyphFolder));
        ReadTables(root, sprites, theme);
        ReadValues(root, sprites, theme);
        ReadSkin(root, sprites, skin);
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

void ThemeFile::ReadAtStart(AppImageAndColors& theme, UIData& skin) {
    Read(platform::Assets::Path("theme.json"),
         platform::Services::GetStorage().TemporaryCachePath() / "theme-glyphs", theme, skin);
}

}  // namespace halden
