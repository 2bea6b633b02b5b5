#include "field/field_map.h"

#include <cstdio>

#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "field/camera.h"

namespace {

struct MapFileSpec {
    int32_t archive;
    const char* extension;
};

constexpr MapFileSpec kMapFiles[] = {
    {102, "map"}, {107, "ese"}, {111, "dgp"}, {104, "otl"}, {103, "mod"}, {105, "mof"}, {106, "eef"}, {108, "node"},
};
static_assert(std::size(kMapFiles) == static_cast<size_t>(MapFile::Count));

const MapFileSpec& SpecOf(MapFile file) { return kMapFiles[static_cast<size_t>(file)]; }

bool KeepsWorldNumber(int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 16; }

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

int32_t MapFileArchive(MapFile file) { return SpecOf(file).archive; }

std::string MapFileName(MapFile file, int32_t fileId) {
    char name[32];
    std::snprintf(name, sizeof name, "%08d.%s", fileId, SpecOf(file).extension);
    return name;
}

CFieldMap& CFieldMap::Instance() {
    static CFieldMap map;
    return map;
}

bool CFieldMap::ReadFile(MapFile file, int32_t fileId) {
    const std::string name = MapFileName(file, fileId);
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(static_cast<ArchiveId>(MapFileArchive(file)), name.c_str(), &size)) return false;
    LockKeeper_Container container;
    std::lock_guard<std::mutex> lock(mutex_);
    files_[static_cast<size_t>(file)] = FileRecord{name, size};
    return true;
}

bool CFieldMap::ReadWithFallback(MapFile file, int32_t mapId, int32_t fileId) {
    if (ReadFile(file, fileId)) return true;
    return mapId % 1000 != 0 && ReadFile(file, MapThousandBase(fileId));
}

void CFieldMap::KeepWorldNumber(int32_t mapId) {
    if (!KeepsWorldNumber(MapKindOfId(mapId))) return;
    std::lock_guard<std::mutex> lock(mutex_);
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
    if (mapId != current) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            previousMap_ = current;
        }
        currentMap_.store(mapId);
        dataLoaded_.store(false);
        ClearFiles();
        // A missing ground file under the file id is looked for under the
        // thousand base of the requested map.
        if (!ReadFile(MapFile::Ground, mapId) && mapId % 1000 != 0) ReadFile(MapFile::Ground, MapThousandBase(mapId));
    }
    KeepWorldNumber(mapId);
    return true;
}

bool CFieldMap::LoadMap() {
    const int32_t id = currentMap_.load();
    KeepWorldNumber(id);
    if (ReadWithFallback(MapFile::Environment, id, id)) WriteClientLog(u"ESE読み込み : ok\n", 1, 0);
    // The picking file is tried once more under the base whatever the id.
    if (!ReadFile(MapFile::Picking, id)) ReadFile(MapFile::Picking, MapThousandBase(id));
    WriteClientLog(u"地形モデル読み込み : ok\n", 1, 0);
    WriteClientLog(u"ナビメッシュ作成 : ok\n", 1, 0);
    ReadWithFallback(MapFile::Templates, id, id);
    WriteClientLog(u"OTL読み込み : ok\n", 1, 0);
    ReadWithFallback(MapFile::Placements, id, id);
    WriteClientLog(u"MOD読み込み : ok\n", 1, 0);
    ReadWithFallback(MapFile::FreeDisplay, id, id);
    WriteClientLog(u"MOF読み込み : ok\n", 1, 0);
    ReadWithFallback(MapFile::EnvEffects, id, id);
    ReadWithFallback(MapFile::RouteNodes, id, id);
    WriteClientLog(u"EEF読み込み : ok\n", 1, 0);
    CCamera::SetMode(CameraModeOfKind(MapKindOfId(id)));
    dataLoaded_.store(true);
    return true;
}

void CFieldMap::ReleaseData() {
    dataLoaded_.store(false);
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 1; i < files_.size(); ++i) files_[i] = FileRecord{};
}

void CFieldMap::Unload() {
    ClearFiles();
    dataLoaded_.store(false);
    currentMap_.store(0);
    std::lock_guard<std::mutex> lock(mutex_);
    tileX_ = 255;
    tileY_ = 255;
}

int32_t CFieldMap::GetPreviousMapId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return previousMap_;
}

int32_t CFieldMap::GetTilePosition() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tileX_ * 256 + tileY_;
}

int32_t CFieldMap::GetCastleGardenType() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return castleGardenType_;
}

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
