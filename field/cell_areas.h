#pragma once
// Cell areas the server lays over the ground (least version of the ground
// attribute's cell areas): rectangles of cells with an attribute value and
// the effect that marks them. Main thread only.
#include <cstdint>
#include <vector>

struct CellArea {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t attribute = 0;
    int32_t effectInstance = -1;
};

class CCellAreas {
public:
    static CCellAreas& Instance();
    // Records the rectangle (corners in any order) and gives its cells the
    // attribute.
    void Add(const CellArea& area);
    // Forgets the rectangle with exactly these corners; false when none.
    bool Remove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CellArea* removed);
    // The attribute of a cell: the last area covering it, 0 outside all.
    uint32_t AttributeAt(int32_t x, int32_t y) const;
    const std::vector<CellArea>& Areas() const { return areas_; }
    void Clear() { areas_.clear(); }

private:
    std::vector<CellArea> areas_;
};
