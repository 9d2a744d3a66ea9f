// The damage between two frames, and the scroll whose pixels can be moved.
#include "engine/FrameDamage.h"

#include <cstdlib>

namespace halden::engine {

void FrameDamage::Keep(std::vector<Mark> marks, std::vector<Content> contents,
                       const PixelBox& surface) {
    marks_ = std::move(marks);
    contents_ = std::move(contents);
    surface_ = surface;
    index_.clear();
    for (size_t i = 0; i < marks_.size(); ++i) {
        index_[marks_[i].node] = i;
    }
    kept_ = true;
}

void FrameDamage::Forget() {
    kept_ = false;
    marks_.clear();
    contents_.clear();
    index_.clear();
}

const FrameDamage::Mark* FrameDamage::Previous(const Node* node) const {
    const auto it = index_.find(node);
    return it == index_.end() ? nullptr : &marks_[it->second];
}

FrameDamage::Plan FrameDamage::Next(const std::vector<Mark>& marks,
                                    const std::vector<Content>& contents,
                                    const PixelBox& surface) const {
    Plan plan;
    if (!kept_ || !(surface == surface_) || !InOrder(marks)) {
        return plan;
    }
    const Scroll scroll = ChooseScroll(contents);
    std::vector<bool> seen(marks_.size());
    for (const Mark& now : marks) {
        const auto it = index_.find(now.node);
        const Mark* old = nullptr;
        if (it != index_.end()) {
            seen[it->second] = true;
            old = &marks_[it->second];
        }
        AddChange(old, &now, scroll, plan.damage);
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

// The items met in both frames keep their order.
bool FrameDamage::InOrder(const std::vector<Mark>& marks) const {
    bool any = false;
    size_t last = 0;
    for (const Mark& now : marks) {
        const auto it = index_.find(now.node);
        if (it == index_.end()) {
            continue;
        }
        if (any && it->second <= last) {
            return false;
        }
        any = true;
        last = it->second;
    }
    return true;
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
    const bool carried = scroll.content && changed && !old->stale &&
                         old->scrolled == scroll.content && now->scrolled == scroll.content &&
                         old->shape == now->shape && scroll.viewport.Contains(old->box) &&
                         scroll.viewport.Contains(now->box);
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
