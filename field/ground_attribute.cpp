/*
 * Keeps the ground grid of a map: cells read from a map image, run-time layers written over them,
 * and the arithmetic between world positions and cells. Width and height live in the header bytes
 * alone, so Parse, Reset and SetGridSize change the size by changing the header. Every grid
 * registers itself when constructed, and the static helpers work on the newest one still alive.
 * The client's grid adds walls, cell areas and dynamic block bits; walls and areas are recorded
 * with their effect instance so that removal can undo the cells and stop the effect. IsWalkable
 * finally combines cell flags, footprint, dynamic bits and story walls.
 */
#include "field/ground_attribute.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "data/story_tables.h"
#include "effect/effect_manager.h"
#include "engine3d/le_read.h"
#include "field/field_map.h"
#include "field/navigate_mesh.h"
#include "platform/os/file_system.h"

namespace {

// Live grids, the current one last.
std::vector<CGroundAttribute*>& LiveGrids() {
    // A function-local static is built on first use, so a grid constructed during static
    // initialisation still finds the list ready.
    static std::vector<CGroundAttribute*> grids;
    return grids;
}

// Byte offsets in the header of two 16-bit little-endian numbers, the width at 36 and 37 and the
// height at 38 and 39.
constexpr size_t kWidthAt = 36;
constexpr size_t kHeightAt = 38;

// Case-sensitive test of the three characters after the last dot. Without a dot the test starts at
// the path's first character; with a dot at the very end, from equals size(), which compare
// accepts without throwing and finds unequal.
bool HasMapExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t from = dot == std::string::npos ? 0 : dot + 1;
    return path.compare(from, 3, "map") == 0 && path.size() >= from + 3;
}

// Truncation towards zero of a float into an int, saturated so that a
// position far outside the grid cannot overflow the conversion.
int32_t TruncToInt(double v) {
    // The comparison is negated so that NaN lands here too and gives 0; anything at or below the
    // smallest int gives INT32_MIN.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

}  // namespace

CGroundAttribute::CGroundAttribute() { LiveGrids().push_back(this); }

// Erases by value, so grids may die in any order; the newest survivor then becomes the current
// grid.
CGroundAttribute::~CGroundAttribute() { std::erase(LiveGrids(), this); }

// The old grid is reset only once the whole file has been read, so a wrong name or a failed read
// leaves the present cells in place.
bool CGroundAttribute::LoadFile(const std::string& path) {
    if (!HasMapExtension(path)) return false;
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    Reset();
    return Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Replaces header and cells in one go. A null or short image still clears the cells, and the
// header keeps whatever bytes were there with zeros after them, so the object never mixes two
// maps.
bool CGroundAttribute::Parse(const uint8_t* data, size_t size) {
    header_.fill(0);
    if (data != nullptr) std::memcpy(header_.data(), data, std::min(size, kHeaderBytes));
    cells_.clear();
    if (data == nullptr || size < kHeaderBytes) return false;
    const std::span<const uint8_t> bytes(data, size);
    // Only the cells the image holds are kept, so a header that promises
    // more than the file carries costs no memory beyond the file's own.
    const size_t promised = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
    // Whole cells only: 49 + 17 * 10 + 5 bytes hold 10 cells, and the 5 odd bytes are dropped by
    // the division.
    const size_t held = (size - kHeaderBytes) / GroundCell::kFileBytes;
    cells_.resize(std::min(promised, held));
    for (size_t i = 0; i < cells_.size(); ++i) {
        const size_t at = kHeaderBytes + GroundCell::kFileBytes * i;
        GroundCell& cell = cells_[i];
        // A file cell is laid out as event id at 0 to 3, reserved bytes at 4 to 10, height at 11
        // and 12, and flags at 13 to 16, which makes up the 17 bytes.
        cell.eventId = le::U32(bytes, at);
        std::memcpy(cell.reserved.data(), data + at + 4, cell.reserved.size());
        // The inner cast restores the sign before scaling: a stored 0xFFEC is -20 and becomes -100
        // world units.
        cell.height = static_cast<int16_t>(static_cast<int16_t>(le::U16(bytes, at + 11)) * 5);
        cell.flags = le::U32(bytes, at + 13);
        cell.npcIds.clear();
        cell.objectId = 0;
        cell.footprint = 1;
    }
    // Bytes beyond the promised cells are no error; a shortfall returns false while the cells
    // already read stay usable.
    return held >= promised;
}

void CGroundAttribute::Reset() {
    header_.fill(0);
    cells_.clear();
}

// Read from the header on each call, so it is 0 after Reset and never exceeds 65535.
int32_t CGroundAttribute::Width() const { return le::U16(header_, kWidthAt); }
int32_t CGroundAttribute::Height() const { return le::U16(header_, kHeightAt); }

void CGroundAttribute::WorldToCell(const Vector3& p, int32_t* x, int32_t* y) const {
    if (IsEmpty()) {
        *x = 0;
        *y = 0;
        return;
    }
    // The position is first cut to hundredths of a unit, then shifted from the centred origin to
    // the grid's corner. On a 200 x 200 grid, x = 150 gives (10000 + 150) / 100, column 101, and z
    // = 150 gives (10000 - 150) / 100, row 98, since rows run against z.
    const double px = static_cast<double>(TruncToInt(static_cast<double>(p.x) * 100.0)) * 0.01;
    const double pz = static_cast<double>(TruncToInt(static_cast<double>(p.z) * 100.0)) * 0.01;
    *x = TruncToInt((50.0 * Width() + px) * 0.01);
    *y = TruncToInt((50.0 * Height() - pz) * 0.01);
}

Vector3 CGroundAttribute::CellToWorld(int32_t x, int32_t y) const {
    if (IsEmpty()) return Vector3{0, 0, 0};
    // The inverse of WorldToCell up to the cell's centre: on a 200 x 200 grid, cell (101, 98)
    // gives x = 10150 - 10000 = 150 and z = 10000 - 9850 = 150.
    return Vector3{static_cast<float>(100 * x + 50 - 50 * Width()), 0.0f,
                   static_cast<float>(50 * Height() - (100 * y + 50))};
}

// Both borders count as inside, yet WorldToCell turns the upper one into column W: with 200
// columns, x = 10000 is inside and gives column 200, one past the last.
bool CGroundAttribute::IsInsideX(float x) const {
    const float half = 50.0f * static_cast<float>(Width());
    return -half <= x && x <= half;
}

bool CGroundAttribute::IsInsideZ(float z) const {
    const float half = 50.0f * static_cast<float>(Height());
    return -half <= z && z <= half;
}

// Only the index is bounded, not x against the width: with 10 columns, (12, 3) is index 42, the
// cell (2, 4). Callers that need a true range test compare with Width() and Height() first, as
// IsWalkable does.
const GroundCell* CGroundAttribute::GetCell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0) return nullptr;
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x);
    return index < cells_.size() ? &cells_[index] : nullptr;
}

GroundCell* CGroundAttribute::GetCell(int32_t x, int32_t y) {
    // Casting const away is sound here because this overload runs on a non-const grid.
    return const_cast<GroundCell*>(static_cast<const CGroundAttribute*>(this)->GetCell(x, y));
}

// Writes one layer of one cell and ignores positions without a cell. The footprint layer falls
// through to the default, since its codes come through SetRectFootprint.
void CGroundAttribute::SetCellLayer(int32_t x, int32_t y, uint32_t value, int32_t layer) {
    GroundCell* cell = GetCell(x, y);
    if (cell == nullptr) return;
    switch (layer) {
        case kLayerObject: cell->objectId = value; break;
        // Several NPCs can share a cell, so a value is added to the set (twice has no further
        // effect) and 0 empties it; the object and event layers hold one value that is
        // overwritten.
        case kLayerNpc:
            if (value != 0) {
                cell->npcIds.insert(value);
            } else {
                cell->npcIds.clear();
            }
            break;
        case kLayerEvent: cell->eventId = value; break;
        default: break;
    }
}

// Works on the caller's variables, which stay clamped even when the result is false. An empty grid
// has width 0, so right becomes -1 and nothing is left.
bool CGroundAttribute::Clamp(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width() - 1);
    bottom = std::min(bottom, Height() - 1);
    return left <= right && top <= bottom;
}

// Does not clamp, so a rectangle partly off the grid keeps its own centre. With 200 columns, cells
// 100 to 101 give 50 * 201 + 50 - 10000 = 100, halfway between their centres at 50 and 150.
Vector3 CGroundAttribute::RectCentre(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    if (IsEmpty()) return Vector3{0, 0, 0};
    // The mean of the two corner cells' centres.
    const double x = 50.0 * (static_cast<double>(left) + right) + 50.0 - 50.0 * Width();
    const double z = 50.0 * Height() - (50.0 * (static_cast<double>(top) + bottom) + 50.0);
    return Vector3{static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

void CGroundAttribute::SetRectLayer(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t value,
                                    int32_t layer) {
    if (!Clamp(left, top, right, bottom)) return;
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) SetCellLayer(x, y, value, layer);
    }
}

bool CGroundAttribute::SetRectFootprint(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        std::deque<uint8_t>& codes, int32_t layer) {
    size_t count = 0;
    if (Clamp(left, top, right, bottom)) {
        count = static_cast<size_t>(right - left + 1) * static_cast<size_t>(bottom - top + 1);
    }
    // The queue must match the clamped rectangle, not the one asked for: columns -1 to 3 over two
    // rows need 8 codes, not 10. A rectangle wholly off the grid matches an empty queue and
    // succeeds.
    if (count != codes.size()) return false;
    for (int32_t y = top; y <= bottom && count != 0; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            const uint8_t code = codes.front();
            codes.pop_front();
            // The code has already been taken off the queue, so another layer also leaves the
            // queue empty, but with no cell changed.
            if (layer != kLayerFootprint) continue;
            if (GroundCell* cell = GetCell(x, y)) cell->footprint = code;
        }
    }
    return true;
}

void CGroundAttribute::ClearLayer(int32_t layer) {
    for (GroundCell& cell : cells_) {
        switch (layer) {
            case kLayerObject:
                cell.objectId = 0;
                // The footprint belongs to the object on the cell, so clearing the object also
                // makes the cell free again; otherwise IsWalkable would go on refusing it.
                cell.footprint = 1;
                break;
            case kLayerNpc: cell.npcIds.clear(); break;
            case kLayerEvent: cell.eventId = 0; break;
            default: break;
        }
    }
}

// Visits the whole grid, since an object or NPC may cover many cells and no list of them is kept.
// An id that a cell does not hold leaves that cell alone.
void CGroundAttribute::RemoveFromLayer(uint32_t value, int32_t layer) {
    for (GroundCell& cell : cells_) {
        switch (layer) {
            case kLayerObject:
                if (cell.objectId == value) {
                    cell.objectId = 0;
                    cell.footprint = 1;
                }
                break;
            case kLayerNpc: cell.npcIds.erase(value); break;
            case kLayerEvent:
                if (cell.eventId == value) cell.eventId = 0;
                break;
            default: break;
        }
    }
}

CGroundAttribute& CGroundAttribute::Current() {
    // Touching the field map is meant to bring a grid into being; back() on the next line needs at
    // least one in the list.
    if (LiveGrids().empty()) CFieldMap::Instance();
    return *LiveGrids().back();
}

// The reset comes before the size check, so a width or height of 0 or less leaves an empty grid.
void CGroundAttribute::SetGridSize(int32_t width, int32_t height) {
    CGroundAttribute& grid = Current();
    grid.Reset();
    if (width <= 0 || height <= 0) return;
    // Stored low byte first, the way Width() reads it back: 300 is 0x012C and becomes 0x2C, 0x01.
    grid.header_[kWidthAt] = static_cast<uint8_t>(width & 0xFF);
    grid.header_[kWidthAt + 1] = static_cast<uint8_t>((width >> 8) & 0xFF);
    grid.header_[kHeightAt] = static_cast<uint8_t>(height & 0xFF);
    grid.header_[kHeightAt + 1] = static_cast<uint8_t>((height >> 8) & 0xFF);
    // Sized from the header rather than the arguments, so the cell count agrees with what Width()
    // and Height() report.
    grid.cells_.resize(static_cast<size_t>(grid.Width()) * static_cast<size_t>(grid.Height()));
}

void CGroundAttribute::WorldToCell(float x, float y, float z, int32_t* cellX, int32_t* cellY) {
    Current().WorldToCell(Vector3{x, y, z}, cellX, cellY);
}

bool CGroundAttribute::CellToWorld(int32_t cellX, int32_t cellY, float* x, float* z) {
    const CGroundAttribute& grid = Current();
    const Vector3 p = grid.CellToWorld(cellX, cellY);
    *x = p.x;
    *z = p.z;
    return !grid.IsEmpty();
}

// ---- CGroundAttrForCli ----

CGroundAttrForCli::CGroundAttrForCli()
    : dynamicBits_(static_cast<size_t>(kDynamicSide) * kDynamicSide, 0u) {}

CGroundAttrForCli::~CGroundAttrForCli() = default;

// Rectangle edges belong to the wall. A key without walls blocks nothing.
bool CGroundAttrForCli::InStoryWall(int32_t x, int32_t y) const {
    const StoryWall* wall = CStoryFieldWallContainer::Instance().Find(storyWallKey_);
    if (wall == nullptr) return false;
    for (const StoryWallRect& r : wall->rects) {
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return true;
    }
    return false;
}

bool CGroundAttrForCli::IsWalkable(int32_t x, int32_t y, bool strict) const {
    // Must precede GetCell, which would take an x past the width for a cell of a later row.
    if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    if (strict && MapKindOfId(CFieldMap::Instance().GetCurrentMapId()) == 18 && InStoryWall(x, y)) return false;
    const GroundCell* cell = GetCell(x, y);
    if (cell == nullptr) return false;
    // Any footprint code other than 1 blocks the cell, whichever object wrote it.
    if ((cell->flags & kGroundWalkable) == 0 || cell->footprint != 1) return false;
    // Bit 0 alone stops walking; the other dynamic bits are kept for callers of DynamicBits.
    if ((DynamicBits(x, y) & 1u) != 0) return false;
    return !(strict && (cell->flags & kGroundStrictClosed) != 0);
}

// Reads the same field that the file and AddWall write, so a wall laid with an id in this range
// makes its cells special as well.
bool CGroundAttrForCli::IsSpecialAreaCell(int32_t x, int32_t y) const {
    if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
    const GroundCell* cell = GetCell(x, y);
    return cell != nullptr && cell->eventId >= 40000000u && cell->eventId <= 49999999u;
}

void CGroundAttrForCli::AddWall(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t eventId,
                                int32_t effectId) {
    Vector3 at = RectCentre(left, top, right, bottom);
    // The centre comes back at height 0, so the ground height has to be filled in before the
    // effect is placed.
    at.y = CNavigateMesh::Current().GetHeightAt(at);
    const int32_t instance = CEffectManager::Instance().PlayEffectWithTarget(effectId, at, -1, -1, 0, -1.0f, true,
                                                                             nullptr);
    // The own player a wall is laid round is already in its event: only a
    // cell of another event starts one when it walks on.
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    CMyPlayerChara* me = charas != nullptr ? charas->GetMyPlayerChara() : nullptr;
    for (int32_t x = left; x <= right; ++x) {
        for (int32_t y = top; y <= bottom; ++y) {
            SetCellLayer(x, y, eventId, kLayerEvent);
            if (me != nullptr && me->GetCellX() == x && me->GetCellY() == y) {
                me->SetLastEventArea(static_cast<int32_t>(eventId));
            }
        }
    }
    // The corners are recorded exactly as passed, because RemoveWall finds a wall by comparing all
    // four.
    walls_.push_back(WallRect{left, top, right, bottom, eventId, instance});
}

// Takes away the first wall with these corners; one laid twice needs two calls. Its cells end with
// event id 0, not with the id the file gave them.
void CGroundAttrForCli::RemoveWall(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto it = std::find_if(walls_.begin(), walls_.end(), [&](const WallRect& w) {
        return w.left == left && w.top == top && w.right == right && w.bottom == bottom;
    });
    if (it == walls_.end()) return;
    for (int32_t x = left; x <= right; ++x) {
        for (int32_t y = top; y <= bottom; ++y) SetCellLayer(x, y, 0, kLayerEvent);
    }
    // The effect is stopped through the record, so this has to come before the erase that
    // invalidates the iterator.
    CEffectManager::Instance().StopEffect(it->effectInstance);
    walls_.erase(it);
}

void CGroundAttrForCli::ClearWalls() {
    for (const WallRect& w : walls_) {
        for (int32_t x = w.left; x <= w.right; ++x) {
            for (int32_t y = w.top; y <= w.bottom; ++y) SetCellLayer(x, y, 0, kLayerEvent);
        }
        CEffectManager::Instance().StopEffect(w.effectInstance);
    }
    walls_.clear();
}

// Sorts the corners on local copies and leaves the record as sent. Attribute 0 wipes the
// rectangle, which is how areas are removed.
void CGroundAttrForCli::LayAreaAttribute(const CellAreaRect& area, uint32_t attribute) {
    int32_t left = std::min(area.x1, area.x2), right = std::max(area.x1, area.x2);
    int32_t top = std::min(area.y1, area.y2), bottom = std::max(area.y1, area.y2);
    if (!Clamp(left, top, right, bottom)) return;
    // A grid cut short by its file has no cells past the last full row read.
    for (int32_t y = top; y <= bottom && GetCell(left, y) != nullptr; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (GroundCell* cell = GetCell(x, y)) cell->areaAttribute = attribute;
        }
    }
}

// The own player's cell attribute is that of the cell it stands on.
void CGroundAttrForCli::UpdateOwnCellAttribute() const {
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    if (own == nullptr) return;
    int32_t x = 0, y = 0;
    WorldToCell(own->GetPosition(), &x, &y);
    GetOwnPlayerInfo().cellAttribute = CellAreaAttribute(x, y);
}

void CGroundAttrForCli::AddCellArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t attribute,
                                    int32_t effectId) {
    Vector3 at = RectCentre(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    at.y = CNavigateMesh::Current().GetHeightAt(at);
    CellAreaRect area{x1, y1, x2, y2, attribute, -1};
    area.effectInstance = CEffectManager::Instance().PlayEffect(effectId, &at, -1.0f, true, nullptr);
    LayAreaAttribute(area, attribute);
    // Kept with the corners in the order they came, since RemoveCellArea compares them unsorted.
    cellAreas_.push_back(area);
    // Comes after the cells are written, so a player standing in the new area gets its attribute
    // at once.
    UpdateOwnCellAttribute();
}

bool CGroundAttrForCli::RemoveCellArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const auto it = std::find_if(cellAreas_.begin(), cellAreas_.end(), [&](const CellAreaRect& a) {
        return a.x1 == x1 && a.y1 == y1 && a.x2 == x2 && a.y2 == y2;
    });
    if (it == cellAreas_.end()) return false;
    // Copied out because the erase invalidates the iterator, and the corners and effect are still
    // needed below.
    const CellAreaRect removed = *it;
    cellAreas_.erase(it);
    // Wipes first, then lays the remaining areas again. If areas with attributes 1 and 2 overlap
    // and the second is removed, the shared cells go to 0 and then back to 1.
    LayAreaAttribute(removed, 0);
    // Areas still recorded keep their cells, in the order they were laid.
    for (const CellAreaRect& area : cellAreas_) LayAreaAttribute(area, area.attribute);
    if (removed.effectInstance >= 0) CEffectManager::Instance().StopEffect(removed.effectInstance);
    UpdateOwnCellAttribute();
    return true;
}

void CGroundAttrForCli::ClearCellAreas() {
    if (cellAreas_.empty()) return;
    for (const CellAreaRect& area : cellAreas_) {
        LayAreaAttribute(area, 0);
        if (area.effectInstance >= 0) CEffectManager::Instance().StopEffect(area.effectInstance);
    }
    cellAreas_.clear();
    UpdateOwnCellAttribute();
}

uint32_t CGroundAttrForCli::CellAreaAttribute(int32_t x, int32_t y) const {
    // Checked here because GetCell alone would answer for a cell of the next row when x is past
    // the width.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const GroundCell* cell = GetCell(x, y);
    return cell != nullptr ? cell->areaAttribute : 0;
}

void CGroundAttrForCli::ClearDynamicBits() { std::fill(dynamicBits_.begin(), dynamicBits_.end(), 0u); }

// Cells beyond the 256 x 256 array read as 0, so on a larger map they are never blocked
// dynamically.
uint32_t CGroundAttrForCli::DynamicBits(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kDynamicSide || y >= kDynamicSide) return 0;
    // Indexed by column first, unlike the row-first cells: (3, 5) is word 3 * 256 + 5 = 773.
    // ApplyDynamic must use the same order.
    return dynamicBits_[static_cast<size_t>(x) * kDynamicSide + static_cast<size_t>(y)];
}

void CGroundAttrForCli::ApplyDynamic(int32_t x, int32_t y, uint32_t mask, bool set) {
    if (x < 0 || y < 0 || x >= kDynamicSide || y >= kDynamicSide) return;
    uint32_t& word = dynamicBits_[static_cast<size_t>(x) * kDynamicSide + static_cast<size_t>(y)];
    // Changes the masked bits alone, so blocks using different bits can overlap on a cell. There
    // is no count: clearing a bit clears it for every block that had set it.
    word = set ? (word | mask) : (word & ~mask);
}

// Clamps to the grid here and to the dynamic array in ApplyDynamic. A rectangle with no rows left
// needs no test, as the inner loop does not run.
void CGroundAttrForCli::SetDynamicBitsRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t mask,
                                           bool set) {
    right = std::min(right, Width() - 1);
    bottom = std::min(bottom, Height() - 1);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right < left) return;
    for (int32_t x = left; x <= right; ++x) {
        for (int32_t y = top; y <= bottom; ++y) ApplyDynamic(x, y, mask, set);
    }
}

void CGroundAttrForCli::SetDynamicBitsLine(int32_t x, int32_t y, int32_t n, int32_t direction, uint32_t mask,
                                           bool set) {
    // The inner max keeps the upper bound at 0 for an empty grid, since std::clamp requires the
    // low bound not to exceed the high one.
    x = std::clamp(x, 0, std::max(Width() - 1, 0));
    y = std::clamp(y, 0, std::max(Height() - 1, 0));
    // Half lengths beyond the dynamic array touch nothing more.
    n = std::clamp(n, 0, kDynamicSide * 2);
    // Unit steps of the odd, diagonal directions; the even entries are fillers, as those
    // directions run along an axis and never read the table.
    static constexpr int32_t kStep[8][2] = {{0, 0}, {1, 1}, {0, 0}, {1, -1}, {0, 0}, {-1, -1}, {0, 0}, {-1, 1}};
    for (int32_t i = 0; i <= 2 * n; ++i) {
        // Walks outwards from the middle, alternating sides: i = 0, 1, 2, 3, 4 gives o = 0, 1, -1,
        // 2, -2, so 2n + 1 cells are covered.
        const int32_t o = ((i + 1) / 2) * ((i % 2) == 1 ? 1 : -1);
        if (direction == 0 || direction == 4) {
            ApplyDynamic(x + o, y, mask, set);
        } else if (direction == 1 || direction == 3 || direction == 5 || direction == 7) {
            const int32_t sx = kStep[direction][0], sy = kStep[direction][1];
            ApplyDynamic(x + o * sx, y + o * sy, mask, set);
            // Diagonal neighbours touch at a corner only, so each step also fills a cell beside
            // it. For direction 1 with n = 1 the cells are (x-1, y-1), (x, y-1), (x, y), (x+1, y),
            // (x+1, y+1), a staircase joined edge to edge. The middle cell has nothing to bridge.
            if (i > 0) {
                if (i % 2 == 1) {
                    ApplyDynamic(x + o * sx, y + o * sy - sy, mask, set);
                } else {
                    ApplyDynamic(x + o * sx + sx, y + o * sy, mask, set);
                }
            }
        } else {
            ApplyDynamic(x, y + o, mask, set);
        }
    }
}
