/*
 * Lets the player choose a destination map from a paged list, a click on the continent picture or
 * a popup of overlapping maps, and shows the route found with its fee, items and time. The three
 * choices meet in SearchRouteTo, which has CWorldNodeManager search and then calls UpdateRoute.
 * UpdateRoute condenses the manager's route into route_, the copy that rows, path drawing and the
 * start button read. The manager's live route is read again while drawing, to tell how far the run
 * has come. The run itself starts in OnMessage, after the confirm box opened by OnCommand is
 * answered.
 */
#include "windows/guide/auto_run_wnd.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "chara/route_window_hooks.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/field_map.h"
#include "game/player_actions.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/map_draw.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/world_map.h"

using vanta::Rect;

namespace {

constexpr const char* kAutoRunSection = "AutoRunWin";
constexpr int32_t kAutoRunPopupId = 10;
constexpr size_t kAutoRunPopupEntries = 8;
// Size of one place in pixels of the continent picture. The picture is drawn at half size, so the
// same place covers kAutoRunCell = 44 / 2 = 22 pixels in the window. The two must change together.
constexpr int32_t kAutoRunPlace = 44;
constexpr int32_t kAutoRunCell = 22;
// Field map ids are built as this base + continent x 1000000 + map number x 1000.
constexpr int32_t kAutoRunFieldFirst = 10000000;
constexpr int32_t kAutoRunStartPicture = 3203;
constexpr int32_t kAutoRunEndPicture = 3204;
// Bases of two sets of path sprites. AutoRunPathPiece adds 0 to 9, so the remaining set takes 3205
// to 3214 and ends right before the travelled one at 3215.
constexpr int32_t kAutoRunRemaining = 3205;
constexpr int32_t kAutoRunTravelled = 3215;
constexpr int32_t kAutoRunOwnMarker = 1290;
constexpr float kAutoRunCellScale = 0.08591065f;
constexpr ArchiveId kAutoRunPictureArchive = 3;
constexpr int32_t kAutoRunPageDigits = 3;
// Added to the control id when the page edit reports Enter or Escape, so that OnMessage can tell
// these from a command that carries the plain id.
constexpr uint64_t kAutoRunEditCommand = 0x1000000;
constexpr int32_t kAutoRunPlateFirst = 2964;  // + 2 x continent
constexpr int32_t kAutoRunLineImages[3] = {1078, 1079, 1078};
constexpr uint32_t kAutoRunBevelEdge = 0xFFE0E0E0;
constexpr uint32_t kAutoRunRowOutline = 0xFFFF0000;
constexpr int32_t kAutoRunRowStep = 15;

// Built on first use and shared by opening, closing and resetting, so the position outlives the
// window.
WindowPlacement& AutoRunRemembered() {
    static WindowPlacement place(kAutoRunSection);
    return place;
}

WindowParamId AutoRunLayout() { return WindowParamDoc::FindWindowId(u"UI_AUTORUN_WND"); }

// Gives the layout's rect for a named part, or the fallback when that rect is empty or inverted.
// The rect starts zeroed, so a lookup that leaves it untouched also ends in the fallback.
Rect AutoRunPart(const char16_t* part, Rect fallback) {
    Rect r{};
    GetLayoutRect(&r, AutoRunLayout(), part);
    return r.right > r.left && r.bottom > r.top ? r : fallback;
}

// The framed areas of the route rows and of the fee and item rows.
Rect AutoRunRouteBox() { return AutoRunPart(u"ROUTE_RECT", Rect{280, 220, 510, 356}); }
Rect AutoRunItemBox() { return AutoRunPart(u"ITEM_RECT", Rect{10, 290, 266, 356}); }

// Can be null, either without a manager or without a player, so callers test the result.
CMyPlayerChara* AutoRunMe() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

// Takes the millions digit of the id: 12015000 / 1000000 = 12, and 12 % 10 = 2.
int32_t AutoRunContinentOf(int32_t mapId) { return mapId / 1000000 % 10; }

// Where a map stands on its continent's picture, any continent.
bool AutoRunMapPosition(int32_t mapId, WorldMapPoint* at) {
    // The continent passed on is the one of the current map, not of mapId.
    const int32_t current = CFieldMap::Instance().GetCurrentMapId();
    return CWorldMap::Instance().GetFieldMapPos(*at, mapId, AutoRunContinentOf(current), true) == 1 && at->Has();
}

// Fills the fields by hand: with 2 and 5, "%d:%d" becomes "2:5". There are only two values, so a
// third %d stays in the text as it is, and a text with one field ignores b.
std::u16string AutoRunFormat(const char* key, int32_t a, int32_t b) {
    const std::u16string format = LookupTextF("%s", key);
    // The text's %d fields take the numbers in order.
    std::u16string out;
    const int32_t values[2] = {a, b};
    int32_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && next < 2) {
            const std::string digits = std::to_string(values[next++]);
            out.append(digits.begin(), digits.end());
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

// Replaces only the first %s; a text without one comes back unchanged. The result is cut to 256
// UTF-16 units after the name is in.
std::u16string AutoRunWithName(const char* key, const std::u16string& name) {
    std::u16string text = LookupTextF("%s", key);
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, name);
    return text.size() > 256 ? text.substr(0, 256) : text;
}

void AutoRunDrawSprite(int32_t sprite, int32_t left, int32_t top, int32_t w, int32_t h) {
    DrawMapSpriteIn(sprite, Rect{left, top, left + w, top + h}, 0xFFFFFFFF);
}

// A free function without arguments, in the form the route display hook takes. It may run while
// the window is closed, which UpdateRoute allows for.
void AutoRunRouteChanged() { CAutoRunWnd::Instance().UpdateRoute(); }

}  // namespace

// ---- the rules ----

AutoRunRoute BuildAutoRunRoute(const WorldRoute& route, int32_t race) {
    AutoRunRoute out;
    const CWorldMapNodeContainer& nodes = CWorldMapNodeContainer::Instance();
    // The last node that was found. Steps with an unknown node id are skipped, so the comparisons
    // below reach across such a gap.
    const WorldMapNodeRecord* previous = nullptr;
    int32_t lastPointMap = 0;
    for (const WorldRouteStep& step : route) {
        const WorldMapNodeRecord* node = nodes.Find(step.nodeId);
        if (node == nullptr) continue;
        // Nodes in a row on one map give one entry, but a map that the route comes back to later
        // is listed again.
        if (previous == nullptr || previous->mapId != node->mapId) out.maps.push_back(node->mapId);
        // Costs belong to the node by which a map is left. With nodes A1 and A2 on map A followed
        // by B1 on map B, the fare and item of A2 count and those of A1 do not. The last node of
        // the route adds nothing.
        if (previous != nullptr && previous->mapId != node->mapId) {
            out.fee += previous->fare;
            // The race item is listed only for race 3 or when the race is unknown (negative);
            // other items are listed for everyone. An item needed at two crossings appears twice.
            if (previous->itemId > 0 && (previous->itemId != kAutoRunRaceItem || race < 0 || race == 3)) {
                out.items.push_back(previous->itemId);
            }
        }
        previous = node;
        const int32_t linked = CFieldMap::Instance().GetDisplayMapId(node->mapId);
        // A map can be shown at the place of another one; 0 means that it stands for itself.
        const int32_t shown = linked != 0 ? linked : node->mapId;
        WorldMapPoint at;
        // Points are merged by the shown map and left out when it has no position, while maps
        // above are merged by the node's own map. The two lists can therefore differ in length and
        // must not be indexed in parallel.
        if (shown != lastPointMap && AutoRunMapPosition(shown, &at)) {
            // Keeps the node's own map id rather than the shown one, because CurrentRouteMap
            // compares it with the map of a live node. The position becomes a cell by integer
            // division: x = 100 gives 100 / 44 = 2.
            out.points.push_back({node->mapId, at.x / kAutoRunPlace, at.y / kAutoRunPlace});
            lastPointMap = shown;
        }
    }
    if (!out.points.empty()) out.destination = CWorldNodeManager::Instance().TargetMap();
    return out;
}

std::vector<AutoRunMapNameRecord> AutoRunDestinations(int32_t continent) {
    std::vector<AutoRunMapNameRecord> out;
    for (const AutoRunMapNameRecord& r : CAutoRunMapNameContainer::Instance().Rows()) {
        // Besides being listed and on the continent, the id must lie between 10000000 and
        // 19999999; the millions digit alone would also match ids outside that range.
        if (r.listed != 0 && AutoRunContinentOf(r.mapId) == continent && r.mapId / 10000000 == 1) out.push_back(r);
    }
    return out;
}

// Division rounded up: one entry more than a full page makes a second page, and no entries make 0
// pages.
int32_t AutoRunPageCount(int32_t entries) { return (entries + kAutoRunListRows - 1) / kAutoRunListRows; }

// Wraps at both ends: of 3 pages, next from page 2 gives 0 and previous from page 0 gives 2. Pages
// count from 0, and with no pages the result is 0.
int32_t AutoRunTurnPage(int32_t page, int32_t pages, bool next) {
    if (pages <= 0) return 0;
    if (next) return page + 1 >= pages ? 0 : page + 1;
    return page <= 0 ? pages - 1 : page - 1;
}

std::optional<int32_t> AutoRunSeconds(int32_t distance, float speed) {
    // Written as a negation so that a NaN speed is turned away along with zero and negative ones,
    // before the division.
    if (!(speed > 0.0f)) return std::nullopt;
    // The speed counts hundredths of a distance unit per second: 600 units at speed 400 take 600 x
    // 100 / 400 = 150 seconds. Fractions are dropped.
    return static_cast<int32_t>(static_cast<float>(distance) * 100.0f / speed);
}

// Chooses the sprite offset from the two sides a path touches: 0 is towards smaller y, 1 larger y,
// 2 larger x, 3 smaller x. Each side sets one bit, so the direction of travel does not matter.
// Entry 3 with exit 1 gives 8 + 2 = 10 and so piece 2; a single bit is left when one side is
// negative or both are equal.
int32_t AutoRunPathPiece(int32_t entry, int32_t exit) {
    int32_t mask = 0;
    if (entry >= 0) mask |= 1 << entry;
    if (exit >= 0) mask |= 1 << exit;
    switch (mask) {
        case 1: return 9;
        case 2: return 7;
        case 3: return 1;
        case 4: return 6;
        case 5: return 4;
        case 6: return 3;
        case 8: return 8;
        case 9: return 5;
        case 10: return 2;
        // Includes mask 12, the sides 2 and 3 together, which is the straight piece along x.
        default: return 0;
    }
}

// Turns the route's points into one sprite per cell. Points (0,0) and (2,1) give the start picture
// at (0,0), a straight piece at (1,0), a corner at (2,0) entered from side 3 and left by side 1,
// and the end picture at (2,1).
std::vector<AutoRunPathCell> AutoRunPathCells(const std::vector<RoutePathPoint>& points, int32_t currentMap,
                                              int32_t firstMap) {
    std::vector<AutoRunPathCell> out;
    if (points.empty()) return out;
    // Cells count as travelled from the start until the segment that reaches the current map. A
    // current map of 0 or equal to the first one means nothing is travelled yet.
    bool travelled = currentMap > 0 && currentMap != firstMap;
    int32_t entry = -1;
    bool first = true;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const RoutePathPoint& a = points[i];
        const RoutePathPoint& b = points[i + 1];
        const int32_t dx = b.x - a.x, dy = b.y - a.y;
        // Along x first, then along y; the later point itself is not drawn.
        std::vector<std::tuple<int32_t, int32_t, int32_t>> cells;  // x, y, exit side
        // Counts from 0, so the segment's own start is included and its end left to the next
        // segment; otherwise the shared cell would be drawn twice. Two points on the same cell
        // yield nothing here.
        for (int32_t s = 0; s < std::abs(dx); ++s) cells.emplace_back(a.x + (dx > 0 ? s : -s), a.y, dx > 0 ? 2 : 3);
        for (int32_t s = 0; s < std::abs(dy); ++s) cells.emplace_back(b.x, a.y + (dy > 0 ? s : -s), dy > 0 ? 1 : 0);
        for (const auto& [cx, cy, exit] : cells) {
            if (first) {
                out.push_back({cx, cy, kAutoRunStartPicture});
                first = false;
            } else {
                const int32_t in = entry >= 0 ? entry : (exit >= 2 ? 3 : 1);
                out.push_back({cx, cy, (travelled ? kAutoRunTravelled : kAutoRunRemaining) + AutoRunPathPiece(in, exit)});
            }
            // Leaving by one side means entering the next cell by the opposite one. The value is
            // kept across segments, so the bend at a route point joins up as well.
            entry = exit == 0 ? 1 : exit == 1 ? 0 : exit == 2 ? 3 : 2;
        }
        // The way on from the current map's point is still to go.
        if (travelled && b.mapId == currentMap) travelled = false;
    }
    // With a single point the loop does not run and this end picture is the whole result.
    out.push_back({points.back().x, points.back().y, kAutoRunEndPicture});
    return out;
}

// ---- the window ----

int32_t CAutoRunMapListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class comes first because it moves the selection, which SearchRouteTo(-1) then
    // reads through GetCurSel.
    const int32_t result = vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
    if (message == platform::WM_LBUTTONDOWN) CAutoRunWnd::Instance().SearchRouteTo(-1);
    return result;
}

int32_t CAutoRunMapListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const int32_t result = vanta::CListBox::OnKeyDown(key, repeat, flags);
    // Virtual keys 37 to 40 are the arrow keys. As with the mouse, the search follows the base
    // call so that it sees the new selection.
    if (key >= 37 && key <= 40) CAutoRunWnd::Instance().SearchRouteTo(-1);
    return result;
}

// The one object is kept when the window is destroyed and used again at the next opening, so
// members that OnCreate does not set keep their old values.
CAutoRunWnd& CAutoRunWnd::Instance() {
    static CAutoRunWnd window;
    return window;
}

int32_t CAutoRunWnd::OnCreate() {
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    // Has no size and no visible style; it serves as the control handed to the confirm box in
    // OnCommand.
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kAutoRunCommand + 10);
    list.Create(style, AutoRunPart(u"MAP_LIST", Rect{280, 24, 510, 190}), this, kAutoRunListId);
    list.backColour = 0xFF000000;
    const Rect left = AutoRunPart(u"BTN_LIST_LEFT", Rect{300, 196, 316, 212});
    prevButton.Create(style, left, this, kAutoRunPrevId);
    prevButton.SetImages(2385, 2387, 2386);
    prevButton.SetFocusAndDisabledImages(2385, 2385);
    const Rect right = AutoRunPart(u"BTN_LIST_RIGHT", Rect{460, 196, 476, 212});
    nextButton.Create(style, right, this, kAutoRunNextId);
    nextButton.SetImages(2388, 2390, 2389);
    nextButton.SetFocusAndDisabledImages(2388, 2388);
    pageEdit.Create(style, vanta::kInputDigits, AutoRunPart(u"EDIT_LIST_PAGENOW", Rect{322, 196, 352, 212}), this,
                    kAutoRunPageEditId);
    pageEdit.SetLimitText(kAutoRunPageDigits);
    pageEdit.SetFont(vanta::GetTexFont(1));
    pageEdit.textColour = 0xFFFFFFFF;  // light on the edit's dark frame
    routeBar.Create(vanta::kStyleVisible, AutoRunPart(u"SCR_BAR", Rect{494, 236, 510, 356}), this, kAutoRunScrollId);
    routeBar.SetImages(97);
    // One page of the bar equals the number of rows that RouteRows returns at most.
    routeBar.page = kAutoRunRouteRows;
    routeBar.SetRange(0, 0);
    routeBar.SetPos(0);
    startButton.Create(style, AutoRunPart(u"BTN_START", Rect{440, 380, 496, 396}), this, kAutoRunStartId);
    startButton.SetImages(857, 859, 858);
    startButton.SetFocusAndDisabledImages(860, 861);
    // Starts at the upper limit of the pulse with a rising rate, so the first step in Update
    // passes the limit and turns it downwards.
    pulse_ = 0.375f;
    pulseRate_ = 0.25f;
    continent_ = -1;
    // Comes after the controls are made, since the refreshes below fill the list, the page edit,
    // the start button and the scroll bar.
    LoadContinent();
    page_ = 0;
    RefreshMapList();
    UpdateRoute();
    return CCtrlDialog::OnCreate();
}

void CAutoRunWnd::LoadContinent() {
    const int32_t kind = MapKindOfId(CFieldMap::Instance().GetCurrentMapId());
    // Map kinds 9 and 10 are shown with continent 0, whatever the world number is.
    continent_ = kind == 9 || kind == 10 ? 0 : CFieldMap::Instance().GetWorldNumber();
    // Dropped before the new one is looked up, so a failed load leaves an empty picture, which
    // OnMouse and Draw test for, rather than that of the former continent.
    picture_ = dxMHTexCache();
    const char* name = ContinentPictureName(continent_);
    if (name[0] == '\0') return;
    // Asks the cache first and goes to the archive only when the picture is not there.
    dxMHTexCache found = dxMHTexCache::Find(name);
    if (found.IsEmpty()) found = dxMHTexCache::LoadPta(kAutoRunPictureArchive, name, false);
    if (!found.IsEmpty() && found.Get()->texture.GetTexture() != nullptr) picture_ = found;
    destinations_ = AutoRunDestinations(continent_);
    AddMapToolTips();
}

void CAutoRunWnd::AddMapToolTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    // Clears this window's tips first; those of the former continent would otherwise stay beside
    // the new ones.
    desktop->ToolTip()->DelAllTools(this);
    const Rect map = AutoRunPart(u"MAP", Rect{10, 24, 266, 280});
    for (int32_t area = 0; area < 200; ++area) {
        // Tries every area number from 0 to 199 and skips those without a position. Continent 2
        // and area 15 give 10000000 + 2000000 + 15000 = 12015000. The id is also the key that
        // GetToolTip gets back.
        const int32_t mapId = 10000000 + continent_ * 1000000 + area * 1000;
        WorldMapPoint at;
        if (CWorldMap::Instance().GetFieldMapPos(at, mapId, continent_, true) != 1 || !at.Has()) continue;
        // Picture positions are halved because the picture is drawn at half size; the area then
        // starts 11 pixels, half a cell, higher.
        const int32_t left = map.left + at.x / 2, top = map.top + at.y / 2 - 11;
        const Rect r{left, top, left + 22, top + 22};
        desktop->ToolTip()->AddTool(this, nullptr, &r, mapId);
    }
}

// Names the map whose id was registered as the tip's key. Keys without a position on this
// continent, and maps of kind 8, go to the base class.
int32_t CAutoRunWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    WorldMapPoint at;
    if (request != nullptr && MapKindOfId(CFieldMap::Instance().GetCurrentMapId()) != 8 &&
        CWorldMap::Instance().GetFieldMapPos(at, key, continent_, true) == 1 && at.Has()) {
        // The request takes only a pointer, so the string must outlive this call. It holds until
        // the next tip on the same thread overwrites it.
        thread_local std::u16string text;
        text = CFieldMap::Instance().GetMapName(key);
        if (text.size() > 255) text.resize(255);
        if (text.empty()) return 0;
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CAutoRunWnd::RefreshMapList() {
    if (!IsCreated()) return;
    // A route and a page belong to the continent they were made for, so both are dropped when the
    // player has changed continent.
    if (continent_ != CFieldMap::Instance().GetWorldNumber()) {
        LoadContinent();
        page_ = 0;
        startButton.EnableWindow(0);
        CWorldNodeManager::Instance().ClearRoute();
    }
    const int32_t pages = PageCount();
    // Brings any page into range, which callers rely on: a typed 0 arrives as -1 and becomes 0,
    // and 99 of 5 pages becomes 4. With no pages it is 0.
    page_ = pages > 0 ? std::clamp(page_, 0, pages - 1) : 0;
    SetCtrlTextNumber(pageEdit, page_ + 1);
    list.ResetContent();
    for (int32_t i = page_ * kAutoRunListRows;
         i < static_cast<int32_t>(destinations_.size()) && i < (page_ + 1) * kAutoRunListRows; ++i) {
        // The names read on the list's well like the window's own texts.
        list.AddString(destinations_[static_cast<size_t>(i)].name.c_str(), vanta::DefaultStaticTextColour());
    }
    const CMyPlayerChara* me = AutoRunMe();
    const bool startable = !route_.maps.empty() && (me == nullptr || !me->IsFollowingRoute());
    startButton.EnableWindow(startable ? 1 : 0);
    // A negative destination makes OnCommand ignore the start, in step with the disabled button.
    if (!startable) route_.destination = -1;
}

// Rebuilds route_ from the manager's route. It also works while the window is closed: the data is
// renewed and only the controls are left alone.
void CAutoRunWnd::UpdateRoute() {
    const CMyPlayerChara* me = AutoRunMe();
    // Without a player the race is -1, which keeps the race item in the list.
    route_ = BuildAutoRunRoute(CWorldNodeManager::Instance().Route(), me != nullptr ? me->Look().a : -1);
    // The remembered map belongs to the former route and would mark parts of the new one as
    // travelled.
    seenMap_ = 0;
    if (IsCreated()) {
        startButton.EnableWindow(route_.points.empty() ? 0 : 1);
        routeBar.SetRange(0, static_cast<int32_t>(route_.maps.size()));
        routeBar.SetPos(0);
    }
    RefreshTime();
}

std::u16string CAutoRunWnd::MapDisplayName(int32_t mapId) const {
    // The name shown in the destination list wins, so the route rows and the confirm box use the
    // same wording; other maps take the field map's name.
    for (const AutoRunMapNameRecord& r : destinations_) {
        if (r.mapId == mapId) return r.name;
    }
    return CFieldMap::Instance().GetMapName(mapId);
}

std::vector<std::u16string> CAutoRunWnd::RouteRows() const {
    std::vector<std::u16string> rows;
    // The position is raised to 0 before the cast, because a negative one would turn into a huge
    // index.
    const size_t first = routeBar.IsCreated() ? static_cast<size_t>(std::max(routeBar.position, 0)) : 0;
    for (size_t i = first; i < route_.maps.size() && rows.size() < kAutoRunRouteRows; ++i) {
        rows.push_back(MapDisplayName(route_.maps[i]));
    }
    return rows;
}

std::vector<std::u16string> CAutoRunWnd::ItemRows() const {
    std::vector<std::u16string> rows;
    // The fee takes the first row and counts towards the limit, which leaves one row less for
    // items.
    if (route_.fee > 0) rows.push_back(AutoRunFormat("GAME_AUTORUNWND_GOLD", route_.fee, 0));
    for (int32_t id : route_.items) {
        if (rows.size() >= kAutoRunItemRows) break;
        // An id without an item record is passed over and uses up no row.
        if (const ItemMasterRecord* item = CItemContainer::Instance().Find(id)) rows.push_back(item->name);
    }
    return rows;
}

void CAutoRunWnd::RefreshTime() {
    if (route_.maps.empty()) {
        time_ = LookupTextF("%s", "GAME_AUTORUNWND_TIME_NONE");
        return;
    }
    const CMyPlayerChara* me = AutoRunMe();
    // The former time text stays until there is a player again.
    if (me == nullptr) return;
    const CWorldNodeManager& routes = CWorldNodeManager::Instance();
    // During a run, or with one about to continue, the way left is the player's present stretch
    // plus the route still held by the manager. Before the start it is the cost of the searched
    // route.
    const int32_t distance = me->IsFollowingRoute() || routes.continuePending
                                 ? me->GetRemainingRouteLength() + CWorldNodeManager::RouteLength(routes.Route())
                                 : routes.RouteCost();
    const std::optional<int32_t> seconds = AutoRunSeconds(distance, me->GetMoveSpeed());
    // 125 seconds are shown as 2 and 5. Without a usable speed the text for no time is taken.
    time_ = seconds ? AutoRunFormat("GAME_AUTORUNWND_TIME", *seconds / 60, *seconds % 60)
                    : LookupTextF("%s", "GAME_AUTORUNWND_TIME_NONE");
}

// Searches a route from the player's cell to mapId, or to the selected list row when mapId is -1.
// It does nothing while the player cannot move or is already following a route, so a click cannot
// replace a route under way.
void CAutoRunWnd::SearchRouteTo(int32_t mapId) {
    CMyPlayerChara* me = AutoRunMe();
    if (me == nullptr || !CanMyPlayerMove(me) || me->IsFollowingRoute()) return;
    if (mapId == -1) {
        const int32_t row = list.GetCurSel();
        // The list holds just one page, so the rows of the pages before it are added to reach the
        // index in destinations_.
        const int32_t index = row + page_ * kAutoRunListRows;
        if (row < 0 || index >= static_cast<int32_t>(destinations_.size())) return;
        mapId = destinations_[static_cast<size_t>(index)].mapId;
    }
    // Stance, reserved skill, reserved action and any earlier search are cleared and the player
    // made idle before the new search, so nothing still pending interferes with it.
    SendBattleStance(0);
    SetReservedSkill(0);
    GetCharaWorld().reservedAction = 0;
    GetCharaWorld().reservedTargetId = 0;
    me->StopRouteSearch(false);
    me->ReturnToIdle();
    CWorldNodeManager::Instance().SearchRoute(RouteCell{me->GetCellX(), me->GetCellY()}, mapId, true, true);
    UpdateRoute();
}

// Returns 1 for the ids of its own buttons, even when the command is refused, and 0 for others.
int32_t CAutoRunWnd::OnCommand(int32_t id) {
    CMyPlayerChara* me = AutoRunMe();
    const bool canMove = me != nullptr && CanMyPlayerMove(me);
    switch (id) {
        case kAutoRunPrevId:
        case kAutoRunNextId:
            if (!canMove) return 1;
            page_ = AutoRunTurnPage(page_, PageCount(), id == kAutoRunNextId);
            RefreshMapList();
            return 1;
        case kAutoRunStartId:
            // The destination is negative when RefreshMapList found nothing to start.
            if (!canMove || route_.destination < 0) return 1;
            // Only asks. The run begins in OnMessage, in the branch for kMsgBoxCtrlId.
            ShowMsgBox(nullptr,
                       AutoRunWithName("GAME_ROUTESEARCH_WORLD_CONFIRM", MapDisplayName(route_.destination)).c_str(),
                       true, kMsgBoxOkCancel, 0, 0, 0, &relay, kAutoRunCommand);
            return 1;
        default: return 0;
    }
}

int32_t CAutoRunEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Enter and Escape are kept from the number edit and passed to the parent, with the key in
    // lParam; other keys edit as usual.
    if (key != platform::VK_RETURN && key != platform::VK_ESCAPE) return CNumEdit::OnKeyDown(key, repeat, flags);
    if (parent != nullptr) {
        int64_t result = 0;
        parent->OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id) + kAutoRunEditCommand, key, &result);
    }
    return 1;
}

// Sorts WM_COMMAND by its parameters: wParam marks the page edit, while lParam names the message
// box or the popup as sender. What matches none of them goes to the base class.
int32_t CAutoRunWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && wParam == static_cast<uint64_t>(kAutoRunPageEditId) + kAutoRunEditCommand) {
        // A typed page turns the list also while the player may not move
        // (only the page buttons and the start wait for that).
        if (lParam == platform::VK_RETURN) {
            // The edit shows pages from 1, page_ counts from 0. RefreshMapList limits the value
            // and writes the corrected number back.
            page_ = GetEditInt(pageEdit) - 1;
            RefreshMapList();
        }
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        CMyPlayerChara* me = AutoRunMe();
        // Tested again, since the player's state may have changed while the box was open. In that
        // case the searched route is dropped.
        if (me == nullptr || !CanMyPlayerMove(me)) {
            CWorldNodeManager::Instance().ClearRoute();
            return 1;
        }
        // Another answer than this one leaves the searched route as it is, so it can be started
        // later.
        if (wParam == static_cast<uint64_t>(kAutoRunCommand)) {
            // Must come before StartWorldRoute, which is to run on the route taken over here.
            GetCharaWorld().TakeSearchedRoute();
            me->StartWorldRoute();
            startButton.EnableWindow(0);
        }
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kAutoRunPopupId) {
        const auto chosen = static_cast<int32_t>(wParam);
        if (chosen <= 0) return 1;
        // wParam carries the chosen map id. It is accepted only if it is among the overlapping
        // maps of the place last clicked, which OnMouse left in chosenPlace_.
        for (const MapNameOverlapEntry& e : CMapNameOverlapContainer::Instance().Find(chosenPlace_)) {
            if (e.mapId == chosen) {
                SearchRouteTo(chosen);
                break;
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAutoRunWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_LBUTTONDOWN) return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    if (MapKindOfId(CFieldMap::Instance().GetCurrentMapId()) != 1) {
        LogMapText("GAME_ROUTESEARCH_ERROR3");
        return 1;
    }
    if (picture_.IsEmpty()) {
        LogMapText("GAME_ROUTESEARCH_ERROR1");
        return 1;
    }
    const Rect map = AutoRunPart(u"MAP", Rect{10, 24, 266, 280});
    // Undoes the drawing: take off the window offset and the margin of 11 pixels, then double to
    // get picture pixels. With the map at 10, x = 65 gives (65 - 10 - 11) x 2 = 88.
    const int32_t px = (x - map.left - 11) * 2, py = (y - map.top - 11) * 2;
    const dxTexture& t = picture_.Get()->texture;
    if (px < 0 || py < 0 || px >= static_cast<int32_t>(t.width) || py >= static_cast<int32_t>(t.height)) return 1;
    const CMyPlayerChara* me = AutoRunMe();
    if (me == nullptr || me->IsFollowingRoute()) return 1;
    chosenPlace_ = 0;
    for (const WorldMapInfoRecord& node : CWorldMapInfoContainer::Instance().Rows()) {
        if (node.entryKind != 0 || node.worldNumber != continent_) continue;
        // Both edges are included, so places that touch share a border; the first matching row
        // wins there.
        if (px >= node.x && px <= node.x + kAutoRunPlace && py >= node.y && py <= node.y + kAutoRunPlace) {
            // Continent 1 and map number 7 give 10000000 + 1000000 + 7000 = 11007000.
            chosenPlace_ = kAutoRunFieldFirst + continent_ * 1000000 + node.mapNumber * 1000;
            break;
        }
    }
    if (chosenPlace_ == 0) {
        LogMapText("GAME_ROUTESEARCH_ERROR1");
        return 1;
    }
    // No entry means the place is the map itself, one entry replaces it, and several are offered
    // in a popup.
    const std::vector<MapNameOverlapEntry> overlap = CMapNameOverlapContainer::Instance().Find(chosenPlace_);
    if (overlap.empty()) {
        SearchRouteTo(chosenPlace_);
    } else if (overlap.size() == 1) {
        SearchRouteTo(overlap.front().mapId);
    } else {
        popupTexts_.clear();
        popupMaps_.clear();
        for (size_t i = 0; i < overlap.size() && i < kAutoRunPopupEntries; ++i) {
            popupTexts_.push_back(overlap[i].name);
            popupMaps_.push_back(overlap[i].mapId);
        }
        std::vector<PopupMenuItem> items;
        // The items point into popupTexts_. All texts are added beforehand because growing the
        // vector could move the strings, and they are kept in a member so that they stay valid
        // after this method returns.
        for (size_t i = 0; i < popupTexts_.size(); ++i) items.push_back({popupTexts_[i].c_str(), 82, popupMaps_[i]});
        // ShowPopupMenu gets no count, so an empty item closes the list.
        items.push_back({});
        const Rect abs = GetAbsRect();
        ShowPopupMenu(abs.left + x, abs.top + y, items.data(), this, kAutoRunPopupId, -1);
    }
    return 1;
}

int32_t CAutoRunWnd::Update() {
    const uint32_t now = platform::TimeGetTime();
    // The first call has no earlier time and counts as 0 seconds. The unsigned subtraction stays
    // right when the millisecond counter wraps.
    const float seconds = lastMs_ != 0 ? static_cast<float>(now - lastMs_) / 1000.0f : 0.0f;
    lastMs_ = now;
    pulse_ += seconds * pulseRate_;
    // Swings between the two limits. The clamp puts the value back on the limit even after a long
    // frame, so the reversed rate leads inwards again.
    if (pulse_ > 0.375f || pulse_ < 0.15f) {
        pulse_ = std::clamp(pulse_, 0.15f, 0.375f);
        pulseRate_ = -pulseRate_;
    }
    // The frame's wheel over the active window moves the route rows.
    platform::Point mouse{};
    // One wheel notch is a delta of 120. Turning up gives a positive number, which lowers the
    // scroll position below.
    const int32_t notches = GetMouseWheelDelta() / 120;
    if (notches != 0 && GetActiveWindow() == this && GetMousePos(&mouse) != 0) {
        const Rect abs = GetAbsRect();
        if (mouse.x >= abs.left && mouse.x < abs.right && mouse.y >= abs.top && mouse.y < abs.bottom) {
            routeBar.SetPos(routeBar.position - notches);
        }
    }
    timer_ += seconds;
    // A route's time is renewed about twice a second; without a route the text is set on each
    // call.
    if (route_.maps.empty() || timer_ > 0.5f) {
        timer_ = 0;
        RefreshTime();
    }
    return CCtrlDialog::Update();
}

void CAutoRunWnd::DrawRoute(const Rect& abs, int32_t mapLeft, int32_t mapTop) {
    const int32_t firstMap = route_.maps.empty() ? 0 : route_.maps.front();
    for (const AutoRunPathCell& cell : AutoRunPathCells(route_.points, CurrentRouteMap(), firstMap)) {
        // Cell 3 starts 11 + 22 x 3 = 77 pixels from the picture's left edge.
        AutoRunDrawSprite(cell.image, abs.left + mapLeft + 11 + kAutoRunCell * cell.x,
                          abs.top + mapTop + 11 + kAutoRunCell * cell.y, kAutoRunCell, kAutoRunCell);
    }
}

// Reads the manager's live route instead of the copy in route_. The result is 0 when that route is
// empty or its first node is unknown.
int32_t CAutoRunWnd::FirstRouteNodeMap() const {
    const WorldRoute& live = CWorldNodeManager::Instance().Route();
    if (live.empty()) return 0;
    const WorldMapNodeRecord* node = CWorldMapNodeContainer::Instance().Find(live.front().nodeId);
    return node != nullptr ? node->mapId : 0;
}

// Remembers the last live map that is one of the drawn points. When the live route is empty or
// stands on a map without a point, the remembered one is returned, so the travelled part does not
// turn back into remaining path.
int32_t CAutoRunWnd::CurrentRouteMap() {
    const int32_t map = FirstRouteNodeMap();
    const bool onPath = std::any_of(route_.points.begin(), route_.points.end(),
                                    [map](const RoutePathPoint& p) { return map > 0 && p.mapId == map; });
    if (onPath) seenMap_ = map;
    return seenMap_;
}

// Returns the visible row of the live route's first map, or -1. Unlike CurrentRouteMap it
// remembers nothing, so the outline goes away when that map is scrolled out of view or the live
// route ends.
int32_t CAutoRunWnd::OutlinedRouteRow() const {
    if (destinations_.empty()) return -1;
    const int32_t map = FirstRouteNodeMap();
    const size_t first = routeBar.IsCreated() ? static_cast<size_t>(std::max(routeBar.position, 0)) : 0;
    for (size_t row = 0; row < kAutoRunRouteRows && first + row < route_.maps.size(); ++row) {
        if (map > 0 && route_.maps[first + row] == map) return static_cast<int32_t>(row);
    }
    return -1;
}

Rect CAutoRunWnd::RouteRowRect(int32_t row) const {
    const Rect box = AutoRunRouteBox();
    // 16 pixels are left for the heading. In a box with top 220, row 2 runs from 220 + 16 + 30 =
    // 266 to 281. The result is relative to the window, and the 20 pixels off the right side make
    // room for the scroll bar.
    const int32_t top = box.top + 16 + row * kAutoRunRowStep;
    return Rect{box.left + 8, top, box.right - 20, top + kAutoRunRowStep};
}

// The plate over the picture, the separator lines, the frames of the route
// and item areas, the bevel under the list and the frame under the page
// edit (the controls draw over them).
void CAutoRunWnd::DrawDecorations(const Rect& abs, const Rect& map) {
    const auto moved = [&](const Rect& r) {
        return Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom};
    };
    vanta::ImageRecord image{};
    // Continents 0, 1 and 2 use images 2964, 2966 and 2968; others have no plate. Its lower edge
    // lies on the upper edge of the map.
    if (continent_ >= 0 && continent_ <= 2 && vanta::GetImage(kAutoRunPlateFirst + 2 * continent_, &image)) {
        const int32_t left = abs.left + map.left, bottom = abs.top + map.top;
        vanta::DrawImageStretched(image, left, bottom - image.height, left + image.width, bottom, 1.0f, 0xFFFFFFFF);
    }
    static constexpr const char16_t* kLines[3] = {u"LINE0", u"LINE1", u"LINE2"};
    static const Rect kLineFallbacks[3] = {Rect{280, 214, 510, 216}, Rect{10, 284, 266, 286}, Rect{10, 360, 510, 362}};
    for (int32_t i = 0; i < 3; ++i) {
        DrawMapSpriteIn(kAutoRunLineImages[i], moved(AutoRunPart(kLines[i], kLineFallbacks[i])), 0xFFFFFFFF);
    }
    if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        const uint32_t colour = active ? activeColour : backColour;
        for (const Rect& part : {AutoRunRouteBox(), AutoRunItemBox()}) {
            const Rect r = moved(part);
            vanta::DrawFrameImages(this, r.left, r.top, r.right, r.bottom, *set, colour, false, 0);
        }
    }
    Rect listRect{};
    list.GetRect(&listRect);
    const Rect l = moved(listRect);
    vanta::DrawBevelRect(Rect{l.left - 2, l.top - 2, l.right + 2, l.bottom + 2}, 1.0f, backColour, kAutoRunBevelEdge,
                         kAutoRunBevelEdge, 0);
    if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        Rect editRect{};
        pageEdit.GetRect(&editRect);
        const Rect e = moved(editRect);
        // Moved by 2 px and grown by 2 px each side, 5 px shorter below.
        vanta::DrawFrameImages(this, e.left, e.top, e.right + 4, e.bottom - 1, *set, frameColour, false, 0);
    }
}

// Later parts cover earlier ones: the base and its controls, the decorations, the picture, the
// pulsing goal, the path, the player's marker, and the texts last.
void CAutoRunWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const Rect map = AutoRunPart(u"MAP", Rect{10, 24, 266, 280});
    DrawDecorations(abs, map);
    if (!picture_.IsEmpty() && picture_.Get()->texture.GetTexture() != nullptr) {
        const dxTexture& t = picture_.Get()->texture;
        const auto w = static_cast<int32_t>(t.width), h = static_cast<int32_t>(t.height);
        const int32_t left = abs.left + map.left, top = abs.top + map.top;
        // Half the texture's size, on which the cell size of 22 and the halved positions elsewhere
        // depend.
        DrawMapTexture(t, ImageRect{0, 0, w, h}, Rect{left, top, left + w / 2, top + h / 2}, 0xFFFFFFFF);
    }
    if (AutoRunMe() != nullptr && !route_.points.empty()) {
        const RoutePathPoint& goal = route_.points.back();
        const int32_t left = abs.left + map.left + 11 + kAutoRunCell * goal.x;
        const int32_t top = abs.top + map.top + 11 + kAutoRunCell * goal.y;
        // The pulse becomes the alpha byte over plain red: 0.375 x 255 gives 95. The end picture
        // from DrawRoute goes on top of it.
        vanta::FillRect(Rect{left, top, left + kAutoRunCell, top + kAutoRunCell}, 1.0f,
                        (static_cast<uint32_t>(pulse_ * 255.0f) << 24) | 0xFF0000);
    }
    DrawRoute(abs, map.left, map.top);
    if (const CMyPlayerChara* me = AutoRunMe()) {
        WorldMapPoint at;
        vanta::ImageRecord marker{};
        if (AutoRunMapPosition(CFieldMap::Instance().GetCurrentMapId(), &at) &&
            vanta::GetImage(kAutoRunOwnMarker, &marker)) {
            const float s = MiniMapState::Instance().GetMapScale();
            // The player's cell is scaled by the mini map's scale and cut to whole pixels, then
            // reduced to the size of a place on this picture. Adding 0.5 rounds that second step
            // to the nearest pixel.
            const int32_t sx = static_cast<int32_t>(static_cast<float>(me->GetCellX() + 1) * s);
            const int32_t sy = static_cast<int32_t>(static_cast<float>(me->GetCellY() + 1) * s);
            const int32_t left = abs.left + map.left - marker.width / 2 + at.x / 2 +
                                 static_cast<int32_t>(static_cast<float>(sx) * kAutoRunCellScale + 0.5f);
            const int32_t top = abs.top + map.top - marker.width / 2 - 11 + at.y / 2 +
                                static_cast<int32_t>(static_cast<float>(sy) * kAutoRunCellScale + 0.5f);
            DrawMapSprite(kAutoRunOwnMarker, left + marker.width / 2, top + marker.height / 2, 0xFFFFFFFF,
                          -me->GetDirection() * 0.017453292f);
        }
    }
    CdxTexFont* font = vanta::GetTexFont(2);
    // Without the font the texts and the row outline are left out, but the picture, path and
    // marker are already drawn.
    if (font == nullptr) return;
    // The labels and rows are the window's static texts: they take the
    // statics' colour, which reads on the window's body.
    const uint32_t ink = vanta::DefaultStaticTextColour();
    const auto text = [&](int32_t x, int32_t y, const std::u16string& s) {
        font->DrawText(static_cast<float>(abs.left + x), static_cast<float>(abs.top + y), 1.0f, ink, s.c_str(), 0);
    };
    const Rect pageBox = AutoRunPart(u"STC_LIST_PAGEMAX", Rect{360, 197, 420, 211});
    const std::string pages = "/ " + std::to_string(PageCount());
    text(pageBox.left, pageBox.top, std::u16string(pages.begin(), pages.end()));
    const Rect routeBox = AutoRunRouteBox();
    text(routeBox.left, routeBox.top, LookupTextF("%s", "GAME_AUTORUNWND_ROUTE"));
    const std::vector<std::u16string> rows = RouteRows();
    if (rows.empty()) text(routeBox.left + 8, routeBox.top + 16, LookupTextF("%s", "GAME_AUTORUNWND_ROUTE_NONE"));
    for (size_t i = 0; i < rows.size(); ++i) {
        std::u16string row = rows[i];
        // The arrow depends on the whole route, not on the visible rows, so the last visible row
        // has one too while more maps follow below.
        if (static_cast<size_t>(std::max(routeBar.position, 0)) + i + 1 < route_.maps.size()) row += LookupTextF("%s", "GAME_AUTORUNWND_ROUTE_ARROW");
        const Rect at = RouteRowRect(static_cast<int32_t>(i));
        text(at.left, at.top, row);
    }
    // The row of the map the route goes on from.
    if (const int32_t outlined = OutlinedRouteRow(); outlined >= 0) {
        const Rect r = RouteRowRect(outlined);
        // The fill colour has alpha 0, so just the red outline shows and the row's text beneath
        // stays readable.
        vanta::DrawBevelRect(Rect{abs.left + r.left - 2, abs.top + r.top - 2, abs.left + r.right + 2,
                                  abs.top + r.bottom + 2},
                             1.0f, 0x00000000, kAutoRunRowOutline, kAutoRunRowOutline, 0);
    }
    const Rect itemBox = AutoRunItemBox();
    text(itemBox.left, itemBox.top, LookupTextF("%s", "GAME_AUTORUNWND_ITEM"));
    const std::vector<std::u16string> items = ItemRows();
    if (items.empty()) text(itemBox.left + 8, itemBox.top + 16, LookupTextF("%s", "GAME_AUTORUNWND_ITEM_NONE"));
    for (size_t i = 0; i < items.size(); ++i) {
        text(itemBox.left + 8, itemBox.top + 16 + static_cast<int32_t>(i) * 15, items[i]);
    }
    const Rect timeBox = AutoRunPart(u"STC_TIME", Rect{10, 366, 266, 380});
    text(timeBox.left, timeBox.top, time_);
}

void CAutoRunWnd::OnClose() {
    const Rect abs = GetAbsRect();
    // Saved while the window still has its rect, ahead of the base class's close.
    AutoRunRemembered().Remember(abs.left, abs.top);
    picture_ = dxMHTexCache();
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        // The tips are registered for this window, so they are removed with it; LoadContinent adds
        // them again at the next opening.
        desktop->ToolTip()->DelAllTools(this);
    }
    CCtrlDialog::OnClose();
}

namespace {

// The window needs a current map that has a place on the continent picture and is not of kind 8.
// Opening and refreshing both ask this.
bool AutoRunUsableHere() {
    const int32_t current = CFieldMap::Instance().GetCurrentMapId();
    WorldMapPoint at;
    return MapKindOfId(current) != 8 && AutoRunMapPosition(current, &at);
}

}  // namespace

void OpenAutoRunWnd() {
    CAutoRunWnd& window = CAutoRunWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    if (!AutoRunUsableHere()) {
        LogMapText("GAME_ROUTESEARCH_ERROR3");
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(AutoRunLayout(), u"BASE");
    // A layout without a usable size falls back to a fixed box, position included.
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{200, 120, 520, 410};
    WindowPlacement& place = AutoRunRemembered();
    const std::u16string title = LookupTextF("%s", "GAME_AUTORUNWND_TITLE");
    // The placement is tracked only after a successful creation.
    if (window.Create(title.c_str(), 0x12C00000, place.OpenRect(base.px, base.py, base.cx, base.cy), desktop,
                      kAutoRunCommand) != 0) {
        place.Track(&window);
    }
}

void CloseAutoRunWnd() {
    CAutoRunWnd& window = CAutoRunWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsAutoRunWndOpen() { return CAutoRunWnd::Instance().IsCreated(); }

void ToggleAutoRunWnd() {
    if (IsAutoRunWndOpen()) {
        CloseAutoRunWnd();
    } else {
        OpenAutoRunWnd();
    }
}

// Closes the window when the present map cannot be shown; otherwise the refresh also takes in a
// change of continent.
void RefreshAutoRunWnd() {
    if (!IsAutoRunWndOpen()) return;
    if (!AutoRunUsableHere()) {
        CloseAutoRunWnd();
        return;
    }
    CAutoRunWnd::Instance().RefreshMapList();
}

void ResetAutoRunPlacement() { AutoRunRemembered().Forget(); }

void RegisterAutoRunWindow() {
    GameWindowEntry entry;
    entry.name = "AutoRunWin";
    entry.close = CloseAutoRunWnd;
    entry.isOpen = IsAutoRunWndOpen;
    entry.closeOrder = 207;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleAutoRunWnd", ToggleAutoRunWnd);
    RegisterWindowAction("RefreshAutoRunMap", RefreshAutoRunWnd);
    // Stays set whether or not the window is open, so route_ is already current when the window is
    // next created.
    SetRouteDisplayHook(AutoRunRouteChanged);
}
