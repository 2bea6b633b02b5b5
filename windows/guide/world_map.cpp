/*
 * Draws the world map window and answers its clicks and tooltips, showing one continent at a time
 * as a picture with place names, blinking targets, monster marks, gauges and the player's arrow.
 * Map ids become window positions through the place node table, and the squares, marks and tooltip
 * regions build on that lookup. On map kinds 8 and 11 the same window shows a grid of cells or
 * rooms instead. A click on an area runs a route search, and the answer to its message box comes
 * back as a command message that starts or drops the route. A map load just raises a flag, which
 * the RefreshWorldMap action takes later to bring an open window in line with the new map.
 */
#include "windows/guide/world_map.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "game/right_menus.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "field/map_pictures.h"
#include "game/member_manager.h"
#include "field/world_node_manager.h"
#include "game/player_actions.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/auto_run_wnd.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/map_draw.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/mini_map_war_layers.h"
#include "windows/guide/mini_map_room_layers.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/monster_guide_state.h"
#include "windows/guide/world_map_marks.h"

using vanta::Rect;

namespace {

// Field ids pack continent, area and sub-map into decimal digits: 12021000 is continent 2 (12 -
// 10), area 21, sub-map 0. Both ranges are half-open, so the End values are already outside.
constexpr int32_t kWorldMapFieldFirst = 10000000;
constexpr int32_t kWorldMapFieldEnd = 20000000;
constexpr int32_t kWorldMapDungeonFirst = 20000000;
constexpr int32_t kWorldMapDungeonEnd = 30000000;
// Node kinds as passed to the node table's Find. A place is keyed by its area number, a sub-place
// by area * 1000 + sub-map; dungeon lookups also use the sub-place kind with the bare area number.
constexpr int32_t kWorldMapPlaceNode = 0;
constexpr int32_t kWorldMapSubPlaceNode = 1;
constexpr const char* kWorldMapSection = "WorldMap";
constexpr int32_t kWorldMapWidth = 530, kWorldMapHeight = 561;
// Side in pixels of an area's square, shared by the click test, the tooltip regions and the
// blinking squares.
constexpr int32_t kWorldMapArea = 44;
constexpr int32_t kWorldMapArrow = 1290;
constexpr ArchiveId kWorldMapPictureArchive = 3;
constexpr float kWorldMapCellScale = 0.1718213f;
constexpr size_t kWorldMapPopupEntries = 7;
// Upper bound of the area numbers tried for tooltips; an area numbered 200 or above would get no
// region.
constexpr int32_t kWorldMapAreasPerContinent = 200;
constexpr int32_t kWorldMapContinents = 3;
// Areas whose places need regions of their own shape.
constexpr int32_t kWorldMapSplitArea = 10063000;   // two halves side by side
constexpr int32_t kWorldMapWideArea = 10019000;    // one region under its sub-place key
constexpr int32_t kWorldMapSmallArea = 12021000;   // a 30 x 30 region

// One placement shared by opening, closing and resetting, so it outlasts each opening of the
// window. Being a function-local static, it is built on the first call.
WindowPlacement& WorldMapRemembered() {
    static WindowPlacement place(kWorldMapSection);
    return place;
}

// May be null, so callers check before using the player.
CMyPlayerChara* WorldMapMe() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

int32_t WorldMapCurrentKind() { return MapKindOfId(CFieldMap::Instance().GetCurrentMapId()); }

// Puts the name in place of the first %s of the looked-up text; a text without that marker comes
// back without the name. The cut to 256 UTF-16 units comes after the insertion, so a long name
// shortens the end of the sentence.
std::u16string WorldMapFormatName(const char* key, const std::u16string& name) {
    std::u16string text = LookupTextF("%s", key);
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, name);
    return text.size() > 256 ? text.substr(0, 256) : text;
}

// A continent's tab: its second picture stands for both the selected and
// the disabled tab.
vanta::CTabCtrl::Tab ContinentTab(int32_t continent) {
    vanta::CTabCtrl::Tab tab;
    // Pictures come in pairs per continent: continent 1 uses 2966 and 2967.
    vanta::GetImage(2964 + 2 * continent, &tab.normal);
    vanta::GetImage(2965 + 2 * continent, &tab.selected);
    tab.disabled = tab.selected;
    return tab;
}

}  // namespace

// An unknown continent yields an empty string rather than null, which LoadContinentImage tests by
// its first character.
const char* ContinentPictureName(int32_t continent) {
    switch (continent) {
        case 0: return "continental_map.bmp";
        case 1: return "continental_map_01.bmp";
        case 2: return "continental_map_02.bmp";
        default: return "";
    }
}

// The object lives as long as the program while its window is created and destroyed repeatedly, so
// its fields keep their values between openings unless OnCreate or OnClose sets them.
CWorldMap& CWorldMap::Instance() {
    static CWorldMap map;
    return map;
}

// Looks up the window position of a field map. The result is 0 for an id outside the field range,
// a continent mismatch or a missing node. It is 1 with the point left at its default when the map
// belongs to a continent other than the shown one and anyContinent is false. Callers that need a
// position therefore test both the result and Has(). A continent of -1 means the shown one.
int32_t CWorldMap::GetFieldMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const {
    out = WorldMapPoint{};
    if (mapId < kWorldMapFieldFirst || mapId >= kWorldMapFieldEnd) return 0;
    const int32_t millions = mapId / 1000000;
    // With continent 0 shown, 12021000 gives 12 against 10 and leaves here with 1 and no position.
    if (!anyContinent && millions != shownContinent_ + 10) return 1;
    const int32_t k = continent == -1 ? shownContinent_ : continent;
    if (millions != k + 10) return 0;
    const int32_t area = mapId / 1000 % 1000;
    const int32_t sub = mapId % 1000;
    const CWorldMapInfoContainer& nodes = CWorldMapInfoContainer::Instance();
    const WorldMapInfoRecord* node = nodes.Find(area, kWorldMapPlaceNode, k);
    if (node == nullptr) return 0;
    // Sub-maps share their area's position unless the place node names this one in detailId; then
    // the sub-map's own node is used. For area 63 and sub-map 100 that key is 63100. The test for
    // detailId above 0 keeps sub-map 0 from matching an unset detail.
    if (node->detailId > 0 && node->detailId == sub) {
        node = nodes.Find(area * 1000 + sub, kWorldMapSubPlaceNode, k);
        if (node == nullptr) return 0;
    }
    out = WorldMapPoint{node->x + 16, node->y + 36};
    return 1;
}

// The counterpart of GetFieldMapPos for ids from 20000000 up, with the same meaning of its
// results. The area is looked up as a sub-place straight away, and the point lies 16 px below the
// node instead of 36.
int32_t CWorldMap::GetDungeonMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const {
    out = WorldMapPoint{};
    if (mapId < kWorldMapDungeonFirst || mapId >= kWorldMapDungeonEnd) return 0;
    if (!anyContinent && mapId / 1000000 != shownContinent_ + 20) return 1;
    const int32_t k = continent == -1 ? shownContinent_ : continent;
    const int32_t area = mapId / 1000 % 1000;
    const int32_t sub = mapId % 1000;
    const CWorldMapInfoContainer& nodes = CWorldMapInfoContainer::Instance();
    const WorldMapInfoRecord* node = nodes.Find(area, kWorldMapSubPlaceNode, k);
    if (node == nullptr) return 0;
    if (node->detailId > 0 && node->detailId == sub) {
        node = nodes.Find(area * 1000 + sub, kWorldMapSubPlaceNode, k);
        if (node == nullptr) return 0;
    }
    out = WorldMapPoint{node->x + 16, node->y + 16};
    return 1;
}

// Finds the shown continent's area under a point given relative to the window, and returns its map
// id with sub-map 0, or 0 when there is none. The squares are half-open, so areas standing edge to
// edge don't both claim a border pixel; where squares overlap, the first row of the table wins.
int32_t CWorldMap::AreaAt(int32_t x, int32_t y) const {
    const int32_t px = x - 11, py = y - 52;
    for (const WorldMapInfoRecord& node : CWorldMapInfoContainer::Instance().Rows()) {
        if (node.entryKind >= 1 || node.worldNumber != shownContinent_) continue;
        if (px >= node.x && px < node.x + kWorldMapArea && py >= node.y && py < node.y + kWorldMapArea) {
            return kWorldMapFieldFirst + shownContinent_ * 1000000 + node.mapNumber * 1000;
        }
    }
    return 0;
}

// The tabs must exist before ShowContinent runs, as it selects the tab that matches the continent.
int32_t CWorldMap::OnCreate() {
    tabs.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{1, 20, 521, 32}, this, kWorldMapTabsId);
    tabs.tabWidth = 80;
    tabs.tabHeight = 16;
    tabs.leftOffset = 0;
    tabs.gap = 0;
    tabs.SetTabCount(kWorldMapContinents);
    for (int32_t i = 0; i < kWorldMapContinents; ++i) tabs.SetTabImages(i, ContinentTab(i));
    // A control without size or text, owned by this window; ConfirmRouteSearch hands it to the
    // message box.
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kWorldMapCommand + 10);
    blink_ = 0.375f;
    blinkSpeed_ = 0.25f;
    ShowContinent(CFieldMap::Instance().GetWorldNumber());
    return CCtrlDialog::OnCreate();
}

// Switches picture, tab and tooltips together. Numbers out of range are clamped, so 5 shows
// continent 2 and -1 shows continent 0. The tab has to follow shownContinent_, because Update
// treats a differing tab as the player's choice and would switch back.
void CWorldMap::ShowContinent(int32_t continent) {
    shownContinent_ = std::clamp(continent, 0, kWorldMapContinents - 1);
    if (tabs.IsCreated()) tabs.SetCurSel(shownContinent_);
    LoadContinentImage();
    SetToolTipRegions();
}

// Tab changes are found by polling: the selected tab is compared with the shown continent on each
// update, and just while the window is visible and active.
int32_t CWorldMap::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && tabs.IsCreated()) {
        const int32_t chosen = tabs.GetCurSel();
        if (chosen >= 0 && chosen < kWorldMapContinents && chosen != shownContinent_) ShowContinent(chosen);
    }
    return CCtrlDialog::Update();
}

void CWorldMap::RefreshMapDisplay() { ShowContinent(CFieldMap::Instance().GetWorldNumber()); }

// Drops the window's tooltip regions and builds them again for the current map kind. The key
// stored with a region comes back in GetToolTip, where its meaning depends on that kind, so this
// must run again whenever the continent or the map changes.
void CWorldMap::SetToolTipRegions() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    vanta::CToolTip& tips = *desktop->ToolTip();
    tips.DelAllTools(this);
    const auto add = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t key) {
        const Rect r{left, top, right, bottom};
        tips.AddTool(this, nullptr, &r, key);
    };
    if (WorldMapCurrentKind() == 11) {
        // One region per room with a map id, keyed by the room index.
        for (int32_t i = 0; i < CMapPictures::kRooms * CMapPictures::kRooms; ++i) {
            const RoomEntry* room = CFieldMap::Instance().GetRoomEntry(i / CMapPictures::kRooms, i % CMapPictures::kRooms);
            if (room == nullptr || room->mapId == 0) continue;
            // The origin (25, 36) and the 96 px step have to match the boxes in DrawRoomGrid, or
            // tips would appear beside their rooms.
            const int32_t left = 25 + 96 * (i % CMapPictures::kRooms), top = 36 + 96 * (i / CMapPictures::kRooms);
            add(left, top, left + 96, top + 96, i);
        }
        return;
    }
    if (WorldMapCurrentKind() == 8) {
        // One region per grid cell, column by column, keyed 0..399; the
        // cells are those the grid is drawn in.
        const int32_t w = GridCellWidth(), h = GridCellHeight();
        for (int32_t key = 0; key < CMapPictures::kTiles * CMapPictures::kTiles; ++key) {
            // Columns come from the division and rows from the remainder: with 20 tiles a side,
            // key 47 is column 2, row 7. Rooms are numbered the other way round, row by row.
            const int32_t left = 5 + w * (key / CMapPictures::kTiles), top = 16 + h * (key % CMapPictures::kTiles);
            add(left, top, left + w, top + h, key);
        }
        return;
    }
    for (int32_t area = 0; area < kWorldMapAreasPerContinent; ++area) {
        const int32_t mapId = kWorldMapFieldFirst + shownContinent_ * 1000000 + area * 1000;
        WorldMapPoint at;
        // Most candidate numbers need not exist as areas; those without a node get no region.
        if (GetFieldMapPos(at, mapId, shownContinent_, true) != 1 || !at.Has()) continue;
        const int32_t x = at.x + 5, y = at.y + 16;
        // The left 22 px answer with 10063100 and the right 22 px with 10063000, so each half
        // shows the name of its own map.
        if (mapId == kWorldMapSplitArea) {
            add(x, y, x + 22, y + kWorldMapArea, kWorldMapSplitArea + 100);
            add(x + 22, y, x + kWorldMapArea, y + kWorldMapArea, kWorldMapSplitArea);
        } else if (mapId == kWorldMapWideArea) {
            add(x, y, x + kWorldMapArea, y + kWorldMapArea, kWorldMapWideArea + 100);
        } else if (mapId == kWorldMapSmallArea) {
            // Starts at at.x itself, without the 5 px inset the other regions have.
            add(at.x, at.y + 16, at.x + 30, at.y + 46, mapId);
        } else {
            add(x, y, x + kWorldMapArea, y + kWorldMapArea, mapId);
        }
    }
}

// Empty when the key has no position on the shown continent, which GetToolTip turns into no tip at
// all.
std::u16string CWorldMap::AreaToolTip(int32_t key) const {
    WorldMapPoint at;
    if (GetFieldMapPos(at, key, -1, false) != 1 || !at.Has()) return {};
    return WorldMapAreaTip(key, CFieldMap::Instance().GetMapName(key), GetOwnQuestState(), GetMissionState());
}

// The index is split back into row and column, the reverse of row * kRooms + column.
std::u16string CWorldMap::RoomToolTip(int32_t roomIndex) const {
    const RoomEntry* room =
        CFieldMap::Instance().GetRoomEntry(roomIndex / CMapPictures::kRooms, roomIndex % CMapPictures::kRooms);
    if (room == nullptr || room->mapId == 0) return {};
    return PartyNamesInRoom(roomIndex, room->mapId, CFieldMap::Instance().GetCurrentMapId(), 1023);
}

// Maps a point relative to the window back to a grid cell, using the same origin (5, 16) and cell
// size as the drawing. Points left of or above the grid are refused before dividing, because
// integer division rounds towards zero: at x = 4, -1 / w is 0 for a width above 1 and would count
// as column 0. The size check also prevents a division by zero.
std::u16string CWorldMap::CellToolTipAt(int32_t x, int32_t y) const {
    const int32_t w = GridCellWidth(), h = GridCellHeight();
    if (w <= 0 || h <= 0 || x < 5 || y < 16) return {};
    const int32_t gx = (x - 5) / w, gy = (y - 16) / h;
    if (gx >= CMapPictures::kTiles || gy >= CMapPictures::kTiles) return {};
    const TileEntry* tile = CFieldMap::Instance().GetTileEntry(gx, gy);
    if (tile == nullptr || tile->mapId == 0) return {};
    return PartyNamesInGridCell(tile->mapId, gx, gy, 1023);
}

// Picks the text by map kind and key, and leaves keys that fit none of the cases to the base
// class. Cell and room indexes can't be confused with area keys, which start at 10000000. For
// cells the key just selects the branch, while the cell itself is worked out from the cursor.
int32_t CWorldMap::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    // The text lives until the next question, as the tooltip keeps a pointer.
    thread_local std::u16string text;
    const int32_t kind = WorldMapCurrentKind();
    if (kind == 8 && key >= 0 && key < CMapPictures::kTiles * CMapPictures::kTiles) {
        // The cell under the cursor names its members.
        const vanta::Point cursor = vanta::GetCursorClientPos();
        const Rect abs = GetAbsRect();
        text = CellToolTipAt(cursor.x - abs.left, cursor.y - abs.top);
    } else if (kind == 11 && key >= 0 && key < CMapPictures::kRooms * CMapPictures::kRooms) {
        text = RoomToolTip(key);
    } else if (key >= kWorldMapFieldFirst && key < kWorldMapFieldEnd) {
        text = AreaToolTip(key);
    } else {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    // Returning 0 leaves the request untouched; 1 means its text pointer has been set.
    if (text.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

// Releases the old picture first, so a failed load leaves no picture instead of the previous
// continent's. The texture cache is asked before the archive, and an entry without a texture isn't
// kept.
void CWorldMap::LoadContinentImage() {
    picture_ = dxMHTexCache();
    const char* name = ContinentPictureName(shownContinent_);
    if (name[0] == '\0') return;
    dxMHTexCache found = dxMHTexCache::Find(name);
    if (found.IsEmpty()) found = dxMHTexCache::LoadPta(kWorldMapPictureArchive, name, false);
    if (!found.IsEmpty() && found.Get()->texture.GetTexture() != nullptr) picture_ = found;
}

bool CWorldMap::HasContinentPicture() const {
    return !picture_.IsEmpty() && picture_.Get()->texture.GetTexture() != nullptr;
}

// Stores the position for the next opening, lets go of the picture and removes the tooltip regions
// registered under this window. The gauges are switched off as well, so a later ordinary opening
// doesn't show them again.
void CWorldMap::OnClose() {
    const Rect abs = GetAbsRect();
    WorldMapRemembered().Remember(abs.left, abs.top);
    picture_ = dxMHTexCache();
    GetRecaptureGauges().show = false;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->DelAllTools(this);
    }
    CCtrlDialog::OnClose();
}

// Places the player inside the area's square: the node's position plus the cell scaled down to
// picture pixels. With ownX 127 and a map scale of 1, 128 * 0.1718213 + 0.5 is 22.49, giving 22,
// the middle of 44 px. The point stays empty when the current map isn't on the shown continent.
WorldMapPoint CWorldMap::OwnArrowPoint() const {
    const MiniMapState& state = MiniMapState::Instance();
    WorldMapPoint at;
    if (GetFieldMapPos(at, CFieldMap::Instance().GetCurrentMapId(), -1, false) != 1 || !at.Has()) return {};
    const float scale = state.GetMapScale();
    at.x += static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(static_cast<float>(state.ownX + 1) * scale)) *
                                     kWorldMapCellScale + 0.5f);
    at.y += static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(static_cast<float>(state.ownY + 1) * scale)) *
                                     kWorldMapCellScale + 0.5f);
    return at;
}

// Fills the square of a map's area, preferring the map it is linked to for display if there is
// one. Maps without a position on the shown continent draw nothing, so callers needn't filter
// them. A node at (100, 80) gives the point (116, 116) and a square starting at (121, 132) in the
// window.
void CWorldMap::DrawSquare(const Rect& abs, int32_t mapId, uint32_t colour) {
    const int32_t linked = CFieldMap::Instance().GetDisplayMapId(mapId);
    WorldMapPoint at;
    if (GetFieldMapPos(at, linked > 0 ? linked : mapId, -1, false) != 1 || !at.Has()) return;
    const int32_t left = abs.left + at.x + 5, top = abs.top + at.y + 16;
    vanta::FillRect(Rect{left, top, left + kWorldMapArea, top + kWorldMapArea}, 1.0f, colour);
}

void CWorldMap::Draw() {
    CCtrlDialog::Draw();
    const uint32_t now = platform::TimeGetTime();
    // Zero marks the first draw, which takes no time step. The unsigned subtraction stays right
    // when the millisecond counter wraps round.
    const float seconds = lastDrawMs_ != 0 ? static_cast<float>(now - lastDrawMs_) / 1000.0f : 0.0f;
    lastDrawMs_ = now;
    blink_ += seconds * blinkSpeed_;
    // The value swings between 0.15 and 0.375, about 0.9 s each way at 0.25 per second, which
    // later gives alpha values from 38 to 95. The clamp belongs with the change of direction: a
    // value left outside the range after a long pause would reverse again on the next frame and
    // could stick there.
    if (blink_ > 0.375f || blink_ < 0.15f) {
        blinkSpeed_ = -blinkSpeed_;
        blink_ = std::clamp(blink_, 0.15f, 0.375f);
    }
    const Rect abs = GetAbsRect();
    const int32_t kind = WorldMapCurrentKind();
    if (kind == 8 || kind == 11) {
        // The grid's cells and rooms over a dark ground, not over the field.
        vanta::FillRect(Rect{abs.left + 5, abs.top + 16, abs.right - 5, abs.bottom - 5}, 1.0f, 0xE0101018);
        // Comes before the grids, which read the player's state for the arrow.
        MiniMapState::Instance().UpdateOwnPosition();
        if (kind == 8) {
            DrawCellGrid(abs);
        } else {
            DrawRoomGrid(abs);
        }
        return;
    }
    if (HasContinentPicture()) {
        const dxTexture& t = picture_.Get()->texture;
        const auto w = static_cast<int32_t>(t.width), h = static_cast<int32_t>(t.height);
        // Centred across the window: a 500 px picture in a 530 px window starts at 15. Its top is
        // fixed at 36.
        const int32_t left = abs.left + (Width() - w) / 2;
        const int32_t top = abs.top + 36;
        DrawMapTexture(t, ImageRect{0, 0, w, h}, Rect{left, top, left + w, top + h}, 0xFFFFFFFF);
    }
    // The area names over their places.
    if (CdxTexFont* font = vanta::GetTexFont(2)) {
        for (const WorldMapInfoRecord& node : CWorldMapInfoContainer::Instance().Rows()) {
            // Sub-place nodes are passed over, so an area is labelled once per place node.
            if (node.entryKind != kWorldMapPlaceNode || node.worldNumber != shownContinent_) continue;
            const int32_t mapId = kWorldMapFieldFirst + shownContinent_ * 1000000 + node.mapNumber * 1000;
            const std::u16string name = CFieldMap::Instance().GetMapName(mapId);
            if (name.empty()) continue;
            // Below the area's recapture gauge bar when it has one.
            const int32_t below = HasGaugeAt(mapId) ? 12 : 0;
            font->DrawText(static_cast<float>(abs.left + node.x + 16),
                           static_cast<float>(abs.top + node.y + 36 + 46 + below), 1.0f, 0xFFFFFFFF, name.c_str(),
                           vanta::kTextShadow);
        }
    }
    // The own quest's and the mission's targets, the world route's goal and
    // the event navigation's target blink; the mission's in magenta.
    const uint32_t blinkAlpha = static_cast<uint32_t>(blink_ * 255.0f) << 24;
    // The target lists are worked out anew on each draw, so finished or newly taken quests show
    // without a separate refresh.
    questMarks_ = WorldMapQuestMaps(GetOwnQuestState());
    for (int32_t map : questMarks_) DrawSquare(abs, map, blinkAlpha | 0xFF0000);
    missionMark_ = WorldMapMissionMap(GetMissionState());
    if (missionMark_ > 0) DrawSquare(abs, missionMark_, blinkAlpha | 0xFF00FF);
    const CWorldNodeManager& routes = CWorldNodeManager::Instance();
    // The goal is marked just while a route is held; a leftover target id without a route draws
    // nothing.
    if (!routes.Route().empty() && routes.TargetMap() > 0) DrawSquare(abs, routes.TargetMap(), blinkAlpha | 0xFF0000);
    if (const int32_t naviMap = WorldMapNaviTargetMap(shownContinent_); naviMap > 0) {
        DrawSquare(abs, naviMap, blinkAlpha | 0xFF0000);
    }
    DrawMonsterPoints(abs);
    DrawRecaptureGauges(abs);
    MiniMapState::Instance().UpdateOwnPosition();
    if (shownContinent_ == CFieldMap::Instance().GetWorldNumber()) {
        const WorldMapPoint at = OwnArrowPoint();
        // The picture's record is needed for its size: the sprite is positioned by its centre, so
        // half the width and height are added to the wanted corner.
        vanta::ImageRecord arrow{};
        if (at.Has() && vanta::GetImage(kWorldMapArrow, &arrow)) {
            // The arrow's top-left corner 8 px left of and 3 px below the point.
            DrawMapSprite(kWorldMapArrow, abs.left + at.x - 8 + arrow.width / 2, abs.top + at.y + 3 + arrow.height / 2,
                          0xFFFFFFFF, -MiniMapState::Instance().facing);
        }
    }
}

// Lists where the monster chosen in the monster guide lives, provided that window is open with its
// habitat display on. Each map is tried as a field and then as a dungeon. A field on another
// continent gets result 1 without a point from the first lookup and is refused by the second, so
// it adds no mark.
std::vector<WorldMapMonsterMark> CWorldMap::MonsterMarks() const {
    std::vector<WorldMapMonsterMark> marks;
    const MonsterGuideState& guide = MonsterGuideState::Instance();
    if (!IsMonsterGuideWndOpen() || !guide.habitat || guide.currentMonster <= 0) return marks;
    const bool boss = MonsterIsBoss(guide.currentMonster);
    for (int32_t map : MonsterTravelMaps(guide.currentMonster, false)) {
        WorldMapPoint at;
        if (GetFieldMapPos(at, map, shownContinent_, false) == 1 && at.Has()) {
            marks.push_back({map, boss ? kBossFieldSprite : kMonsterFieldSprite, at.x, at.y});
        } else if (GetDungeonMapPos(at, map, shownContinent_, false) == 1 && at.Has()) {
            marks.push_back({map, boss ? kBossDungeonSprite : kMonsterDungeonSprite, at.x, at.y});
        }
    }
    return marks;
}

void CWorldMap::DrawMonsterPoints(const Rect& abs) {
    for (const WorldMapMonsterMark& mark : MonsterMarks()) {
        vanta::ImageRecord image{};
        if (!vanta::GetImage(mark.sprite, &image)) continue;
        // Top-left corner at the position + (15, 26).
        DrawMapSprite(mark.sprite, abs.left + mark.x + 15 + image.width / 2, abs.top + mark.y + 26 + image.height / 2,
                      0xFFFFFFFF, 0.0f);
    }
}

// Gauges exist for continent 2 alone. The offset (21, 52) from the node is the corner of the
// area's blinking square, since 16 + 5 is 21 and 36 + 16 is 52. Gauges whose area has no place
// node are left out.
std::vector<WorldMapGaugeMark> CWorldMap::GaugeMarks() const {
    std::vector<WorldMapGaugeMark> marks;
    const RecaptureGaugeState& state = GetRecaptureGauges();
    if (!state.show || shownContinent_ != 2) return marks;
    for (const RecaptureGauge& gauge : state.gauges) {
        const int32_t area = gauge.mapId / 1000 % 1000;
        const WorldMapInfoRecord* node = CWorldMapInfoContainer::Instance().Find(area, kWorldMapPlaceNode, 2);
        if (node == nullptr) continue;
        marks.push_back({gauge.mapId, RecaptureGaugeLayout(node->x + 21, node->y + 52, gauge.percent)});
    }
    return marks;
}

// Compares ids without their sub-map digits, so 12021000 and 12021100 count as the same area.
// While gauges are hidden there are no marks and the answer is false.
bool CWorldMap::HasGaugeAt(int32_t mapId) const {
    for (const WorldMapGaugeMark& mark : GaugeMarks()) {
        if (mark.mapId / 1000 == mapId / 1000) return true;
    }
    return false;
}

void CWorldMap::DrawRecaptureGauges(const Rect& abs) {
    // The layout boxes are relative to the window and are shifted to the screen here.
    const auto moved = [&](const platform::Rect& r) {
        return platform::Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom};
    };
    for (const WorldMapGaugeMark& mark : GaugeMarks()) {
        const RecaptureGaugeBoxes& b = mark.boxes;
        DrawMapSpriteIn(b.frameSprite, moved(b.frame), 0xFFFFFFFF);
        DrawMapSpriteIn(kGaugeLeftCapSprite, moved(b.leftCap), 0xFFFFFFFF);
        DrawMapSpriteIn(kGaugeMiddleSprite, moved(b.middle), 0xFFFFFFFF);
        DrawMapSpriteIn(kGaugeRightCapSprite, moved(b.rightCap), 0xFFFFFFFF);
        // Drawn last over the bar, and skipped when the fill has no width.
        if (b.fill.right > b.fill.left) DrawMapSpriteIn(b.fillSprite, moved(b.fill), 0xFFFFFFFF);
    }
}

// Draws the cells that have a map and leaves the others as dark ground. Cells holding a party
// member are tinted, and a cell whose texture is missing becomes a plain box in one of two
// colours.
void CWorldMap::DrawCellGrid(const Rect& abs) {
    const int32_t w = GridCellWidth(), h = GridCellHeight();
    CFieldMap& field = CFieldMap::Instance();
    for (int32_t gy = 0; gy < CMapPictures::kTiles; ++gy) {
        for (int32_t gx = 0; gx < CMapPictures::kTiles; ++gx) {
            const TileEntry* tile = field.GetTileEntry(gx, gy);
            if (tile == nullptr || tile->mapId == 0) continue;
            // Neighbouring boxes share an edge value, so no gap appears between cells.
            // SetToolTipRegions and CellToolTipAt rely on the same origin and cell size.
            const Rect box{abs.left + 5 + gx * w, abs.top + 16 + gy * h, abs.left + 5 + (gx + 1) * w,
                           abs.top + 16 + (gy + 1) * h};
            const bool party = PartyMemberInGridCell(tile->mapId, gx, gy);
            if (!tile->texture.IsEmpty() && tile->texture.Get()->texture.GetTexture() != nullptr) {
                DrawMapTexture(tile->texture.Get()->texture, ImageRect{0, 0, kMiniMapGridCell, kMiniMapGridCell}, box,
                               party ? kGridPartyColour : 0xFFFFFFFF);
            } else {
                vanta::FillRect(box, 1.0f, party ? kGridBlankPartyColour : kWorldGridBlankColour);
            }
        }
    }
    int32_t cx = 0, cy = 0;
    // Without a current cell there is no arrow. It marks the cell's top-left corner, not the
    // position inside the cell.
    if (!CurrentGridCell(&cx, &cy)) return;
    vanta::ImageRecord arrow{};
    if (!vanta::GetImage(kWorldMapArrow, &arrow)) return;
    DrawMapSprite(kWorldMapArrow, abs.left + 5 + cx * w + arrow.width / 2, abs.top + 16 + cy * h + arrow.height / 2,
                  0xFFFFFFFF, CellGridArrowAngle(MiniMapState::Instance().facing, CellGridReferenceDegrees()));
}

// Draws the rooms of size class 0 and 1 that have a map. GetRoomEntry takes the row first, whereas
// GetTileEntry in the cell grid takes the column first.
void CWorldMap::DrawRoomGrid(const Rect& abs) {
    CFieldMap& field = CFieldMap::Instance();
    for (int32_t row = 0; row < CMapPictures::kRooms; ++row) {
        for (int32_t column = 0; column < CMapPictures::kRooms; ++column) {
            const RoomEntry* room = field.GetRoomEntry(row, column);
            if (room == nullptr || room->mapId <= 0 || room->sizeClass > 1) continue;
            const int32_t index = row * CMapPictures::kRooms + column;
            // Each box is 96 px square: row 1, column 1 runs from (121, 132) to (217, 228). The
            // whole texture is stretched into it, whatever its size.
            const Rect box{abs.left + 25 + 96 * column, abs.top + 36 + 96 * row, abs.left + 121 + 96 * column,
                           abs.top + 132 + 96 * row};
            const bool party = PartyMemberInRoom(index, room->mapId, CFieldMap::Instance().GetCurrentMapId());
            if (!room->texture.IsEmpty() && room->texture.Get()->texture.GetTexture() != nullptr) {
                const dxTexture& t = room->texture.Get()->texture;
                DrawMapTexture(t, ImageRect{0, 0, static_cast<int32_t>(t.width), static_cast<int32_t>(t.height)}, box,
                               party ? kGridPartyColour : 0xFFFFFFFF);
            } else {
                vanta::FillRect(box, 1.0f, party ? kGridBlankPartyColour : kWorldGridBlankColour);
            }
        }
    }
    const WorldMapPoint at = RoomArrowPoint();
    vanta::ImageRecord arrow{};
    if (at.Has() && vanta::GetImage(kWorldMapArrow, &arrow)) {
        // The arrow's top-left corner 8 px left of and 3 px below the point.
        DrawMapSprite(kWorldMapArrow, abs.left + at.x - 8 + arrow.width / 2, abs.top + at.y + 3 + arrow.height / 2,
                      0xFFFFFFFF, -MiniMapState::Instance().facing);
    }
}

// The point in the room grid where the arrow belongs, or an empty one when there is no current
// room or its picture class is neither 0 nor 1.
WorldMapPoint CWorldMap::RoomArrowPoint() const {
    const RoomEntry* room = CurrentMiniMapRoom();
    const int32_t pictureClass = CurrentRoomPictureClass();
    if (room == nullptr || pictureClass < 0 || pictureClass > 1) return {};
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t index = state.roomIndex;
    // The room's box, three quarters of a cell per cell of a 128-cell room;
    // a 64-cell room sits in the middle of it.
    const int32_t centre = pictureClass == 1 ? 32 : 0;
    const float scale = state.GetMapScale();
    // A scaled position of 64 in a 128-cell room gives 0.75 * 64 = 48, the middle of the 96 px
    // box. In a 64-cell room the middle is 32, and adding 32 first leads to the same 48.
    const auto along = [&](int32_t own) {
        return static_cast<int32_t>(0.75f * static_cast<float>(static_cast<int32_t>(static_cast<float>(own + 1) * scale) + centre));
    };
    WorldMapPoint at;
    at.x = 25 + 96 * (index % CMapPictures::kRooms) + along(state.ownX);
    at.y = 36 + 96 * (index / CMapPictures::kRooms) + along(state.ownY);
    return at;
}

// Returns the map the event navigation points at, or 0 when navigation is inactive, the settings
// flag is set, the step is unknown or the map lies on another continent. The step's target map
// comes before its destination map.
int32_t WorldMapNaviTargetMap(int32_t continent) {
    const EventNaviStore& navi = EventNaviStore::Instance();
    if (!navi.naviActive || (GetClientSettings().block.SettingsFlags & kSettingsEventNavi) != 0) return 0;
    const EventStepRecord* row = CEventProgressContainer::Instance().Find(navi.navigatedId);
    if (row == nullptr) return 0;
    const int32_t map = row->targetMap >= 1 ? row->targetMap : row->destinationMap;
    // The last digit of the millions is the continent for fields and dungeons alike: 12 and 22
    // both give 2.
    if (map <= 0 || (map / 1000000) % 10 != continent) return 0;
    return map;
}

// Clears the pending stance, skill and action and stops the running route before searching from
// the player's cell. Without a route it returns false and shows no box. Otherwise the player is
// asked, and OnMessage later takes the searched route or clears it.
bool CWorldMap::ConfirmRouteSearch(int32_t mapId, const std::u16string& name) {
    SendBattleStance(0);
    SetReservedSkill(0);
    CharaWorld& world = GetCharaWorld();
    world.reservedAction = 0;
    world.reservedTargetId = 0;
    CMyPlayerChara* me = WorldMapMe();
    if (me != nullptr) me->StopRouteSearch(true);
    const RouteCell start = me != nullptr ? RouteCell{me->GetCellX(), me->GetCellY()} : RouteCell{};
    if (!CWorldNodeManager::Instance().SearchRoute(start, mapId, true, true)) return false;
    const std::u16string shown = name.empty() ? CFieldMap::Instance().GetMapName(mapId) : name;
    ShowMsgBox(nullptr, WorldMapFormatName("GAME_ROUTESEARCH_WORLD_CONFIRM", shown).c_str(), false, kMsgBoxOkCancel, 0,
               0, 0, &relay, kWorldMapConfirmId);
    return true;
}

// Handles the left button press and passes other messages on. A route can be asked for on map kind
// 1, on the player's own continent and over an area; each check that fails logs its own text and
// still counts the click as handled.
int32_t CWorldMap::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_LBUTTONDOWN) return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    if (WorldMapCurrentKind() != 1) {
        LogMapText("GAME_ROUTESEARCH_ERROR3");
        return 1;
    }
    if (shownContinent_ != CFieldMap::Instance().GetWorldNumber()) {
        LogMapText("GAME_ROUTESEARCH_ERROR4");
        return 1;
    }
    const int32_t target = AreaAt(x, y);
    if (target == 0) {
        LogMapText("GAME_ROUTESEARCH_ERROR1");
        return 1;
    }
    // Kept for the popup's answer, which arrives in a later message and has to look up the same
    // list.
    clickedArea_ = target;
    const std::vector<MapNameOverlapEntry> overlap = CMapNameOverlapContainer::Instance().Find(target);
    if (overlap.empty()) {
        ConfirmRouteSearch(target, CFieldMap::Instance().GetMapName(target));
        return 1;
    }
    // A single entry skips the menu, and its map is used in place of the clicked area.
    if (overlap.size() == 1) {
        ConfirmRouteSearch(overlap.front().mapId, overlap.front().name);
        return 1;
    }
    popupTexts_.clear();
    popupMaps_.clear();
    std::vector<PopupMenuItem> items;
    for (size_t i = 0; i < overlap.size() && i < kWorldMapPopupEntries; ++i) {
        popupTexts_.push_back(overlap[i].name);
        popupMaps_.push_back(overlap[i].mapId);
    }
    // Runs after popupTexts_ is complete, since a growing vector may move its strings and leave
    // earlier c_str() pointers dangling. As a member, the vector also outlives this call.
    for (size_t i = 0; i < popupTexts_.size(); ++i) items.push_back({popupTexts_[i].c_str(), 82, popupMaps_[i]});
    // The trailing empty item marks the end of the list, which is passed as a bare pointer without
    // its size.
    items.push_back({});
    const Rect abs = GetAbsRect();
    ShowPopupMenu(abs.left + x, abs.top + y, items.data(), this, kWorldMapPopupId, 2);
    return 1;
}

// Receives the answers of the two dialogs this window opens, told apart by the control id in
// lParam: the route confirmation and the menu of overlapping maps.
int32_t CWorldMap::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        CMyPlayerChara* me = WorldMapMe();
        // The player's state may have changed while the box was open, so it is checked again; if
        // moving isn't possible, the route is dropped even on a confirmation.
        if (me == nullptr || !CanMyPlayerMove(me)) {
            CWorldNodeManager::Instance().ClearRoute();
            return 1;
        }
        if (wParam == static_cast<uint64_t>(kIdCancel)) {
            me->StopRouteSearch(true);
            CWorldNodeManager::Instance().ClearRoute();
            return 1;
        }
        if (wParam == static_cast<uint64_t>(kWorldMapConfirmId)) {
            // The searched route is taken over before the player starts on it, and the auto-run
            // window is refreshed after that so it can show the running route.
            GetCharaWorld().TakeSearchedRoute();
            me->StartWorldRoute();
            RefreshAutoRunWnd();
            CloseWorldMap();
        }
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kWorldMapPopupId) {
        const auto chosen = static_cast<int32_t>(wParam);
        // wParam carries the map id stored in the menu item; zero or less means nothing was
        // chosen.
        if (chosen <= 0) return 1;
        // Searching the clicked area's list again supplies the name and ignores an id that isn't
        // in it.
        for (const MapNameOverlapEntry& e : CMapNameOverlapContainer::Instance().Find(clickedArea_)) {
            if (e.mapId == chosen) {
                ConfirmRouteSearch(e.mapId, e.name);
                break;
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Opens or closes the window and returns 1, or 0 when the current map doesn't allow a world map.
// Those checks come first, so they hold for closing too. The result is also 1 when Create fails,
// so a caller that needs the window open must test IsCreated as well.
int32_t ToggleWorldMap() {
    const int32_t kind = WorldMapCurrentKind();
    const MiniMapState& state = MiniMapState::Instance();
    if ((kind != 1 && kind != 8 && kind != 11) || state.worldMapFlag == 0) return 0;
    if (kind == 11 && state.largeRoom) return 0;
    if (const int32_t pictureClass = CurrentRoomPictureClass(); pictureClass == 3 || pictureClass == 4) return 0;
    CWorldMap& map = CWorldMap::Instance();
    if (map.IsCreated()) {
        map.Destroy();
        return 1;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return 0;
    WindowPlacement& place = WorldMapRemembered();
    const std::u16string title = LookupTextF("%s", "GAME_MINIMAP_WORLDMAP");
    if (map.Create(title.c_str(), 0x12C08000, place.OpenRect(150, 64, kWorldMapWidth, kWorldMapHeight), desktop,
                   kWorldMapCommand) != 0) {
        place.Track(&map);
    }
    return 1;
}

void CloseWorldMap() {
    CWorldMap& map = CWorldMap::Instance();
    if (map.IsCreated()) map.Destroy();
}

bool IsWorldMapOpen() { return CWorldMap::Instance().IsCreated(); }

namespace {

// Set by a map load on the loading job's worker; the main thread's map
// change takes it.
std::atomic<bool>& WorldMapRefreshDue() {
    static std::atomic<bool> due{false};
    return due;
}

// The last map load's refresh, for the world map when it is open.
void ApplyWorldMapRefresh() {
    // The exchange reads and clears the flag in one step, so a load that finishes in between isn't
    // lost, and several loads merge into one refresh. The flag is used up even with the window
    // closed, which does no harm because OnCreate picks the continent itself.
    if (!WorldMapRefreshDue().exchange(false)) return;
    if (IsWorldMapOpen()) CWorldMap::Instance().RefreshMapDisplay();
}

}  // namespace

// Brings an open world map in line with the current map: kind 8 keeps it while worldMapFlag is
// set, and other kinds need a position on the shown continent.
void CloseWorldMapIfAbsent() {
    // The loaded map's continent first: the map is shown where it stands.
    ApplyWorldMapRefresh();
    if (!IsWorldMapOpen()) return;
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t mapId = CFieldMap::Instance().GetCurrentMapId();
    CWorldMap& map = CWorldMap::Instance();
    if (MapKindOfId(mapId) == 8) {
        if (state.worldMapFlag == 0) CloseWorldMap();
    } else {
        WorldMapPoint at;
        // The result is ignored because 1 also covers a map on another continent; Has() decides.
        // The refresh above must come first, or arriving on a new continent would look like having
        // no position and close the window.
        map.GetFieldMapPos(at, mapId, -1, false);
        if (!at.Has()) CloseWorldMap();
    }
    // A map that stays shown gets the regions of its own kind.
    if (map.IsCreated()) map.SetToolTipRegions();
}

void ResetWorldMapPlacement() { WorldMapRemembered().Forget(); }

void RegisterWorldMapWindow() {
    GameWindowEntry entry;
    entry.name = "WorldMap";
    entry.close = CloseWorldMap;
    entry.isOpen = IsWorldMapOpen;
    entry.closeOrder = 208;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleWorldMap", [] { ToggleWorldMap(); });
    RegisterWindowAction("CloseWorldMap", CloseWorldMap);
    // This action is what takes the flag set by the refresh hook below, besides closing the window
    // when the map has no place on it.
    RegisterWindowAction("RefreshWorldMap", CloseWorldMapIfAbsent);
    SetWorldMapRefreshHook([] { WorldMapRefreshDue().store(true); });
    // The right menu's auto-run entry: whether the current map stands on its
    // own continent's picture, as the auto-run window asks.
    GetMenuQueries().worldMapHasPosition = [] {
        const CFieldMap& field = CFieldMap::Instance();
        WorldMapPoint at;
        // Naming the continent and passing true makes the answer independent of the tab shown, so
        // it also works while the window is closed.
        CWorldMap::Instance().GetFieldMapPos(at, field.GetCurrentMapId(), field.GetMapMillionsDigit(), true);
        return at.Has();
    };
}

// Looks for at least one place of the guide's monster on any of the three continents and stops at
// the first. If there is none, or the list is empty, the habitat display is turned off, which also
// empties MonsterMarks, and the player is told.
void CWorldMap::CheckMonsterPoints() {
    MonsterGuideState& guide = MonsterGuideState::Instance();
    if (!IsMonsterGuideWndOpen() || !guide.habitat) return;
    for (int32_t map : MonsterTravelMaps(guide.currentMonster, true)) {
        for (int32_t continent = 0; continent < 3; ++continent) {
            WorldMapPoint at;
            if ((GetFieldMapPos(at, map, continent, true) == 1 && at.Has()) ||
                (GetDungeonMapPos(at, map, continent, true) == 1 && at.Has())) {
                return;
            }
        }
    }
    guide.habitat = false;
    ShowMsgBox(nullptr, LookupTextF("%s", "GAME_WORLDMAP_MONSTER_POINT_NOT_DATA").c_str(), true, kMsgBoxOk, 0, 0, 0,
               nullptr, 0);
}

// Stores the gauges and brings up the world map for them, returning whether it is open. An open
// window is activated and not toggled, as toggling would close it. The gauges are seen while
// continent 2 is shown.
bool ShowRecaptureGaugesOnWorldMap(const uint32_t* mapIds, const uint8_t* percents, int32_t count) {
    SetRecaptureGauges(mapIds, percents, count);
    RecaptureGaugeState& state = GetRecaptureGauges();
    state.show = true;
    CWorldMap& map = CWorldMap::Instance();
    if (map.IsCreated()) {
        map.Activate();
        return true;
    }
    if (ToggleWorldMap() == 1 && map.IsCreated()) {
        // Opening cleared nothing: the gauges belong to this opening.
        state.show = true;
        return true;
    }
    // Taken back on failure, so that the next ordinary opening doesn't show gauges nobody asked
    // for.
    state.show = false;
    ShowMsgBox(nullptr, LookupTextF("%s", "GAME_MONSTERGUIDEWND_NOWORLDMAP_ERR").c_str(), true, kMsgBoxOk, 0, 0, 0,
               nullptr, 0);
    return false;
}
