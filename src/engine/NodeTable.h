// A table from nodes to values, for the passes that look nodes up many
// times a frame: open addressing on the node's address, emptied at once
// (each slot carries the round it was filled in), its memory kept from one
// round to the next, so a frame's lookups allocate nothing once the tree
// has been seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace halden::engine {

class Node;

template <class Value>
class NodeTable {
  public:
    // Forgets every entry, keeping the memory.
    void Clear() {
        size_ = 0;
        if (++round_ == 0) {
            // The rounds wrapped: no slot may pass for a filled one.
            for (Slot& slot : slots_) {
                slot.round = 0;
            }
            round_ = 1;
        }
    }

    // The entry of `node`, a value-initialised one added if it had none,
    // and whether it was added. The reference lasts until the next Insert.
    std::pair<Value&, bool> Insert(const Node* node) {
        if ((size_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        size_t at = Home(node);
        while (slots_[at].round == round_) {
            if (slots_[at].node == node) {
                return {slots_[at].value, false};
            }
            at = (at + 1) & (slots_.size() - 1);
        }
        slots_[at] = {node, round_, Value{}};
        ++size_;
        return {slots_[at].value, true};
    }

    const Value* Find(const Node* node) const {
        if (slots_.empty()) {
            return nullptr;
        }
        for (size_t at = Home(node); slots_[at].round == round_;
             at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].node == node) {
                return &slots_[at].value;
            }
        }
        return nullptr;
    }
    Value* Find(const Node* node) { return const_cast<Value*>(std::as_const(*this).Find(node)); }

    size_t Size() const { return size_; }

  private:
    struct Slot {
        const Node* node = nullptr;
        std::uint32_t round = 0;
        Value value{};
    };

    // Nodes lie at least 16 bytes apart: the address's low bits say little,
    // the product's high bits mix them all in.
    size_t Home(const Node* node) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(node);
        return static_cast<size_t>((bits * 0x9e3779b97f4a7c15ull) >> shift_);
    }

    // Twice the slots, at most half of them filled.
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        shift_ = 64;
        for (size_t count = slots_.size(); count > 1; count /= 2) {
            --shift_;
        }
        for (Slot& slot : old) {
            if (slot.round != round_) {
                continue;
            }
            size_t at = Home(slot.node);
            while (slots_[at].round == round_) {
                at = (at + 1) & (slots_.size() - 1);
            }
            slots_[at] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::uint32_t round_ = 1;
    unsigned shift_ = 64;
    size_t size_ = 0;
};

}  // namespace halden::engine
