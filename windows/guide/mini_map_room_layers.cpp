/*
 * Supplies and draws the minimap's layers for maps made of rooms, starting from the room index
 * kept in the minimap state. That index selects a room entry, whose map id and size class decide
 * between the room's own picture and the general map picture. Arch objects are pulled from a
 * registered source whenever they are needed, while story units and party members are read from
 * their managers. Tooltip text repeats the range filters of the drawn object marks, so the two
 * need to change together.
 */
#include "windows/guide/mini_map_room_layers.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "engine3d/texture.h"
#include "field/field_map.h"
#include "field/map_pictures.h"
#include "game/member_manager.h"
#include "game/story_unit_state.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/map_draw.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/world_map.h"

namespace {

constexpr uint32_t kRoomMagenta = 0xFFFF00FF;
constexpr int32_t kRoomArrowSprite = 1290;
constexpr int32_t kRoomPartySprite = 1298;
constexpr int32_t kRoomGateSprite = 1306;
constexpr int32_t kRoomSpecialGateSprite = 1308;
constexpr int32_t kRoomStoryUnitSprite = 1336 + 9;  // the units' first sprite (sprite 42's size)
constexpr int32_t kRoomTipGrow = 4;
constexpr size_t kRoomTipChars = 1023;

// Function-local storage, constructed on first use, so the source can be registered at any point
// during start-up.
std::function<ArchMapObjects()>& ArchObjectSource() {
    static std::function<ArchMapObjects()> source;
    return source;
}

bool RoomHasTexture(const RoomEntry& room) {
    // The empty test guards the dereference; a picture that is assigned but has no texture yet
    // also counts as missing.
    return !room.texture.IsEmpty() && room.texture.Get()->texture.GetTexture() != nullptr;
}

bool RoomSpriteSize(int32_t sprite, int32_t* w, int32_t* h) {
    vanta::ImageRecord image{};
    // On failure the outputs keep their old values, so the caller has to set them beforehand.
    if (!vanta::GetImage(sprite, &image)) return false;
    *w = image.width;
    *h = image.height;
    return true;
}

// Whether the cell lies in the sprite's box centred on the mark, grown by
// 4 px (one cell a pixel) on each side.
bool RoomTipBoxHolds(int32_t sprite, int32_t markX, int32_t markY, int32_t cellX, int32_t cellY) {
    // Zero is the fallback size: a sprite without an image still answers within 4 cells of its
    // mark. A 16 px wide sprite at x 100 covers cells 88 to 112, both ends included.
    int32_t w = 0, h = 0;
    RoomSpriteSize(sprite, &w, &h);
    return cellX >= markX - w / 2 - kRoomTipGrow && cellX <= markX + w / 2 + kRoomTipGrow &&
           cellY >= markY - h / 2 - kRoomTipGrow && cellY <= markY + h / 2 + kRoomTipGrow;
}

void AddTipLine(std::u16string& text, const std::u16string& line) {
    // Skipping empty names keeps blank rows out of the tooltip.
    if (line.empty()) return;
    if (!text.empty()) text += u'\n';
    text += line;
}

// The present story-field units whose sprite box holds the cell, each as
// "unit n".
void AddStoryUnitTipLines(std::u16string& text, int32_t cellX, int32_t cellY) {
    for (const auto& [index, unit] : StoryUnitState::Get().units) {
        if (unit.present == 0 || !RoomTipBoxHolds(kRoomStoryUnitSprite, unit.x, unit.y, cellX, cellY)) continue;
        // Units are indexed from 0 but shown from 1.
        AddTipLine(text, FillTextArguments(LookupTextF("GAME_STORYFIELDUNIT_UNITNAME"), {TextArgument::Number(index + 1)}));
    }
}

int32_t OwnRoomCharaId() {
    const CPartyMng& party = CPartyMng::GetInstance();
    return party.ownCharaId ? party.ownCharaId() : 0;
}

}  // namespace

RoomEntry* CurrentMiniMapRoom() {
    const int32_t i = MiniMapState::Instance().roomIndex;
    // Guards the split below, where the index is first * kRooms + second; a negative or too large
    // index means no current room.
    if (i < 0 || i >= CMapPictures::kRooms * CMapPictures::kRooms) return nullptr;
    return CFieldMap::Instance().GetRoomEntry(i / CMapPictures::kRooms, i % CMapPictures::kRooms);
}

int32_t CurrentRoomPictureClass() {
    const RoomEntry* room = CurrentMiniMapRoom();
    // -1 covers both a missing room and one whose map id is 0, so callers that get 0 or more may
    // rely on the room being there.
    return room != nullptr && room->mapId != 0 ? room->sizeClass : -1;
}

bool CurrentRoomHasPicture() {
    const RoomEntry* room = CurrentMiniMapRoom();
    return room != nullptr && room->mapId != 0 && RoomHasTexture(*room);
}

void SetArchMapObjectSource(std::function<ArchMapObjects()> source) { ArchObjectSource() = std::move(source); }

ArchMapObjects CurrentArchMapObjects() {
    const auto& source = ArchObjectSource();
    // Before a source is registered this yields a default-constructed value. The source runs on
    // each call, so a caller needing one consistent view should keep the result.
    return source ? source() : ArchMapObjects{};
}

std::vector<MiniMapLayerMark> ArchObjectLayerMarks(const ArchMapObjects& arch) {
    std::vector<MiniMapLayerMark> marks;
    if (!arch.layerOn) return marks;
    for (const ArchMapObject& o : arch.objects) {
        // The kind is added to the base sprite, so one out of range would show an unrelated image.
        if (o.kind < 0 || o.kind >= kMiniMapArchObjectKinds) continue;
        marks.push_back({kMiniMapArchObjectSprite + o.kind, o.x, o.y});
    }
    return marks;
}

bool PartyMemberInRoom(int32_t roomIndex, int32_t roomMapId, int32_t archMapId) {
    const int32_t own = OwnRoomCharaId();
    for (const MemberEntry& member : CPartyMng::GetInstance().Entries()) {
        // The member's arch value is the room index it stands in. The own character is left out
        // here, whereas PartyNamesInRoom does not exclude it.
        if (member.charaId == own || member.archValue != roomIndex || member.mapId == 0) continue;
        // Either id is accepted: the room's own map or the arch's map, with the room index already
        // matched above.
        if (member.mapId == roomMapId || member.mapId == archMapId) return true;
    }
    return false;
}

std::u16string PartyNamesInRoom(int32_t roomIndex, int32_t roomMapId, int32_t archMapId, size_t limit) {
    return OnlinePartyNames(
        [&](const MemberEntry& m) {
            return m.archValue == roomIndex && m.mapId != 0 && (m.mapId == roomMapId || m.mapId == archMapId);
        },
        limit);
}

std::u16string RoomLayerTipNames(const ArchMapObjects& arch, int32_t cellX, int32_t cellY) {
    std::u16string text;
    if (!arch.layerOn) return text;
    for (const ArchMapObject& o : arch.objects) {
        // Same filter as in ArchObjectLayerMarks, so an object without a mark gets no tooltip
        // line.
        if (o.kind < 0 || o.kind >= kMiniMapArchObjectKinds) continue;
        if (RoomTipBoxHolds(kMiniMapArchObjectSprite + o.kind, o.x, o.y, cellX, cellY)) AddTipLine(text, o.name);
    }
    AddStoryUnitTipLines(text, cellX, cellY);
    // Cut once at the end, so the limit covers object names, unit names and line breaks together.
    if (text.size() > kRoomTipChars) text.resize(kRoomTipChars);
    return text;
}

std::u16string StoryFieldTipNames(int32_t cellX, int32_t cellY) {
    std::u16string text;
    for (const auto& [key, cast] : StoryUnitState::Get().casts) {
        // Same range as in StoryFieldLayerMarks, which keeps the names in step with the marks
        // drawn.
        if (cast.markerState < 0 || cast.markerState >= kMiniMapStoryObjectSprites) continue;
        if (RoomTipBoxHolds(kMiniMapStoryObjectSprite + cast.markerState, cast.x, cast.y, cellX, cellY)) {
            AddTipLine(text, cast.name);
        }
    }
    AddStoryUnitTipLines(text, cellX, cellY);
    if (text.size() > kRoomTipChars) text.resize(kRoomTipChars);
    return text;
}

void OnMiniMapRoomsChanged(int32_t roomIndex) {
    // Stored before the refreshes, since CurrentMiniMapRoom finds the room through this index.
    MiniMapState::Instance().roomIndex = roomIndex;
    ReloadMiniMapIfOpen();
    if (IsWorldMapOpen()) CWorldMap::Instance().SetToolTipRegions();
}

// ---- the minimap's room layers ----

bool CMiniMap::ReloadRoom() {
    RoomEntry* room = CurrentMiniMapRoom();
    // Done before the early return, so a large style left from an earlier room does not outlast it
    // when the new room is unknown.
    if (!IsLargeRoomClass(CurrentRoomPictureClass())) SetLargeStyle(0);
    if (room == nullptr || room->mapId == 0) {
        // No room known yet: nothing of the map left before is shown.
        marks_.clear();
        return false;
    }
    if (RoomHasTexture(*room)) {
        // Magenta is the key colour of the room pictures; it is applied on reload, ahead of any
        // drawing of the new room.
        if (auto texture = room->texture.Get()->texture.GetTexture()) ApplyTextureColorKey(*texture, kRoomMagenta);
    }
    RelayoutPicture();
    return true;
}

void CMiniMap::DrawRoomMark(const vanta::Rect& abs, int32_t cellX, int32_t cellY, int32_t sprite, bool largeRoom) {
    if (largeRoom) {
        DrawMark(abs, cellX, cellY, sprite, 0xFFFFFFFF, kMiniMapNoClamp);
        return;
    }
    // Small rooms: the room picture shows the whole room, one pixel a cell.
    if (cellX < 0 || cellY < 0 || cellX >= mapWidth_ || cellY >= mapHeight_) return;
    // Records the mark in picture cells, without the view offsets: cell (10, 20) is kept as (11,
    // 21), the same one-pixel shift used for drawing.
    drawn_.push_back({sprite, cellX + 1, cellY + 1});
    // The arrow is the one sprite turned here, by the negated facing; the others stay upright.
    DrawMapSprite(sprite, abs.left + kMiniMapViewLeft + offsetX_ + cellX + 1,
                  abs.top + kMiniMapViewTop + offsetY_ + cellY + 1, 0xFFFFFFFF,
                  sprite == kRoomArrowSprite ? -MiniMapState::Instance().facing : 0.0f);
}

// Draws from back to front: picture, gates, story marks, arch objects, party members and the own
// arrow last, so the player's position stays visible on top.
void CMiniMap::DrawRoomLayers(const vanta::Rect& abs, uint32_t alpha, bool fading) {
    const RoomEntry* room = CurrentMiniMapRoom();
    const int32_t pictureClass = CurrentRoomPictureClass();
    const bool largeRoom = IsLargeRoomClass(pictureClass);
    if (pictureClass == 0 || pictureClass == 1) {
        // The room's own picture, full size, at the view's corner moved by the offsets.
        const int32_t left = abs.left + kMiniMapViewLeft + offsetX_;
        const int32_t top = abs.top + kMiniMapViewTop + offsetY_;
        // The room can be dereferenced here because class 0 or 1 is returned just for an existing
        // room with a map.
        if (RoomHasTexture(*room)) {
            const dxTexture& t = room->texture.Get()->texture;
            const auto w = static_cast<int32_t>(t.width), h = static_cast<int32_t>(t.height);
            DrawMapTexture(t, ImageRect{0, 0, w, h}, vanta::Rect{left, top, left + w, top + h}, 0xFFFFFFFF);
        } else {
            // Without a texture a plain square stands in for the picture, 128 px for class 0 and
            // 64 px for class 1, so the marks still have a ground.
            const int32_t side = pictureClass == 0 ? 128 : 64;
            vanta::FillRect(vanta::Rect{left, top, left + side, top + side}, 1.0f, kMiniMapRoomBlankColour);
        }
    } else if (image_.HasPicture()) {
        DrawPicture(abs, alpha);
    }
    for (const MiniMapMark& mark : marks_) {
        if (mark.kind != kMiniMapGateMark) continue;
        // These two gate ids get their own sprite; the rest share the common one.
        const bool special = mark.id == 10002017 || mark.id == 10002022;
        DrawRoomMark(abs, mark.x, mark.y, special ? kRoomSpecialGateSprite : kRoomGateSprite, largeRoom);
    }
    const ArchMapObjects arch = CurrentArchMapObjects();
    // The special layers are left out during a fade, while gates, party members and the own arrow
    // are still drawn.
    if (arch.layerOn && !fading) {
        for (const MiniMapLayerMark& m : StoryFieldLayerMarks(arch.captureRow)) DrawRoomMark(abs, m.x, m.y, m.sprite, largeRoom);
        for (const MiniMapLayerMark& m : ArchObjectLayerMarks(arch)) DrawRoomMark(abs, m.x, m.y, m.sprite, largeRoom);
    }
    const MiniMapState& state = MiniMapState::Instance();
    const int32_t own = OwnRoomCharaId();
    for (const MemberEntry& member : CPartyMng::GetInstance().Entries()) {
        // Members on other maps are skipped because their cells would mean nothing on this
        // picture; map 0 is no map at all.
        if (member.charaId == own || member.mapId != state.mapId || member.mapId == 0) continue;
        // The clamp keeps the sprite within 1298 to 1305 whatever head value the member carries.
        DrawRoomMark(abs, member.cellX, member.cellY, kRoomPartySprite + std::clamp(member.head, 0, 7), largeRoom);
    }
    if (largeRoom) {
        DrawOwnArrow(abs);
    } else {
        DrawRoomMark(abs, state.ownX, state.ownY, kRoomArrowSprite, false);
    }
}
