#pragma once
// The minimap's layers of the special map kinds, as lists of sprites at
// cells the window draws like its marks: the partner-protect stage's
// characters (kind 17), the story field's objects and units (kind 18, and on
// kind 11 while the ancient arch shows its objects), the cell grid of kind 8
// and the rooms of kind 11. Also the world map's recapture gauges and the
// points where the monster chosen in the monster guide lives. Main thread
// only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/geometry.h"

struct MemberEntry;

struct MiniMapLayerMark {
    int32_t sprite = 0;  // UI image
    int32_t x = 0;       // cell
    int32_t y = 0;
    friend bool operator==(const MiniMapLayerMark&, const MiniMapLayerMark&) = default;
};

inline constexpr int32_t kMiniMapStageMonsterSprite = 1324;
inline constexpr int32_t kMiniMapStageOwnPetSprite = 1325;
inline constexpr int32_t kMiniMapStageOtherPetSprite = 1326;
inline constexpr int32_t kMiniMapStageFlaggedMonsterSprite = 1327;
inline constexpr int32_t kMiniMapStageCombatNpcSprite = 1328;
inline constexpr int32_t kMiniMapArchObjectSprite = 1329;  // + object kind 0..6
inline constexpr int32_t kMiniMapStoryObjectSprite = 1336;  // + sprite number 0..11
inline constexpr int32_t kMiniMapStoryObjectSprites = 12;
inline constexpr int32_t kMiniMapKind18NpcSprite = 1307;

// Kind 17: combat NPCs but the protected one, monsters below type
// 90,000,000 (flag bit 4 clear first, then set), other players' pets, own
// pets. Read from the character manager.
std::vector<MiniMapLayerMark> PartnerProtectLayerMarks();

// Kind 18 (and kind 11 with the arch's objects): the story field's objects
// by kind, then the present units standing (not down) with their capture
// row's marker sprite, when the story field's row or the arch's capture row
// exists. Read from the story field state.
std::vector<MiniMapLayerMark> StoryFieldLayerMarks(bool archCaptureRow = false);

// The sprite of a story field unit: the capture row's marker column for the
// unit (1 the first sprite), else the unit's own index; -1 for none.
int32_t StoryUnitMarkerSprite(int32_t unitIndex, int32_t markerColumn);

// ---- the cell grid (kind 8) ----

inline constexpr int32_t kMiniMapGridCell = 48;
inline constexpr uint32_t kGridPartyColour = 0xFFFF8080;
inline constexpr uint32_t kGridBlankPartyColour = 0xFF8080FF;
inline constexpr uint32_t kGridBlankColour = 0xFF0000FF;
inline constexpr uint32_t kWorldGridBlankColour = 0x800000FF;

struct GridCellDraw {
    int32_t gx = 0;
    int32_t gy = 0;
    int32_t left = 0;  // from the view's corner
    int32_t top = 0;
    uint32_t colour = 0;
    bool picture = false;
};

// Whether a party member (not the own character) stands in the grid cell of
// that map.
bool PartyMemberInGridCell(int32_t mapId, int32_t gx, int32_t gy);
// The names of the online party members in the grid cell of that map, a
// line each, cut at the limit; empty without any.
std::u16string PartyNamesInGridCell(int32_t mapId, int32_t gx, int32_t gy, size_t limit);
// The names of the online members among the first 256 party members the
// test picks, a line each, cut at the limit (the map windows' tooltips).
std::u16string OnlinePartyNames(const std::function<bool(const MemberEntry&)>& picks, size_t limit);
// The grid cells the minimap draws around the current one (cx, cy), clipped
// to the view (view size in pixels; small style centres 64 px further up
// and left).
std::vector<GridCellDraw> MiniMapGridCells(int32_t cx, int32_t cy, bool small, int32_t view);
// The grid cell under a view point of the minimap: the 48-pixel cell's
// offset from the centre cell added to the current one; false off the grid.
bool MiniMapGridCellAt(int32_t viewX, int32_t viewY, int32_t cx, int32_t cy, bool small, int32_t* gx, int32_t* gy);
// The current grid cell of a tile-grid map ((255, 255) none).
bool CurrentGridCell(int32_t* cx, int32_t* cy);

// ---- the world map's recapture gauges and monster points ----

struct RecaptureGauge {
    int32_t mapId = 0;
    int32_t percent = 0;
    friend bool operator==(const RecaptureGauge&, const RecaptureGauge&) = default;
};

struct RecaptureGaugeState {
    std::vector<RecaptureGauge> gauges;
    bool show = false;
};
RecaptureGaugeState& GetRecaptureGauges();

// The gauge list refilled from the server's pairs (ids below 1 end it).
void SetRecaptureGauges(const uint32_t* mapIds, const uint8_t* percents, int32_t count);

struct RecaptureGaugeBoxes {
    int32_t frameSprite = 0;
    platform::Rect frame{};
    platform::Rect leftCap{}, middle{}, rightCap{};
    int32_t fillSprite = 0;
    platform::Rect fill{};
};
inline constexpr int32_t kGaugeFrameSprite = 1317, kGaugeFullFrameSprite = 1318;
inline constexpr int32_t kGaugeFillSprite = 1319, kGaugeFullFillSprite = 1320;
inline constexpr int32_t kGaugeLeftCapSprite = 1321, kGaugeMiddleSprite = 1322, kGaugeRightCapSprite = 1323;
// A gauge's frame, bar and fill at the node point (x, y).
RecaptureGaugeBoxes RecaptureGaugeLayout(int32_t x, int32_t y, int32_t percent);

inline constexpr int32_t kMonsterFieldSprite = 1312, kMonsterDungeonSprite = 1313;
inline constexpr int32_t kBossFieldSprite = 1314, kBossDungeonSprite = 1315;
// The maps of the monster's groups that the travel memo lists (type 1 kept
// out when asked), each once; the sprite by the monster's boss flag. The
// position is the world map's to find.
std::vector<int32_t> MonsterTravelMaps(int32_t monsterId, bool skipType1);
bool MonsterIsBoss(int32_t monsterId);
