#pragma once
// Items lying on the field: the item manager's ground items keyed by the
// server's ground-item id, their drop position, visibility, icon and badge
// pictures, picking by a ray, the icons drawn as billboards in the map-object
// pass and the hovered item's label in the 2D pass. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/window/geometry.h"
#include "ui/framework/icon_image.h"

struct ItemMasterRecord;

struct GroundItem {
    int32_t id = 0;
    int32_t itemId = 0;
    const ItemMasterRecord* entry = nullptr;
    int16_t count = 0;
    uint8_t cellX = 0, cellZ = 0;
    std::array<float, 3> position{};
    CIconImage icon;  // the item's picture; empty when it could not load
    int32_t dropperId = 0;
    int32_t effectId = -1;
    uint8_t visible = 0;
    uint32_t dropTime = 0;
    uint8_t judged = 0;
    uint8_t marked = 0;
    std::u16string possessorName;
    uint8_t rental = 0;
    std::array<CIconImage, 4> badges;  // rental, state, fourth, marked
};

constexpr uint32_t kGroundItemRevealMs = 2000;
constexpr int32_t kTransferMarkerEffect = 1601;

// What the ground items need of the world; the item task installs them.
struct GroundItemHooks {
    std::function<uint32_t()> tick;
    std::function<int32_t()> random;  // rand()
    std::function<uint32_t(int32_t id)> liveKindFlags;  // 0 when the character is not live
    std::function<std::pair<int32_t, int32_t>()> gridSize;
    std::function<float(float x, float z)> groundHeight;
    // While set (the character manager hides the item logic, hidden-kind
    // bit 0x800) no ground item is drawn.
    std::function<bool()> itemsHidden;
    // The screen point of a world position (false behind the camera) and the
    // camera's up direction.
    std::function<bool(const std::array<float, 3>& at, float* x, float* y)> project;
    std::function<std::array<float, 3>()> cameraUp;
    std::function<int32_t()> transferTargetId;
    std::function<int32_t(const std::array<float, 3>& at)> playMarker;  // effect 1601, scale -1
    std::function<void(int32_t effect)> stopEffect;
};
GroundItemHooks& GetGroundItemHooks();

void AddGroundItem(int32_t id, int32_t itemId, uint8_t cellX, uint8_t cellZ, int16_t count, int32_t dropperId,
                   int32_t dropperFlag, uint32_t flags, const std::u16string& possessor, uint8_t rental);
void RemoveGroundItem(int32_t id);
void ClearGroundItems();
void LoadGroundItemIcons(int32_t id);
void UpdateGroundItems();
void RevealDropsOf(int32_t characterId);
void RefreshTransferMarker();
const GroundItem* FindGroundItem(int32_t id);
size_t GroundItemCount();

// The visible item whose 50 x 50 camera-facing square the ray meets nearest
// the camera; null when none.
const GroundItem* PickGroundItem(const std::array<float, 3>& origin, const std::array<float, 3>& direction,
                                 const std::array<float, 3>& cameraRight, const std::array<float, 3>& cameraUp);
// The hovered item (the mouse picking sets it).
void SetHoveredGroundItem(int32_t id);
const GroundItem* GetHoveredGroundItem();
// The hover label's lines: the name (with " (n)" from two on) or the
// category text of an unjudged ordinary item, then for possession items
// "GAME_POSSESS_ITEM" and the possessor's name.
std::u16string GroundItemLabel(const GroundItem& item);

// The map-object pass: each visible item's icon and then its badges (rental,
// state, marked, fourth) as camera-facing quads of the icon manager's world
// list, flushed every 100 quads.
void DrawGroundItems();
// The 2D pass: the hovered item's label in a half-transparent panel above it.
void DrawHoveredGroundItemLabel();
// The label's panel for text of the given wrapped extent whose item shows at
// screen point (x, y): the text box is 108..180 pixels wide and its lines plus
// 10 high, centred above the point, and the panel 16 pixels wider on each
// side and 10 higher above and below.
platform::Rect GroundItemLabelPanel(float x, float y, platform::Size text);
constexpr int32_t kGroundItemLabelWrap = 180;
