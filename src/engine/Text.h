// A plain text in its rectangle: font family, size in reference units,
// style, colour, alignment and wrapping. Every character shows as written.
#pragma once

#include <string>

#include "engine/Graphic.h"
#include "engine/TextAnchor.h"
#include "engine/Vector2.h"

namespace halden::engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
enum class TextWrap { Wrap, Overflow };

class Text : public Graphic {
  public:
    static constexpr const char* kDefaultFont = "Roboto";
    static constexpr const char* kIconFont = "Material Design Icons";

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    const std::string& FontFamily() const { return fontFamily_; }
    void SetFontFamily(std::string family) { fontFamily_ = std::move(family); }
    FontStyle Style() const { return style_; }
    void SetStyle(FontStyle style) { style_ = style; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    TextWrap Wrap() const { return wrap_; }
    void SetWrap(TextWrap wrap) { wrap_ = wrap; }

    // The text as the reader sees it, without markup.
    virtual std::string PlainText() const { return text_; }
    // The text as Pango markup, every character of the text escaped.
    virtual std::string ToPangoMarkup() const;

    // The size the text takes when laid out `width` units wide (unbroken
    // lines for a negative width), measured through Pango as it is drawn;
    // nothing for an empty text.
    // The last answer for unbroken lines and the last for a width are kept
    // until the text or its look changes.
    Vector2 Measure(float width) const;

  private:
    std::string text_;
    int fontSize_ = 36;
    std::string fontFamily_ = kDefaultFont;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    TextWrap wrap_ = TextWrap::Wrap;

    struct Measured {
        std::string text;
        int fontSize = 0;
        std::string fontFamily;
        FontStyle style = FontStyle::Normal;
        TextWrap wrap = TextWrap::Wrap;
        float width = 0;
    };
    struct CachedMeasure {
        bool valid = false;
        Measured key;
        Vector2 size;
    };
    mutable CachedMeasure cache_[2];  // unbroken, wrapped
};

}  // namespace halden::engine
