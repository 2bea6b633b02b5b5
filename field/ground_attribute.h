#pragma once
// The map's ground attribute grid: W x H square cells of 100 world units,
// centred on the world origin, columns growing towards +x and rows towards
// -z. Each cell keeps what the map's ".map" file gives it (event id, ground
// height, attribute flags) and the layers the field writes at run time (the
// map object standing on it with its footprint code, the NPCs standing on
// it, event ids written over the file's).
//
// The last grid constructed is the process-wide current grid: the map
// object manager writes into it and the static helpers at the end read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/math/vector_types.h"

struct GroundCell {
    static constexpr size_t kFileBytes = 17;

    uint32_t eventId = 0;                     // layer 4; 0 = none
    std::array<uint8_t, 7> reserved{};       // file bytes 4..10, kept as read
    int16_t height = 0;                       // world units (file value x 5)
    uint32_t flags = 0;                       // attribute flags
    uint32_t objectId = 0;                    // layer 1: map object on the cell
    std::set<uint32_t> npcIds;                // layer 2: NPCs on the cell
    uint8_t footprint = 1;                    // layer 3: 1 = free
    uint32_t areaAttribute = 0;               // of the server's cell areas; 0 = none
};

// Attribute flags the client reads.
constexpr uint32_t kGroundWalkable = 0x2;
constexpr uint32_t kGroundStrictClosed = 0x8000000;

// Run-time layers of SetCellLayer and its kin.
enum GroundLayer : int32_t {
    kLayerObject = 1,
    kLayerNpc = 2,
    kLayerFootprint = 3,
    kLayerEvent = 4,
};

class CGroundAttribute {
public:
    static constexpr size_t kHeaderBytes = 49;
    static constexpr float kCellSize = 100.0f;

    CGroundAttribute();
    virtual ~CGroundAttribute();
    CGroundAttribute(const CGroundAttribute&) = delete;
    CGroundAttribute& operator=(const CGroundAttribute&) = delete;

    // Reads a loose ".map" file (the three characters after the last dot
    // must be "map"); false for another name or a file that cannot be read,
    // else the result of Parse.
    virtual bool LoadFile(const std::string& path);
    // Reads a ".map" image: the 49-byte header, then W x H cells of 17 bytes
    // row by row. False when the header or a cell is cut short; the cells
    // read so far stay and the rest are free, unwalkable cells.
    virtual bool Parse(const uint8_t* data, size_t size);
    // No header, no cells.
    virtual void Reset();

    int32_t Width() const;
    int32_t Height() const;
    bool IsEmpty() const { return cells_.empty(); }
    size_t CellCount() const { return cells_.size(); }
    const std::array<uint8_t, kHeaderBytes>& Header() const { return header_; }

    // The cell a world position lies in (truncating towards zero, no range
    // check); (0, 0) for an empty grid.
    void WorldToCell(const Vector3& position, int32_t* x, int32_t* y) const;
    // The centre of a cell at height 0; (0, 0, 0) for an empty grid.
    Vector3 CellToWorld(int32_t x, int32_t y) const;
    bool IsInsideX(float x) const;
    bool IsInsideZ(float z) const;

    // The cell at index y * W + x, or null when that index is outside the
    // cells or either coordinate is negative.
    const GroundCell* GetCell(int32_t x, int32_t y) const;
    GroundCell* GetCell(int32_t x, int32_t y);

    void SetCellLayer(int32_t x, int32_t y, uint32_t value, int32_t layer);
    // Every cell of the rectangle (inclusive) clamped to the grid.
    void SetRectLayer(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t value, int32_t layer);
    // One code per cell of the clamped rectangle, rows top to bottom; false
    // without a change when the queue does not hold exactly that many codes.
    bool SetRectFootprint(int32_t left, int32_t top, int32_t right, int32_t bottom, std::deque<uint8_t>& codes,
                          int32_t layer);
    void ClearLayer(int32_t layer);
    void RemoveFromLayer(uint32_t value, int32_t layer);

    // The process-wide current grid (the field map's).
    static CGroundAttribute& Current();

    // Helpers over the current grid for code that only converts positions.
    // SetGridSize replaces the grid by width x height unwalkable cells.
    static void SetGridSize(int32_t width, int32_t height);
    static void WorldToCell(float x, float y, float z, int32_t* cellX, int32_t* cellY);
    // The centre of a cell; false, with (0, 0), while the grid is empty.
    static bool CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z);

protected:
    // Clamps a rectangle to the grid; false when nothing of it is left.
    bool Clamp(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    // The world centre of a cell rectangle at height 0, computed wide so that
    // corners far off the grid cannot overflow; (0, 0, 0) on an empty grid.
    Vector3 RectCentre(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

private:
    std::array<uint8_t, kHeaderBytes> header_{};
    std::vector<GroundCell> cells_;
};

// The client's grid: walkability, walls placed by the server and the dynamic
// block bits.
class CGroundAttrForCli : public CGroundAttribute {
public:
    static constexpr int32_t kDynamicSide = 256;

    struct WallRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        uint32_t eventId = 0;
        int32_t effectInstance = -1;
    };
    // A cell area the server lays over the ground: the rectangle as sent
    // (corners in either order), its attribute and the effect marking it.
    struct CellAreaRect {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint32_t attribute = 0;
        int32_t effectInstance = -1;
    };

    CGroundAttrForCli();
    ~CGroundAttrForCli() override;

    // Walkable: the cell exists, carries the walkable flag, is free of map
    // object footprints and of dynamic block bit 0; strict also refuses the
    // strict-closed flag and, on story-field maps, the story walls.
    bool IsWalkable(int32_t x, int32_t y, bool strict) const;
    bool IsSpecialAreaCell(int32_t x, int32_t y) const;

    void AddWall(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t eventId, int32_t effectId);
    void RemoveWall(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ClearWalls();
    const std::vector<WallRect>& Walls() const { return walls_; }

    // Plays the effect at the ground under the rectangle's centre, gives
    // every cell of the rectangle (clamped to the grid) the attribute, keeps
    // the own player's cell attribute current and records the area.
    void AddCellArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t attribute, int32_t effectId);
    // Forgets the area with exactly these corners: its cells lose its
    // attribute (cells that another recorded area still covers keep that
    // area's, the later area winning) and its effect stops. False when no
    // area has these corners.
    bool RemoveCellArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Forgets every area, stopping their effects.
    void ClearCellAreas();
    // The cell's area attribute; 0 outside the grid and outside all areas.
    uint32_t CellAreaAttribute(int32_t x, int32_t y) const;
    const std::vector<CellAreaRect>& CellAreas() const { return cellAreas_; }

    void ClearDynamicBits();
    void SetDynamicBitsRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t mask, bool set);
    void SetDynamicBitsLine(int32_t x, int32_t y, int32_t halfLength, int32_t direction, uint32_t mask, bool set);
    uint32_t DynamicBits(int32_t x, int32_t y) const;

    // The map kind the strict test checks for story walls, and the story
    // wall key; the field map keeps them current.
    void SetStoryWallKey(int32_t key) { storyWallKey_ = key; }

private:
    void ApplyDynamic(int32_t x, int32_t y, uint32_t mask, bool set);
    bool InStoryWall(int32_t x, int32_t y) const;
    void LayAreaAttribute(const CellAreaRect& area, uint32_t attribute);
    void UpdateOwnCellAttribute() const;

    std::vector<WallRect> walls_;
    std::vector<CellAreaRect> cellAreas_;
    std::vector<uint32_t> dynamicBits_;  // [x][y] at 256 x + y
    int32_t storyWallKey_ = 0;
};
