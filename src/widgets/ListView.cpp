// The list view: which rows are in view, building and releasing them, and
// the spacers that stand for the rest.
#include "widgets/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "engine/VerticalLayoutGroup.h"

namespace halden {

using engine::Node;

namespace {

// A row whose measure changes by less than this keeps the rows where they are.
constexpr float kHeightTolerance = 0.5f;
// Rows measured differently than assumed can move the window; it settles in
// a few rounds, and a frame never loops longer than this.
constexpr int kSettleRounds = 4;

engine::LayoutElement& Spacer(Node& content, const std::string& name) {
    Node& node = content.CreateChild(name);
    node.SetActive(false);
    return node.AddComponent<engine::LayoutElement>();
}

}  // namespace

ListView& ListView::Build(Node& parent, const std::string& name, float spacing,
                          engine::RectOffset padding) {
    Node& view = parent.CreateChild(name);
    auto& viewRect = view.Rect();
    viewRect.anchorMin = {0, 0};
    viewRect.anchorMax = {1, 1};
    viewRect.sizeDelta = {0, 0};
    // A clear image catches the drags that start between rows.
    view.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
    view.AddComponent<engine::Mask>().SetShowMaskGraphic(false);
    auto& scrollRect = view.AddComponent<engine::ScrollRect>();
    scrollRect.horizontal = false;
    Node& content = view.CreateChild("Content");
    auto& rect = content.Rect();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 0};
    scrollRect.content = &content;
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.padding = padding;
    layout.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    ListView& list = view.AddComponent<ListView>();
    list.scroll = &scrollRect;
    list.column = &layout;
    list.before = &Spacer(content, "Before");
    list.after = &Spacer(content, "After");
    return list;
}

void ListView::ShowRows(const engine::Template<engine::Component>& rowTemplate, size_t count,
                        Binder bind, Releaser release) {
    Clear();
    template_ = rowTemplate;
    bind_ = std::move(bind);
    release_ = std::move(release);
    heights_.assign(count, -1);
    measuredTotal_ = 0;
    measuredCount_ = 0;
    shown_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        shown_[i] = i;
    }
    ScrollToTop();
    Refresh();
}

void ListView::Filter(const std::function<bool(size_t)>& keep) {
    shown_.clear();
    for (size_t item = 0; item < heights_.size(); ++item) {
        if (keep(item)) {
            shown_.push_back(item);
        }
    }
    ReleaseRows([&keep](const LiveRow& live) { return !keep(live.item); });
    ScrollToTop();
    Refresh();
}

void ListView::Clear() {
    ReleaseRows([](const LiveRow&) { return true; });
    shown_.clear();
    window_ = {};
    dirty_ = true;
}

// From the last row to the first, as a list is emptied before a rebuild.
void ListView::ReleaseRows(const std::function<bool(const LiveRow&)>& leaves) {
    for (size_t i = live_.size(); i-- > 0;) {
        if (!leaves(live_[i])) {
            continue;
        }
        engine::Component& row = *live_[i].row;
        // Out of the layout at once; the node itself leaves at the end of the frame.
        row.GetNode().SetActive(false);
        if (release_) {
            release_(row);
        }
        Destroy(row.GetNode());
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::vector<size_t> ListView::RowItems() const {
    std::vector<size_t> items;
    for (const LiveRow& live : live_) {
        items.push_back(live.item);
    }
    return items;
}

void ListView::ScrollToTop() {
    if (scroll && scroll->content) {
        scroll->StopMovement();
        scroll->content->Rect().anchoredPosition = {0, 0};
    }
    dirty_ = true;
}

void ListView::OnEnable() {
    dirty_ = true;
}

void ListView::Update() {
    Refresh();
}

void ListView::Refresh() {
    if (!scroll || !scroll->content || !column || !template_ || !GetNode().ActiveInHierarchy()) {
        return;
    }
    for (int round = 0; round < kSettleRounds; ++round) {
        const Window window = VisibleWindow();
        // A row in view whose height changed since it was measured (a text
        // set after its binding) moves the rows after it: the spacers and
        // the window follow.
        if (window == window_ && !dirty_ && !MeasureRows()) {
            return;
        }
        dirty_ = false;
        window_ = window;
        BuildWindow(window);
        PlaceSpacers(window);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll->content);
        if (MeasureRows()) {
            PlaceSpacers(window);
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scroll->content);
        }
    }
}

float ListView::Spacing() const {
    return column->spacing;
}

float ListView::HeightOf(size_t item) const {
    if (heights_[item] >= 0) {
        return heights_[item];
    }
    return measuredCount_ > 0 ? measuredTotal_ / static_cast<float>(measuredCount_)
                              : estimatedRowHeight;
}

float ListView::Extent(size_t from, size_t to) const {
    float extent = 0;
    for (size_t i = from; i < to; ++i) {
        extent += HeightOf(shown_[i]) + Spacing();
    }
    return extent;
}

ListView::Window ListView::VisibleWindow() const {
    const float viewHeight =
        engine::RectResolver::Size(scroll->viewport ? *scroll->viewport : scroll->GetNode()).y;
    // The content's top edge has moved up by its anchored position.
    const float top = scroll->content->Rect().anchoredPosition.y - overscan;
    const float bottom = top + viewHeight + 2 * overscan;
    Window window;
    float y = column->padding.top;
    size_t i = 0;
    for (; i < shown_.size() && y + HeightOf(shown_[i]) < top; ++i) {
        y += HeightOf(shown_[i]) + Spacing();
    }
    window.first = i;
    for (; i < shown_.size() && y <= bottom; ++i) {
        y += HeightOf(shown_[i]) + Spacing();
    }
    window.last = i;
    return window;
}

void ListView::BuildWindow(Window window) {
    std::vector<bool> inWindow(heights_.size(), false);
    for (size_t p = window.first; p < window.last; ++p) {
        inWindow[shown_[p]] = true;
    }
    ReleaseRows([&inWindow](const LiveRow& live) { return !inWindow[live.item]; });
    std::vector<LiveRow> rows;
    size_t kept = 0;
    Node& content = *scroll->content;
    for (size_t p = window.first; p < window.last; ++p) {
        const size_t item = shown_[p];
        if (kept < live_.size() && live_[kept].item == item) {
            rows.push_back(live_[kept++]);
            continue;
        }
        engine::Component& row = template_->Instantiate(content);
        bind_(row, item);
        rows.push_back({&row, item});
    }
    live_ = std::move(rows);
    // Spacer, rows in order, spacer: the column places them as they stand.
    before->GetNode().SetAsFirstSibling();
    for (size_t i = 0; i < live_.size(); ++i) {
        live_[i].row->GetNode().SetSiblingIndex(i + 1);
    }
    after->GetNode().SetAsLastSibling();
}

void ListView::PlaceSpacers(Window window) {
    // A spacer stands for its rows and the spacing between them; the column
    // adds the spacing that follows it.
    const float above = Extent(0, window.first) - Spacing();
    const float below = Extent(window.last, shown_.size()) - Spacing();
    before->preferredHeight = std::max(0.0f, above);
    before->GetNode().SetActive(window.first > 0);
    after->preferredHeight = std::max(0.0f, below);
    after->GetNode().SetActive(window.last < shown_.size());
}

bool ListView::MeasureRows() {
    bool changed = false;
    for (const LiveRow& live : live_) {
        const float height = live.row->GetNode().Rect().sizeDelta.y;
        changed = changed || std::abs(HeightOf(live.item) - height) >= kHeightTolerance;
        float& known = heights_[live.item];
        if (known >= 0) {
            measuredTotal_ -= known;
        } else {
            ++measuredCount_;
        }
        known = height;
        measuredTotal_ += height;
    }
    return changed;
}

}  // namespace halden
