#pragma once
// The children of one object node of an octant, indexed by place so that the
// octree finds the first child (in list order) whose box holds a new box
// without walking the whole sibling list.
//
// A child is kept in a grid cell of the ground plane (x, z) by its box
// centre, on the grid level whose cells are at least as wide as the box: a
// box that holds another holds that box's centre, so its own centre lies
// within its half extent of it, and only the few cells around the searched
// centre can hold it. Children whose boxes the grid cannot place (not finite,
// turned inside out, too far out) are kept in a list that every search
// checks. Each child carries its place in the list order, so among several
// boxes that hold the new one the earliest wins, as a walk along the list
// would find it.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine3d/math3d.h"

struct dxGOctObjNode;

class dxGOctChildIndex {
public:
    // Adds a child after every child already there.
    void Append(dxGOctObjNode* node, const dxAABox& box);
    // Removes a child; call it while the node is still linked to its parent
    // (the previous sibling becomes the last child).
    void Erase(dxGOctObjNode* node);
    // The earliest child whose box holds box (bounds inclusive); null none.
    dxGOctObjNode* FirstContaining(const dxAABox& box) const;
    // The last child in list order; null when there is none.
    dxGOctObjNode* Last() const { return last_; }
    size_t Size() const { return entries_.size() - free_.size(); }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int kLevels = 16;   // cell widths from the base width to 4^15 times it
    static constexpr int32_t kCellRange = 1 << 28;

    struct Entry {
        dxAABox box{};
        uint64_t order = 0;
        dxGOctObjNode* node = nullptr;  // null: a free entry
        uint64_t cell = 0;              // key of its grid cell
        uint32_t next = kNone;          // next entry of the same cell
        bool gridded = false;
    };

    // The grid level and cell of a box; false when the grid cannot place it.
    bool CellOf(const dxAABox& box, uint64_t* key, int* level) const;
    void Place(uint32_t slot);
    void Unplace(uint32_t slot);
    void Regrid(float halfWidth);
    // The half width of the children's boxes at the lower quartile; 0 none.
    float SmallBoxHalfWidth() const;
    bool Holds(uint32_t slot, const dxAABox& box, uint64_t bestOrder) const {
        const Entry& e = entries_[slot];
        return e.order < bestOrder && ContainsBoxInclusive(e.box, box);
    }
    static bool ContainsBoxInclusive(const dxAABox& outer, const dxAABox& inner);
    dxGOctObjNode* ScanAll(const dxAABox& box) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> loose_;  // entries the grid cannot place
    std::unordered_map<uint64_t, uint32_t> cells_;  // cell key -> first entry
    std::array<uint32_t, kLevels> perLevel_{};
    float baseHalf_ = 0.0f;  // half the cell width of level 0; 0 until a box has width
    uint64_t nextOrder_ = 0;
    dxGOctObjNode* last_ = nullptr;
};
