/*
 * Draws the minimap window and turns clicks on it into walking routes. An opening or a map change
 * runs ReloadMap, which loads the picture, picks size and style and rebuilds the marks; Draw then
 * refreshes the own position and places the layers relative to it. MiniMapState keeps what
 * outlives the window, such as the style and the map id, while the CMiniMap object keeps the
 * marks, the picture offsets and the running effects. A route confirmation is a message box whose
 * answer returns through the relay child to OnMessage. RegisterMapWindows connects all this to
 * window actions, slash commands and the route hook.
 */
#include "windows/guide/mini_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "chara/route_window_hooks.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "chara/pict_effect.h"
#include "effect/effect_manager.h"
#include "data/guide_farm_tables.h"
#include "engine3d/draw_list.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/map_pictures.h"
#include "field/map_services.h"
#include "field/world_node_manager.h"
#include "game/member_manager.h"
#include "game/group_battle_state.h"
#include "game/partner_protect.h"
#include "game/player_actions.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "protocol/chara_entry.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "services/frame_clock.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "ui/toolkit/window_alpha.h"
#include "windows/guide/auto_run_wnd.h"
#include "windows/guide/map_icon_wnd.h"
#include "windows/guide/map_draw.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/event_navi_wnd.h"
#include "windows/guide/map_info_wnd.h"
#include "windows/guide/navigation_wnd.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mini_map_room_layers.h"
#include "windows/guide/stamp_cards.h"
#include "windows/guide/world_map.h"
#include "windows/minigame/adventure_wnd.h"
#include "windows/war/knight_war.h"
#include "windows/guide/mini_map_war_layers.h"

using vanta::Rect;

namespace {

constexpr const char* kMiniMapSection = "MiniMap";
// The frame takes 10 px of the width and 21 of the height, so 266 x 277 leaves a 256 px view and
// 138 x 149 a 128 px one. DrawMark subtracts the same 10 and 21, so these numbers have to change
// together.
constexpr int32_t kLargeWidth = 266, kLargeHeight = 277;
constexpr int32_t kSmallWidth = 138, kSmallHeight = 149;
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr ArchiveId kMiniMapPictureArchive = 3;
constexpr int32_t kArrowSprite = 1290;
// First of eight pictures: DrawPartyMembers adds the member's head slot 0..7, which reaches 1305,
// right below the gate sprite.
constexpr int32_t kPartySprite = 1298;
constexpr int32_t kGateSprite = 1306;
constexpr int32_t kNpcSprite = 1307;
constexpr int32_t kMiniMapTipKey = 1;
constexpr int32_t kSpecialGateSprite = 1308;
constexpr int32_t kMobSprite = 1310;
constexpr int32_t kBossSprite = 1311;
constexpr int32_t kLeaderSprite = 1460;
constexpr int32_t kWalkGoalSprite = 1316;
constexpr int32_t kNaviTargetSprite = 1309;
constexpr int32_t kHighlightSprite = 2491;
constexpr int32_t kBlinkSprite = 2492;
constexpr int32_t kMarkerSprite = 2492;
constexpr uint32_t kMobPointLifeMs = 3600000;
constexpr uint32_t kBlinkStepMs = 500;
constexpr int32_t kHighlightEffect = 1804;
constexpr int32_t kHighlightMs = 5000;
constexpr int32_t kWarOrderEffect = 5365;
constexpr int32_t kWalkAction = 6;

// The map's right edge ("px") and top, kept under "MiniMapWin".
WindowPlacement& Remembered() {
    // One placement for the whole program run, shared by opening, closing, resizing and resetting.
    // Because x is a right edge, a window of either size can be placed from it without conversion.
    static WindowPlacement place = WindowPlacement::RightAnchored(kMiniMapSection);
    return place;
}

// Falls back to 1024 without a desktop, so a default position can still be computed; with the
// default margin of 10 the right edge is then 1014.
int32_t DesktopWidth() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->Width() : 1024;
}

// Reads a number from the UI_MINIMAP window's layout parameters; the fallback counts when the
// lookup reports failure.
int32_t LayoutInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(u"UI_MINIMAP"), path) ? value : fallback;
}

// A setting outside 1..255, zero included, counts as 255, so an unset or broken value gives an
// opaque map instead of an invisible one.
uint32_t MiniMapAlpha() {
    const int32_t a = GetWindowAlphaValues().miniMap;
    return static_cast<uint32_t>(a >= 1 && a <= 255 ? a : 255);
}

// Null while there is no character manager or no own player, so callers test the result before
// using it.
CMyPlayerChara* Me() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

// Asks the field map afresh instead of using MiniMapState's map id, which LoadMapImage sets to 0
// when a map has no picture.
int32_t CurrentKind() { return MapKindOfId(CFieldMap::Instance().GetCurrentMapId()); }

// On failure the outputs are left untouched; a caller that ignores the result has to initialise
// them, as DrawMark does with zeros.
bool SpriteSize(int32_t sprite, int32_t* w, int32_t* h) {
    vanta::ImageRecord image{};
    if (!vanta::GetImage(sprite, &image)) return false;
    *w = image.width;
    *h = image.height;
    return true;
}

// Texture stage state types and the point filter.
constexpr uint32_t kMiniMapMagFilter = 16, kMiniMapMinFilter = 17, kMiniMapPointFilter = 1;

// A marker's effect: started at the field's origin; the minimap places it.
int32_t StartMarkerEffect(int32_t effectId) {
    // A negative result means that no effect started. Callers store it as it is, and the later
    // steps test for it before moving, drawing or stopping the effect.
    const int32_t instance = CEffectManager::Instance().PlayEffect(effectId, nullptr, 0.0f, true, nullptr);
    // A screen effect: the minimap draws it into the interface's list.
    if (instance >= 0) SetEffectFlags(instance, kEffectFlagDraw2D);
    return instance;
}

// Stops the effect if one is running and resets the record, so the slot does not hold on to the id
// of a stopped instance.
void StopMarkerEffect(MiniMapMarker& marker) {
    if (marker.instance >= 0) CEffectManager::Instance().StopEffect(marker.instance);
    marker = MiniMapMarker{};
}

}  // namespace

// ---- the picture ----

bool CMiniMapImage::SetFile(const std::string& name) {
    // Takes the picture from the texture cache or loads it from the archive. On failure the
    // picture held before stays in place, which is why LoadMapImage clears the image before it
    // tries a list of names.
    if (name.empty()) return false;
    dxMHTexCache found = dxMHTexCache::Find(name);
    // A cached entry whose texture went (a device reset) is read again.
    if (found.IsEmpty() || found.Get()->texture.GetTexture() == nullptr) {
        found = dxMHTexCache::LoadPta(kMiniMapPictureArchive, name, false);
    }
    if (found.IsEmpty() || found.Get()->texture.GetTexture() == nullptr) return false;
    texture_ = found;
    // The colour key is applied after a cache hit as well as after a fresh load, so magenta is
    // keyed out whichever way the texture came.
    if (auto texture = texture_.Get()->texture.GetTexture()) ApplyTextureColorKey(*texture, kMagenta);
    return true;
}

// True only if the cache entry and its texture both exist, so an entry that lost its texture
// counts as no picture and Draw skips the picture layers.
bool CMiniMapImage::HasPicture() const { return Texture() != nullptr; }

const dxTexture* CMiniMapImage::Texture() const {
    if (texture_.IsEmpty()) return nullptr;
    const dxTexture& t = texture_.Get()->texture;
    return t.GetTexture() != nullptr ? &t : nullptr;
}

// ---- the window ----

int32_t CMiniMap::CAnswerRelay::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The message box is given this zero-sized child as its owner; passing the message on lets
    // CMiniMap::OnMessage receive the answer. Without a parent the message counts as not handled.
    return parent ? parent->OnMessage(message, wParam, lParam, result) : 0;
}

CMiniMap& CMiniMap::Instance() {
    static CMiniMap window;
    return window;
}

int32_t CMiniMap::OnCreate() {
    MiniMapState& state = MiniMapState::Instance();
    // LoadMapImage sets this flag only for maps of kind 11, so a value from an earlier opening has
    // to be cleared here.
    state.largeRoom = false;
    ClearWarOrderMarkers();
    ClearMarkers();
    timed_.clear();
    // The own position is brought up to date before ReloadMap, so that what is built there does
    // not start from the position of the last opening.
    state.UpdateOwnPosition();
    // RelayoutPicture runs only once something was loaded. If the first load finds no picture,
    // these zeros stay in force for the marks drawn without one.
    offsetX_ = offsetY_ = 0;
    smallMap_ = false;
    // The markers age from this opening's first frame, not from the last
    // frame drawn before the window was closed.
    lastDrawMs_ = 0;
    // MinimapMarks::Reload does nothing while this flag is off; OnClose turns it off again.
    GetMinimapMarks().open = true;
    vanta::SetSpecialWindow(id);  // its frame takes the minimap alpha
    relay.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kMiniMapCommand + 1);
    ReloadMap();
    // The whole window is one tool without a fixed text: GetToolTip is asked with this key and
    // works out the text from the cursor position.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
        desktop->ToolTip()->AddTool(this, nullptr, nullptr, kMiniMapTipKey);
    }
    return CCtrlDialog::OnCreate();
}

// Takes window coordinates and returns an empty string when there is nothing to name. Cell-grid
// maps list party members per grid cell; other maps look up the marks near the map cell under the
// cursor.
std::u16string CMiniMap::ToolTipAt(int32_t x, int32_t y) const {
    if (CurrentKind() == 8) {
        // The party members in the grid cell under the cursor.
        int32_t cx = 0, cy = 0, gx = 0, gy = 0;
        if (!CurrentGridCell(&cx, &cy)) return {};
        const bool small = MiniMapState::Instance().style == 0;
        if (!MiniMapGridCellAt(x - kMiniMapViewLeft, y - kMiniMapViewTop, cx, cy, small, &gx, &gy)) return {};
        const TileEntry* tile = CFieldMap::Instance().GetTileEntry(gx, gy);
        return tile != nullptr ? PartyNamesInGridCell(tile->mapId, gx, gy, 511) : std::u16string{};
    }
    MiniMapPoint cell;
    if (!CellAt(x, y, &cell)) return {};
    ImageRecord npc{};
    vanta::LookupUiSpriteImage(kNpcSprite, &npc);
    std::u16string text = MiniMapTipNames(marks_, cell.x, cell.y, npc.width / 2, npc.height / 2);
    const int32_t kind = CurrentKind();
    // Kinds 11 and 18 have further objects that are not in marks_, so their names are added below;
    // for the rest the mark names are the whole answer.
    if (kind != 11 && kind != 18) return text;
    // The arch's objects and units, or the story field's.
    const std::u16string layer =
        kind == 11 ? RoomLayerTipNames(CurrentArchMapObjects(), cell.x, cell.y) : StoryFieldTipNames(cell.x, cell.y);
    // The line break goes in only when there are mark names before it, so a tip made of layer
    // names alone does not begin with an empty line.
    if (!layer.empty()) text += (text.empty() ? u"" : u"\n") + layer;
    // The combined text is cut to 1023 characters; a shorter text passes unchanged.
    return text.substr(0, 1023);
}

int32_t CMiniMap::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kMiniMapTipKey && request != nullptr) {
        const vanta::Point cursor = vanta::GetCursorClientPos();
        const Rect abs = GetAbsRect();
        // The request receives a bare pointer, so the string has to outlive this call. The next
        // tooltip query on the same thread overwrites it.
        thread_local std::u16string text;
        // ToolTipAt expects coordinates counted from the window's corner, so the window's absolute
        // origin is subtracted from the cursor position.
        text = ToolTipAt(cursor.x - abs.left, cursor.y - abs.top);
        // Returning 0 for an empty text reports that there is no tip here, and the request is left
        // unchanged.
        if (text.empty()) return 0;
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CMiniMap::OnClose() {
    MiniMapState& state = MiniMapState::Instance();
    state.selectedMarkId = 0;
    // The information window lists this map's marks and highlights them on the minimap, so it
    // closes together with it.
    CloseMapInfoWnd();
    ClearWarOrderMarkers();
    timed_.clear();
    // The effects run in the effect manager, not in the window, so the marker slots have to be
    // emptied explicitly.
    for (int32_t slot = 0; slot < kMiniMapMarkerSlots; ++slot) RemoveMarker(slot);
    const Rect abs = GetAbsRect();
    // Keeping the right edge instead of the left makes a later opening line up at the same side of
    // the screen, whichever size it uses.
    Remembered().Remember(abs.right, abs.top);
    // OpenMiniMap reads both values back. The style is read only while the placement is still
    // unread, the pass-through setting at each creation.
    WriteSettingInt(kMiniMapSection, "Style", state.style);
    WriteSettingInt(kMiniMapSection, "Mousepass", passThrough);
    image_.Clear();
    GetMinimapMarks().open = false;
    CCtrlDialog::OnClose();
}

// Finds the picture for the current map and returns whether one was loaded. ReloadMap ignores the
// result and tests HasPicture and the map id instead, so what matters to it is which of the exits
// below leaves the map id alone and which sets it to 0.
bool CMiniMap::LoadMapImage() {
    MiniMapState& state = MiniMapState::Instance();
    image_.Clear();
    const int32_t id = CFieldMap::Instance().GetCurrentMapId();
    const int32_t kind = MapKindOfId(id);
    if (kind == 8) {
        // The cell grid is drawn instead; the map id stays.
        return false;
    }
    MiniMapPictureList pictures;
    if (kind == 11) {
        // The first room's picture stands for the map: its own "%d.bmp", then
        // the pictures of the map that stands for it.
        RoomEntry* room = CFieldMap::Instance().GetRoomEntry(0, 0);
        // Without a first room there is nothing to show yet; the map id is kept, so this case is
        // not marked as a map without a picture.
        if (room == nullptr || room->mapId == 0) return false;
        state.largeRoom = IsLargeRoomClass(room->sizeClass);
        pictures = MiniMapLinkedPictureNames(room->mapId);
        // The room's own picture goes to the front so that it wins over the linked ones: a room
        // with map id 1234 tries "1234.bmp" first.
        pictures.names.insert(pictures.names.begin(), std::to_string(room->mapId) + ".bmp");
    } else {
        pictures = MiniMapPictureNames(id);
    }
    bool loaded = false;
    // The names are in order of preference and the first one that loads ends the search; the
    // remaining ones are not touched.
    for (const std::string& name : pictures.names) {
        if ((loaded = image_.SetFile(name))) break;
    }
    // A cell-grid map standing in: no picture, the map id stays.
    if (!loaded && pictures.gridStandsIn) return false;
    // A room-grid map standing in: its picture becomes the first room's; the
    // minimap keeps no picture of its own.
    if (!loaded && pictures.roomGridLink != 0) {
        loaded = CFieldMap::Instance().GetPictures().LoadRoomTexture(0, 0, std::to_string(pictures.roomGridLink) + ".bmp");
    }
    if (!loaded) {
        // Nothing stands in for this map. The zero id keeps ReloadMap from choosing a size, and
        // DrawPartyMembers finds no member on map 0.
        state.mapId = 0;
        return false;
    }
    RelayoutPicture();
    return true;
}

// Recomputes the offsets that centre a map smaller than the view. They depend on the ground size
// and the view size, so this has to run again after either changes.
void CMiniMap::RelayoutPicture() {
    const CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    mapWidth_ = ground.Width();
    mapHeight_ = ground.Height();
    const int32_t view = ViewSize();
    offsetX_ = MiniMapPictureOffset(view, mapWidth_);
    offsetY_ = MiniMapPictureOffset(view, mapHeight_);
}

// Collects everything the style decision depends on and applies the result to the window. The map
// id in MiniMapState has to be current, since both the style and the world map lookup use it.
void CMiniMap::ApplyStyle(bool large) {
    MiniMapState& state = MiniMapState::Instance();
    MiniMapStyleInput in;
    in.kind = MapKindOfId(CFieldMap::Instance().GetCurrentMapId());
    in.width = mapWidth_;
    in.height = mapHeight_;
    in.large = large;
    in.mapId = state.mapId;
    in.worldMapFlag = state.worldMapFlag;
    in.largeRoom = state.largeRoom;
    in.roomPictureClass = CurrentRoomPictureClass();
    WorldMapPoint at;
    in.hasWorldMapPosition = CWorldMap::Instance().GetFieldMapPos(at, state.mapId, -1, false) == 1;
    const MiniMapStyleResult result = MiniMapWindowStyle(in);
    // A negative value means that the decision has nothing to say about the small-map flag, and
    // the earlier value stays.
    if (result.smallMap >= 0) smallMap_ = result.smallMap == 1;
    SetStyle(result.style, 1);
    // Some styles stand for a map that has no minimap: the window is hidden but stays created, so
    // IsMiniMapOpen still answers true.
    if (IsMiniMapStyleHidden(result.style)) ShowWindow(0);
}

// Switches between the two window sizes while the right edge and the top stay where they are. A
// small window from 876 to 1014 becomes a large one from 748 to 1014, because 1014 - 266 = 748.
void CMiniMap::SetLargeStyle(int32_t size) {
    MiniMapState& state = MiniMapState::Instance();
    const Rect abs = GetAbsRect();
    Remembered().x = abs.right;
    Remembered().y = abs.top;
    state.style = size != 0 ? 1 : 0;
    // Switching to large records the wish for it, but switching to small does not remove it. That
    // lets ReloadMap use the small size for one map without losing the preference; the size button
    // clears it itself.
    if (size == 1) state.largePreferred = true;
    const bool large = state.style != 0;
    const int32_t w = large ? kLargeWidth : kSmallWidth;
    const int32_t h = large ? kLargeHeight : kSmallHeight;
    SetWindowPos(0, abs.right - w, abs.top, w, h, vanta::kPlaceOnly);
    ApplyStyle(large);
    caption_ = state.mapName;
    // Comes after the style change, because the view size and with it the centring offsets follow
    // from the new style.
    RelayoutPicture();
}

// Rebuilds everything that depends on the map: picture, size, marks, list and style. The picture
// comes first, since the size and style decisions need to know whether there is one and what the
// map id has become.
void CMiniMap::ReloadMap() {
    MiniMapState& state = MiniMapState::Instance();
    // Read before anything below can show the window, so that the last step can tell a window
    // shown by this reload from one that was already visible.
    const bool wasVisible = IsVisible();
    LoadMapImage();
    state.selectedMarkId = 0;
    // The list is filled again further down; without this the rows of the previous load would stay
    // in front of the new ones.
    MapInfoList::Instance().Clear();
    const CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    mapWidth_ = ground.Width();
    mapHeight_ = ground.Height();
    // The size is chosen here only for maps with a picture. Cell grids and maps without one keep
    // the present size, and just their style is set below.
    if (image_.HasPicture() && state.mapId != 0) {
        SetLargeStyle(state.WantsLargeStyle(CurrentKind(), mapWidth_, mapHeight_, CurrentRoomHasPicture()) ? 1 : 0);
    }
    // If ReloadRoom reports failure, the reload ends here, and the marks, the style and the
    // caption are not renewed by the lines below.
    if (CurrentKind() == 11 && !ReloadRoom()) return;
    std::vector<int32_t> infoIds;
    marks_ = BuildMiniMapMarks(ground, &infoIds);
    for (int32_t id : infoIds) MapInfoList::Instance().Add(id);
    // A server gate is stored as {id, x, y} while a mark starts with x and y: {10001, 40, 52}
    // becomes a gate mark at 40, 52 with id 10001. They are appended after the map's own marks,
    // which BuildMiniMapMarks has just replaced.
    for (const auto& gate : GetMinimapMarks().cellAreas) {
        marks_.push_back({static_cast<int32_t>(gate[1]), static_cast<int32_t>(gate[2]), kMiniMapGateMark, {},
                          static_cast<int32_t>(gate[0])});
    }
    ApplyStyle(state.WantsLargeStyle(CurrentKind(), mapWidth_, mapHeight_, CurrentRoomHasPicture()));
    caption_ = state.mapName;
    // An open information window would still show rows of the old list, so it is closed instead of
    // refreshed.
    CloseMapInfoWnd();
    // A camera work that plays a scene, or adventure mode, keeps a hidden
    // minimap hidden.
    if (!wasVisible && IsVisible() && (IsCameraWorkActive() || CAdventureWnd::IsActive())) ShowWindow(0);
}

// The own player's place inside the view, without the centring offset. Code that draws with it
// adds offsetX_ and offsetY_ itself.
MiniMapPoint CMiniMap::OwnViewPoint() const {
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t view = ViewSize();
    return {MiniMapOwnPoint(state.ownX, mapWidth_, view), MiniMapOwnPoint(state.ownY, mapHeight_, view)};
}

// Turns a window position into a map cell, the reverse of how marks are placed. It returns false
// outside the view and outside the map; in the latter case the cell has already been written, so
// the result has to be checked.
bool CMiniMap::CellAt(int32_t x, int32_t y, MiniMapPoint* cell) const {
    const int32_t view = ViewSize();
    const int32_t px = x - kMiniMapViewLeft, py = y - kMiniMapViewTop;
    if (px < 0 || py < 0 || px >= view || py >= view) return false;
    const MiniMapState& state = MiniMapState::Instance();
    // The picture is centred on small maps: the view point less the offset.
    if (mapWidth_ <= view) {
        // With an offset of 14, a point 30 px into the view is cell 16.
        cell->x = px - offsetX_;
    } else {
        // A wider map scrolls with the player: if the view starts at cell 200, a point 30 px into
        // it is cell 230. The two axes are decided separately, so a long, narrow map can scroll in
        // one and be centred in the other.
        cell->x = MiniMapShownStart(state.ownX, mapWidth_, view) + px;
    }
    if (mapHeight_ <= view) {
        cell->y = py - offsetY_;
    } else {
        cell->y = MiniMapShownStart(state.ownY, mapHeight_, view) + py;
    }
    // Rejects the empty border around a small map: with an offset of 14, a click 5 px into the
    // view would give cell -9.
    return cell->x >= 0 && cell->y >= 0 && cell->x < mapWidth_ && cell->y < mapHeight_;
}

// ---- drawing ----

void CMiniMap::DrawPicture(const Rect& abs, uint32_t alpha) {
    const dxTexture* t = image_.Texture();
    if (t == nullptr) return;
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t view = ViewSize();
    // One cell takes one pixel, so at most a view's worth of cells is drawn. When the ground has
    // no size, the texture's own size is used instead.
    const int32_t w = std::min(mapWidth_ > 0 ? mapWidth_ : static_cast<int32_t>(t->width), view);
    const int32_t h = std::min(mapHeight_ > 0 ? mapHeight_ : static_cast<int32_t>(t->height), view);
    const int32_t sx = MiniMapShownStart(state.ownX, mapWidth_, view);
    const int32_t sy = MiniMapShownStart(state.ownY, mapHeight_, view);
    // The picture covers the whole map: its texels per cell.
    const float fx = mapWidth_ > 0 ? static_cast<float>(t->width) / static_cast<float>(mapWidth_) : 1.0f;
    const float fy = mapHeight_ > 0 ? static_cast<float>(t->height) / static_cast<float>(mapHeight_) : 1.0f;
    // The shown cells converted to texels. A 512 px texture on a 256-cell map has 2 texels per
    // cell, so 128 cells from cell 50 on are read from texel 100 to 356.
    const ImageRect source{static_cast<int32_t>(static_cast<float>(sx) * fx), static_cast<int32_t>(static_cast<float>(sy) * fy),
                           static_cast<int32_t>(static_cast<float>(sx + w) * fx),
                           static_cast<int32_t>(static_cast<float>(sy + h) * fy)};
    const int32_t left = abs.left + kMiniMapViewLeft + offsetX_;
    const int32_t top = abs.top + kMiniMapViewTop + offsetY_;
    // White leaves the picture's colours as they are, so the top byte fades the picture together
    // with the window.
    DrawMapTexture(*t, source, Rect{left, top, left + w, top + h}, (alpha << 24) | 0xFFFFFF);
}

// Places one sprite on a map cell. The position is the own player's view point plus the distance
// in cells, so the own position and the offsets have to be up to date. Marks outside the view are
// dropped, while those near the edge are clamped to it with regard to the sprite's size and the
// mode.
void CMiniMap::DrawMark(const Rect& abs, int32_t cellX, int32_t cellY, int32_t sprite, uint32_t colour, int32_t mode) {
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t dx = cellX - state.ownX, dy = cellY - state.ownY;
    // A distance greater than the whole map cannot belong to a cell of it, for instance when the
    // own position is still that of another map.
    if (dx > mapWidth_ || dx < -mapWidth_ || dy > mapHeight_ || dy < -mapHeight_) return;
    if (OutsideView(cellX, cellY)) return;
    const MiniMapPoint own = OwnViewPoint();
    int32_t w = 0, h = 0;
    SpriteSize(sprite, &w, &h);
    // Rounds the inner size down to a multiple of 128 but not below 128: a 266 x 277 window gives
    // 256, a 138 x 149 one gives 128.
    const int32_t clientView = std::max((std::min(Width() - 10, Height() - 21) / 128) * 128, 128);
    const int32_t px = MiniMapClampMark(own.x + dx, clientView, w, mode);
    const int32_t py = MiniMapClampMark(own.y + dy, clientView, h, mode);
    // Recorded in view coordinates, before the offset and the window's origin are added. Draw
    // empties the list at the start of a frame.
    drawn_.push_back({sprite, px, py});
    DrawMapSprite(sprite, abs.left + kMiniMapViewLeft + px + offsetX_, abs.top + kMiniMapViewTop + py + offsetY_,
                      colour, 0.0f);
}

// A cell is outside as soon as one axis is off the view, so a mark has to fit in both directions
// to be drawn.
bool CMiniMap::OutsideView(int32_t cellX, int32_t cellY) const {
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t view = ViewSize();
    return MiniMapOutsideView(cellX, state.ownX, mapWidth_, view) ||
           MiniMapOutsideView(cellY, state.ownY, mapHeight_, view);
}

// Drawn without DrawMark because the arrow needs a rotation and no clamping: it marks the view
// point the other marks are measured from.
void CMiniMap::DrawOwnArrow(const Rect& abs) {
    const MiniMapState& state = MiniMapState::Instance();
    const MiniMapPoint own = OwnViewPoint();
    drawn_.push_back({kArrowSprite, own.x, own.y});
    DrawMapSprite(kArrowSprite, abs.left + kMiniMapViewLeft + own.x + offsetX_,
                      abs.top + kMiniMapViewTop + own.y + offsetY_, 0xFFFFFFFF, -state.facing);
}

void CMiniMap::DrawPartyMembers(const Rect& abs) {
    const int32_t shownMap = MiniMapState::Instance().mapId;
    // Party members on this map (the own player is drawn by its arrow).
    CPartyMng& party = CPartyMng::GetInstance();
    // The id comes from a callback that may not be set. Then 0 is used, and the comparison below
    // is made with character id 0.
    const int32_t ownChara = party.ownCharaId ? party.ownCharaId() : 0;
    for (const MemberEntry& member : party.Entries()) {
        // The test for map 0 is needed because the minimap's own map id can be 0 too; otherwise
        // members without a known map would match it.
        if (member.charaId == ownChara || member.mapId != shownMap || member.mapId == 0) continue;
        // Keeps the picture within the eight party sprites; a head value of 8 would otherwise pick
        // the gate picture.
        const int32_t slot = std::clamp(member.head, 0, 7);
        DrawMark(abs, member.cellX, member.cellY, kPartySprite + slot, 0xFFFFFFFF, 0);
    }
}

// NPCs are drawn before the gates here, so a gate covers an NPC on the same spot. DrawMarks does
// it the other way round.
void CMiniMap::DrawStoryFieldMarks(const Rect& abs) {
    for (const MiniMapMark& mark : marks_) {
        if (mark.kind == kMiniMapNpcMark) DrawMark(abs, mark.x, mark.y, kMiniMapKind18NpcSprite, 0xFFFFFFFF, 0);
    }
    for (const MiniMapMark& mark : marks_) {
        if (mark.kind != kMiniMapGateMark) continue;
        // These two gates of the story field are singled out by id and get the special gate
        // picture.
        const bool special = mark.id == 12003022 || mark.id == 12003023;
        DrawMark(abs, mark.x, mark.y, special ? kSpecialGateSprite : kGateSprite, 0xFFFFFFFF, 0);
    }
}

// The knight war areas are drawn whenever this is called; the second layer is for kind 16 and is
// left out during a screen fade.
void CMiniMap::DrawWarLayers(const Rect& abs, int32_t kind, bool fading) {
    MiniMapState& state = MiniMapState::Instance();
    const bool worldBattle = GetOwnEntryValues().battleKind == kKnightWarWorldMode;
    DrawLayerMarks(abs, KnightWarAreaMarks(GetKnightWarAreaId(), worldBattle, state.kwarGroupSprites));
    if (kind != 16 || fading) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Player id 0 is passed when no character manager exists, so the layer can still be built from
    // the marks.
    DrawLayerMarks(abs, AbyssLayerMarks(marks_, state.mapId, manager != nullptr ? manager->GetMyPlayerId() : 0));
}

void CMiniMap::DrawLayerMarks(const Rect& abs, const std::vector<MiniMapLayerMark>& marks) {
    for (const MiniMapLayerMark& mark : marks) DrawMark(abs, mark.x, mark.y, mark.sprite, 0xFFFFFFFF, 0);
}

void CMiniMap::DrawCellGrid(const Rect& abs) {
    int32_t cx = 0, cy = 0;
    const int32_t view = ViewSize();
    if (CurrentGridCell(&cx, &cy)) {
        const Rect clip{abs.left + kMiniMapViewLeft, abs.top + kMiniMapViewTop, abs.left + kMiniMapViewLeft + view,
                        abs.top + kMiniMapViewTop + view};
        // The cells are given relative to the view and may stick out of it, so box is the full
        // cell in window coordinates and shown the part that is visible.
        for (const GridCellDraw& cell : MiniMapGridCells(cx, cy, MiniMapState::Instance().style == 0, view)) {
            Rect box{clip.left + cell.left, clip.top + cell.top, clip.left + cell.left + kMiniMapGridCell,
                     clip.top + cell.top + kMiniMapGridCell};
            // The part of the cell inside the view, and the same part of its picture.
            const Rect shown{std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
                             std::min(box.bottom, clip.bottom)};
            // A cell that lies wholly outside the view ends up with an empty or inverted rectangle
            // and is skipped.
            if (shown.left >= shown.right || shown.top >= shown.bottom) continue;
            const TileEntry* tile = CFieldMap::Instance().GetTileEntry(cell.gx, cell.gy);
            if (cell.picture && tile != nullptr) {
                // Cuts the same part out of the picture as out of the cell: if a cell begins 20 px
                // left of the view, its picture is read from column 20, so it is clipped and not
                // squeezed.
                const ImageRect source{shown.left - box.left, shown.top - box.top, shown.right - box.left,
                                       shown.bottom - box.top};
                DrawMapTexture(tile->texture.Get()->texture, source, shown, cell.colour);
            } else {
                // Cells without a picture, or without a tile entry to take it from, are filled
                // with the plain cell colour.
                vanta::FillRect(shown, 1.0f, cell.colour);
            }
        }
    }
    // The arrow in the middle, turned from the grid's reference direction.
    drawn_.push_back({kArrowSprite, view / 2, view / 2});
    DrawMapSprite(kArrowSprite, abs.left + kMiniMapViewLeft + view / 2, abs.top + kMiniMapViewTop + view / 2,
                  0xFFFFFFFF, CellGridArrowAngle(MiniMapState::Instance().facing, CellGridReferenceDegrees()));
}

// Later layers cover earlier ones: party members lie at the bottom, then gates, then NPCs, with
// the highlight of the selected mark on top.
void CMiniMap::DrawMarks(const Rect& abs) {
    MiniMapState& state = MiniMapState::Instance();
    DrawPartyMembers(abs);
    for (const MiniMapMark& mark : marks_) {
        if (mark.kind != kMiniMapGateMark) continue;
        // Three gates with fixed ids get the special gate picture; this is a different list from
        // the one in DrawStoryFieldMarks.
        const bool special = mark.id == 10002017 || mark.id == 10002022 || mark.id == 90000731;
        DrawMark(abs, mark.x, mark.y, special ? kSpecialGateSprite : kGateSprite, 0xFFFFFFFF, 0);
    }
    for (const MiniMapMark& mark : marks_) {
        if (mark.kind == kMiniMapNpcMark) DrawMark(abs, mark.x, mark.y, kNpcSprite, 0xFFFFFFFF, 0);
    }
    if (state.selectedMarkId > 0) {
        const uint32_t now = platform::TimeGetTime();
        // The unsigned difference stays right when the millisecond clock wraps. The picture
        // changes at most once per frame, so after a long pause the blinking goes on from now and
        // does not catch up.
        if (now - state.blinkMs >= kBlinkStepMs) {
            state.blinkOn = !state.blinkOn;
            state.blinkMs = now;
        }
        for (int32_t kind : {kMiniMapGateMark, kMiniMapNpcMark}) {
            for (const MiniMapMark& mark : marks_) {
                // There is no break after a match, so if several marks share the selected id, they
                // are all highlighted.
                if (mark.kind != kind || mark.id != state.selectedMarkId) continue;
                // Gates are clamped with mode 1 and NPCs with mode 0. The highlight and the blink
                // sprite share the mode so that both follow the same rule at the edge.
                const int32_t mode = kind == kMiniMapGateMark ? 1 : 0;
                DrawMark(abs, mark.x, mark.y, kHighlightSprite, 0xFFFFFFFF, mode);
                if (state.blinkOn) DrawMark(abs, mark.x, mark.y, kBlinkSprite, 0xFFFFFFFF, mode);
            }
        }
    }
}

// The running event navigation's target on its map, unless "EventNavi"
// hides it: 13 cells above the target point (on the top row near the edge).
void CMiniMap::DrawNaviTarget(const Rect& abs) {
    const EventNaviStore& navi = EventNaviStore::Instance();
    // The settings bit works in reverse: when it is set, the target is hidden.
    if (!navi.naviActive || (GetClientSettings().block.SettingsFlags & kSettingsEventNavi) != 0) return;
    const EventStepRecord* row = CEventProgressContainer::Instance().Find(navi.navigatedId);
    if (row == nullptr || row->targetMap != MiniMapState::Instance().mapId) return;
    // A target of 0, 0 means that the step names no place, so nothing is drawn in the map's
    // corner.
    if (row->targetX == 0 && row->targetY == 0) return;
    // Row 14 is drawn at 1; rows 0 to 13 are all drawn at 0, since a negative row would lie
    // outside the map.
    DrawMark(abs, row->targetX, row->targetY < 14 ? 0 : row->targetY - 13, kNaviTargetSprite, 0xFFFFFFFF, 0);
}

void CMiniMap::DrawMarkerList(const Rect& abs) {
    // The markers and timed effects 5 px from the view's left, the war-order
    // markers 2 px.
    auto place = [&](const MiniMapMarker& m, int32_t left) {
        if (!m.used) return;
        // The marker sprite is drawn for any used entry, even when its effect did not start.
        DrawMark(abs, m.cellX, m.cellY, kMarkerSprite, 0xFFFFFFFF, 0);
        // An effect whose cell the view does not show waits outside it.
        if (m.instance < 0 || OutsideView(m.cellX, m.cellY)) return;
        const MiniMapState& state = MiniMapState::Instance();
        const MiniMapPoint own = OwnViewPoint();
        // The effect moves with the scrolling map, so its position is worked out again for each
        // frame in which its cell is shown. It is added to the interface's list right afterwards,
        // which places it above the layers drawn so far.
        MoveEffect(m.instance, static_cast<float>(abs.left + left + offsetX_ + own.x + m.cellX - state.ownX),
                   static_cast<float>(abs.top + 15 + offsetY_ + own.y + m.cellY - state.ownY), 0.0f);
        DrawEffectToUiList(m.instance);
    };
    for (const MiniMapMarker& m : markers_) place(m, 5);
    for (const MiniMapMarker& m : timed_) place(m, 5);
    for (const MiniMapMarker& m : warOrder_) place(m, 2);
    // The pictures drawn after the effects sample with the point filter.
    dxDrawList& list = GetDrawList2D();
    AddDrawListStageState(list, 0, kMiniMapMagFilter, kMiniMapPointFilter);
    AddDrawListStageState(list, 0, kMiniMapMinFilter, kMiniMapPointFilter);
}

// Ages the markers by the time since the last frame and ends those that are due. The first frame
// after an opening passes 0 seconds, so time spent closed does not count.
void CMiniMap::AdvanceMarkers(float seconds) {
    const float step = seconds * 1000.0f;
    auto advance = [step](MiniMapMarker& m) {
        if (!m.used) return false;
        // An entry may begin with time already spent: a duration of 5000 ms that starts at 4000 ms
        // has one second left.
        m.elapsedMs += step;
        return m.elapsedMs >= m.durationMs;
    };
    for (MiniMapMarker& m : markers_) {
        if (advance(m)) StopMarkerEffect(m);
    }
    for (MiniMapMarker& m : warOrder_) {
        if (advance(m)) StopMarkerEffect(m);
    }
    for (auto it = timed_.begin(); it != timed_.end();) {
        if (advance(*it)) {
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws a frame from back to front: backing, picture or grid, marks, search results, walk goal and
// effects. The map kind decides which of the middle layers take part.
void CMiniMap::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    // The backing stays at least half opaque: a setting of 255 gives 128 + 127 = 255, a setting of
    // 1 gives 128.
    const uint32_t alpha = 128 + MiniMapAlpha() / 2;
    vanta::FillRect(Rect{abs.left + 5, abs.top + 16, abs.right - 5, abs.bottom - 5}, 1.0f, alpha << 24);
    if (CdxTexFont* font = vanta::GetTexFont(0)) {
        const Rect caption{abs.left + 8, abs.top - 5, abs.right - 28, abs.top + 7};
        font->DrawTextRectPlain(&caption, 1.0f, 0xFFFFFFFF, caption_.c_str(), 0);
    }
    MiniMapState& state = MiniMapState::Instance();
    // This comes before any layer, because marks, picture section and arrow are all measured from
    // the own position and would otherwise lag a frame behind.
    state.UpdateOwnPosition();
    drawn_.clear();
    const uint32_t now = platform::TimeGetTime();
    // Zero marks the first frame of an opening, for which no time has passed; the unsigned
    // difference holds across a wrap of the clock.
    const float seconds = lastDrawMs_ != 0 ? static_cast<float>(now - lastDrawMs_) / 1000.0f : 0.0f;
    lastDrawMs_ = now;
    const int32_t kind = CurrentKind();
    // During a screen fade the layers that show characters and the walk goal are left out, while
    // the picture and the fixed marks remain.
    const bool fading = GetScreenFadeMode() != 0;
    if (kind == 11) {
        DrawRoomLayers(abs, alpha, fading);
    } else if (image_.HasPicture()) {
        DrawPicture(abs, alpha);
        DrawWarLayers(abs, kind, fading);
        // Kind 18 draws its NPCs and gates with its own pictures and order, so it replaces
        // DrawMarks, party members included.
        if (kind == 18) {
            DrawStoryFieldMarks(abs);
            DrawPartyMembers(abs);
            if (!fading) DrawLayerMarks(abs, StoryFieldLayerMarks());
        } else if (kind != 17) {
            DrawMarks(abs);
        }
        if (kind == 17) {
            // The stage's characters; the own player shows as its partner.
            if (!fading) DrawLayerMarks(abs, PartnerProtectLayerMarks());
        } else {
            DrawOwnArrow(abs);
        }
        DrawNaviTarget(abs);
    } else if (kind == 8) {
        DrawCellGrid(abs);
    }
    // Search results: mob points for an hour, boss and leader points until cleared.
    MapSearchMarks& search = GetMapSearchMarks();
    // Setting the stamp to 0 switches the points off; the list itself is left as it is.
    if (search.monsterStampMs != 0 && now - search.monsterStampMs >= kMobPointLifeMs) search.monsterStampMs = 0;
    if (search.monsterStampMs != 0) {
        for (const MapCell& p : search.monsters) DrawMark(abs, p.first, p.second, kMobSprite, 0xFFFFFFFF, 0);
    }
    for (const MapCell& p : search.bosses) DrawMark(abs, p.first, p.second, kBossSprite, 0xFFFFFFFF, 0);
    for (const MiniMapPoint& p : state.leaderPoints) DrawMark(abs, p.x, p.y, kLeaderSprite, 0xFFFFFFFF, 0);
    // The walk goal while the own player walks a planned path of this map
    // and the screen does not fade.
    if (const CMyPlayerChara* me = fading ? nullptr : Me()) {
        const RouteCell goal = me->GetGoalCell();
        // A route across several maps is kept in the node manager. While that is not empty, the
        // local goal is not marked.
        if (me->IsFollowingRoute() && CWorldNodeManager::Instance().Route().empty() && goal.x >= 0 && goal.y >= 0) {
            MiniMapPoint at{goal.x, goal.y};
            int32_t link = 0;
            if (const GroundCell* cell = CFieldMap::Instance().GroundAttr().GetCell(goal.x, goal.y)) {
                link = static_cast<int32_t>(cell->eventId);
            }
            // When the goal cell carries an event id in this range, the picture moves to the gate
            // mark with the same id. A goal beside a gate is then shown on the gate; without such
            // a mark it stays on the goal cell.
            if (link >= 10000000 && link <= 10999999) {
                for (const MiniMapMark& mark : marks_) {
                    if (mark.kind == kMiniMapGateMark && mark.id == link) {
                        at = {mark.x, mark.y};
                        break;
                    }
                }
            }
            DrawMark(abs, at.x, at.y, kWalkGoalSprite, 0xFFFFFFFF, 0);
        }
    }
    // Ageing comes before drawing, so a marker that has run out is no longer shown in this frame.
    AdvanceMarkers(seconds);
    DrawMarkerList(abs);
}

void KeepHudWindowShown(CCtrlDialog& window) {
    // A partner-protect stage shows a hidden heads-up window again, unless
    // the player hid the interface for screenshots.
    if (!window.IsVisible() && ScreenshotMode == 0 && CPartnerProtectMng::IsInStage()) window.ShowWindow(1);
}

int32_t CMiniMap::Update() {
    // Runs at each update, so in a partner-protect stage a window that ApplyStyle or ReloadMap has
    // hidden is shown again shortly afterwards.
    KeepHudWindowShown(*this);
    return CCtrlDialog::Update();
}

// ---- input ----

int32_t CMiniMap::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Only a left press is handled here; the other mouse messages keep the dialog's behaviour. A
    // press returns 1 whether or not a route comes of it.
    if (message != platform::WM_LBUTTONDOWN) return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    // Routes can be searched only on maps of kind 1; elsewhere the player gets a text in place of
    // a walk.
    if (CurrentKind() != 1) {
        LogMapText("GAME_ROUTESEARCH_ERROR3");
        return 1;
    }
    CMyPlayerChara* me = Me();
    if (me == nullptr || !CanMyPlayerMove(me)) return 1;
    MiniMapPoint cell;
    if (!CellAt(x, y, &cell)) return 1;
    // The clicked cell is replaced by that of a nearby gate, so a click slightly beside a gate
    // still leads to it. The snapped cell is also the one kept as pending.
    const RouteCell snapped = GetCharaWorld().NearestGateCell(RouteCell{cell.x, cell.y});
    pending_ = {snapped.x, snapped.y};
    SendBattleStance(0);
    // Drops the skill and the action that were waiting for the end of an earlier walk, so that
    // they are not carried out on arrival at the new goal.
    SetReservedSkill(0);
    GetCharaWorld().reservedAction = 0;
    GetCharaWorld().reservedTargetId = 0;
    // The old routes have to go before the new search: a leftover world route would make the OK
    // branch in OnMessage continue that one instead of the new path.
    CWorldNodeManager::Instance().ClearRoute();
    GetCharaWorld().WorldRoute().Clear();
    me->StopRouteSearch(true);
    me->StartRoute(snapped, false, true);
    return 1;
}

int32_t CMiniMap::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The box answers with its control id in lParam, and wParam holds either the cancel id or the
    // command id that was given to ShowMsgBox, which stands for OK.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (wParam == static_cast<uint64_t>(kIdCancel)) {
            // Declining forgets both the node route and the world route, so neither can be picked
            // up by a later confirmation.
            CWorldNodeManager::Instance().ClearRoute();
            GetCharaWorld().WorldRoute().Clear();
            return 1;
        }
        if (wParam == static_cast<uint64_t>(kMiniMapCommand)) {
            CMyPlayerChara* me = Me();
            // Checked again because the player's state may have changed while the box was open.
            if (me == nullptr || !CanMyPlayerMove(me)) return 1;
            CWorldNodeManager::Instance().PlayOwnCharaMarkerEffect(0);
            // With gates in the world route, the walk goes on to the next stage of it. Otherwise
            // the goal is on this map, and the path found by the search is followed directly.
            if (!GetCharaWorld().WorldRoute().gates.empty()) {
                me->AdvanceWorldRoute(false);
            } else {
                CWorldNodeManager::Instance().ClearRoute();
                me->BeginFollowRoute();
            }
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMiniMap::OnButtonIcon(int32_t type) {
    MiniMapState& state = MiniMapState::Instance();
    switch (type) {
        case 4:
            // SetLargeStyle does not clear the preference when it shrinks the window, so the
            // button does it; otherwise a later reload could go by the old wish.
            if (state.style != 0) state.largePreferred = false;
            SetLargeStyle(state.style != 0 ? 0 : 1);
            return 1;
        case vanta::kIconTypeHelp: ToggleMapInfoWnd(); return 1;
        case 9: ToggleWorldMap(); return 1;
        default: return CCtrlDialog::OnButtonIcon(type);
    }
}

namespace {

// The small size's caption pictures: help, pass-through off and on, world
// map, size, close (four states each from the first).
int32_t SmallIconImage(int32_t type, int32_t passThrough) {
    switch (type) {
        case vanta::kIconTypeHelp: return 2483;
        // With four states per icon, the pass-through pictures start at 153 for off and at 157 for
        // on.
        case vanta::kIconTypePassThrough: return passThrough != 0 ? 157 : 153;
        case 9: return 149;
        case 4: return 137;
        case vanta::kIconTypeClose: return 133;
        default: return -1;
    }
}

// The large size keeps the toolkit's help, pass-through and close pictures;
// its world-map icon has a picture of its own and the size icon shows the
// toolkit's picture of the world-map style bit (-1: keep the picture).
int32_t LargeIconImage(int32_t type, int32_t frameType) {
    switch (type) {
        case 9: return 201;
        // The toolkit keeps one row of pictures per frame type: row 1 for frame type 1, row 0 for
        // all others.
        case 4: return vanta::GetUIState().captionIconIds[frameType == 1 ? 1 : 0][vanta::kIconType9];
        default: return -1;
    }
}

}  // namespace

void CMiniMap::LayoutBtnIcons() {
    const bool large = MiniMapState::Instance().style != 0;
    const int32_t size = large ? 24 : 14;
    // The position is counted from below the caption, so the caption height is subtracted to put
    // the icons into the caption itself.
    const int32_t top = 4 + (large ? 0 : 8) - captionHeight;
    const int32_t count = BtnIconCount();
    for (int32_t i = 0; i < count; ++i) {
        vanta::CtrlButtonIcon* icon = BtnIcon(i);
        // The icons are set from the right with 1 px between them. With four small icons in a 138
        // px window, the last one ends at 134 and the one before it at 119.
        const int32_t right = Width() - 4 - (count - 1 - i) * (size + 1);
        const Rect rect{right - size, top, right, top + size};
        const int32_t image = large ? LargeIconImage(icon->type, frameType) : SmallIconImage(icon->type, passThrough);
        // A picture number of -1 means that the icon keeps its present picture and just moves.
        if (image >= 0) {
            icon->Set(icon->type, rect, image);
        } else {
            icon->rect = rect;
        }
    }
}

void CMiniMap::SetPassThrough(int32_t state) {
    // The base class goes first, so that the picture for the current window size is set last and
    // is the one that remains.
    CCtrlDialog::SetPassThrough(state);
    const bool large = MiniMapState::Instance().style != 0;
    for (int32_t i = 0; i < BtnIconCount(); ++i) {
        vanta::CtrlButtonIcon* icon = BtnIcon(i);
        if (icon->type != vanta::kIconTypePassThrough) continue;
        icon->Set(icon->type, icon->rect, large ? (state != 0 ? 181 : 177) : SmallIconImage(icon->type, state));
    }
}

// ---- markers ----

void CMiniMap::SetMarker(int32_t slot, int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs,
                         int32_t startElapsedMs) {
    if (slot < 0 || slot >= kMiniMapMarkerSlots) return;
    MiniMapMarker& m = markers_[static_cast<size_t>(slot)];
    // The running effect is stopped before the slot is overwritten; otherwise its id would be lost
    // and nothing could end it.
    StopMarkerEffect(m);
    m = MiniMapMarker{StartMarkerEffect(effectId), cellX, cellY, static_cast<float>(durationMs),
                      static_cast<float>(startElapsedMs), effectId, true};
}

void CMiniMap::RemoveMarker(int32_t slot) {
    // A slot of -1 empties all of them; other values outside the range are ignored.
    if (slot == -1) {
        for (MiniMapMarker& m : markers_) StopMarkerEffect(m);
        return;
    }
    if (slot >= 0 && slot < kMiniMapMarkerSlots) StopMarkerEffect(markers_[static_cast<size_t>(slot)]);
}

// Leaves the war-order markers alone, which have their own list and ClearWarOrderMarkers.
void CMiniMap::ClearMarkers() {
    for (MiniMapMarker& m : markers_) StopMarkerEffect(m);
    timed_.clear();
}

// Unlike SetMarker this needs no slot: the list grows, so several effects can run at once, even on
// the same cell, until AdvanceMarkers removes them.
void CMiniMap::AddTimedEffect(int32_t effectId, int32_t cellX, int32_t cellY, int32_t durationMs,
                              int32_t startElapsedMs) {
    timed_.push_back(MiniMapMarker{StartMarkerEffect(effectId), cellX, cellY, static_cast<float>(durationMs),
                                   static_cast<float>(startElapsedMs), effectId, true});
}

// Looks for the selected id among the gates first and then the NPCs, and highlights the first
// match only.
void CMiniMap::HighlightSelectedMark() {
    const MiniMapState& state = MiniMapState::Instance();
    for (int32_t kind : {kMiniMapGateMark, kMiniMapNpcMark}) {
        for (const MiniMapMark& mark : marks_) {
            if (mark.kind == kind && mark.id == state.selectedMarkId) {
                AddTimedEffect(kHighlightEffect, mark.x, mark.y, kHighlightMs, 0);
                return;
            }
        }
    }
    // No mark has the selected id, so the effect goes to the position kept in the state.
    AddTimedEffect(kHighlightEffect, state.highlight.x, state.highlight.y, kHighlightMs, 0);
}

void CMiniMap::SetWarOrderMarker(int32_t slot, int32_t cellX, int32_t cellY) {
    // A negative cell counts as no place; the marker already in the slot then stays and runs out
    // by itself.
    if (slot < 0 || slot >= kMiniMapMarkerSlots || cellX < 0 || cellY < 0) return;
    MiniMapMarker& m = warOrder_[static_cast<size_t>(slot)];
    StopMarkerEffect(m);
    // The marker lives for one second, and setting the slot again restarts it with a new effect.
    m = MiniMapMarker{StartMarkerEffect(kWarOrderEffect), cellX, cellY, 1000.0f, 0.0f, kWarOrderEffect, true};
}

void CMiniMap::ClearWarOrderMarkers() {
    for (MiniMapMarker& m : warOrder_) StopMarkerEffect(m);
}

// Starts a walk to the first mark with this id, whatever its kind. An unknown id does nothing.
void CMiniMap::RouteToMark(int32_t markId) {
    if (CurrentKind() != 1) {
        LogMapText("GAME_ROUTESEARCH_ERROR3");
        return;
    }
    CMyPlayerChara* me = Me();
    for (const MiniMapMark& mark : marks_) {
        if (mark.id != markId) continue;
        if (me == nullptr || !CanMyPlayerMove(me)) return;
        SendBattleStance(0);
        SetReservedSkill(0);
        CharaWorld& world = GetCharaWorld();
        world.reservedAction = 0;
        world.reservedTargetId = 0;
        // No walk to a mark while the player may not reach an NPC (a server
        // event or a window that holds the player).
        if (!CanMyPlayerAccessNpc(me)) return;
        // The old routes are given up only after all checks have passed, so a refused request
        // leaves them standing.
        CWorldNodeManager::Instance().ClearRoute();
        world.WorldRoute().Clear();
        if (mark.kind == kMiniMapNpcMark) {
            // For an NPC the action is reserved after the clearing above, so that it belongs to
            // this walk and its target is the NPC's id.
            world.reservedAction = kWalkAction;
            world.reservedTargetId = mark.id;
            me->StartRoute(RouteCell{mark.x, mark.y}, false, false);
        } else {
            // A gate needs no action on arrival; its cell is kept as pending, as after a click on
            // the map.
            pending_ = {mark.x, mark.y};
            me->StartRoute(RouteCell{mark.x, mark.y}, true, true);
        }
        return;
    }
}

// ---- openers ----

namespace {

// The route confirmation of a click on the minimap: an OK/Cancel box owned
// by the minimap, answering with the minimap's command id.
void AskMiniMapRouteConfirm() {
    CMiniMap& map = CMiniMap::Instance();
    // The relay is a child of the window and exists only while the window does, so without it
    // there is nobody to receive the answer.
    if (!map.IsCreated()) return;
    ShowMsgBox(nullptr, LookupTextF("%s", "GAME_ROUTESEARCH_CONFIRM").c_str(), false, kMsgBoxOkCancel, 0, 0, 0,
               &map.relay, kMiniMapCommand);
}

}  // namespace

// Opens the window at its remembered place, or brings it to the front if it is already open. It
// returns without a window when there is no desktop or the creation fails.
void OpenMiniMap() {
    CMiniMap& map = CMiniMap::Instance();
    if (map.IsCreated()) {
        map.Activate();
        return;
    }
    MiniMapState& state = MiniMapState::Instance();
    WindowPlacement& place = Remembered();
    int32_t defaultRight = 0, defaultTop = 0;
    // While the placement is unread, the defaults and the saved style are fetched. Later openings
    // go by the style in MiniMapState, which may have changed since.
    if (place.Unread()) {
        defaultRight = DesktopWidth() - LayoutInt(u"BASE/CODE[@KEY='winrightfromscrright']", 10);
        defaultTop = LayoutInt(u"BASE/CODE[@KEY='py']", 10);
        state.style = ReadSettingInt(kMiniMapSection, "Style", 0) != 0 ? 1 : 0;
    }
    const bool large = state.style != 0;
    const int32_t w = large ? kLargeWidth : kSmallWidth;
    const int32_t h = large ? kLargeHeight : kSmallHeight;
    const Rect rect = place.OpenRect(defaultRight, defaultTop, w, h);
    const int32_t pass = ReadSettingInt(kMiniMapSection, "Mousepass", 0);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (!map.Create(u"", kMiniMapCreateStyle, rect, desktop, kMiniMapCommand)) return;
    // Has to follow the creation, because SetPassThrough also changes the picture of an icon that
    // belongs to the created window.
    map.SetPassThrough(pass != 0 ? 1 : 0);
    place.Track(&map);
}

void CloseMiniMap() {
    CMiniMap& map = CMiniMap::Instance();
    if (map.IsCreated()) map.Destroy();
}

bool IsMiniMapOpen() { return CMiniMap::Instance().IsCreated(); }

void ToggleMiniMap() {
    if (IsMiniMapOpen()) {
        CloseMiniMap();
    } else {
        OpenMiniMap();
    }
}

// One key steps through the states: closed, small, large, closed. Where the style has no size
// icon, the large step is left out and small goes straight to closed.
void CycleMiniMap() {
    CMiniMap& map = CMiniMap::Instance();
    MiniMapState& state = MiniMapState::Instance();
    if (!map.IsCreated()) {
        state.style = 0;
        state.largePreferred = false;
        OpenMiniMap();
        // The window was created, but its style for this map hid it, so the player is told why
        // nothing appeared.
        if (map.IsCreated() && !map.IsVisible()) LogMapText("GAME_MINIMAP_OPENERROR");
        return;
    }
    if (state.style == 0 && (map.style & kMiniMapSizeIcon) != 0) {
        map.SetLargeStyle(1);
        return;
    }
    CloseMiniMap();
}

void ResetMiniMapPosition() {
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t side = state.style != 0 ? 256 : 128;
    const int32_t left = DesktopWidth() - LayoutInt(u"BASE/CODE[@KEY='winrightfromscrright']", 10) - side;
    const int32_t top = LayoutInt(u"BASE/CODE[@KEY='py']", 10);
    CMiniMap& map = CMiniMap::Instance();
    // An open window is moved at once; for a closed one the remembered place is changed, so the
    // next opening uses it.
    if (map.IsCreated()) {
        map.SetWindowPos(0, left, top, 0, 0, vanta::kMoveOnly);
        return;
    }
    Remembered().x = left + side;
    Remembered().y = top;
}

void SetMiniMapPosition(int32_t left, int32_t top, int32_t size) {
    const MiniMapState& state = MiniMapState::Instance();
    // A size of -1 means the current style; other values say which size the given left edge refers
    // to, which is needed to turn it into a right edge.
    const int32_t large = size == -1 ? state.style : size;
    if (top >= 0) Remembered().y = top;
    // A negative coordinate means leave it alone. Without a left edge just the remembered top
    // changes, and an open window is not moved.
    if (left < 0) return;
    Remembered().x = left + (large != 0 ? 256 : 128);
    CMiniMap& map = CMiniMap::Instance();
    if (map.IsCreated()) map.SetWindowPos(0, left, Remembered().y, 0, 0, vanta::kMoveOnly);
}

// The saved value tells whether the window is open, so one that is merely hidden by its style
// counts as visible.
void SaveMiniMapVisibility() {
    WriteSettingInt(kMiniMapSection, "visible", IsMiniMapOpen() ? 1 : 0);
    WriteSettingInt(kMiniMapSection, "Style", MiniMapState::Instance().style);
}

void OnMiniMapMapChanged() {
    MiniMapState& state = MiniMapState::Instance();
    // The state takes the new map id before the reload, which reads it. It does so with the window
    // closed as well, so a later opening starts from the right map.
    state.OnMapChanged(CFieldMap::Instance().GetCurrentMapId());
    if (IsMiniMapOpen()) CMiniMap::Instance().ReloadMap();
    CloseWorldMapIfAbsent();
    // The furniture list's icon shows on house, garden and castle maps.
    RunWindowAction("RefreshFurnitureListIcon");
}

// Reloads the picture and the marks of the same map; in contrast to OnMiniMapMapChanged it does
// not inform the state of a map change.
void ReloadMiniMapIfOpen() {
    if (IsMiniMapOpen()) CMiniMap::Instance().ReloadMap();
}

void ResetMiniMapPlacement() { Remembered().Forget(); }

void RegisterMapWindows() {
    GameWindowEntry entry;
    entry.name = "MiniMap";
    entry.close = CloseMiniMap;
    entry.isOpen = IsMiniMapOpen;
    entry.closeOrder = 210;
    RegisterGameWindow(std::move(entry));
    RegisterMapInfoWindow();
    RegisterWorldMapWindow();
    RegisterAutoRunWindow();
    RegisterMapIconWindows();
    RegisterStampCardWindows();
    RegisterEventNaviWindow();
    RegisterNavigationWindows();
    RegisterCollectStampWindow();
    RegisterWindowAction("OpenMiniMap", OpenMiniMap);
    RegisterWindowAction("ToggleMiniMap", ToggleMiniMap);
    RegisterWindowAction("CloseMiniMap", CloseMiniMap);
    RegisterWindowAction("CycleMiniMap", CycleMiniMap);
    // This name runs the full map-change handling, not just a reload; callers that only want the
    // window renewed use "ReloadMiniMapIfOpen".
    RegisterWindowAction("ReloadMiniMap", OnMiniMapMapChanged);
    RegisterWindowAction("ReloadMiniMapIfOpen", ReloadMiniMapIfOpen);
    RegisterWindowAction("ResetMiniMapPosition", ResetMiniMapPosition);
    RegisterWindowAction("SaveMiniMapVisibility", SaveMiniMapVisibility);
    // The map change teardown: the extra gates of the map go.
    RegisterWindowAction("ResetMiniMapInfo", [] { GetMinimapMarks().cellAreas.clear(); });
    RegisterSlashAction(u"/ui_map", [](const std::vector<std::u16string>&) { CycleMiniMap(); });
    RegisterSlashAction(u"/ui_worldmap", [](const std::vector<std::u16string>&) { ToggleWorldMap(); });
    // From here on a route that needs confirming asks through the minimap's message box, which in
    // turn requires the window to be open.
    SetRouteConfirmHook(AskMiniMapRouteConfirm);
}
