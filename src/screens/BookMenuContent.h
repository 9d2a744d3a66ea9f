// What the booklets say and show: for each booklet its colour, the
// pictogram of its cover and, per page, the pictogram of the page and of
// each piece of advice. The words themselves are translation keys built
// from the booklet's member name, so the pages follow the app's language:
// BOOK_<member>_TITLE for the cover, BOOK_<member>_<page>_TITLE and
// BOOK_<member>_<page>_<item> for the pages (pages and items from 1).
#pragma once

#include <string>
#include <vector>

#include "data/API.h"
#include "engine/Color.h"

namespace halden {

class BookMenuContent {
  public:
    struct Page {
        char32_t glyph;
        std::vector<char32_t> items;  // one pictogram per piece of advice
    };
    struct Booklet {
        API::PanfletType type;
        engine::Color color;
        char32_t coverGlyph;
        std::vector<Page> pages;
    };

    // The eight booklets, in the order of the row.
    static const std::vector<Booklet>& Booklets();
    // Null for `none` or a value outside the table.
    static const Booklet* Find(API::PanfletType type);

    static std::string CoverTitleKey(API::PanfletType type);
    static std::string PageTitleKey(API::PanfletType type, int page);
    static std::string ItemKey(API::PanfletType type, int page, int item);
    // Shared by every booklet.
    static constexpr const char* kSubtitleKey = "BOOK_SUBTITLE";
    static constexpr const char* kEmergencyKey = "BOOK_EMERGENCY";
};

}  // namespace halden
