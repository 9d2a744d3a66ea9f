// Draws the booklets' covers and pages as vector pictures (SVG files) in the
// current language: coloured bands and circles, pictograms of the icon font
// and the advice text, laid out by the same Pango layouts the engine draws
// text with. The texts of a page are exposed with their boxes so that the
// fit of every text can be checked in every language.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "screens/BookMenuContent.h"

namespace halden {

class BookMenuPainter {
  public:
    static constexpr float kPageWidth = 1000;
    static constexpr float kPageHeight = 1414;

    using Lookup = std::function<std::string(std::string_view key)>;

    struct TextBox {
        std::string text;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        int size = 40;
        engine::FontStyle style = engine::FontStyle::Normal;
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        engine::Color color;
        bool icon = false;
    };

    // The texts and pictograms of a page (0 the cover), in their boxes.
    static std::vector<TextBox> Texts(const BookMenuContent::Booklet& booklet, int page,
                                      const Lookup& lookup);
    // True when the text, wrapped at its box's width, stays inside the box
    // and no word of it is wider than the box.
    static bool Fits(const TextBox& box);
    // The node and file name of a page's picture.
    static std::string PictureName(API::PanfletType type, int page);
    // The picture of a page as `folder` stores it.
    static engine::Sprite Stored(API::PanfletType type, int page,
                                 const std::filesystem::path& folder);
    // Writes the page's picture, with its texts (see Texts), into `folder`
    // and returns it as a sprite. Safe on any thread: it reads no setting.
    static engine::Sprite Paint(const BookMenuContent::Booklet& booklet, int page,
                                const std::filesystem::path& folder,
                                const std::vector<TextBox>& texts);

    // Gives a text the look of a box.
    static void Describe(const TextBox& box, engine::Text& text);
};

}  // namespace halden
