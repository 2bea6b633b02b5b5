#pragma once
// The field map: the current map id and the files of the map. A map change
// (SetMap, main thread) takes the new id and its ground attribute file; the
// map load (LoadMap, on the loading job's worker) reads every other file of
// the map. Each file is looked for under the map's file id and, where the
// id is not a multiple of 1000, under its thousand base; a map without files
// loads as an empty field.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/octree.h"
#include "field/map_pictures.h"
#include "field/screen_bump.h"
#include "field/sky.h"

class CGroundModelForCli;

#include "field/env_effect.h"
#include "field/event_areas.h"
#include "field/free_disp_manager.h"
#include "field/ground_attribute.h"
#include "field/map_object_manager.h"
#include "field/map_tables.h"
#include "field/navigate_mesh.h"

// The map kind of a map id (0..18, never 6): a pure function of the id.
int32_t MapKindOfId(int32_t mapId);
// The thousand base of a map id (signed division towards zero).
inline int32_t MapThousandBase(int32_t mapId) { return mapId / 1000 * 1000; }

// Whether a furniture box lies strictly inside the room of a map of that
// kind (castle and garden maps; no other kind has a room) with a ground
// grid of width x height cells.
bool IsBoxInsideFurnitureRoom(const OrientedBox& box, int32_t kind, int32_t width, int32_t height);

// The colour of a cell in the cell overlay: walkable cells by what stands
// on them or their attribute flags, the others by why they are closed.
uint32_t CellOverlayColour(const CGroundAttrForCli& ground, int32_t x, int32_t y);

// The world map window's refresh: every map load tells it once the map's
// files are read, on the loading job's worker (the window takes it over to
// the main thread). The window registers it at start-up; null removes it.
void SetWorldMapRefreshHook(std::function<void()> hook);

// The files of a map, each with its archive and name pattern.
enum class MapFile : int32_t {
    Ground = 0,      // "%08d.map", archive 102
    Environment,     // "%08d.ese", archive 107
    Picking,         // "%08d.dgp", archive 111
    Templates,       // "%08d.otl", archive 104
    Placements,      // "%08d.mod", archive 103
    FreeDisplay,     // "%08d.mof", archive 105
    EnvEffects,      // "%08d.eef", archive 106
    RouteNodes,      // "%08d.node", archive 108
    Count,
};
int32_t MapFileArchive(MapFile file);
// The file's name for a file id ("%08d" and the extension).
std::string MapFileName(MapFile file, int32_t fileId);

class CFieldMap {
public:
    static CFieldMap& Instance();
    CFieldMap();
    ~CFieldMap();

    // Field creation (the map task's start, main thread): the ground model
    // and its render targets, the environment's sound controller, the
    // per-map tables. Returns 0.
    int32_t Create();
    // Everything of a load is read through the file readers; an observer
    // (tests) hears every read tried, in order: the archive (-1 for the
    // terrain description, read through the model loader), the name and
    // whether it was found.
    using ReadObserver = std::function<void(int32_t archive, const std::string& name, bool found)>;
    void SetReadObserver(ReadObserver observer);
    // Counts the loads abandoned or superseded (a change on the main thread
    // raises it before it waits for the running load).
    uint32_t GetLoadGeneration() const { return generation_.load(); }

    // The map change: stores the tile position and the castle/garden type;
    // a new id becomes the current one and its ground file is read. Always
    // true.
    bool SetMap(int32_t mapId, int32_t tileX, int32_t tileY, int32_t type);
    // Loads every other file of the current map (job thread); always true.
    // A release or map change on the main thread abandons a load that is
    // still running: it stops before its next file and leaves the field as
    // the release made it.
    bool LoadMap();
    // Releases the map's data; the current id stays (map change teardown).
    // Waits for a running load to give up first.
    void ReleaseData();
    // Back to no map (logout).
    void Unload();
    // Reads "<name>.ese" and applies part of it again (main thread); on a
    // miss the current map's thousand base is tried, or the environment is
    // reset on a map that is its own base.
    void ReloadEnvironment(const std::string& name, int32_t part);
    // Device loss and restore: the map pictures and the screen bump.
    int32_t ReleaseDeviceObjects();
    int32_t RestoreDeviceObjects();

    bool GetSkyFlag() const { return skyFlag_.load(); }
    void SetSkyFlag(bool on) { skyFlag_.store(on); }
    SkyMgr& GetSky() { return sky_; }
    CScrBump& GetScreenBump() { return scrBump_; }
    CMapPictures& GetPictures() { return pictures_; }
    CGroundModelForCli* GetGroundModel() const { return groundModel_.get(); }
    // The ground picking octree of the loaded map (".dgp"), null while no
    // map is loaded or the map has none.
    const dxOctree* GetPickOctree() const;
    // Empties the ground picking octree (the map task's end).
    void ClearPickOctree();
    // The map pictures by the Part's names.
    TileEntry* GetTileEntry(int32_t x, int32_t y) { return pictures_.GetTileEntry(x, y); }
    int32_t SetTileEntry(int32_t x, int32_t y, int32_t mapId, int32_t index) {
        return pictures_.SetTileEntry(x, y, mapId, index);
    }
    RoomEntry* GetRoomEntry(int32_t row, int32_t column) { return pictures_.GetRoomEntry(row, column); }
    void SetRoomEntry(int32_t row, int32_t column, int32_t mapId) { pictures_.SetRoomEntry(row, column, mapId); }
    void ClearTileGrid() { pictures_.ClearTileGrid(); }
    void ClearRoomGrid() { pictures_.ClearRoomGrid(); }

    int32_t GetCurrentMapId() const { return currentMap_.load(); }
    int32_t GetPreviousMapId() const;
    // The tile position packed as x * 256 + y (255, 255 when none).
    int32_t GetTilePosition() const;
    int32_t GetCastleGardenType() const;

    // The castle and garden sets' names from the furniture the owner placed
    // (each item's furniture row and its picture's model name, else the
    // set's default) and their variants; nothing for a null id list.
    void FillCastlePartNames(const int32_t* itemIds, int32_t count, const uint8_t* variants);
    void FillGardenPartNames(const int32_t* itemIds, int32_t count, const uint8_t* variants);
    // Set by the garden fill when slot 1 holds a one-piece sail.
    bool IsOnePieceGarden() const { return onePieceGarden_.load(); }
    // Whether the fourth furniture entry of the last fill was not 0.
    bool IsSlot3Filled() const { return slot3Filled_.load(); }
    // The furniture at the flying castle's centre (the castle information
    // message), shown when a map change to a kind-12 map finishes.
    struct CastleCoreFurniture {
        int32_t furnitureId = 0;
        int32_t hidden = 0;
        int16_t x = 0, z = 0;
        uint16_t direction = 0;
    };
    void SetCastleCoreFurniture(const CastleCoreFurniture& slot);
    CastleCoreFurniture GetCastleCoreFurniture() const;
    void SpawnCastleCoreFurniture();
    // Whether one collision box of a piece being placed may stand where it
    // is: wholly inside the room of the castle or garden map and clear of
    // the room's part models.
    bool IsFurnitureBoxPlaceable(const OrientedBox& box) const;
    // The millions digit of the current map id, and the world number (the
    // same digit, kept only from maps of kind 1, 2, 3 and 16).
    int32_t GetMapMillionsDigit() const;
    int32_t GetWorldNumber() const;
    bool IsDataLoaded() const { return dataLoaded_.load(); }
    // The camera mode the last load chose for the map's kind; the main
    // thread hands it to the camera once the load is complete (the camera
    // is not the job thread's to change).
    int32_t GetLoadCameraMode() const { return cameraMode_.load(); }

    // "mapname.csv" (the table archive): the display names by map id (the
    // first row of an id wins) and the rows with their display, parent and
    // file alias ids. Read once when the map task starts; false for a text
    // without rows.
    bool LoadMapNames(const char* text, size_t size);
    bool LoadMapNameRows(const char* text, size_t size);
    // Empties both (the rows are otherwise only ever appended to).
    void ClearMapTables();
    // Reads "mapname.csv" from the table archive into both.
    void LoadMapTables();
    // Before any map task (the character selection): reads the names of
    // "mapname.csv" when none are held yet.
    void LoadMapNamesOnce();
    // The name of the map, else of its thousand base when the id is not a
    // multiple of 1000, else empty.
    std::u16string GetMapName(int32_t mapId) const;
    // The ids of the first row of the map (0 without one); the parent map is
    // that of the first row in the same thousand.
    int32_t GetFileAliasId(int32_t mapId) const;
    int32_t GetDisplayMapId(int32_t mapId) const;
    int32_t GetParentMapId(int32_t mapId) const;
    // The id the map's files are named after: the file alias when above 0.
    int32_t FileIdOf(int32_t mapId) const;
    // The name a file of the current map was read under, and its size; an
    // empty name when no file was found.
    std::string LoadedFileName(MapFile file) const;
    // The map's ground attribute grid and the navigation mesh built on it.
    CGroundAttrForCli& GroundAttr() { return ground_; }
    CNaviMeshForCli& NaviMesh() { return naviMesh_; }
    // The map's objects and free display objects.
    CMapObjMngForCli& MapObjects() { return mapObjects_; }
    CFreeDispMngForCli& FreeDisplay() { return freeDisplay_; }
    // The server's event areas and the map's traps.
    CFieldEvents& Events() { return events_; }
    // The map's environment effects.
    CEnvEffectManager& EnvEffects() { return envEffects_; }
    bool IsSpecialAreaCell(int32_t x, int32_t y) const { return ground_.IsSpecialAreaCell(x, y); }
    // The ground cell under the mouse's ray and the point hit: the nearest
    // hit on the ground picking octree within 12700 units when the map has
    // one, else the navigation mesh's cell near the centre cell (within 127
    // cells). False (cell -1, -1) when nothing is hit or the map has neither.
    bool PickGroundCell(const Vector3& origin, const Vector3& direction, int32_t centreX, int32_t centreY,
                        int32_t* cellX, int32_t* cellY, Vector3* point) const;
    bool HasGroundPicking() const;

    // The cell overlay debug view: 0 off (normal play), 1 drawn with the
    // depth test, 2 without it.
    void SetCellOverlayMode(int32_t mode) { cellOverlayMode_.store(mode); }
    int32_t GetCellOverlayMode() const { return cellOverlayMode_.load(); }
    // Pass 2: outlines the cells within the map-object render range around
    // the own player in the colour of what they are (CellOverlayColour).
    void DrawCellOverlay();
    // The octree and volume debug views (above 0 on, 0 in normal play).
    void SetOctreeOverlay(int32_t value) { octreeOverlay_.store(value); }
    int32_t GetOctreeOverlay() const { return octreeOverlay_.load(); }
    void SetVolumeOverlay(int32_t value) { volumeOverlay_.store(value); }
    int32_t GetVolumeOverlay() const { return volumeOverlay_.load(); }
    // Pass 2, while the sky is drawn: the ground picking octree's leaf
    // geometry in translucent wireframe (octree view) and the terrain
    // octree's object boxes (volume view).
    void DrawDebugOverlays();
    // Whether the octrees of the ground, the map objects and the free display
    // objects hide what an occluder covers; on from the start. The draw
    // passes hand it to each octree before it draws.
    void SetOcclusionSwitch(bool on) { occlusionSwitch_.store(on); }
    bool GetOcclusionSwitch() const { return occlusionSwitch_.load(); }
    // Marks the cells of the chosen knight-war transport area's four
    // rectangles on the navigation mesh, one colour per side; the mesh
    // draws them with the next frame's highlights.
    void MarkTransportAreas();
    // The ambient, map type and screen bump tables.
    CMapTables& Tables() { return tables_; }
    const CMapTables& Tables() const { return tables_; }
    uint32_t LoadedFileSize(MapFile file) const;

private:
    struct FileRecord {
        std::string name;
        uint32_t size = 0;
    };
    using Parser = std::function<bool(std::span<const uint8_t>)>;
    // Reads one file into the shared read buffer under the Load lock and
    // hands it to the parser under the Container lock; false when the
    // archive has no such file, else the parser's answer.
    bool ReadFile(MapFile file, int32_t fileId, const Parser& parse = {});
    bool ReadNamed(int32_t archive, const std::string& name, MapFile record, const Parser& parse);
    // The file under the file id, else under the thousand base when the map
    // id is not a multiple of 1000.
    bool ReadWithFallback(MapFile file, int32_t mapId, int32_t fileId, const Parser& parse = {});
    void Observe(int32_t archive, const std::string& name, bool found);
    // The steps of a load; each returns false once the load was abandoned.
    bool Abandoned(uint32_t generation) const { return generation_.load() != generation; }
    void LoadEnvironment(int32_t id, int32_t fileId);
    void LoadPicking(int32_t fileId);
    void LoadGround(int32_t id, int32_t fileId);
    void LoadScreenBump(int32_t id, int32_t fileId);
    void ShareGroundOccluders();
    void LoadCastleAndGarden();
    template <typename Set>
    void FillPartNames(Set& set, bool garden, const int32_t* itemIds, int32_t count, const uint8_t* variants);
    int32_t CameraModeAfterLoad(int32_t fileId) const;
    // Stops a running load and waits until it is out (main thread).
    std::unique_lock<std::mutex> StopLoad();
    void ReleaseLoaded();
    // Hands a file just read to its reader (under the Load and Container
    // locks) when the step names no parser of its own.
    void ParseFile(MapFile file, const uint8_t* data, uint32_t size);
    void KeepWorldNumber(int32_t mapId);
    void ClearFiles();

    CMapTables tables_;
    CGroundAttrForCli ground_;
    CNaviMeshForCli naviMesh_{ground_};
    CMapObjMngForCli mapObjects_;
    CFreeDispMngForCli freeDisplay_;
    CEnvEffectManager envEffects_;
    CFieldEvents events_{ground_, naviMesh_};
    std::mutex loadMutex_;  // held by a running load
    std::atomic<uint32_t> generation_{0};
    std::atomic<bool> skyFlag_{false};
    std::atomic<int32_t> cellOverlayMode_{0};
    std::atomic<int32_t> octreeOverlay_{0};
    std::atomic<int32_t> volumeOverlay_{0};
    std::atomic<bool> occlusionSwitch_{true};
    std::unique_ptr<CGroundModelForCli> groundModel_;
    SkyMgr sky_;
    CScrBump scrBump_;
    CMapPictures pictures_;
    std::unique_ptr<dxOctree> pickOctree_;
    ReadObserver observer_;
    mutable std::mutex mutex_;  // guards everything below but the atomics
    std::atomic<int32_t> currentMap_{0};
    std::atomic<bool> dataLoaded_{false};
    std::atomic<int32_t> cameraMode_{3};
    int32_t previousMap_ = 0;
    uint8_t tileX_ = 255, tileY_ = 255;
    int32_t castleGardenType_ = 0;
    std::atomic<bool> onePieceGarden_{false};
    std::atomic<bool> slot3Filled_{false};
    CastleCoreFurniture castleCore_;
    int32_t worldNumber_ = 0;
    std::array<FileRecord, static_cast<size_t>(MapFile::Count)> files_{};
    struct MapNameRow {
        int32_t mapId = 0;
        int32_t displayMapId = 0;
        int32_t parentMapId = 0;
        int32_t fileAliasId = 0;
    };
    const MapNameRow* FindRow(int32_t mapId) const;
    int32_t KindForCamera(int32_t fileId) const;
    std::map<int32_t, std::u16string> names_;
    std::vector<MapNameRow> rows_;
};
