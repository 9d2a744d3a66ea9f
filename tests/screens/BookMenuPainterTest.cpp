// The booklets' pictures in the four languages of the app: every text of
// every cover and page has a translation in each language and fits its box
// there, every booklet has four to six pages, and a painted picture is an
// SVG of the page's size that the picture reader opens.
#include "screens/BookMenuPainter.h"

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/GObjectPtr.h"
#include "platform/Assets.h"
#include "support/TemporaryFolder.h"
#include "text/EnumNames.h"
#include "text/TranslationFixture.h"

namespace halden {
namespace {

// The tests check the booklets against the app's real translation table, which the constructor
// loads from translations.csv. In() wraps that table as a lookup for one language, Texts() uses
// the lookup to lay out a page's boxes, and those boxes are then measured with Fits() or handed to
// Paint().
class BookMenuPainterTest : public testing::TranslationFixture {
  protected:
    Translate* table = nullptr;

    BookMenuPainterTest() {
        std::ifstream file(platform::Assets::Path("translations.csv"));
        // The stream buffer iterators copy the file unchanged, line breaks included; `{}` is the
        // end iterator.
        table = &Create(std::string(std::istreambuf_iterator<char>(file), {}));
    }

    // An absent key and an empty translation both come back as "missing <key>", a marker that the
    // fit test looks for. The lambda keeps `this`, so it must not outlive the fixture.
    BookMenuPainter::Lookup In(DeviceLanguage language) const {
        return [this, language](std::string_view key) {
            const auto found = table->translations.find({std::string(key), language});
            return found == table->translations.end() || found->second.empty()
                       ? "missing " + std::string(key)
                       : found->second;
        };
    }
};

TEST_F(BookMenuPainterTest, EveryTextOfEveryPageFitsItsBoxInEveryLanguage) {
    int checked = 0;
    for (DeviceLanguage language : table->appLanguages) {
        for (const BookMenuContent::Booklet& booklet : BookMenuContent::Booklets()) {
            // Page 0 is the cover and the inner pages count from 1, hence `<=`: a booklet with
            // four pages gives the five pictures 0 to 4.
            for (int page = 0; page <= static_cast<int>(booklet.pages.size()); ++page) {
                for (const BookMenuPainter::TextBox& box :
                     BookMenuPainter::Texts(booklet, page, In(language))) {
                    const std::string where = std::string(NameOf(language)) + " " +
                                              BookMenuPainter::PictureName(booklet.type, page);
                    EXPECT_EQ(box.text.find("missing "), std::string::npos)
                        << where << ": " << box.text;
                    EXPECT_FALSE(box.text.empty()) << where;
                    EXPECT_TRUE(BookMenuPainter::Fits(box)) << where << ": " << box.text;
                    ++checked;
                }
            }
        }
    }
    // Keeps the loops from passing on nothing: four languages, eight booklets, at least five
    // pictures each and three texts a picture make 480, and more than that must have been checked.
    EXPECT_GT(checked, 4 * 8 * 5 * 3);
}

TEST_F(BookMenuPainterTest, ATextLongerThanItsBoxOrAWordWiderThanItDoesNotFit) {
    BookMenuPainter::TextBox box{"Short advice.", 0, 0, 400, 100, 40};
    EXPECT_TRUE(BookMenuPainter::Fits(box));
    box.text = "One line, then another, then a third and a fourth: far more than two lines.";
    EXPECT_FALSE(BookMenuPainter::Fits(box));
    box.text = "Donaudampfschifffahrtsgesellschaftskapitän";
    // With the height raised to 1000, lack of lines can no longer be the reason, so only the width
    // can reject this single word.
    box.height = 1000;
    EXPECT_FALSE(BookMenuPainter::Fits(box)) << "a word broken in two is cut off";
}

TEST_F(BookMenuPainterTest, EveryBookletHasACoverAndFourToSixPagesOfThreeOrFourAdvices) {
    ASSERT_EQ(BookMenuContent::Booklets().size(), 8u);
    // The cast relies on the booklet types having the values 1 to 8 without a gap.
    for (int t = 1; t <= 8; ++t) {
        const BookMenuContent::Booklet* booklet =
            BookMenuContent::Find(static_cast<API::PanfletType>(t));
        ASSERT_NE(booklet, nullptr) << t;
        EXPECT_GE(booklet->pages.size(), 4u);
        EXPECT_LE(booklet->pages.size(), 6u);
        for (const BookMenuContent::Page& page : booklet->pages) {
            EXPECT_GE(page.items.size(), 3u);
            EXPECT_LE(page.items.size(), 4u);
        }
    }
    EXPECT_EQ(BookMenuContent::Find(API::PanfletType::none), nullptr);
}

TEST_F(BookMenuPainterTest, APaintedPageIsAnSvgOfThePageSize) {
    test::TemporaryFolder folder;
    const BookMenuContent::Booklet& booklet = *BookMenuContent::Find(API::PanfletType::Floods);
    // One cover and one inner page, since their names are formed differently: only the inner page
    // carries its number.
    for (int page : {0, 2}) {
        const engine::Sprite sprite = BookMenuPainter::Paint(
            booklet, page, folder / "pt",
            BookMenuPainter::Texts(booklet, page, In(DeviceLanguage::Portuguese)));
        EXPECT_EQ(sprite.name, page == 0 ? "BookCover_Floods" : "BookPage_Floods_2");
        // GLib requires the error pointer to be null before the call.
        GError* error = nullptr;
        // The smart pointer takes over the reference that the new handle comes with.
        engine::GObjectPtr<RsvgHandle> svg(rsvg_handle_new_from_file(sprite.path.c_str(), &error));
        ASSERT_NE(svg, nullptr) << (error ? error->message : "");
        gdouble width = 0;
        gdouble height = 0;
        // This returns false when the SVG's size cannot be turned into pixels, for example when it
        // is given in percentages. Stopping here avoids comparing the two zeros.
        ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &width, &height));
        EXPECT_DOUBLE_EQ(width, BookMenuPainter::kPageWidth);
        EXPECT_DOUBLE_EQ(height, BookMenuPainter::kPageHeight);
    }
}

TEST_F(BookMenuPainterTest, AnUnwritableCacheOnlyWarnsAndStillNamesThePicture) {
    test::TemporaryFolder folder;
    const BookMenuContent::Booklet& booklet = *BookMenuContent::Find(API::PanfletType::Drought);
    const auto english = In(DeviceLanguage::English);
    // A plain file stands where the cache folder's parent should be, so the folder cannot be
    // created whatever rights the test runs with. The temporary stream closes the file at the end
    // of the statement.
    std::ofstream(folder / "plain-file") << "x";
    // Cleared just before Paint, so the single line expected below can only be its warning.
    log.Clear();
    const engine::Sprite sprite = BookMenuPainter::Paint(
        booklet, 1, folder / "plain-file" / "en", BookMenuPainter::Texts(booklet, 1, english));
    EXPECT_EQ(sprite.name, "BookPage_Drought_1");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be stored"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace halden
