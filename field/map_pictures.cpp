/*
 * Chooses, loads and holds the pictures of two grids, one of map tiles and one of rooms. A tile's
 * picture name comes from the map type table, a room's from its map id by way of
 * GetMinimapPictureNames. Both go through FindOrLoad, which asks the texture cache before the
 * archive, and a room whose names all fail falls back to the unknown picture. Entries keep their
 * map ids when the device objects are released, so that the textures can be loaded again from
 * them.
 */
#include "field/map_pictures.h"

#include <cstdio>
#include <optional>

#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "field/field_map.h"
#include "field/map_tables.h"

namespace {

constexpr ArchiveId kMinimapArchive = 3;
constexpr uint32_t kColourKey = 0xFF000000;
constexpr const char* kUnknownPicture = "unknown.bmp";
constexpr size_t kNameChars = 64;

// Formats with one number ignore b, as printf allows spare arguments. Names are cut at 63
// characters.
std::string Format(const char* format, int32_t a, int32_t b = 0) {
    char name[kNameChars];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

void ApplyColourKey(const dxMHTexCache& handle) {
    if (handle.IsEmpty()) return;
    if (auto texture = handle.Get()->texture.GetTexture()) ApplyTextureColorKey(*texture, kColourKey);
}

bool HasTexture(const dxMHTexCache& handle) { return !handle.IsEmpty() && handle.Get()->texture.GetTexture() != nullptr; }

dxMHTexCache FindOrLoad(const std::string& name) {
    dxMHTexCache found = dxMHTexCache::Find(name);
    if (!found.IsEmpty()) return found;
    return dxMHTexCache::LoadPta(kMinimapArchive, name, false);
}

// "unknown.bmp" registered under the name that could not be found.
dxMHTexCache UnknownPictureAs(const std::string& name) {
    // The load lock is taken before the read buffer is filled and held until the texture has been
    // made from it, since the buffer is shared.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kMinimapArchive, kUnknownPicture, &size)) return {};
    LockKeeper_Container container;
    // The loader function is a global setting, so it is swapped for this one texture and then put
    // back.
    TextureLoaderFn previous = GetTextureLoaderFn();
    SetTextureLoaderFn(TextureLoaderAtlas);
    dxMHTexCache handle = dxMHTexCache::CreateFromMemory(name, GetReadBuffer(), size);
    SetTextureLoaderFn(previous);
    return handle;
}

// Reads through the handle unchecked; call it after HasTexture.
uint8_t SizeClassOf(const dxMHTexCache& handle) {
    const dxTexture& t = handle.Get()->texture;
    return RoomSizeClass(t.width, t.height);
}

// The "%03d" part names of display families 10 and 11: from the display map
// of the thousand's first map when it has one.
int32_t FamilyNumber(int32_t t, int32_t r) {
    const int32_t p = CFieldMap::Instance().GetDisplayMapId(t * 1000);
    return p > 0 ? (p / 1000) % 1000 : r;
}

}  // namespace

// One matching side is enough and the order decides: 128 by 64 gives 0, 256 by 64 gives 1, 300 by
// 200 gives 4 and 100 by 100 gives 3.
uint8_t RoomSizeClass(uint32_t width, uint32_t height) {
    if (width == 128 || height == 128) return 0;
    if (width == 64 || height == 64) return 1;
    if (width == 256 || height == 256) return 2;
    if (width > 128 || height > 128) return 4;
    return 3;
}

// Names go from special to general. Map 21005000 splits into s 2, d 1 and r 5, giving
// "d005_01.bmp" and then "d005.bmp". True means the family is known, even when no name was added,
// as for families 10 and 11 with d not 0.
bool AppendFamilyPictureNames(int32_t mapId, std::vector<std::string>* names) {
    const int32_t t = mapId / 1000, r = t % 1000, d = (mapId / 1000000) % 10, s = mapId / 10000000;
    switch (s) {
        case 1:
        case 3:
        case 2: {
            const std::string letter = s == 2 ? "d" : "m";
            if (d != 0) names->push_back(Format((letter + "%03d_%02d.bmp").c_str(), r, d));
            names->push_back(Format((letter + "%03d.bmp").c_str(), r));
            return true;
        }
        case 10:
            if (d == 0) names->push_back(Format("md%03d.bmp", FamilyNumber(t, r)));
            return true;
        case 11:
            if (d == 0) names->push_back(Format("pp%03d.bmp", FamilyNumber(t, r)));
            return true;
        default: return false;
    }
}

// The result tells LoadRoomPicture how many names to try: true for the first alone, false for the
// first and then the second.
bool GetMinimapPictureNames(int32_t mapId, std::string* first, std::string* second) {
    first->clear();
    second->clear();
    const CFieldMap& field = CFieldMap::Instance();
    int32_t b = field.GetDisplayMapId(mapId);
    if (b <= 0) {
        *first = Format("%d.bmp", mapId);
        return true;
    }
    // A map of kind 7 borrows the picture of its parent map when it has one.
    if (MapKindOfId(b) == 7 && field.GetParentMapId(b) > 0) b = field.GetParentMapId(b);
    std::vector<std::string> names;
    if (AppendFamilyPictureNames(b, &names)) {
        if (!names.empty()) *first = names[0];
        if (names.size() > 1) *second = names[1];
        return names.size() < 2;
    }
    const int32_t s = b / 10000000;
    if (s == 6) *first = Format("m%03d.bmp", (b / 1000) % 1000);
    if (s == 8) *first = Format("%d.bmp", b);
    return true;
}

TileEntry* CMapPictures::GetTileEntry(int32_t x, int32_t y) {
    // Narrowed to a signed byte before the check, so 255 counts as -1 and gives null.
    const auto sx = static_cast<int8_t>(x), sy = static_cast<int8_t>(y);
    if (sx < 0 || sx >= kTiles || sy < 0 || sy >= kTiles) return nullptr;
    return &tiles_[static_cast<size_t>(sx * kTiles + sy)];
}

// The id and index are stored before the name is looked up. A result of 1 means that a name was
// found, not that its picture loaded.
int32_t CMapPictures::SetTileEntry(int32_t x, int32_t y, int32_t mapId, int32_t pictureIndex) {
    if (x < 0 || x >= kTiles || y < 0 || y >= kTiles) return 0;
    TileEntry& e = tiles_[static_cast<size_t>(x * kTiles + y)];
    e.mapId = mapId;
    e.pictureIndex = static_cast<uint8_t>(pictureIndex);
    e.x = static_cast<uint8_t>(x);
    e.y = static_cast<uint8_t>(y);
    const std::optional<std::string> name =
        CFieldMap::Instance().Tables().FindMapTypePicture(mapId, static_cast<int8_t>(pictureIndex));
    if (!name || name->empty()) return 0;
    e.texture = FindOrLoad(*name);
    ApplyColourKey(e.texture);
    return 1;
}

void CMapPictures::ClearTileGrid() {
    for (TileEntry& e : tiles_) {
        e.mapId = 0;
        e.pictureIndex = 0;
        e.texture = dxMHTexCache();
    }
}

RoomEntry* CMapPictures::GetRoomEntry(int32_t row, int32_t column) {
    const auto r = static_cast<int8_t>(row), c = static_cast<int8_t>(column);
    if (r < 0 || r >= kRooms || c < 0 || c >= kRooms) return nullptr;
    return &rooms_[static_cast<size_t>(r * kRooms + c)];
}

// Tries the names in order and stops at the first that yields a texture. After the last one fails,
// the unknown picture is registered under that last name. RestoreDeviceObjects passes false for
// setSizeClass to keep the class already set.
void CMapPictures::LoadRoomPicture(RoomEntry& e, bool setSizeClass) {
    std::string names[2];
    const bool single = GetMinimapPictureNames(e.mapId, &names[0], &names[1]);
    for (int i = 0; i < 2; ++i) {
        e.texture = FindOrLoad(names[i]);
        if (HasTexture(e.texture)) {
            if (setSizeClass) e.sizeClass = SizeClassOf(e.texture);
            return;
        }
        if (single || i == 1) {
            e.texture = UnknownPictureAs(names[i]);
            if (HasTexture(e.texture)) {
                if (setSizeClass) e.sizeClass = 0;
                if (!single) ApplyColourKey(e.texture);
            }
            return;
        }
    }
}

void CMapPictures::SetRoomEntry(int32_t row, int32_t column, int32_t mapId) {
    if (row < 0 || row >= kRooms || column < 0 || column >= kRooms) return;
    RoomEntry& e = rooms_[static_cast<size_t>(row * kRooms + column)];
    e.mapId = mapId;
    e.row = static_cast<uint8_t>(row);
    e.column = static_cast<uint8_t>(column);
    LoadRoomPicture(e, true);
}

bool CMapPictures::LoadRoomTexture(int32_t row, int32_t column, const std::string& name) {
    RoomEntry* e = GetRoomEntry(row, column);
    // An entry without a map takes no picture, and a failed load leaves the present one in place.
    if (e == nullptr || e->mapId == 0) return false;
    dxMHTexCache loaded = FindOrLoad(name);
    if (!HasTexture(loaded)) return false;
    e->texture = loaded;
    return true;
}

void CMapPictures::ClearRoomGrid() {
    for (RoomEntry& e : rooms_) {
        // A map id of 0 marks the entry as empty; LoadRoomTexture and RestoreDeviceObjects pass
        // over it.
        e.mapId = 0;
        e.sizeClass = 0;
        e.texture = dxMHTexCache();
    }
}

void CMapPictures::ReleaseDeviceObjects() {
    for (TileEntry& e : tiles_) e.texture = dxMHTexCache();
    for (RoomEntry& e : rooms_) e.texture = dxMHTexCache();
}

// Works from the stored ids alone, so a room picture set by name through LoadRoomTexture gives way
// to the one chosen for its map.
void CMapPictures::RestoreDeviceObjects() {
    for (TileEntry& e : tiles_) {
        if (e.mapId == 0) continue;
        const std::optional<std::string> name =
            CFieldMap::Instance().Tables().FindMapTypePicture(e.mapId, static_cast<int8_t>(e.pictureIndex));
        if (!name || name->empty()) continue;
        e.texture = FindOrLoad(*name);
        ApplyColourKey(e.texture);
    }
    for (RoomEntry& e : rooms_) {
        if (e.mapId != 0) LoadRoomPicture(e, false);
    }
}
