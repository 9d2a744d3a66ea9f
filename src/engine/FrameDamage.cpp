// The damage between two frames, and the scroll whose pixels can be moved.
#include "engine/FrameDamage.h"

#include <algorithm>
#include <cstdlib>

namespace halden::engine {

void FrameDamage::Keep(std::vector<Mark> marks, std::vector<Content> contents,
                       const PixelBox& surface) {
    marks_ = std::move(marks);
    contents_ = std::move(contents);
    surface_ = surface;
    index_.Clear();
    for (size_t i = 0; i < marks_.size(); ++i) {
        index_.Insert(marks_[i].node).first = i;
    }
    kept_ = true;
}

void FrameDamage::Forget() {
    kept_ = false;
    marks_.clear();
    contents_.clear();
    index_.Clear();
}

const FrameDamage::Mark* FrameDamage::Previous(const Node* node) const {
    const size_t* at = index_.Find(node);
    return at ? &marks_[*at] : nullptr;
}

FrameDamage::Plan FrameDamage::Next(const std::vector<Mark>& marks,
                                    const std::vector<Content>& contents,
                                    const PixelBox& surface) const {
    Plan plan;
    if (!kept_ || !(surface == surface_)) {
        return plan;
    }
    const Scroll scroll = ChooseScroll(contents);
    std::vector<size_t> previous(marks.size(), kNone);
    for (size_t i = 0; i < marks.size(); ++i) {
        if (const size_t* at = index_.Find(marks[i].node)) {
            previous[i] = *at;
        }
    }
    const std::vector<bool> kept = KeptOrder(previous);
    std::vector<bool> seen(marks_.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const Mark* old = nullptr;
        if (previous[i] != kNone) {
            seen[previous[i]] = true;
            old = &marks_[previous[i]];
        }
        if (old && !kept[i]) {
            // Drawn at another depth: what it overlaps, before and after.
            AddChange(old, nullptr, scroll, plan.damage);
            old = nullptr;
        }
        AddChange(old, &marks[i], scroll, plan.damage);
    }
    for (size_t i = 0; i < marks_.size(); ++i) {
        if (!seen[i]) {
            AddChange(&marks_[i], nullptr, scroll, plan.damage);
        }
    }
    if (scroll.content) {
        // What came into view, and the viewport's edges the clip covers in part.
        PixelRegion strip(scroll.viewport);
        strip.Subtract(scroll.moved);
        plan.damage.Add(strip);
        plan.moved = scroll.moved;
        plan.dx = scroll.dx;
        plan.dy = scroll.dy;
    }
    plan.whole = plan.damage.Area() > kMostPartial * static_cast<double>(surface.Area());
    return plan;
}

// The longest run of items met in both frames whose order held (the
// longest increasing subsequence of their old places); the others moved
// to another depth.
std::vector<bool> FrameDamage::KeptOrder(const std::vector<size_t>& previous) {
    std::vector<size_t> tails;  // the item ending the best run of each length
    std::vector<size_t> before(previous.size(), kNone);
    for (size_t i = 0; i < previous.size(); ++i) {
        if (previous[i] == kNone) {
            continue;
        }
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), previous[i],
                             [&](size_t item, size_t place) { return previous[item] < place; });
        before[i] = at == tails.begin() ? kNone : *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> kept(previous.size());
    for (size_t i = 0; i < previous.size(); ++i) {
        kept[i] = previous[i] == kNone;
    }
    for (size_t i = tails.empty() ? kNone : tails.back(); i != kNone; i = before[i]) {
        kept[i] = true;
    }
    return kept;
}

FrameDamage::Scroll FrameDamage::ChooseScroll(const std::vector<Content>& contents) const {
    Scroll best;
    for (const Content& now : contents) {
        for (const Content& old : contents_) {
            const int dx = now.x - old.x, dy = now.y - old.y;
            const PixelBox& covered = now.covered;
            if (old.node != now.node || !(old.touched == now.touched) ||
                !(old.covered == covered) || (dx == 0 && dy == 0) ||
                std::abs(dx) >= covered.x1 - covered.x0 ||
                std::abs(dy) >= covered.y1 - covered.y0) {
                continue;
            }
            const PixelBox moved = covered.Intersect(covered.Shifted(dx, dy));
            if (moved.Area() > best.moved.Area()) {
                best = {now.node, now.touched, covered, moved, dx, dy};
            }
        }
    }
    return best;
}

// Pixels in the moved box come from the same place less (dx, dy) of the
// last frame: right where every item there moved with the content, or is
// one flat colour over the whole viewport; elsewhere they are redrawn.
void FrameDamage::AddChange(const Mark* old, const Mark* now, const Scroll& scroll,
                            PixelRegion& damage) {
    const auto addMoved = [&](const PixelBox& box) {
        if (scroll.content) {
            damage.Add(box.Shifted(scroll.dx, scroll.dy).Intersect(scroll.moved));
        }
    };
    // What an opaque fill above hides adds nothing to the picture.
    old = old && old->hidden ? nullptr : old;
    now = now && now->hidden ? nullptr : now;
    if (!old || !now) {
        if (old) {
            damage.Add(old->box);
            addMoved(old->box);
        }
        if (now) {
            damage.Add(now->box);
        }
        return;
    }
    const bool changed = old->stale || old->look != now->look;
    // An item out of view has no box; one moved with the content into or
    // out of view lies in the strip where it shows.
    const auto inside = [&](const PixelBox& box) {
        return box.Empty() || scroll.viewport.Contains(box);
    };
    const bool carried = scroll.content && changed && !old->stale &&
                         old->scrolled == scroll.content && now->scrolled == scroll.content &&
                         old->shape == now->shape && inside(old->box) && inside(now->box);
    if (carried) {
        return;
    }
    if (changed) {
        damage.Add(old->box);
        damage.Add(now->box);
        addMoved(old->box);
    } else if (scroll.content && now->box.Overlaps(scroll.viewport) &&
               !now->flat.Contains(scroll.covered)) {
        damage.Add(now->box.Intersect(scroll.moved));
        addMoved(now->box);
    }
}

}  // namespace halden::engine
