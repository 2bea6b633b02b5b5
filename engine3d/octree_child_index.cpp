/*
 * Finds the earliest of many sibling boxes that holds a given box, through a hashed grid instead
 * of a walk along the siblings. Append stores a child in a slot of entries_, and Place puts that
 * slot in the chain of its cell or in loose_; FirstContaining searches both and lets the lowest
 * order number win. Until the first Regrid baseHalf_ is 0, children are loose and searches go to
 * ScanAll. Cell keys depend on baseHalf_, so it may change only together with cells_, loose_ and
 * perLevel_.
 */
#include "engine3d/octree_child_index.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine3d/octree.h"

namespace {

// Children searched one by one below this count.
constexpr size_t kGridFrom = 64;

// Half the larger of the box's x and z widths.
float GroundHalfWidth(const dxAABox& box) {
    return std::max(box.max.x - box.min.x, box.max.z - box.min.z) * 0.5f;
}

// Finite and not turned inside out on x and z, the axes the grid uses.
bool IsGroundRegular(const dxAABox& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.max.x) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.z) && box.min.x <= box.max.x && box.min.z <= box.max.z;
}

// The cell number of a coordinate, kept within (-range - 1) .. range.
int64_t ClampedCell(float value, float width, int32_t range) {
    // Rounded down, not towards zero, so -0.5 of a width falls in cell -1. The clamp precedes the
    // cast because a float too large for int64_t has no defined conversion.
    const float cell = std::floor(value / width);
    return static_cast<int64_t>(std::clamp(cell, -static_cast<float>(range) - 1.0f, static_cast<float>(range)));
}

// The level sits from bit 58 up, then 29 bits each for x and z. Adding range (2^28) makes a cell
// number non-negative, so -3 is stored as 268435453; numbers outside -range .. range - 1 would
// spill into the next field.
uint64_t CellKey(int level, int64_t cx, int64_t cz, int64_t range) {
    return (static_cast<uint64_t>(level) << 58) | (static_cast<uint64_t>(cx + range) << 29) |
           static_cast<uint64_t>(cz + range);
}

}  // namespace

// Negates a test for sticking out, so a NaN bound, which compares false, never rules a box out.
// Height is tested here because the grid ignores y.
bool dxGOctChildIndex::ContainsBoxInclusive(const dxAABox& outer, const dxAABox& inner) {
    return !(inner.min.x < outer.min.x || inner.max.x > outer.max.x || inner.min.y < outer.min.y ||
             inner.max.y > outer.max.y || inner.min.z < outer.min.z || inner.max.z > outer.max.z);
}

// Takes the first level whose half width reaches the box's, each level being four times as wide as
// the one before. With baseHalf_ 1, a box from x 17 to 23 (half width 3, z no wider) goes to level
// 1, cells 8 wide, and its centre 20 lands in x cell 2.
bool dxGOctChildIndex::CellOf(const dxAABox& box, uint64_t* key, int* level) const {
    if (!(baseHalf_ > 0.0f) || !IsGroundRegular(box)) return false;
    const float half = GroundHalfWidth(box);
    float levelHalf = baseHalf_;
    int l = 0;
    while (half > levelHalf) {
        if (++l >= kLevels) return false;
        levelHalf *= 4.0f;
    }
    const float width = levelHalf * 2.0f;
    const float cx = std::floor((box.min.x + box.max.x) * 0.5f / width);
    const float cz = std::floor((box.min.z + box.max.z) * 0.5f / width);
    const auto range = static_cast<float>(kCellRange);
    if (!(std::fabs(cx) < range && std::fabs(cz) < range)) return false;
    *key = CellKey(l, static_cast<int64_t>(cx), static_cast<int64_t>(cz), kCellRange);
    *level = l;
    return true;
}

void dxGOctChildIndex::Place(uint32_t slot) {
    Entry& e = entries_[slot];
    int level = 0;
    e.gridded = CellOf(e.box, &e.cell, &level);
    if (!e.gridded) {
        loose_.push_back(slot);
        return;
    }
    ++perLevel_[static_cast<size_t>(level)];
    // The new slot becomes the head of its cell's chain, so a chain is not in list order and a
    // search must compare order numbers.
    auto [it, fresh] = cells_.try_emplace(e.cell, slot);
    e.next = fresh ? kNone : it->second;
    it->second = slot;
}

void dxGOctChildIndex::Unplace(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.gridded) {
        std::erase(loose_, slot);
        return;
    }
    // Reads the level back from the top bits of the key, so e.cell must still be the key that
    // Place stored.
    --perLevel_[static_cast<size_t>(e.cell >> 58)];
    auto it = cells_.find(e.cell);
    if (it == cells_.end()) return;
    if (it->second == slot) {
        if (e.next == kNone) cells_.erase(it);
        else it->second = e.next;
    } else {
        for (uint32_t s = it->second; s != kNone; s = entries_[s].next) {
            if (entries_[s].next == slot) {
                entries_[s].next = e.next;
                break;
            }
        }
    }
    e.next = kNone;
    e.gridded = false;
}

void dxGOctChildIndex::Regrid(float halfWidth) {
    baseHalf_ = halfWidth;
    cells_.clear();
    loose_.clear();
    perLevel_.fill(0);
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].node == nullptr) continue;
        entries_[slot].next = kNone;
        Place(slot);
    }
}

void dxGOctChildIndex::Append(dxGOctObjNode* node, const dxAABox& box) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e = Entry{box, nextOrder_++, node};
    node->indexSlot = slot;
    last_ = node;
    // A few children are searched one by one. From kGridFrom children on
    // they go into the grid, its level-0 cells as wide as the smaller boxes;
    // as the children grow in number the cells narrow to the smaller boxes.
    const size_t count = Size();
    // True on reaching 64, 128, 256 and so on children, since the quartile and a rebuild go
    // through all entries. If no box has any width at 64, the next try comes at 128.
    const bool review = count >= kGridFrom && (count == kGridFrom || (count & (count - 1)) == 0);
    if (!(baseHalf_ > 0.0f)) {
        const float quartile = review ? SmallBoxHalfWidth() : 0.0f;
        if (quartile > 0.0f) {
            Regrid(quartile);
            // Regrid has already placed the new entry with the others; a second Place would link
            // it twice.
            return;
        }
    } else if (review) {
        const float quartile = SmallBoxHalfWidth();
        // Levels differ by a factor of four, so the grid is rebuilt only when the quartile lies
        // more than one level below the base: with baseHalf_ 8, 1.5 narrows the cells and 3 does
        // not.
        if (quartile > 0.0f && quartile < baseHalf_ * 0.25f) {
            Regrid(quartile);
            return;
        }
    }
    Place(slot);
}

float dxGOctChildIndex::SmallBoxHalfWidth() const {
    std::vector<float> halves;
    halves.reserve(Size());
    for (const Entry& e : entries_) {
        if (e.node == nullptr || !IsGroundRegular(e.box)) continue;
        const float half = GroundHalfWidth(e.box);
        if (half > 0.0f && std::isfinite(half)) halves.push_back(half);
    }
    if (halves.empty()) return 0.0f;
    // The element a quarter of the way up, for 64 widths the 17th smallest; nth_element sorts no
    // further than that needs.
    const auto quarter = halves.begin() + static_cast<std::ptrdiff_t>(halves.size() / 4);
    std::nth_element(halves.begin(), quarter, halves.end());
    return *quarter;
}

void dxGOctChildIndex::Erase(dxGOctObjNode* node) {
    const uint32_t slot = node->indexSlot;
    // A node that was never appended has indexSlot 0, which may be another node's slot, so the
    // entry must name this very node.
    if (slot >= entries_.size() || entries_[slot].node != node) return;
    Unplace(slot);
    entries_[slot].node = nullptr;
    free_.push_back(slot);
    if (last_ == node) last_ = static_cast<dxGOctObjNode*>(node->PreviousSibling());
    if (Size() == 0) {
        // Emptied: the next child starts the order and the grid afresh
        // (the storage stays for it).
        entries_.clear();
        free_.clear();
        loose_.clear();
        cells_.clear();
        perLevel_.fill(0);
        baseHalf_ = 0.0f;
        nextOrder_ = 0;
        last_ = nullptr;
    }
}

dxGOctObjNode* dxGOctChildIndex::ScanAll(const dxAABox& box) const {
    const Entry* best = nullptr;
    for (const Entry& e : entries_) {
        // Freed slots are used again, so the array is not in list order and the order number
        // decides.
        if (e.node != nullptr && (best == nullptr || e.order < best->order) && ContainsBoxInclusive(e.box, box))
            best = &e;
    }
    return best ? best->node : nullptr;
}

dxGOctObjNode* dxGOctChildIndex::FirstContaining(const dxAABox& box) const {
    if (Size() == 0) return nullptr;
    if (!(baseHalf_ > 0.0f)) return ScanAll(box);
    // A box the grid cannot place may be held by any child (comparisons
    // with values that are not numbers never refuse it).
    const float cxw = (box.min.x + box.max.x) * 0.5f;
    const float czw = (box.min.z + box.max.z) * 0.5f;
    if (!IsGroundRegular(box) || !std::isfinite(cxw) || !std::isfinite(czw)) return ScanAll(box);
    uint64_t bestOrder = UINT64_MAX;
    uint32_t best = kNone;
    for (uint32_t slot : loose_) {
        if (Holds(slot, box, bestOrder)) {
            best = slot;
            bestOrder = entries_[slot].order;
        }
    }
    float levelHalf = baseHalf_;
    for (int l = 0; l < kLevels; ++l, levelHalf *= 4.0f) {
        if (perLevel_[static_cast<size_t>(l)] == 0) continue;
        const float width = levelHalf * 2.0f;
        // A child that holds the box holds its centre, so its own centre
        // lies within its half width of it; the margin covers rounding.
        const float reach = levelHalf * 1.001f + std::max(std::fabs(cxw), std::fabs(czw)) * 1e-6f;
        // The span is a little over one cell width, so it mostly touches two cells per axis. For
        // levelHalf 4 and a centre at x 21 it runs from about 16.996 to 25.004, cells 2 and 3; a
        // child from 17 to 23, centred at 20, is found in cell 2.
        const int64_t x0 = ClampedCell(cxw - reach, width, kCellRange);
        const int64_t x1 = ClampedCell(cxw + reach, width, kCellRange);
        const int64_t z0 = ClampedCell(czw - reach, width, kCellRange);
        const int64_t z1 = ClampedCell(czw + reach, width, kCellRange);
        for (int64_t x = std::max<int64_t>(x0, -kCellRange); x <= std::min<int64_t>(x1, kCellRange - 1); ++x) {
            for (int64_t z = std::max<int64_t>(z0, -kCellRange); z <= std::min<int64_t>(z1, kCellRange - 1); ++z) {
                const auto it = cells_.find(CellKey(l, x, z, kCellRange));
                if (it == cells_.end()) continue;
                for (uint32_t s = it->second; s != kNone; s = entries_[s].next) {
                    if (Holds(s, box, bestOrder)) {
                        best = s;
                        bestOrder = entries_[s].order;
                    }
                }
            }
        }
    }
    return best == kNone ? nullptr : entries_[best].node;
}
