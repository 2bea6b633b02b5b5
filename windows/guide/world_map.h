#pragma once
// The world map: one of three continent pictures with the own player's
// arrow, the own quest's and the mission's targets, the world route's goal,
// the event navigation's target and the areas' names; an area's tooltip
// names it with the quest's and the mission's lines for it. A click on an
// area of the own continent searches a world route to it and, once
// confirmed, runs it. It also answers where a field map stands on its
// continent's picture.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/texture.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/mini_map_layers.h"

inline constexpr int32_t kWorldMapCommand = 590;
inline constexpr int32_t kWorldMapConfirmId = 192;
inline constexpr int32_t kWorldMapTabsId = 591;
inline constexpr int32_t kWorldMapPopupId = 10;

struct WorldMapPoint {
    int32_t x = -1024;
    int32_t y = -1024;
    bool Has() const { return x != -1024 && y != -1024; }
};

// The continent picture's file name (0..2); empty for other continents.
const char* ContinentPictureName(int32_t continent);

// A point where the monster chosen in the monster guide lives: its map, the
// sprite and the map's place on the shown continent.
struct WorldMapMonsterMark {
    int32_t mapId = 0;
    int32_t sprite = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// An area's recapture gauge in window coordinates.
struct WorldMapGaugeMark {
    int32_t mapId = 0;
    RecaptureGaugeBoxes boxes;
};

class CWorldMap : public CCtrlDialog {
public:
    static CWorldMap& Instance();
    int32_t GetShownContinent() const { return shownContinent_; }
    void SetShownContinent(int32_t continent) { shownContinent_ = continent; }

    // The pixel position on the continent picture of an ordinary field map
    // (ids 10,000,000..19,999,999): its area's place node on the continent,
    // or the node of its sub-map when the place names that sub-map; (-1024,
    // -1024) when there is none. Continent -1 is the shown one; without the
    // any-continent flag a map of another continent than the shown one has
    // no position (result 1). Result 0 for other maps and missing nodes.
    int32_t GetFieldMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const;
    // The same for dungeon maps (class 2) on their sub-area nodes.
    int32_t GetDungeonMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const;
    // The area map under a point of the window; 0 when none.
    int32_t AreaAt(int32_t x, int32_t y) const;

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    // While the window is the active one, a continent chosen on the tabs is
    // shown with its picture and its areas' regions.
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // After a map load: the continent the field stands on, its picture and
    // its regions.
    void RefreshMapDisplay();
    // Registers the tooltip regions of the shown continent's areas (again).
    void SetToolTipRegions();
    // The tooltip text of an area key; empty when the area has no place on
    // the shown continent.
    std::u16string AreaToolTip(int32_t key) const;
    // Room-grid maps: the online party members in the room of that index.
    std::u16string RoomToolTip(int32_t roomIndex) const;
    // Cell-grid maps: the online party members in the grid cell under a
    // point of the window; empty off the grid or on a cell without a map.
    std::u16string CellToolTipAt(int32_t x, int32_t y) const;
    // The monster guide's points and the recapture gauges the window draws
    // on the shown continent.
    std::vector<WorldMapMonsterMark> MonsterMarks() const;
    std::vector<WorldMapGaugeMark> GaugeMarks() const;
    // After the monster guide opened the map for its monster: without any
    // place of the monster on a continent, the guide's flag is cleared and a
    // box says so.
    void CheckMonsterPoints();
    // The maps marked last frame for the quest and the mission (tests).
    const std::vector<int32_t>& QuestMarks() const { return questMarks_; }
    int32_t MissionMark() const { return missionMark_; }

    void LoadContinentImage();
    bool HasContinentPicture() const;
    // Searches the route to the map and asks to run it; false when no route.
    bool ConfirmRouteSearch(int32_t mapId, const std::u16string& name);
    int32_t ClickedArea() const { return clickedArea_; }
    // The own arrow's point in the window (for the gallery and tests).
    WorldMapPoint OwnArrowPoint() const;
    // Room-grid maps: the own arrow's point in the current room's box (none
    // outside a room of 128 or 64 cells).
    WorldMapPoint RoomArrowPoint() const;

    // One tab per continent; the shown continent's tab is the selected one.
    vanta::CTabCtrl tabs;
    // The owner of the route confirmation: its answer comes to the window.
    CMiniMap::CAnswerRelay relay;

private:
    void ShowContinent(int32_t continent);
    void DrawSquare(const vanta::Rect& abs, int32_t mapId, uint32_t colour);
    void DrawMonsterPoints(const vanta::Rect& abs);
    void DrawRecaptureGauges(const vanta::Rect& abs);
    bool HasGaugeAt(int32_t mapId) const;
    void DrawCellGrid(const vanta::Rect& abs);
    // The cell grid's cells: the window's size shared by its 20 x 20 cells.
    int32_t GridCellWidth() const { return Width() / 20; }
    int32_t GridCellHeight() const { return Height() / 20; }
    void DrawRoomGrid(const vanta::Rect& abs);

    int32_t shownContinent_ = 0;
    int32_t clickedArea_ = 0;
    std::vector<std::u16string> popupTexts_;
    std::vector<int32_t> popupMaps_;
    dxMHTexCache picture_;
    float blink_ = 0.375f;
    float blinkSpeed_ = 0.25f;
    uint32_t lastDrawMs_ = 0;
    std::vector<int32_t> questMarks_;
    int32_t missionMark_ = 0;
};

// Answers 1 when it opened or closed the window, 0 when refused.
int32_t ToggleWorldMap();
// The server's recapture gauges: the list refilled, shown, and the world map
// raised or opened; when it cannot open the gauges are hidden again and a
// box says so (false).
bool ShowRecaptureGaugesOnWorldMap(const uint32_t* mapIds, const uint8_t* percents, int32_t count);
void CloseWorldMap();
bool IsWorldMapOpen();
// The map change: closes the open world map when it cannot show the map.
void CloseWorldMapIfAbsent();
void ResetWorldMapPlacement();
void RegisterWorldMapWindow();

// The map the world map marks for the running event navigation on the
// continent (the step's target map, else its destination map); 0 while no
// navigation runs, while the setting "EventNavi" hides it, or for a map of
// another continent.
int32_t WorldMapNaviTargetMap(int32_t continent);
