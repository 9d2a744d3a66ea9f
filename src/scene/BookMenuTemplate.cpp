// The node tree of the booklets screen.
#include "scene/BookMenuTemplate.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Mask.h"
#include "engine/Text.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "screens/BookMenuContent.h"
#include "screens/BookMenuPainter.h"
#include "screens/PafletObject.h"
#include "shell/AppImageAndColors.h"
#include "shell/Header.h"
#include "text/EnumNames.h"
#include "text/TranslateText.h"
#include "widgets/BigImage.h"
#include "widgets/ZoomPitch.h"

namespace halden {

namespace {

using engine::AnimatedProperty;
using engine::Node;
using engine::TextAnchor;

// The row: one booklet (or page) in view at a time, the next peeking in.
constexpr float kRowTop = 130;
constexpr float kItemWidth = 820;
// Follows the page's proportions, so a picture that keeps its aspect fills the item without empty
// bands.
constexpr float kItemHeight =
    kItemWidth * BookMenuPainter::kPageHeight / BookMenuPainter::kPageWidth;
constexpr float kGap = 40;
constexpr float kSide = (1080 - kItemWidth) / 2;
// The distance between the left edges of neighbours: 820 + 40 = 860. With one item centred at 130,
// the next starts at 990 and shows 90 of the 1080 units.
constexpr float kStride = kItemWidth + kGap;
// Half each clip fades the old row out, the other half the new one in.
constexpr float kClipHalf = 0.2f;
// The picture in the viewer at scale 1: at the opening zoom it fills the
// screen's width.
constexpr float kPictureWidth = 430;
constexpr float kPictureHeight =
    kPictureWidth * BookMenuPainter::kPageHeight / BookMenuPainter::kPageWidth;
constexpr float kFade = 0.25f;

// One item gives 260 + 820 = 1080, exactly the viewport, so there is nothing to scroll; eight give
// 260 + 6560 + 280 = 7100. The count becomes a float before the subtraction, so zero items can't
// wrap around.
float RowWidth(size_t items) {
    const auto n = static_cast<float>(items);
    return 2 * kSide + n * kItemWidth + (n - 1) * kGap;
}

// Names both the group's node and the clip tracks that address it, so the two have to use the same
// string.
std::string PagesName(API::PanfletType type) {
    return "Pages_" + std::string(NameOf(type));
}

// One group of the row (the covers, or one booklet's pages); only the group
// in use is active, so the row is as wide as what it shows.
Node& RowGroup(Node& content, const std::string& name, size_t items, bool shown) {
    Node& group = content.CreateChild(name);
    // The items are placed by hand and not by a layout, so the group has to state its width itself
    // for the content's layout and size fitter to work with.
    group.AddComponent<engine::LayoutElement>().preferredWidth = RowWidth(items);
    auto& fade = group.AddComponent<engine::CanvasGroup>();
    // Alpha and the active flag start as the opening clips expect them: the covers at 1 and
    // active, the pages at 0 and inactive.
    fade.SetAlpha(shown ? 1.0f : 0.0f);
    group.SetActive(shown);
    return group;
}

// Page 0 stands for the cover. The slot is the place within the group: the booklet's index among
// the covers, and page - 1 among the pages.
void BuildItem(Node& group, BookMenu& screen, API::PanfletType type, int page, size_t slot) {
    engine::Button& button = UiFactory::ButtonPanel(group, BookMenuPainter::PictureName(type, page),
                                                    engine::Color::White());
    Node& node = button.GetNode();
    // Slot 2, for example, starts at 130 + 2 * 860 = 1850.
    UiFactory::Box(node, kSide + static_cast<float>(slot) * kStride, 0, kItemWidth, kItemHeight);
    auto& image = *node.GetComponent<engine::Image>();
    image.SetPreserveAspect(true);
    auto& paflet = node.AddComponent<PafletObject>();
    paflet.isCover = page == 0;
    paflet.pafletImage = &image;
    paflet.panflet = type;
    paflet.page = page;
    button.onClick.AddListener([&paflet] { paflet.Press_Image(); });
    // Inactive pages are registered too. The list holds the covers first, then the pages booklet
    // by booklet.
    screen.paflets.push_back(&paflet);
}

// Fades `from` out and `to` in, switching which one is active halfway,
// where the row is asked to slide.
engine::AnimationClip SwapClip(const std::string& name, const std::string& from,
                               const std::string& to, const char* slide) {
    engine::AnimationClip clip(name, 2 * kClipHalf);
    clip.AddTrack(from, AnimatedProperty::Alpha, {{0, 1}, {kClipHalf, 0}});
    clip.AddTrack(from, AnimatedProperty::Active, {{0, 1}, {kClipHalf, 0}});
    clip.AddTrack(to, AnimatedProperty::Active, {{0, 0}, {kClipHalf, 1}});
    // The middle key keeps the new row at 0 until halfway. With a straight ramp from 0 to 1 it
    // would already be at half strength when it becomes active at 0.2 s.
    clip.AddTrack(to, AnimatedProperty::Alpha, {{0, 0}, {kClipHalf, 0}, {2 * kClipHalf, 1}});
    // At this moment both rows have alpha 0, so the row's change of position isn't seen. The name
    // has to match one of the handlers registered in BuildRow.
    clip.AddEvent(kClipHalf, slide);
    return clip;
}

void BuildRow(Node& area, BookMenu& screen) {
    engine::Image& viewport = UiFactory::Panel(area, "BookRow", engine::Color::Clear());
    UiFactory::Box(viewport.GetNode(), 0, kRowTop, 1080, kItemHeight);
    // The panel is there to give the mask its shape and is not drawn itself.
    viewport.GetNode().AddComponent<engine::Mask>().SetShowMaskGraphic(false);
    auto& scroll = viewport.GetNode().AddComponent<engine::ScrollRect>();
    scroll.vertical = false;

    Node& content = viewport.GetNode().CreateChild("BookContent");
    // The starting width suits the covers; afterwards the size fitter follows the group that is
    // active.
    UiFactory::Box(content, 0, 0, RowWidth(BookMenuContent::Booklets().size()), kItemHeight);
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    // Keeps the groups at their preferred width instead of stretching them into spare room.
    row.childForceExpandWidth = false;
    content.AddComponent<engine::ContentSizeFitter>().horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content;
    scroll.viewport = &viewport.GetNode();
    // Sits on the content node because the clips' tracks name its children, "Covers" and the page
    // groups.
    auto& clips = content.AddComponent<engine::Animation>();
    clips.AddEventHandler("Set_FirstPage", [&screen] { screen.Set_FirstPage(); });
    clips.AddEventHandler("Go_ToLastBook", [&screen] { screen.Go_ToLastBook(); });

    const auto& booklets = BookMenuContent::Booklets();
    Node& covers = RowGroup(content, "Covers", booklets.size(), true);
    for (size_t i = 0; i < booklets.size(); ++i) {
        BuildItem(covers, screen, booklets[i].type, 0, i);
    }
    for (const BookMenuContent::Booklet& booklet : booklets) {
        const std::string pages = PagesName(booklet.type);
        Node& group = RowGroup(content, pages, booklet.pages.size(), false);
        // Counts from 1, since 0 would mark the item as a cover; the slot is one less, so the
        // first page starts at the left.
        for (size_t page = 1; page <= booklet.pages.size(); ++page) {
            BuildItem(group, screen, booklet.type, static_cast<int>(page), page - 1);
        }
        const std::string member(NameOf(booklet.type));
        // A clip is found by the type's name plus "Open" or "Close". Closing is the same swap with
        // the groups exchanged, but with the event that returns to the booklet's cover.
        clips.AddClip(SwapClip(member + "Open", "Covers", pages, "Set_FirstPage"));
        clips.AddClip(SwapClip(member + "Close", pages, "Covers", "Go_ToLastBook"));
    }
    screen.areaContent = &content;
    screen.animationController = &clips;
}

void BuildTitleAndHint(Node& area, const Palette& palette) {
    engine::Text& title = UiFactory::Label(area, "BookTitle", "", 52, palette.Main());
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), 60, 20, 960, 100);
    title.GetNode().AddComponent<TranslateText>().translationTag = "FOOTER_BOOKS";
    engine::Text& hint = UiFactory::Label(area, "BookHint", "", 34, palette.Muted());
    // The hint takes what is left below the row: it starts 20 under the items and ends at 1510, so
    // taller items leave it less height.
    UiFactory::Box(hint.GetNode(), 60, kRowTop + kItemHeight + 20, 960,
                   1530 - (kRowTop + kItemHeight + 20) - 20);
    hint.GetNode().AddComponent<TranslateText>().translationTag = "BOOK_HINT";
}

void BuildViewer(Node& root, BookMenu& screen, const Palette& palette) {
    Node& node = root.CreateChild("ImageViewer");
    UiFactory::Fill(node);
    auto& group = node.AddComponent<engine::CanvasGroup>();
    // Matches the start of "ShowBigImage". Without the raycast setting, the invisible viewer would
    // take the touches meant for the row beneath it.
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& clips = node.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::FadeWithTouch("ShowBigImage", 0, 1, kFade));
    clips.AddClip(UiFactory::FadeWithTouch("HideBigImage", 1, 0, kFade));
    BigImage& viewer = node.AddComponent<BigImage>();
    viewer.bigImageAnimation = &clips;
    viewer.bigImageCanvasGroup = &group;

    engine::Image& veil =
        UiFactory::Panel(node, "Viewport", engine::Color{0.05f, 0.06f, 0.08f, 0.94f});
    UiFactory::Fill(veil.GetNode());
    // Cuts the picture to the viewport when it is zoomed beyond it. Here the mask's graphic stays
    // visible, unlike the row's, because it is the dark backdrop.
    veil.GetNode().AddComponent<engine::Mask>();
    ZoomPitch& zoom = veil.GetNode().AddComponent<ZoomPitch>();
    engine::Image& picture = UiFactory::Panel(veil.GetNode(), "Picture", engine::Color::White());
    UiFactory::Centred(picture.GetNode(), kPictureWidth, kPictureHeight);
    picture.SetPreserveAspect(true);
    zoom.content = &picture.GetNode();
    zoom.viewport = &veil.GetNode();
    viewer.zoomPitch = &zoom;
    viewer.image = &picture;

    engine::Animation& spinner = UiFactory::Spinner(
        node, "Loading", palette.Picture(SpriteSheet::loading), engine::Color::White(), 160);
    UiFactory::Centred(spinner.GetNode(), 160, 160);
    spinner.Play("Loading");
    spinner.GetNode().SetActive(false);
    // The viewer gets the spinner's node and not its animation, so it can switch the whole
    // indicator on and off.
    viewer.loading = &spinner.GetNode();

    engine::Button& close = UiFactory::ButtonPanel(node, "CloseButton", palette.Main());
    UiFactory::Box(close.GetNode(), 920, 40, 130, 130);
    UiFactory::Fill(
        UiFactory::Icon(close.GetNode(), "Icon", 0xF156, 76, engine::Color::White()).GetNode());
    close.onClick.AddListener([&viewer] { viewer.Hide(); });
    screen.bigImage = &viewer;
}

}  // namespace

// The content moves left to bring later covers into view, so positions are zero or negative: index
// 2 gives -1720. The side margin is left out because at 0 the first cover is already centred. An
// unknown type also gives 0, the first cover's position.
float BookMenuTemplate::CoverPosition(API::PanfletType type) {
    const auto& booklets = BookMenuContent::Booklets();
    for (size_t i = 0; i < booklets.size(); ++i) {
        if (booklets[i].type == type) {
            return -static_cast<float>(i) * kStride;
        }
    }
    return 0;
}

engine::Template<BookMenu> BookMenuTemplate::Make(const SceneContext& context) {
    // Cleared first, so that calling Make again doesn't add each booklet a second time.
    context.theme.bookStruck.clear();
    for (const BookMenuContent::Booklet& booklet : BookMenuContent::Booklets()) {
        context.theme.bookStruck.push_back({booklet.type, CoverPosition(booklet.type)});
    }
    // The builder keeps the context by reference, so the context has to outlive the template. The
    // theme's positions above are filled by Make itself and don't wait for a screen to be built.
    return engine::Template<BookMenu>("BookMenu", [&context](Node& root) -> BookMenu& {
        const Palette palette(context.theme, context.skin);
        root.AddComponent<engine::Canvas>();
        BookMenu& screen = root.AddComponent<BookMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        Node& area = MainScreenFrame::Build(root, screen, context);
        BuildTitleAndHint(area, palette);
        BuildRow(area, screen);
        // Reads the header, so it has to come after the frame has been built.
        screen.backButton = screen.header->backButton;
        // Placed under the root and not in the area, so it can cover the header and footer as
        // well.
        BuildViewer(root, screen, palette);
        MainScreenFrame::Finish(root, screen, context);
        return screen;
    });
}

}  // namespace halden
