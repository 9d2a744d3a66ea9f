// The node tree of the date and time picker.
#include "scene/VellCalendarTemplate.h"

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "text/CompositeFormat.h"
#include "text/TranslateText.h"
#include "widgets/ListView.h"
#include "widgets/VellCalendar.h"
#include "widgets/VellCalendarHeader.h"
#include "widgets/VellCalendarLayoutGroup.h"
#include "widgets/VellDay.h"
#include "widgets/VellMonth.h"
#include "widgets/VellTimer.h"
#include "widgets/VellTimerChild.h"
#include "widgets/VellYear.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the picker as one tree and wires it to a VellCalendar. Build makes the root, its clips
// and the calendar component first, because the helpers store pointers to what they make in that
// component and their listeners call back into it. The day, month, year and time panels lie on top
// of one another in one area of the card, and each has a canvas group and clips to show or hide
// it. A tap goes from a button to its cell, header or timer component. Closing has two stages: the
// footer calls Hide, and an event at the end of the fade calls Close.
constexpr float kCardWidth = 980;
constexpr float kInnerWidth = 940;
constexpr float kHeaderHeight = 150;
constexpr float kWeekdayHeight = 70;
// Neighbouring cells overlap by one unit so that they share a border. Seven columns across 940
// give cells of 939 / 7 + 1 = 135.14; six square rows of that side, less the five overlaps, come
// to 805.86.
constexpr float kDayGridHeight = 6 * ((kInnerWidth - 1) / 7 + 1) - 5;
constexpr float kPanelsHeight = kWeekdayHeight + kDayGridHeight;
constexpr float kFooterHeight = 130;  // the close button a finger high
// 150 + 875.86 + 130 + 20 = 1175.86, where the last 20 is a gap of 10 above the footer and 10
// below it.
constexpr float kCardHeight = kHeaderHeight + kPanelsHeight + kFooterHeight + 20;
constexpr float kListEntry = 100;

// Made once in Build and lent to the panel builders by reference. It ends when Build returns, so a
// callback that can run later needs its own copy of the palette.
struct Looks {
    Palette palette;
    engine::Color lines;  // the one-unit borders between cells
};

// A selected cell is white on the main colour, an unselected one is ink on white, and the third
// kind is muted text on a fixed pale grey that doesn't follow the palette. The initialisers have
// to stay in the order in which the struct declares its fields.
VellCalendar::CalendarColors ColorsOf(const Palette& palette) {
    return {.selectColorBackgroud = palette.Main(),
            .notSelectColorBackgroud = engine::Color::White(),
            .otherColorBackgroud = {0.94f, 0.95f, 0.96f, 1},
            .selectColorText = engine::Color::White(),
            .notSelectColorText = palette.Ink(),
            .otherColorText = palette.Muted()};
}

// The glyph's node is stretched over the button, so it follows the rectangle the caller gives the
// button afterwards.
engine::Button& IconButton(Node& parent, const char* name, char32_t glyph,
                           const engine::Color& fill, const engine::Color& ink) {
    engine::Button& button = UiFactory::ButtonPanel(parent, name, fill);
    UiFactory::Fill(UiFactory::Icon(button.GetNode(), "Icon", glyph, 80, ink).GetNode());
    return button;
}

// The bar is split into a square of 150 at either end and a middle button of 980 - 2 * 150 = 680,
// so the three touch areas meet without overlapping. The header component sits on the bar, and the
// listeners hold a reference to it, so it has to live as long as the buttons do.
void BuildHeader(Node& card, VellCalendar& calendar, const Palette& palette) {
    engine::Image& bar = UiFactory::Panel(card, "CalendarHeader", palette.Main());
    UiFactory::Box(bar.GetNode(), 0, 0, kCardWidth, kHeaderHeight);
    auto& header = bar.GetNode().AddComponent<VellCalendarHeader>();
    calendar.VellCalendarHeader = &header;

    engine::Button& left = IconButton(bar.GetNode(), "CalendarLeft", 0xF141, engine::Color::Clear(),
                                      engine::Color::White());
    UiFactory::Box(left.GetNode(), 0, 0, kHeaderHeight, kHeaderHeight);
    left.onClick.AddListener([&header] { header.Press_Left(); });
    header.leftButton = &left;

    engine::Button& center =
        UiFactory::ButtonPanel(bar.GetNode(), "CalendarCenter", engine::Color::Clear());
    UiFactory::Box(center.GetNode(), kHeaderHeight, 0, kCardWidth - 2 * kHeaderHeight,
                   kHeaderHeight);
    engine::RichText& label = UiFactory::RichLabel(
        center.GetNode(), "Label", 52, engine::Color::White(), TextAnchor::MiddleCenter);
    UiFactory::Fill(label.GetNode());
    center.onClick.AddListener([&header] { header.Press_Center(); });
    header.centerButton = &center;
    header.text = &label;

    engine::Button& right = IconButton(bar.GetNode(), "CalendarRight", 0xF142,
                                       engine::Color::Clear(), engine::Color::White());
    UiFactory::Box(right.GetNode(), kCardWidth - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
    right.onClick.AddListener([&header] { header.Press_Right(); });
    header.rightButton = &right;
}

// A panel of the card, put away until its clip or the picker shows it.
Node& Panel(Node& panels, const char* name, engine::CanvasGroup*& group,
            engine::Animation*& clips) {
    // `group` and `clips` refer to the calendar's own pointers, so assigning them here is what
    // hands the panel's parts to the calendar. The node itself stays active; the group is what
    // puts the panel away.
    Node& panel = panels.CreateChild(name);
    UiFactory::Fill(panel);
    group = &panel.AddComponent<engine::CanvasGroup>();
    VellCalendar::Set_Menus(*group, false);
    clips = &panel.AddComponent<engine::Animation>();
    clips->AddClip(UiFactory::FadeWithTouch("Show", 0, 1, VellCalendarTemplate::kClip));
    clips->AddClip(UiFactory::FadeWithTouch("Hide", 1, 0, VellCalendarTemplate::kClip));
    return panel;
}

// The image behind the cells is painted in `lines`, and the cells leave a thin strip of it bare,
// which is how the borders appear. A clear colour, as for the weekdays, gives no borders. Placing
// the grid is left to the caller.
VellCalendarLayoutGroup& Grid(Node& parent, const char* name, int columns, int rows,
                              const engine::Color& lines) {
    engine::Image& back = UiFactory::Panel(parent, name, lines);
    auto& grid = back.GetNode().AddComponent<VellCalendarLayoutGroup>();
    grid.SetConstraintColCount(columns);
    grid.SetConstraintRowCount(rows);
    return grid;
}

// A cell: a button whose face stops one unit short of the shared borders.
template <class T>
T& Cell(VellCalendarLayoutGroup& grid, const std::string& name, VellCalendar& calendar,
        int textSize) {
    // The button's own image is clear: it takes touches over the whole cell and lets the grid's
    // colour through at the rim, where the face is inset.
    engine::Button& button = UiFactory::ButtonPanel(grid.GetNode(), name, engine::Color::Clear());
    engine::Image& face = UiFactory::Panel(button.GetNode(), "Face", engine::Color::White());
    // The face covers nearly all of the button and would otherwise be a touch target itself.
    face.SetRaycastTarget(false);
    UiFactory::Fill(face.GetNode(), 1, 1, 1, 1);
    engine::Text& text =
        UiFactory::Label(face.GetNode(), "Text", "", textSize, engine::Color::Black());
    UiFactory::Fill(text.GetNode(), 4, 0, 4, 0);
    // T has to offer calendarButton, vellCalendar and Press_Button. The first two are set before
    // the listener that leads to Press_Button is added.
    T& cell = button.GetNode().AddComponent<T>();
    cell.calendarButton = {&face, &text};
    cell.vellCalendar = &calendar;
    button.onClick.AddListener([&cell] { cell.Press_Button(); });
    return cell;
}

// The weekday row takes the top 70 of the panel and the day grid the remaining 805.86. Both have
// seven columns over the same width, so that the heads stand above their days.
void BuildDayPanel(Node& panels, VellCalendar& calendar, const Looks& looks) {
    Node& panel = Panel(panels, "DayPanel", calendar.dayCanvasGroup, calendar.dayGrid);
    VellCalendarLayoutGroup& heads = Grid(panel, "Weekdays", 7, 1, engine::Color::Clear());
    // The row is 70 high but its columns are about 134 wide, so square cells wouldn't fit.
    heads.m_SquareCell = false;
    UiFactory::Box(heads.GetNode(), 0, 0, kInnerWidth, kWeekdayHeight);
    // The heads start empty, and the order of these pushes is the index order of weekdayLabels.
    for (int i = 0; i < 7; ++i) {
        engine::Text& head = UiFactory::Label(heads.GetNode(), "Weekday_" + std::to_string(i), "",
                                              30, looks.palette.Muted());
        head.SetStyle(engine::FontStyle::Bold);
        calendar.weekdayLabels.push_back(&head);
    }
    VellCalendarLayoutGroup& days = Grid(panel, "DayGrid", 7, 6, looks.lines);
    UiFactory::Box(days.GetNode(), 0, kWeekdayHeight, kInnerWidth, kDayGridHeight);
    // The 42 cells fill 7 columns by 6 rows; changing kDayButtons means changing the grid's rows
    // and kDayGridHeight too.
    for (int i = 0; i < VellCalendarTemplate::kDayButtons; ++i) {
        calendar.vellDays.push_back(
            &Cell<VellDay>(days, "DayButton_" + std::to_string(i), calendar, 46));
    }
}

// The cells of a panel of choices: how many, in a grid of how many columns
// and rows, their text size, and where the calendar keeps them.
template <class T>
struct Choices {
    // A reference to the calendar's own vector, so the cells pushed by BuildChoicePanel stay with
    // the calendar after this short-lived value is gone.
    std::vector<T*>& cells;
    int columns;
    int rows;
    int count;
    int textSize;
};

// A panel of choices named after `stem` ("Month": "MonthPanel",
// "MonthGrid", "MonthButton_0" ...).
template <class T>
void BuildChoicePanel(Node& panels, const std::string& stem, engine::CanvasGroup*& group,
                      engine::Animation*& clips, const Choices<T>& choices, VellCalendar& calendar,
                      const Looks& looks) {
    Node& panel = Panel(panels, (stem + "Panel").c_str(), group, clips);
    VellCalendarLayoutGroup& grid =
        Grid(panel, (stem + "Grid").c_str(), choices.columns, choices.rows, looks.lines);
    // The grid is stretched over the whole 940 by 875.86 panel, so its cells can't be square:
    // twelve months in 3 columns and 4 rows get roughly 313 by 219 each.
    grid.m_SquareCell = false;
    UiFactory::Fill(grid.GetNode());
    for (int i = 0; i < choices.count; ++i) {
        choices.cells.push_back(
            &Cell<T>(grid, stem + "Button_" + std::to_string(i), calendar, choices.textSize));
    }
}

// An entry of a list of numbers; the list's binder gives it its number.
engine::Template<VellTimerChild> NumberEntry(const Palette& palette) {
    // The palette is captured by value because a template can be run after Build has returned,
    // when the Looks it came from no longer exists.
    return engine::Template<VellTimerChild>(
        "NumberEntry", [palette](Node& root) -> VellTimerChild& {
            // The height has to agree with the list's estimatedRowHeight, which is why both use
            // kListEntry.
            root.Rect().sizeDelta = {300, kListEntry};
            root.AddComponent<engine::Image>().SetColor(engine::Color::White());
            auto& button = root.AddComponent<engine::Button>();
            engine::Text& text = UiFactory::Label(root, "Text", "", 44, palette.Ink());
            UiFactory::Fill(text.GetNode());
            auto& child = root.AddComponent<VellTimerChild>();
            child.text = &text;
            button.onClick.AddListener([&child] { child.Press_Child(); });
            return child;
        });
}

// A scrolling list of the numbers 0 to count - 1, over the value it sets.
Node& NumberList(Node& panel, const char* name, float x, int count, bool isHour, VellTimer& timer,
                 const Palette& palette) {
    engine::Image& frame = UiFactory::Panel(panel, name, palette.Skin(ColorSheet::OddLineTable));
    // Open, the list spans 150 to 710: it covers the value, the step down and part of the confirm
    // button, but leaves the step up free.
    UiFactory::Box(frame.GetNode(), x, 150, 300, 560);
    ListView& list = ListView::Build(frame.GetNode(), "Numbers", 2, {2, 2, 2, 2});
    list.estimatedRowHeight = kListEntry;
    const std::string prefix = isHour ? "HourChild_" : "MinuteChild_";
    // The binder sets whatever depends on the number or the column, so index 7 of the hours
    // becomes "HourChild_7" showing "07". `isHour` and `prefix` are copied because they are locals
    // of this function; the timer is held by reference and has to outlive the list.
    list.Show<VellTimerChild>(NumberEntry(palette), static_cast<size_t>(count),
                              [&timer, isHour, prefix](VellTimerChild& child, size_t i) {
                                  child.GetNode().SetName(prefix + std::to_string(i));
                                  child.text->SetText(CompositeFormat::Format("{0:00}", i));
                                  child.isHour = isHour;
                                  child.vellTimer = &timer;
                              });
    frame.GetNode().SetActive(false);
    return frame.GetNode();
}

// One value of the timer: a step up, the value (which opens its list) and
// a step down.
engine::Text& TimeColumn(Node& panel, const char* stem, float x, VellTimer& timer,
                         void (VellTimer::*up)(), void (VellTimer::*open)(),
                         void (VellTimer::*down)(), const Palette& palette) {
    // The member pointers let hours and minutes share one layout. The listeners copy the pointers
    // but refer to the timer, which sits on the panel that holds these buttons.
    engine::Button& add = IconButton(panel, (std::string(stem) + "Up").c_str(), 0xF143,
                                     palette.Page(), palette.Main());
    UiFactory::Box(add.GetNode(), x, 40, 300, 110);
    add.onClick.AddListener([&timer, up] { (timer.*up)(); });
    engine::Button& value =
        UiFactory::ButtonPanel(panel, std::string(stem) + "Button", engine::Color::White());
    UiFactory::Box(value.GetNode(), x, 170, 300, 220);
    engine::Text& text = UiFactory::Label(value.GetNode(), "Text", "00", 150, palette.Ink());
    UiFactory::Fill(text.GetNode());
    value.onClick.AddListener([&timer, open] { (timer.*open)(); });
    engine::Button& deduct = IconButton(panel, (std::string(stem) + "Down").c_str(), 0xF140,
                                        palette.Page(), palette.Main());
    UiFactory::Box(deduct.GetNode(), x, 410, 300, 110);
    deduct.onClick.AddListener([&timer, down] { (timer.*down)(); });
    return text;
}

// The timer is added first because the columns' listeners and the lists' binders refer to it. The
// columns span 120 to 420 and 520 to 820, the colon fills the 100 between them, and the confirm
// button runs below from 120 to 820, leaving 120 free on either side of the 940.
void BuildTimePanel(Node& panels, VellCalendar& calendar, const Palette& palette) {
    Node& panel = Panel(panels, "TimePanel", calendar.timeCanvasGroup, calendar.timeGrid);
    auto& timer = panel.AddComponent<VellTimer>();
    calendar.vellTimer = &timer;
    timer.hoursText =
        &TimeColumn(panel, "Hours", 120, timer, &VellTimer::Press_AddHour,
                    &VellTimer::Open_HourDropdown, &VellTimer::Press_DeductHour, palette);
    UiFactory::Box(UiFactory::Label(panel, "Colon", ":", 150, palette.Ink()).GetNode(), 420, 170,
                   100, 220);
    timer.minuteText =
        &TimeColumn(panel, "Minutes", 520, timer, &VellTimer::Press_AddMinute,
                    &VellTimer::Open_MinuteDropdown, &VellTimer::Press_DeductMinute, palette);
    engine::Button& confirm = UiFactory::ButtonPanel(panel, "TimerConfirm", palette.Main());
    UiFactory::Box(confirm.GetNode(), 120, 620, 700, 130);
    engine::Text& ok = UiFactory::Label(confirm.GetNode(), "Label", "", 48, engine::Color::White());
    ok.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(ok.GetNode());
    ok.GetNode().AddComponent<TranslateText>().translationTag = "OK";
    confirm.onClick.AddListener([&timer] { timer.Press_Button(); });
    // Drawn last, over the values, while open.
    timer.hour_DropDown = &NumberList(panel, "HourList", 120, 24, true, timer, palette);
    timer.minute_DropDown = &NumberList(panel, "MinuteList", 520, 60, false, timer, palette);
}

// The label runs from 40 to 640 and the button from 660 to 960, so they don't overlap. The
// right-aligned word ends 20 from the card's edge, in line with the panels.
void BuildFooter(Node& card, VellCalendar& calendar, const Palette& palette) {
    const float top = kHeaderHeight + kPanelsHeight + 10;
    calendar.footerLabel =
        &UiFactory::Label(card, "CalendarFooter", "", 38, palette.Ink(), TextAnchor::MiddleLeft);
    UiFactory::Box(calendar.footerLabel->GetNode(), 40, top, 600, kFooterHeight);
    engine::Button& close = UiFactory::ButtonPanel(card, "CalendarClose", engine::Color::Clear());
    UiFactory::Box(close.GetNode(), kCardWidth - 320, top, 300, kFooterHeight);
    engine::Text& label =
        UiFactory::Label(close.GetNode(), "Label", "", 40, palette.Main(), TextAnchor::MiddleRight);
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(label.GetNode());
    label.GetNode().AddComponent<TranslateText>().translationTag = "CLOSE";
    // This calls Hide and not Close, which is left to the event at the end of the root's "Hide"
    // clip.
    close.onClick.AddListener([&calendar] { calendar.Hide(); });
}

}  // namespace

VellCalendar& VellCalendarTemplate::Build(Node& parent, const SceneContext& context) {
    const Looks looks{Palette(context.theme, context.skin), {0.82f, 0.84f, 0.87f, 1}};
    Node& root = parent.CreateChild("VellCalendar");
    UiFactory::Fill(root);
    root.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    auto& clips = root.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::FadeWithTouch("Show", 0, 1, kClip));
    engine::AnimationClip hide = UiFactory::FadeWithTouch("Hide", 1, 0, kClip);
    // The event stands at the clip's very end, 0.25 seconds in, so that Close comes once the fade
    // is over. Its name has to match the handler registered below.
    hide.AddEvent(kClip, "Close");
    clips.AddClip(hide);
    auto& calendar = root.AddComponent<VellCalendar>();
    clips.AddEventHandler("Close", [&calendar] { calendar.Close(); });
    calendar.animationCalendar = &clips;
    calendar.calendarColors = ColorsOf(looks.palette);

    // Made before the card so that the card is drawn over it. Its button takes the taps that land
    // beside the card.
    engine::Image& veil = UiFactory::Panel(root, "Background", looks.palette.Dim());
    UiFactory::Fill(veil.GetNode());
    veil.GetNode().AddComponent<engine::Button>().onClick.AddListener(
        [&calendar] { calendar.Press_DoNothing(); });

    engine::Image& card = UiFactory::Panel(root, "Card", engine::Color::White());
    UiFactory::Centred(card.GetNode(), kCardWidth, kCardHeight);
    BuildHeader(card.GetNode(), calendar, looks.palette);
    Node& panels = card.GetNode().CreateChild("Panels");
    UiFactory::Box(panels, (kCardWidth - kInnerWidth) / 2, kHeaderHeight, kInnerWidth,
                   kPanelsHeight);
    BuildDayPanel(panels, calendar, looks);
    // T is spelled out because it can't be deduced from a braced list. The numbers are columns,
    // rows, count and text size, and the count has to fit the grid: 3 * 4 = 12 here, 4 * 4 = 16
    // for the years.
    BuildChoicePanel<VellMonth>(panels, "Month", calendar.monthCanvasGroup, calendar.monthGrid,
                                {calendar.vellMonths, 3, 4, 12, 38}, calendar, looks);
    BuildChoicePanel<VellYear>(panels, "Year", calendar.yearCanvasGroup, calendar.yearGrid,
                               {calendar.vellYears, 4, 4, VellCalendarTemplate::kYearButtons, 46},
                               calendar, looks);
    BuildTimePanel(panels, calendar, looks.palette);
    BuildFooter(card.GetNode(), calendar, looks.palette);
    // Alpha 0 alone would leave the tree active, so the root is also switched off, last, when the
    // wiring is complete.
    root.SetActive(false);
    return calendar;
}

}  // namespace halden
