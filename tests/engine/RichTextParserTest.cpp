// The rich-text markup on a table of inputs: known tags become styles,
// everything else (unknown or malformed tags, a lone '<', '&') is text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PangoMarkup.h"
#include "engine/RichText.h"
#include "engine/RichTextParser.h"

namespace halden::engine {
namespace {

// Feeds markup to the parser and compares the resulting runs with expected ones built by the small
// helpers, which leave colour and size empty unless asked for. The parser cases are rows of one
// table, all run through a single parameterised test. The later tests take the longer path, from
// SetText on a RichText or Text to the runs, the plain text and the Pango markup. There
// PangoMarkup::IsValid judges the result, so that text from outside cannot break the markup it is
// placed in.
TextRun Run(std::string text, bool bold, bool italic, std::optional<Color> color = std::nullopt,
            std::optional<int> size = std::nullopt) {
    return TextRun{std::move(text), bold, italic, color, size};
}
TextRun Plain(std::string text) {
    return Run(std::move(text), false, false);
}
TextRun Bold(std::string text) {
    return Run(std::move(text), true, false);
}
TextRun Italic(std::string text) {
    return Run(std::move(text), false, true);
}
TextRun Colored(std::string text, Color color) {
    return Run(std::move(text), false, false, color);
}
TextRun Sized(std::string text, int size) {
    return Run(std::move(text), false, false, std::nullopt, size);
}

struct ParseCase {
    std::string markup;
    std::vector<TextRun> runs;
};

class RichTextParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParserTest, ParsesIntoRuns) {
    // ParseCase has no printer, so gtest would show a failing row as raw bytes; the streamed
    // markup tells which row it was.
    EXPECT_EQ(RichTextParser::Parse(GetParam().markup), GetParam().runs) << GetParam().markup;
}

// Hex channels are divided by 255, and six digits without an alpha pair mean alpha 1.
const Color kRed{1, 0, 0, 1};

// Empty markup gives no run at all, not one empty run. Neighbouring text of one style forms a
// single run, even across a br or a rejected tag. A '<' that opens no known tag is kept and
// reading goes on right behind it: in "<<<b>x" two stay text and the third opens the bold tag. A
// closing tag whose opening was rejected is text as well, as in the color=red row. Entities are
// not decoded on the way in.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParserTest,
    ::testing::Values(
        ParseCase{"", {}}, ParseCase{"plain", {Plain("plain")}},
        ParseCase{"a <b>bold</b> word", {Plain("a "), Bold("bold"), Plain(" word")}},
        ParseCase{"<i>it</i>", {Italic("it")}},
        ParseCase{"<b><i>both</i></b>", {Run("both", true, true)}},
        ParseCase{"<color=#FF0000>red</color>", {Colored("red", kRed)}},
        ParseCase{"<color=\"#FF0000\">red</color>", {Colored("red", kRed)}},
        ParseCase{"<color=#00FF0080>half</color>", {Colored("half", {0, 1, 0, 128 / 255.0f})}},
        ParseCase{"<size=48>big</size> small", {Sized("big", 48), Plain(" small")}},
        ParseCase{"one<br>two\nthree", {Plain("one\ntwo\nthree")}},
        // Unbalanced: an open tag lasts to the end, a lone closing tag is text.
        ParseCase{"<b>open to the end", {Bold("open to the end")}},
        ParseCase{"stray</b> close", {Plain("stray</b> close")}},
        ParseCase{"<b>x</i></b>", {Bold("x</i>")}},
        // Unknown and malformed tags are text.
        ParseCase{"<u>under</u>", {Plain("<u>under</u>")}},
        ParseCase{"<color=red>x</color>", {Plain("<color=red>x</color>")}},
        ParseCase{"<color=#GG0000>x", {Plain("<color=#GG0000>x")}},
        ParseCase{"<size=abc>x", {Plain("<size=abc>x")}},
        ParseCase{"<size=-3>x", {Plain("<size=-3>x")}},
        ParseCase{"<script>alert(1)</script>", {Plain("<script>alert(1)</script>")}},
        // Literal characters from outside.
        ParseCase{"1 < 2 & 3 > 2", {Plain("1 < 2 & 3 > 2")}},
        ParseCase{"a<<b>c</b>", {Plain("a<"), Bold("c")}},
        ParseCase{"ends with <", {Plain("ends with <")}}, ParseCase{"<<<<", {Plain("<<<<")}},
        ParseCase{"<<<b>x", {Plain("<<"), Bold("x")}},
        ParseCase{"a < b <i>c</i> < d", {Plain("a < b "), Italic("c"), Plain(" < d")}},
        ParseCase{"<b>x</b> < y", {Bold("x"), Plain(" < y")}},
        ParseCase{"&amp; stays &amp;", {Plain("&amp; stays &amp;")}}));

TEST(RichTextTest, MarkupEscapesEveryCharacterOfTheText) {
    RichText text;
    text.SetText("Tom & Jerry <3 <b>bold</b> <span foo='x'>");
    const std::string markup = text.ToPangoMarkup();
    EXPECT_TRUE(PangoMarkup::IsValid(markup)) << markup;
    // The b pair is consumed as styling, while the unknown span and the lone '<' stay in what the
    // reader sees.
    EXPECT_EQ(text.PlainText(), "Tom & Jerry <3 bold <span foo='x'>");
    EXPECT_NE(markup.find("Tom &amp; Jerry &lt;3 "), std::string::npos) << markup;
    EXPECT_NE(markup.find("font_weight=\"bold\""), std::string::npos) << markup;
}

// Runs, PlainText and ToPangoMarkup are each called before and after the second SetText, so a
// result held over from the first text would show in any of them.
TEST(RichTextTest, AChangedTextIsReadAgain) {
    RichText text;
    text.SetText("<b>one</b>");
    EXPECT_EQ(text.Runs(), std::vector<TextRun>{Bold("one")});
    EXPECT_EQ(text.PlainText(), "one");
    EXPECT_EQ(text.ToPangoMarkup(), PangoMarkup::FromRuns({Bold("one")}));
    text.SetText("<i>two</i>");
    EXPECT_EQ(text.Runs(), std::vector<TextRun>{Italic("two")});
    EXPECT_EQ(text.PlainText(), "two");
    EXPECT_EQ(text.ToPangoMarkup(), PangoMarkup::FromRuns({Italic("two")}));
}

TEST(RichTextTest, PlainTextMarkupIsAlwaysValid) {
    for (const std::string raw : {"<b>", "&", "a</span>b", "<<>>", "\xc3\xa7\xc3\xa3o"}) {
        Text text;
        text.SetText(raw);
        EXPECT_TRUE(PangoMarkup::IsValid(text.ToPangoMarkup())) << raw;
        EXPECT_EQ(text.PlainText(), raw);
    }
    // Proves that IsValid can refuse markup; without this the checks above could pass for nothing.
    EXPECT_FALSE(PangoMarkup::IsValid("<b>unclosed"));
    Text broken;
    // The bytes FF and FE cannot occur in UTF-8. The NUL is appended as a char, because inside the
    // literal it would end the string there.
    broken.SetText(std::string("bad \xff\xfe byte <i>") + '\0' + "end");
    EXPECT_TRUE(PangoMarkup::IsValid(broken.ToPangoMarkup()));
    // "end" follows the escaped tag directly, so the NUL is dropped and the text behind it is not
    // cut off.
    EXPECT_NE(broken.ToPangoMarkup().find("&lt;i&gt;end"), std::string::npos);
}

}  // namespace
}  // namespace halden::engine
