#pragma once
// The map pictures the world map and minimap windows draw: the 20 x 20 tile
// grid of tile-grid maps and the 5 x 5 room grid of room-grid maps, filled
// by the server's messages, and the minimap picture names of a map. Every
// picture comes from the minimap archive through the texture cache. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/texture.h"

struct TileEntry {
    int32_t mapId = 0;
    uint8_t pictureIndex = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    dxMHTexCache texture;
};

struct RoomEntry {
    int32_t mapId = 0;
    uint8_t row = 0;
    uint8_t column = 0;
    dxMHTexCache texture;
    uint8_t sizeClass = 0;
};

// The size class of a room picture: 0 for 128 (and "unknown.bmp"), 1 for 64,
// 2 for 256, 4 above 128, 3 otherwise.
uint8_t RoomSizeClass(uint32_t width, uint32_t height);

// The picture names of a map of the field, dungeon, abyss and stage
// classes, preferred first: classes 1 and 3 "m%03d_%02d.bmp" (number,
// variant; only for a variant) then "m%03d.bmp", class 2 the same with "d";
// class 10 "md%03d.bmp" and 11 "pp%03d.bmp" for variant 0 only, by the
// number of the map the whole thousand links to. False (nothing added) for
// any other class.
bool AppendFamilyPictureNames(int32_t mapId, std::vector<std::string>* names);

// The minimap picture names of a map: true when the first name alone is
// meant (the second stays empty), false when the first is preferred and the
// second its fallback.
bool GetMinimapPictureNames(int32_t mapId, std::string* first, std::string* second);

class CMapPictures {
public:
    static constexpr int32_t kTiles = 20;
    static constexpr int32_t kRooms = 5;

    TileEntry* GetTileEntry(int32_t x, int32_t y);
    // 0 when x or y is outside 0..19 or the map has no picture for the index
    // (the entry keeps its texture), else 1.
    int32_t SetTileEntry(int32_t x, int32_t y, int32_t mapId, int32_t pictureIndex);
    void ClearTileGrid();
    RoomEntry* GetRoomEntry(int32_t row, int32_t column);
    void SetRoomEntry(int32_t row, int32_t column, int32_t mapId);
    // A picture of the minimap archive into a filled room's own texture;
    // false (the room as it was) for an empty room or a missing picture.
    bool LoadRoomTexture(int32_t row, int32_t column, const std::string& name);
    void ClearRoomGrid();
    // Device loss: the textures go, ids and bytes stay; the restore reads
    // them again.
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();

private:
    void LoadRoomPicture(RoomEntry& entry, bool setSizeClass);

    std::array<TileEntry, kTiles * kTiles> tiles_{};
    std::array<RoomEntry, kRooms * kRooms> rooms_{};
};
