#pragma once
// The minimap and world map on room-grid maps (kind 11, the ancient arch):
// the room the player is in, its picture class, the arch's objects (its cast
// by icon kind) and the party members in a room. The minimap draws the room
// layers from these (CMiniMap::DrawRoomLayers); the arch handlers report a
// changed room grid here. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows/guide/mini_map_layers.h"

struct RoomEntry;

inline constexpr uint32_t kMiniMapRoomBlankColour = 0xFF0000FF;
inline constexpr int32_t kMiniMapArchObjectKinds = 7;

// The current room: grid entry (i / 5, i mod 5) of the room index; null
// without an index or outside the grid.
RoomEntry* CurrentMiniMapRoom();
// The current room's picture class (0 128 px, 1 64 px, 2 256 px, 3 other,
// 4 over 128 px); -1 without a room that has a map id.
int32_t CurrentRoomPictureClass();
// Whether the current room has a picture loaded.
bool CurrentRoomHasPicture();
// Classes 2 and 4: the room shows the regular map picture and scrolls.
inline bool IsLargeRoomClass(int32_t pictureClass) { return pictureClass == 2 || pictureClass == 4; }

// The arch's objects on the map: its cast members by icon kind, and whether
// the arch shows them (a capture with its row is running).
struct ArchMapObject {
    int32_t kind = 0;  // 0..6
    int32_t x = 0;
    int32_t y = 0;
    std::u16string name;
};
struct ArchMapObjects {
    bool layerOn = false;
    bool captureRow = false;  // the arch's capture row exists (its units show)
    std::vector<ArchMapObject> objects;
};
// The arch windows install where the objects come from; none installed
// gives an empty, switched-off list.
void SetArchMapObjectSource(std::function<ArchMapObjects()> source);
ArchMapObjects CurrentArchMapObjects();
// The objects with their sprites (1329 + kind; other kinds left out).
std::vector<MiniMapLayerMark> ArchObjectLayerMarks(const ArchMapObjects& arch);

// Whether a party member (not the own character) stands in room index i of
// the map: its arch stage is the room and it is on the arch map or the
// room's own map.
bool PartyMemberInRoom(int32_t roomIndex, int32_t roomMapId, int32_t archMapId);
// The names of the online party members in the room, a line each, cut at
// the limit.
std::u16string PartyNamesInRoom(int32_t roomIndex, int32_t roomMapId, int32_t archMapId, size_t limit);

// The kind-11 part of the minimap's tooltip for the cell under the cursor:
// the names of the arch's objects and the present units whose sprite box
// (grown by 4 px each side) holds the cell, a line each. Empty while the
// object layer is off.
std::u16string RoomLayerTipNames(const ArchMapObjects& arch, int32_t cellX, int32_t cellY);
// The kind-18 part of it: the story field's objects and its present units
// under the cell, a line each.
std::u16string StoryFieldTipNames(int32_t cellX, int32_t cellY);

// The arch handlers changed the room grid or the player's room: the state
// takes the room, the open minimap reloads and the open world map takes its
// rooms' tooltip regions again.
void OnMiniMapRoomsChanged(int32_t roomIndex);
