#pragma once
// What the story field unit window, its order menu and its move window do
// with a click: the standing orders a button gives a unit (reaction and
// battle modes cycle 0 -> 1 -> 2 -> 0, follow, go to a point), the revive
// request, the menu's direct choice, the move target picked on the map
// image, and the pieces of the unit window the record decides (members
// alive, leader marks, damage pictures, health bars, window height). The
// windows draw and place; the rules live here. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/geometry.h"

class StoryUnitState;

// Control ids of the unit window's buttons (three units each).
inline constexpr int32_t kStoryUnitWndId = 16500;
inline constexpr int32_t kStoryUnitFirstIconId = 16501;
inline constexpr int32_t kStoryUnitReactionId = 16510;
inline constexpr int32_t kStoryUnitBattleId = 16513;
inline constexpr int32_t kStoryUnitFollowId = 16516;
inline constexpr int32_t kStoryUnitPointId = 16519;
inline constexpr int32_t kStoryUnitReviveId = 16522;
inline constexpr int32_t kStoryUnitMenuId = 16525;
inline constexpr int32_t kStoryUnitMenuFirstButtonId = 16526;
inline constexpr int32_t kStoryUnitMoveWndId = 16529;

// The requests of the unit windows (the game session's senders unless a
// test installs its own); each answers the sender's result (negative: not sent).
struct StoryUnitSends {
    std::function<int32_t(int32_t unit, int32_t reaction, int32_t battle, int32_t move)> order;
    std::function<int32_t(int32_t unit)> revive;
    std::function<int32_t(int32_t unit, int32_t x, int32_t y)> moveTarget;
};
StoryUnitSends& GetStoryUnitSends();
void ResetStoryUnitSends();

// The mode after a click: 0 -> 1 -> 2 -> 0.
uint8_t NextStoryUnitMode(uint8_t mode);

// The unit window's command for a control id: 1 when a request went out,
// 0 otherwise (pending, no such unit, a down unit, a failed send). The point
// button also opens the move window; it asks the minimap first
// (openMiniMap answers false when the minimap exists but is hidden).
struct StoryUnitCommandContext {
    std::function<bool()> openMiniMap;
    std::function<void(int32_t unit)> openMoveWnd;
};
int32_t RunStoryUnitCommand(int32_t id, const StoryUnitCommandContext& context);

// The order menu's choice (button 0..2) for a unit and menu kind (0
// reaction, 1 battle): 1 when sent.
int32_t RunStoryUnitMenuChoice(int32_t unit, int32_t kind, int32_t choice);
// The menu's rectangle placed at (x, y) and kept on the desktop.
platform::Rect PlaceStoryUnitMenu(platform::Rect menu, int32_t x, int32_t y, const platform::Rect& desktop);

// The move window: the map area (256 for map images wider or taller than
// 128 pixels, else 128) and the image offsets for a ground grid.
struct StoryMoveArea {
    int32_t area = 128;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};
StoryMoveArea FitStoryMoveArea(int32_t imageWidth, int32_t imageHeight, int32_t gridWidth, int32_t gridHeight);
// A left press at a window point: the cell sent for the unit (1), or
// nothing outside the map or while a target waits for its answer (0).
int32_t RunStoryMoveClick(int32_t unit, const StoryMoveArea& area, int32_t px, int32_t py, int32_t gridWidth,
                          int32_t gridHeight);

// A member's look in the unit window.
struct StoryUnitMemberLook {
    bool exists = false;
    bool alive = false;
    bool leader = false;
    int32_t damageImage = 0;  // 0: none shown
    int32_t barSprite = 0;
};
inline constexpr int32_t kStoryUnitDamageDown = 3859;
inline constexpr int32_t kStoryUnitDamageHeavy = 3858;
inline constexpr int32_t kStoryUnitDamageLight = 3857;
inline constexpr int32_t kStoryUnitBarHigh = 3854;
inline constexpr int32_t kStoryUnitBarMiddle = 3855;
inline constexpr int32_t kStoryUnitBarLow = 3856;
int32_t StoryUnitDamageImage(int32_t health);
int32_t StoryUnitBarSprite(int32_t health);

// The unit type's members as the tables give them (member kind 2: the
// player's item in the formation slot).
struct StoryUnitTypeMember {
    int32_t npcId = 0;
    int32_t icon = 0;
    int32_t kind = 0;
    int32_t frame = 0;
};
using StoryUnitTypeMembers = std::array<StoryUnitTypeMember, 3>;

// The title count and the members' looks of the units that have a type and
// a status: "alive / total" and per member (unit x 3 + m).
struct StoryUnitCount {
    int32_t alive = 0;
    int32_t total = 0;
    std::array<StoryUnitMemberLook, 9> members{};
};
StoryUnitCount CountStoryUnitMembers(const StoryUnitState& state,
                                     const std::function<const StoryUnitTypeMembers*(int32_t unit)>& typeOf,
                                     int32_t style);

// The window height for a unit count: (count - 1) x row step + base height.
int32_t StoryUnitWndHeight(int32_t unitCount, int32_t rowStep, int32_t baseHeight);
