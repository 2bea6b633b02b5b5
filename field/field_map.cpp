/*
 * Holds the current map id and fills the field from that map's files. SetMap stores a new id and
 * reads the ground grid; LoadMap then works through a list of steps for the other files and sets
 * dataLoaded_ at the end. To stop a load, generation_ is raised and loadMutex_ is waited for,
 * since the load compares the generation between steps. File reads go through ReadNamed and one
 * shared buffer, under the Load lock. The rows of mapname.csv supply the file alias and parent
 * ids, so they have to be read before SetMap for an alias to take effect.
 */
#include "field/field_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "services/device_resource_hooks.h"
#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/fs/code_page.h"
#include "core/fs/read_buffer.h"
#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "field/ground_model.h"
#include "field/map_env_record.h"
#include "field/map_tables.h"
#include "field/node_manager.h"
#include "field/scene_script.h"
#include "media/field_theater.h"
#include "media/theater_screen.h"
#include "media/voice_manager.h"

namespace {

struct MapFileEntry {
    int32_t archive;
    const char* extension;
};

// Indexed by the MapFile value, so the rows have to stay in the enum's order; the assert below
// checks only their number.
constexpr MapFileEntry kMapFiles[] = {
    {102, "map"}, {107, "ese"}, {111, "dgp"}, {104, "otl"}, {103, "mod"}, {105, "mof"}, {106, "eef"}, {108, "node"},
};
static_assert(std::size(kMapFiles) == static_cast<size_t>(MapFile::Count));

const MapFileEntry& EntryOf(MapFile file) { return kMapFiles[static_cast<size_t>(file)]; }

bool KeepsWorldNumber(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 16; }

struct WorldMapRefresh {
    std::mutex mutex;
    std::function<void()> hook;
};

// A function-local static is built on first use, so a hook can be registered during start-up
// whatever the order of static initialisation.
WorldMapRefresh& WorldMapRefreshSlot() {
    static WorldMapRefresh slot;
    return slot;
}

// The map load's word to the world map window.
void TellWorldMapToRefresh() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(WorldMapRefreshSlot().mutex);
        // The hook is copied and then called without the lock, so it may itself call
        // SetWorldMapRefreshHook without a deadlock.
        hook = WorldMapRefreshSlot().hook;
    }
    if (hook) hook();
}

// The camera mode a map of kind k starts in (3 when the kind names none).
int32_t CameraModeOfKind(int32_t k) {
    switch (k) {
        case 3: return 2;
        case 4: return 4;
        case 5: return 5;
        case 6: return 6;
        case 7: return 2;
        case 9: return 7;
        case 10: return 8;
        case 13: return 13;
        case 14: return 15;
        case 15: return 15;
        case 17: return 24;
        default: return 3;
    }
}

}  // namespace

// Tests run from narrow to broad, and their order matters: 30190000 gives q3 = 30190 and kind 5
// before q7 = 3 would make it kind 3. The ids that the switch does not settle go on to the q6 and
// q4 tests: 90000000 has q7 = 9 and ends as kind 12, 92010000 as kind 15. An id below 10000000
// gets 0.
int32_t MapKindOfId(int32_t id) {
    const int32_t q3 = id / 1000, q4 = id / 10000, q6 = id / 1000000, q7 = id / 10000000;
    if (q3 >= 30190 && q3 <= 30197) return 5;
    if (q3 == 30280) return 2;
    if (q6 == 70) return 9;
    if (q6 == 75) return 10;
    switch (q7) {
        case 11: return 17;
        case 6: return 8;
        case 5: return 7;
        case 4: return 4;
        case 3: return 3;
        case 2: return 2;
        case 1: return 1;
        case 8: return 11;
        case 12: return 18;
        default: break;
    }
    if (q6 == 90) return 12;
    if (q6 == 91) return 13;
    if (q4 == 9200) return 14;
    if (q4 == 9201) return 15;
    if (q6 == 100) return 16;
    return 0;
}

int32_t MapFileArchive(MapFile file) { return EntryOf(file).archive; }

std::string MapFileName(MapFile file, int32_t fileId) {
    char name[32];
    // Eight digits is a minimum width: 1000 gives "00001000.map", while 100000000 keeps its nine
    // digits.
    std::snprintf(name, sizeof name, "%08d.%s", fileId, EntryOf(file).extension);
    return name;
}

CFieldMap::CFieldMap() {
    // Publishes the member managers through their static accessors, which therefore point into
    // this object.
    CMapObjMngForCli::Set(&mapObjects_);
    CFreeDispMngForCli::Set(&freeDisplay_);
    SetFieldTheaterScreen(&GetTheaterScreen());
}

CFieldMap::~CFieldMap() { SetFieldTheaterScreen(nullptr); }

CFieldMap& CFieldMap::Instance() {
    static CFieldMap map;
    return map;
}

void CFieldMap::SetReadObserver(ReadObserver observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void CFieldMap::Observe(int32_t archive, const std::string& name, bool found) {
    ReadObserver observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and called outside it, because an observer that asks the map for a
        // value guarded by mutex_ would otherwise deadlock.
        observer = observer_;
    }
    if (observer) observer(archive, name, found);
}

bool CFieldMap::ReadNamed(int32_t archive, const std::string& name, MapFile record, const Parser& parse) {
    // Held until the parser is done: the bytes stay in the shared read buffer, and another read
    // would overwrite them.
    LockKeeper_Load load;
    uint32_t size = 0;
    const bool found = ReadArchiveFileToBuffer(static_cast<ArchiveId>(archive), name.c_str(), &size);
    Observe(archive, name, found);
    if (!found) return false;
    LockKeeper_Container container;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before parsing, so name and size stay on record even when the parser turns the
        // file down.
        files_[static_cast<size_t>(record)] = FileRecord{name, size};
    }
    if (parse) return parse(std::span<const uint8_t>(GetReadBuffer(), size));
    // Without a parser of its own, a file that was found counts as read, whatever its reader made
    // of it.
    ParseFile(record, GetReadBuffer(), size);
    return true;
}

bool CFieldMap::ReadFile(MapFile file, int32_t fileId, const Parser& parse) {
    return ReadNamed(MapFileArchive(file), MapFileName(file, fileId), file, parse);
}

// A parser that answers false leads to the second try just as an absent file does. The map id
// decides whether there is one, but the base comes from the file id: map 20010005 with alias
// 20020003 tries 20020003, then 20020000.
bool CFieldMap::ReadWithFallback(MapFile file, int32_t mapId, int32_t fileId, const Parser& parse) {
    if (ReadFile(file, fileId, parse)) return true;
    return mapId % 1000 != 0 && ReadFile(file, MapThousandBase(fileId), parse);
}

void CFieldMap::ParseFile(MapFile file, const uint8_t* data, uint32_t size) {
    switch (file) {
        case MapFile::Ground: ground_.Parse(data, size); break;
        case MapFile::Templates: mapObjects_.ParseTemplates(data, size, true); break;
        case MapFile::Placements: mapObjects_.ParsePlacements(data, size, false); break;
        case MapFile::FreeDisplay: freeDisplay_.LoadFromMemory(data, size, false); break;
        case MapFile::RouteNodes: CNodeManager::Instance().LoadNodes(data, size); break;
        // The environment, picking and effect files are read with parsers passed in by their load
        // steps.
        default: break;
    }
}

void CFieldMap::KeepWorldNumber(int32_t mapId) {
    if (!KeepsWorldNumber(MapKindOfId(mapId))) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the millions digit: 23010000 % 10000000 = 3010000, which gives world 3. Maps of other
    // kinds leave the last number in place.
    worldNumber_ = (mapId % 10000000) / 1000000;
}

void CFieldMap::ClearFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (FileRecord& record : files_) record = FileRecord{};
}

bool CFieldMap::SetMap(int32_t mapId, int32_t tileX, int32_t tileY, int32_t type) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        castleGardenType_ = type;
        tileX_ = static_cast<uint8_t>(tileX);
        tileY_ = static_cast<uint8_t>(tileY);
    }
    const int32_t current = currentMap_.load();
    // The ground is read for a new map, and again when a teardown emptied it;
    // a load still running gives up first.
    if (mapId != current || ground_.IsEmpty()) {
        // Kept to the end of the block, so no load can start on the job thread while the ground
        // grid is being replaced.
        const std::unique_lock<std::mutex> stopped = StopLoad();
        if (mapId != current) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                previousMap_ = current;
            }
            currentMap_.store(mapId);
            // Done only for a new id; when the same map's emptied ground is read again, the
            // records of its other files stay.
            ClearFiles();
        }
        ground_.Reset();
        const auto parse = [this](std::span<const uint8_t> bytes) { return ground_.Parse(bytes.data(), bytes.size()); };
        // A missing ground file under the file id is looked for under the
        // thousand base of the requested map.
        if (!ReadFile(MapFile::Ground, FileIdOf(mapId), parse) && FileIdOf(mapId) % 1000 != 0) {
            ReadFile(MapFile::Ground, MapThousandBase(mapId), parse);
        }
    }
    KeepWorldNumber(mapId);
    // The server's areas of the map left go; the traps are the new map's
    // (the abyss floors' from the floor's trap ids).
    events_.ClearEventAreas();
    events_.ClearTraps();
    // A kind 16 map takes its traps from the ids set by then. ReleaseLoaded clears those ids, so
    // they have to be set after a release and before this call.
    events_.LoadTraps(MapKindOfId(mapId), mapId);
    return true;
}

int32_t CFieldMap::Create() {
    // The model is built on the first call and reused on later ones.
    if (!groundModel_) {
        groundModel_ = std::make_unique<CGroundModelForCli>();
        SetGroundModelInstance(groundModel_.get());
    }
    groundModel_->RestoreTargets();
    // The hooks capture this object, so it has to outlive them.
    SetDeviceResourceHooks(DeviceResourceOwner::kFieldMap,
                           {[this] { ReleaseDeviceObjects(); }, [this] { RestoreDeviceObjects(); }});
    MapEnvRecord::Instance().CreateSoundControl();
    // The combat NPCs' guarded cells are drawn over the ground by the mesh.
    CombatNpcCellMarkSink() = [](const CellMark& mark) {
        CFieldMap::Instance().NaviMesh().AddCellColour(mark.x, mark.y, mark.colour, mark.blink != 0);
    };
    // LoadMapNameRows appends, so without this a second Create would hold the rows of mapname.csv
    // twice.
    ClearMapTables();
    LoadMapTables();
    return 0;
}

void CFieldMap::LoadEnvironment(int32_t id, int32_t fileId) {
    const auto parse = [](std::span<const uint8_t> bytes) { return MapEnvRecord::Instance().Load(bytes); };
    if (ReadWithFallback(MapFile::Environment, id, fileId, parse)) WriteClientLog(u"ESE読み込み : ok\n", 1, 0);
}

void CFieldMap::LoadPicking(int32_t fileId) {
    // Built in a local object and moved in under the lock at the end, so GetPickOctree cannot hand
    // out a half-built tree.
    auto octree = std::make_unique<dxOctree>();
    const auto parse = [&octree](std::span<const uint8_t> bytes) { return octree->BuildFromData(bytes); };
    bool built = ReadFile(MapFile::Picking, fileId, parse);
    // The base is tried once more whatever the id.
    if (!built) built = ReadFile(MapFile::Picking, MapThousandBase(fileId), parse);
    if (built) WriteClientLog(u"load DGP: ok\n", 1, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    // A failed build stores null, which drops the octree of the last map.
    pickOctree_ = built ? std::move(octree) : nullptr;
}

void CFieldMap::LoadGround(int32_t id, int32_t fileId) {
    const auto load = [this](int32_t file) {
        char name[32];
        std::snprintf(name, sizeof name, "%08d.TXT", file);
        const bool loaded = groundModel_ && groundModel_->Load(name);
        // The model loader reads this file itself, past ReadNamed, so the observer is told here,
        // with -1 for the archive.
        Observe(-1, name, loaded);
        return loaded;
    };
    if (!load(fileId)) {
        if (id % 1000 == 0 || !load(MapThousandBase(fileId))) {
            // With neither description loaded, the last map's terrain must not stay on show.
            if (groundModel_) groundModel_->ReleaseParts();
        }
    }
    WriteClientLog(u"地形モデル読み込み : ok\n", 1, 0);
}

// The terrain's occluder quads hide map and display objects as well.
void CFieldMap::ShareGroundOccluders() {
    if (!groundModel_) return;
    const std::vector<dxOccluder>& occluders = groundModel_->GetOctree().Occluders();
    mapObjects_.SetOccluders(occluders);
    freeDisplay_.SetOccluders(occluders);
}

void CFieldMap::LoadScreenBump(int32_t id, int32_t fileId) {
    scrBump_.Clear();
    ScreenBumpRow row;
    if (!tables_.FindScreenBumpRow(fileId, &row) && id % 1000 != 0) {
        tables_.FindScreenBumpRow(MapThousandBase(fileId), &row);
    }
    scrBump_.Setup(row);
}

bool CFieldMap::LoadMap() {
    std::lock_guard<std::mutex> running(loadMutex_);
    const uint32_t generation = generation_.load();
    // The id is read once, so all steps work on the same map even if SetMap stores another
    // meanwhile.
    const int32_t id = currentMap_.load();
    const int32_t fileId = FileIdOf(id);
    // Cleared ahead of the steps because CameraModeAfterLoad looks at the flag once they are done.
    skyFlag_.store(false);
    KeepWorldNumber(id);
    // Kept as a list so that the loop below can check for a stop before each step; a stop
    // therefore waits for one step at most, not for the rest of the load.
    const std::function<void()> steps[] = {
        [&] { LoadEnvironment(id, fileId); },
        [&] { LoadPicking(fileId); },
        [&] { LoadGround(id, fileId); },
        [&] { LoadCastleAndGarden(); },
        [&] {
            // Uses the grid that SetMap read; an empty one is not built from.
            if (!ground_.IsEmpty()) naviMesh_.BuildFromGround();
            WriteClientLog(u"ナビメッシュ作成 : ok\n", 1, 0);
        },
        [&] {
            // The shared templates come first, so they are there even for a map with no .otl of
            // its own.
            mapObjects_.LoadTemplates("base.otl", false);
            ReadWithFallback(MapFile::Templates, id, fileId);
            WriteClientLog(u"OTL読み込み : ok\n", 1, 0);
        },
        [&] {
            ReadWithFallback(MapFile::Placements, id, fileId);
            WriteClientLog(u"MOD読み込み : ok\n", 1, 0);
        },
        [&] {
            // A map without display objects of its own keeps none of the last.
            freeDisplay_.ClearAll();
            ReadWithFallback(MapFile::FreeDisplay, id, fileId);
            WriteClientLog(u"MOF読み込み : ok\n", 1, 0);
        },
        [&] {
            // Emptied before the read, so a map without an .eef file does not keep the last map's
            // effects.
            envEffects_.ClearPlaced();
            ReadWithFallback(MapFile::EnvEffects, id, fileId, [this](std::span<const uint8_t> bytes) {
                envEffects_.Parse(bytes.data(), bytes.size());
                envEffects_.BuildPlacedList();
                return true;
            });
        },
        [&] {
            // Cleared here for the same reason: when no .node file is found, ParseFile is never
            // reached.
            CNodeManager::Instance().Clear();
            ReadWithFallback(MapFile::RouteNodes, id, fileId);
        },
        [&] { LoadScreenBump(id, fileId); },
    };
    for (const auto& step : steps) {
        // A stopped load also returns true; what tells it apart is that dataLoaded_ stays false.
        if (Abandoned(generation)) return true;
        step();
    }
    WriteClientLog(u"EEF読み込み : ok\n", 1, 0);
    // Checked again because a stop may have come during the last step, and such a load must not be
    // marked as complete.
    if (Abandoned(generation)) return true;
    TellWorldMapToRefresh();
    ShareGroundOccluders();
    cameraMode_.store(CameraModeAfterLoad(fileId));
    // Set last: whoever sees true also finds the camera mode and the contents stored before it.
    dataLoaded_.store(true);
    return true;
}

// The camera mode of the map's kind; a sky replaces it with the sky mode.
int32_t CFieldMap::CameraModeAfterLoad(int32_t fileId) const {
    const int32_t k = KindForCamera(fileId);
    // With a sky, kind 4 goes from mode 4 to 6 and kind 12 from 3 to 12, while kinds 9 and 17 keep
    // 7 and 24.
    if (skyFlag_.load()) {
        switch (k) {
            case 9: return 7;
            case 12: return 12;
            case 17: return 24;
            default: return 6;
        }
    }
    return CameraModeOfKind(k);
}

std::unique_lock<std::mutex> CFieldMap::StopLoad() {
    // Raised before the mutex is taken, so the running load notices at its next check and lets go;
    // the other way round the caller would wait for the whole load. The caller has to keep the
    // returned lock for as long as it changes loaded data.
    generation_.fetch_add(1);
    dataLoaded_.store(false);
    return std::unique_lock<std::mutex>(loadMutex_);
}

// Everything a load filled, back to empty (main thread, no load running).
void CFieldMap::ReleaseLoaded() {
    if (groundModel_) groundModel_->Clear();
    MapEnvRecord::Instance().Reset();
    scrBump_.Clear();
    // A movie shown in the field ends with the field it stood in.
    if (CTheaterScreen* theater = GetFieldTheaterScreen()) theater->Close();
    skyFlag_.store(false);
    naviMesh_.Clear();
    freeDisplay_.ClearAll();
    envEffects_.ClearPlaced();
    events_.ClearEventAreas();
    events_.ClearTraps();
    events_.ClearAbyssTrapIds();
    mapObjects_.RemoveAll();
    CNodeManager::Instance().Clear();
    std::lock_guard<std::mutex> lock(mutex_);
    pickOctree_.reset();
    // Starts at 1 because entry 0 is the ground file, whose grid is not released here.
    for (size_t i = 1; i < files_.size(); ++i) files_[i] = FileRecord{};
}

void CFieldMap::ReleaseData() {
    const std::unique_lock<std::mutex> stopped = StopLoad();
    // The ground grid survives, so a following SetMap with the same id does not read it again.
    ReleaseLoaded();
}

void CFieldMap::Unload() {
    const std::unique_lock<std::mutex> stopped = StopLoad();
    ReleaseLoaded();
    // Emptying the grid makes the next SetMap read the ground file whatever the id.
    ground_.Reset();
    HscScriptList::Instance().Clear();
    pictures_.ClearTileGrid();
    pictures_.ClearRoomGrid();
    ClearFiles();
    mapObjects_.ClearTemplates();
    currentMap_.store(0);
    GetVoiceManager().StopAll();
    // The level sync ends with the session.
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->SetTargetPair(0, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    // GetTilePosition packs this pair as 255 * 256 + 255 = 65535.
    tileX_ = 255;
    tileY_ = 255;
}

void CFieldMap::ReloadEnvironment(const std::string& name, int32_t part) {
    const auto parse = [part](std::span<const uint8_t> bytes) { return MapEnvRecord::Instance().Reload(bytes, part); };
    const auto read = [&](const std::string& file) {
        if (!ReadNamed(MapFileArchive(MapFile::Environment), file, MapFile::Environment, parse)) return false;
        WriteClientLog(u"ESE読み込み : ok\n", 1, 0);
        return true;
    };
    if (read(name + ".ese")) return;
    const int32_t id = currentMap_.load();
    if (id % 1000 == 0) {
        MapEnvRecord::Instance().Reset();
        WriteClientLog(u"ESE読み込みエラー\n", 1, 0);
        return;
    }
    const int32_t alias = GetFileAliasId(id);
    // The alias goes before the id: on map 20010005 with alias 20020003 this reads 20020000.ese,
    // without an alias 20010000.ese.
    read(MapFileName(MapFile::Environment, MapThousandBase(alias > 0 ? alias : id)));
}

int32_t CFieldMap::ReleaseDeviceObjects() {
    pictures_.ReleaseDeviceObjects();
    scrBump_.ReleaseDeviceObjects();
    return 1;
}

int32_t CFieldMap::RestoreDeviceObjects() {
    // Takes both of the locks that ReadNamed uses, so no file read runs while the objects are
    // rebuilt.
    LockKeeper_LoadAndContainer locks;
    pictures_.RestoreDeviceObjects();
    // Set up again from the row it already holds, with no new table lookup.
    scrBump_.Setup(scrBump_.GetRow());
    return 1;
}

void CFieldMap::ClearPickOctree() {
    // StopLoad also clears dataLoaded_, so GetPickOctree answers null until another load
    // completes.
    const std::unique_lock<std::mutex> stopped = StopLoad();
    std::lock_guard<std::mutex> lock(mutex_);
    pickOctree_.reset();
}

const dxOctree* CFieldMap::GetPickOctree() const {
    if (!dataLoaded_.load()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    // The pointer leaves the lock's protection here, so it may be used only until the next load or
    // release replaces the octree.
    return pickOctree_.get();
}

int32_t CFieldMap::GetPreviousMapId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return previousMap_;
}

int32_t CFieldMap::GetTilePosition() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tile (3, 7) gives 3 * 256 + 7 = 775.
    return tileX_ * 256 + tileY_;
}

int32_t CFieldMap::GetCastleGardenType() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return castleGardenType_;
}

void SetWorldMapRefreshHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(WorldMapRefreshSlot().mutex);
    WorldMapRefreshSlot().hook = std::move(hook);
}

// 23010000 / 1000000 = 23, and 23 % 10 = 3.
int32_t CFieldMap::GetMapMillionsDigit() const { return currentMap_.load() / 1000000 % 10; }

int32_t CFieldMap::GetWorldNumber() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return worldNumber_;
}

std::string CFieldMap::LoadedFileName(MapFile file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_[static_cast<size_t>(file)].name;
}

uint32_t CFieldMap::LoadedFileSize(MapFile file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_[static_cast<size_t>(file)].size;
}

namespace {

constexpr int32_t kMapNameChars = 256;
constexpr ArchiveId kTableArchive = 1;

std::u16string ColumnName(const char* text) {
    // The buffer starts out zeroed, and the returned string ends at the first zero.
    char16_t wide[kMapNameChars] = {};
    ClientCodePageToWide(text, wide, kMapNameChars);
    return std::u16string(wide);
}

}  // namespace

bool CFieldMap::LoadMapNames(const char* text, size_t size) {
    CCSVParser csv;
    if (!csv.LoadText(text, size)) return false;
    LockKeeper_Container container;
    std::lock_guard<std::mutex> lock(mutex_);
    // The names are replaced as a whole, but only after the text has loaded; a text that fails
    // leaves the old ones.
    names_.clear();
    csv.ReserveColumns(2);
    for (int32_t row = 0; row < csv.RowCount(); ++row) {
        if (!csv.SplitRow(row, true, ',')) continue;
        // emplace does not overwrite, which is what lets the first row of an id win. A first
        // column that is not a number is filed under id 0.
        names_.emplace(std::atoi(csv.GetColumn(0)), ColumnName(csv.GetColumn(1)));
    }
    return true;
}

bool CFieldMap::LoadMapNameRows(const char* text, size_t size) {
    CCSVParser csv;
    if (!csv.LoadText(text, size)) return false;
    csv.ReserveColumns(5);
    std::lock_guard<std::mutex> lock(mutex_);
    for (int32_t row = 0; row < csv.RowCount(); ++row) {
        // One row that cannot be split ends the read; the rows before it stay.
        if (!csv.SplitRow(row, true, ',')) return false;
        MapNameRow r;
        r.mapId = std::atoi(csv.GetColumn(0));
        r.displayMapId = std::atoi(csv.GetColumn(5));
        r.parentMapId = std::atoi(csv.GetColumn(7));
        // A negative alias becomes 0, which FileIdOf treats as no alias.
        r.fileAliasId = std::max(std::atoi(csv.GetColumn(3)), 0);
        rows_.push_back(r);
    }
    return true;
}

void CFieldMap::ClearMapTables() {
    std::lock_guard<std::mutex> lock(mutex_);
    tables_.Clear();
    names_.clear();
    rows_.clear();
}

void CFieldMap::LoadMapTables() {
    tables_.LoadFromArchive();
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kTableArchive, "mapname.csv", &size)) return;
    // Points into the shared read buffer, so it is valid only while the Load lock above is held.
    const char* text = reinterpret_cast<const char*>(GetReadBuffer());
    {
        // Given back at the end of the block because LoadMapNames takes the Container lock itself.
        LockKeeper_Container container;
        LoadMapNameRows(text, size);
    }
    LoadMapNames(text, size);
}

void CFieldMap::LoadMapNamesOnce() {
    {
        // Released before the read, since LoadMapNames locks mutex_ too and a std::mutex cannot be
        // taken twice by one thread.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!names_.empty()) return;
    }
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kTableArchive, "mapname.csv", &size)) return;
    // Fills the names only; without rows, GetFileAliasId and its siblings still answer 0.
    LoadMapNames(reinterpret_cast<const char*>(GetReadBuffer()), size);
}

std::u16string CFieldMap::GetMapName(int32_t mapId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = names_.find(mapId);
    if (it != names_.end()) return it->second;
    if (mapId % 1000 == 0) return {};
    it = names_.find(MapThousandBase(mapId));
    return it != names_.end() ? it->second : std::u16string();
}

// The caller has to hold mutex_ for as long as it uses the result, which points into rows_ and
// would dangle once the vector grows or is cleared.
const CFieldMap::MapNameRow* CFieldMap::FindRow(int32_t mapId) const {
    for (const MapNameRow& r : rows_) {
        if (r.mapId == mapId) return &r;
    }
    return nullptr;
}

int32_t CFieldMap::GetFileAliasId(int32_t mapId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const MapNameRow* r = FindRow(mapId);
    return r ? r->fileAliasId : 0;
}

int32_t CFieldMap::GetDisplayMapId(int32_t mapId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const MapNameRow* r = FindRow(mapId);
    return r ? r->displayMapId : 0;
}

int32_t CFieldMap::GetParentMapId(int32_t mapId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const MapNameRow& r : rows_) {
        // Compares thousands, not ids: 20010005 takes the parent of the first row whose id lies in
        // 20010000 to 20010999, even if that parent is 0.
        if (r.mapId / 1000 == mapId / 1000) return r.parentMapId;
    }
    return 0;
}

int32_t CFieldMap::FileIdOf(int32_t mapId) const {
    const int32_t alias = GetFileAliasId(mapId);
    // Map 20010005 with alias 20020003 reads files named 20020003; with alias 0 it reads its own.
    return alias >= 1 ? alias : mapId;
}

// The kind that picks the camera: a map with a parent map (kind 7) takes the
// parent's kind, or 3 (mode 2) without one.
int32_t CFieldMap::KindForCamera(int32_t fileId) const {
    const int32_t kind = MapKindOfId(fileId);
    if (kind != 7) return kind;
    const int32_t parent = GetParentMapId(fileId);
    // Looks one level up only; a parent that is of kind 7 itself ends in mode 2 as well.
    return parent > 0 ? MapKindOfId(parent) : 3;
}
