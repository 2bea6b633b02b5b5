#pragma once
// The auto-run window: the player picks a destination map of the continent
// from a paged list or on a half-size continent picture; the world route
// search's route is shown as the maps passed, the fee and items it needs
// and the travel time, drawn over the picture; after a confirmation the own
// player runs the route by itself. The route lives in the world route
// search: the window mirrors it whenever a search or a clear happens.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/world_map_tables.h"
#include "engine3d/texture.h"
#include "field/world_node_manager.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/guide/mini_map.h"

inline constexpr int32_t kAutoRunCommand = 12000;
inline constexpr int32_t kAutoRunPrevId = 12001;
inline constexpr int32_t kAutoRunNextId = 12002;
inline constexpr int32_t kAutoRunPageEditId = 12003;
inline constexpr int32_t kAutoRunListId = 12004;
inline constexpr int32_t kAutoRunScrollId = 12006;
inline constexpr int32_t kAutoRunStartId = 12005;
inline constexpr int32_t kAutoRunListRows = 10;
inline constexpr int32_t kAutoRunRouteRows = 8;
inline constexpr int32_t kAutoRunItemRows = 4;
// The race-only item of the route's required items.
inline constexpr int32_t kAutoRunRaceItem = 10042800;

struct RoutePathPoint {
    int32_t mapId = 0;
    int32_t x = 0;  // in 44-pixel places of the continent picture
    int32_t y = 0;
    friend bool operator==(const RoutePathPoint&, const RoutePathPoint&) = default;
};

// What the window shows of a route.
struct AutoRunRoute {
    std::vector<int32_t> maps;  // distinct maps in order
    std::vector<RoutePathPoint> points;
    int32_t fee = 0;
    std::vector<int32_t> items;
    int32_t destination = -1;
};

// The maps, fee, items and picture points of the remaining route nodes
// (race -1: no own player, which lists the race-only item).
AutoRunRoute BuildAutoRunRoute(const WorldRoute& route, int32_t race);
// The destinations of a continent: listed rows of "mapname_autorun.csv".
std::vector<AutoRunMapNameRecord> AutoRunDestinations(int32_t continent);
int32_t AutoRunPageCount(int32_t entries);
// The page after a page button (wraps; 0 pages stay on 0).
int32_t AutoRunTurnPage(int32_t page, int32_t pages, bool next);
// The travel time in seconds for a distance at a move speed; none while the
// player does not move (speed 0 or less).
std::optional<int32_t> AutoRunSeconds(int32_t distance, float speed);
// The path piece (0..9) of a cell entered and left by two sides (0 top,
// 1 bottom, 2 right, 3 left; -1 none).
int32_t AutoRunPathPiece(int32_t entry, int32_t exit);
// A picture of the route's path over the continent, at a 22-pixel cell.
struct AutoRunPathCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t image = 0;
    friend bool operator==(const AutoRunPathCell&, const AutoRunPathCell&) = default;
};
// The path's pictures: the start picture on the first cell, a piece on each
// cell after it and the end picture on the last point. The pieces up to the
// point of the current map come from the travelled set while the player is
// past the route's first map, the rest from the remaining set.
std::vector<AutoRunPathCell> AutoRunPathCells(const std::vector<RoutePathPoint>& points, int32_t currentMap,
                                              int32_t firstMap);

// The destination list: a press on a row or an arrow key searches the route
// to the chosen map.
class CAutoRunMapListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// The page number edit: Enter and Escape go to the window as a command
// (control id + 0x1000000, key) and stay out of the line.
class CAutoRunEdit : public CNumEdit {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CAutoRunWnd : public CCtrlDialog {
public:
    static CAutoRunWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // The map picture's tooltip regions: one 22 x 22 region per place of the
    // shown continent, keyed by its map; the tip names the map.
    void AddMapToolTips();
    void Draw() override;
    int32_t Update() override;

    // Mirrors the world route search's route (open or not).
    void UpdateRoute();
    void RefreshMapList();
    // Searches the route to the map (-1: the selected list row).
    void SearchRouteTo(int32_t mapId);
    void LoadContinent();

    const AutoRunRoute& Route() const { return route_; }
    const std::vector<AutoRunMapNameRecord>& Destinations() const { return destinations_; }
    int32_t Page() const { return page_; }
    int32_t PageCount() const { return AutoRunPageCount(static_cast<int32_t>(destinations_.size())); }
    const std::u16string& TimeText() const { return time_; }
    // The route and item rows as shown.
    std::vector<std::u16string> RouteRows() const;
    std::vector<std::u16string> ItemRows() const;
    std::u16string MapDisplayName(int32_t mapId) const;
    // The shown route row of the map of the route's first remaining node
    // (outlined), -1 when none is shown or no destination is listed.
    int32_t OutlinedRouteRow() const;

    CAutoRunMapListBox list;
    CAutoRunEdit pageEdit;
    vanta::CScrollBar routeBar;
    vanta::CButton prevButton;
    vanta::CButton nextButton;
    vanta::CButton startButton;
    CMiniMap::CAnswerRelay relay;

private:
    void RefreshTime();
    void DrawRoute(const vanta::Rect& abs, int32_t mapLeft, int32_t mapTop);
    void DrawDecorations(const vanta::Rect& abs, const vanta::Rect& map);
    vanta::Rect RouteRowRect(int32_t row) const;
    // The map of the route search's first remaining node, 0 without a route.
    int32_t FirstRouteNodeMap() const;
    // That map while it lies on the path, else the one seen last.
    int32_t CurrentRouteMap();

    std::vector<AutoRunMapNameRecord> destinations_;
    int32_t page_ = 0;
    int32_t continent_ = -1;
    AutoRunRoute route_;
    std::u16string time_;
    dxMHTexCache picture_;
    std::vector<std::u16string> popupTexts_;
    std::vector<int32_t> popupMaps_;
    int32_t chosenPlace_ = 0;
    int32_t seenMap_ = 0;  // the last route map the player was seen on
    float pulse_ = 0.375f;
    float pulseRate_ = 0.25f;
    float timer_ = 0;
    uint32_t lastMs_ = 0;
};

void OpenAutoRunWnd();
void CloseAutoRunWnd();
void ToggleAutoRunWnd();
bool IsAutoRunWndOpen();
// After a map change and a new route: closes where the window cannot be
// used, else refreshes its list.
void RefreshAutoRunWnd();
void ResetAutoRunPlacement();
void RegisterAutoRunWindow();
