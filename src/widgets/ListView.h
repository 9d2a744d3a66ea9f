// A scroll view over a list of any length that builds, lays out and draws
// only the rows in view. Each row is a copy of a row template, filled by the
// screen's binder for one item; the rows in view stand in a column of the
// engine's vertical layout group between two spacers that take the place of
// the rows above and below, so every row is placed by the layout and the
// content keeps the height of the whole list. A row that scrolls out of view
// is destroyed, one that scrolls in is built anew from the template. Row
// heights are measured once a row has been laid out and remembered per item;
// rows never seen count as the average of those measured.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/RectOffset.h"
#include "engine/Template.h"

namespace halden::engine {
class LayoutElement;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace halden::engine

namespace halden {

class ListView : public engine::Component {
  public:
    // Scene data (Build wires them).
    engine::ScrollRect* scroll = nullptr;
    engine::VerticalLayoutGroup* column = nullptr;  // on the scroll's content
    engine::LayoutElement* before = nullptr;        // spacers, children of the column
    engine::LayoutElement* after = nullptr;
    float estimatedRowHeight = 200;  // until a first row has been measured
    float overscan = 200;            // rows built this far beyond the view, above and below

    // A vertical list view named `name` under `parent`, filling it; place it
    // with UiFactory afterwards. The view catches drags, clips its rows and
    // springs back at the ends.
    static ListView& Build(engine::Node& parent, const std::string& name, float spacing,
                           engine::RectOffset padding);

    // Replaces the list: the rows built so far are released from the last to
    // the first, the list shows `count` items from the top, and `bind` fills
    // each new row with its item's index. `release`, when given, is told
    // before a row is destroyed.
    template <class Row>
    void Show(const engine::Template<Row>& rowTemplate, size_t count,
              std::function<void(Row&, size_t)> bind, std::function<void(Row&)> release = {}) {
        ShowRows(
            rowTemplate, count,
            [bind = std::move(bind)](engine::Component& row, size_t item) {
                bind(static_cast<Row&>(row), item);
            },
            [release = std::move(release)](engine::Component& row) {
                if (release) {
                    release(static_cast<Row&>(row));
                }
            });
    }

    // Narrows the list to the items the test keeps, in their order, from the
    // top. Rows of items still shown stay as they are.
    void Filter(const std::function<bool(size_t)>& keep);
    // Releases every row and shows nothing.
    void Clear();

    // Items shown, as indices of the list given to Show, in order.
    const std::vector<size_t>& ShownItems() const { return shown_; }
    // The rows built now, top to bottom, and the item each shows.
    template <class Row>
    std::vector<Row*> Rows() const {
        std::vector<Row*> rows;
        for (const LiveRow& live : live_) {
            rows.push_back(static_cast<Row*>(live.row));
        }
        return rows;
    }
    std::vector<size_t> RowItems() const;

    void ScrollToTop();
    // Brings the rows in line with the view; runs every frame, and at once
    // after Show and Filter.
    void Refresh();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    using Binder = std::function<void(engine::Component&, size_t)>;
    using Releaser = std::function<void(engine::Component&)>;
    struct LiveRow {
        engine::Component* row;
        size_t item;
    };
    struct Window {
        size_t first = 0;  // positions in shown_, last excluded
        size_t last = 0;
        bool operator==(const Window&) const = default;
    };

    void ShowRows(const engine::Template<engine::Component>& rowTemplate, size_t count, Binder bind,
                  Releaser release);
    void ReleaseRows(const std::function<bool(const LiveRow&)>& leaves);
    Window VisibleWindow() const;
    float HeightOf(size_t item) const;
    float Spacing() const;
    float Extent(size_t from, size_t to) const;  // of shown_[from, to), spacing included
    void BuildWindow(Window window);
    void PlaceSpacers(Window window);
    // Reads the heights of the rows just laid out; true when one differs
    // from what was assumed of it.
    bool MeasureRows();

    std::optional<engine::Template<engine::Component>> template_;
    Binder bind_;
    Releaser release_;
    std::vector<size_t> shown_;
    std::vector<float> heights_;  // per item; negative until measured
    float measuredTotal_ = 0;
    size_t measuredCount_ = 0;
    std::vector<LiveRow> live_;  // in the order of shown_
    Window window_;
    bool dirty_ = false;
};

}  // namespace halden
