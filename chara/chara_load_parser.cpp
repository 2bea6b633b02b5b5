/*
 * Turns a file name into a loaded model or motion. The index filled by PrimeFromIndex gives the
 * name's archive and record; the record is decoded into a shared description, geometry is cloned
 * into the model, and each described mesh gets its context, textures and colours. LoadModel then
 * adds up to two detail levels by loading further descriptions into a temporary model. mutex_
 * guards the index, the descriptions and the toon context names, and is released before a record
 * is read. Prime the index first: a model name it lacks goes to the engine's text reader instead.
 */
#include "chara/chara_load_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "chara/chara_desc_record.h"
#include "core/archive/data_archive.h"
#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/model.h"
#include "engine3d/resource_cache.h"

namespace {

constexpr int32_t kTableArchive = 1;
// Tested against readFlags in LoadModelDesc: 3 has this bit and keeps the texture records, 1 does
// not.
constexpr uint32_t kReadKeepTextures = 0x2;
constexpr size_t kMaxLodStem = 260;

// Changes ASCII letters only, whatever the locale, so other bytes of a name pass through. Index
// keys are stored in this form, so each lookup has to convert its name the same way.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

platform::gfx::ColorValue Colour(const CharaDescColour& c) { return {c.r, c.g, c.b, c.a}; }

void ApplyColours(dxLodMaterial& material, const CharaDescEntry& e) {
    material.material.diffuse = Colour(e.diffuse);
    material.material.ambient = Colour(e.ambient);
    material.material.specular = Colour(e.specular);
    material.material.emissive = Colour(e.emissive);
    material.material.power = e.power;
}

// Empty level slots are skipped, so fn can take its reference without a null check.
template <typename Fn>
void ForEachLod(dxModelPart& part, Fn&& fn) {
    for (uint32_t i = 0; i < kModelLodSlots; ++i)
        if (dxModelLod* lod = part.Lod(i)) fn(*lod);
}

}  // namespace

CCharaLoadParser& CCharaLoadParser::Client() {
    static CCharaLoadParser parser;
    return parser;
}

bool CCharaLoadParser::FindPackageFile(const std::string& name, int32_t* archive, int32_t* record) const {
    *archive = 0;
    *record = 0;
    if (name.empty()) return false;
    // The container lock is taken before mutex_. Keep that order wherever both are needed, as two
    // threads taking them in opposite orders can deadlock. A caller must not hold mutex_ here,
    // because std::mutex is not recursive.
    LockKeeper_Container lock;
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = index_.find(Upper(name));
    if (it == index_.end()) return false;
    *archive = it->second.archive;
    *record = it->second.record;
    return true;
}

void CCharaLoadParser::ForgetDescriptions(int32_t archive) {
    if (archive == -1) {
        descriptions_.clear();
        return;
    }
    // The map key is (archive, record), so first.first is the archive. A load still using a
    // dropped description keeps it alive through its own shared_ptr.
    std::erase_if(descriptions_, [archive](const auto& entry) { return entry.first.first == archive; });
}

bool CCharaLoadParser::PrimeFromIndex(int32_t archive) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Descriptions are keyed by record number, so ones decoded earlier must go before the names
    // are entered again, or a load could get the old content.
    ForgetDescriptions(archive);
    if (archive == -1) index_.clear();
    WriteClientLog(u"\n\n>>>パッケージデータチェック開始\n", 1, 0);
    const int32_t first = archive == -1 ? 0 : archive;
    const int32_t last = archive == -1 ? kArchiveCount - 1 : archive;
    // For -1 the ids run upward and each assignment overwrites the last: a name in archives 2 and
    // 5 ends up pointing at 5. An archive that is not there is skipped.
    for (int32_t id = first; id <= last; ++id) {
        const ArchiveIndex* index = GetArchive(id);
        if (index == nullptr) continue;
        for (const auto& [name, record] : index->NameMap()) index_[Upper(name)] = Entry{id, record};
    }
    WriteClientLog(u">>>パッケージデータチェック終了\n\n", 1, 0);
    return false;
}

void CCharaLoadParser::ClearCache(int32_t archive) {
    std::lock_guard<std::mutex> guard(mutex_);
    ForgetDescriptions(archive);
    if (archive == -1) {
        index_.clear();
        return;
    }
    // Goes by the archive each name resolves to, so names pointing at another archive stay.
    std::erase_if(index_, [archive](const auto& entry) { return entry.second.archive == archive; });
}

std::shared_ptr<const CharaDescRecord> CCharaLoadParser::FindDescription(const std::string& fileName,
                                                                         int32_t archive, int32_t record) {
    const std::pair<int32_t, int32_t> key{archive, record};
    {
        // The lock covers only the lookup. Reading and decoding run without it, so other threads
        // can go on using the index meanwhile.
        std::lock_guard<std::mutex> guard(mutex_);
        const auto it = descriptions_.find(key);
        if (it != descriptions_.end()) return it->second;
    }
    const std::vector<uint8_t> bytes = ReadPackageRecord(archive, record, true);
    std::string error;
    std::optional<CharaDescRecord> parsed = ParseCharaDescRecord(bytes.data(), bytes.size(), &error);
    // A failure is not stored, so the next request for this record reads it and logs the reason
    // again.
    if (!parsed) {
        WriteClientLogF(1, 0, "model description %s dropped: %s\n", fileName.c_str(), error.c_str());
        return nullptr;
    }
    auto desc = std::make_shared<const CharaDescRecord>(std::move(*parsed));
    std::lock_guard<std::mutex> guard(mutex_);
    // A load on another thread may have decoded it meanwhile: one copy stays.
    return descriptions_.try_emplace(key, std::move(desc)).first->second;
}

size_t CCharaLoadParser::DescriptionCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return descriptions_.size();
}

size_t CCharaLoadParser::IndexSize() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return index_.size();
}

// Returns a copy, which the caller can walk without the lock while loads add more names.
std::set<std::string> CCharaLoadParser::ToonContextNames() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return toonContexts_;
}

std::vector<uint8_t> CCharaLoadParser::ReadPackageFile(const std::string& name, bool keep) const {
    int32_t archive = 0;
    int32_t record = 0;
    if (!FindPackageFile(name, &archive, &record)) return {};
    return ReadPackageRecord(archive, record, keep);
}

std::vector<uint8_t> CCharaLoadParser::ReadPackageRecord(int32_t archive, int32_t record, bool keep) const {
    // Held until the bytes are copied into the vector. A missing record and one of zero length
    // both come back empty, and callers treat both as not found.
    LockKeeper_Load lock;
    uint32_t size = 0;
    const ArchiveBlock block = ReadArchiveRecord(archive, record, &size, keep);
    if (!block) return {};
    return std::vector<uint8_t>(block.get(), block.get() + size);
}

bool CCharaLoadParser::ApplyGeometry(dxModel* model, const std::string& name) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr) return false;
    bool cached = false;
    {
        // The cache lock covers just the lookup, and only a yes or no leaves the block. If the
        // clone by name then fails, the file is read and the clone is tried again with its bytes.
        dxCacheLockKeeper lock(kCacheLock0);
        cached = wrapper->modelCache.Find(name) != nullptr;
    }
    const dxGeometryOptions options{3};
    if (cached && wrapper->modelCache.CloneInto(*model, name, nullptr, 0, options)) return true;
    const std::vector<uint8_t> bytes = ReadPackageFile(name, false);
    if (bytes.empty()) return false;  // the model keeps what it had
    return wrapper->modelCache.CloneInto(*model, name, bytes.data(), bytes.size(), options);
}

void CCharaLoadParser::ApplyContext(dxLodMaterial& material, const std::string& name) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr) return;
    dxHContextCache context = wrapper->contextCache.Find(name);
    if (context.Get() == nullptr) {
        // The file is read before the container lock is taken, so the lock is held only while the
        // context is created. On failure the material keeps the context it had.
        const std::vector<uint8_t> bytes = ReadPackageFile(name, false);
        if (bytes.empty()) return;
        LockKeeper_Container lock;
        context = wrapper->contextCache.LoadFromMemory(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (context.Get() == nullptr) return;
    }
    material.SetContext(context, name);
}

void CCharaLoadParser::ApplyTexture(dxLodMaterial& material, uint32_t stage, const std::string& name, bool keep) {
    const std::vector<uint8_t> bytes = ReadPackageFile(name, keep);
    if (bytes.empty()) return;
    LockKeeper_Container lock;
    material.SetTextureFromMemory(stage, name, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool CCharaLoadParser::LoadModelDesc(dxModel* model, const std::string& fileName, bool loadMotion, int32_t readFlags,
                                     int32_t, bool testTextures) {
    if (model == nullptr || fileName.empty()) return false;
    int32_t archive = 0;
    int32_t record = 0;
    // An unknown name clears the model before the text reader fills it. A known record that fails
    // to decode returns further down with the model untouched.
    if (!FindPackageFile(fileName, &archive, &record)) {
        model->Clear();
        return model->LoadDescriptionFile(fileName);
    }
    const std::shared_ptr<const CharaDescRecord> desc = FindDescription(fileName, archive, record);
    if (!desc) return false;
    // The result is not checked here; what counts is whether the model has parts afterwards.
    ApplyGeometry(model, desc->model);
    if (model->parts.empty()) return false;
    if (loadMotion && model->IsSkinned()) model->channels[0].flags = 3;
    // Null for a model that is not a CBaseModel. Such a model still gets its materials, but no
    // effect number, texture swaps or effect.
    auto* game = dynamic_cast<CBaseModel*>(model);
    if (game != nullptr) game->effectNumber = desc->effectNumber;
    for (const CharaDescEntry& e : desc->entries) {
        // Entries are matched to parts by mesh name, not by position, and an entry without a part
        // is skipped.
        dxModelPart* part = model->FindPart(e.mesh);
        if (part == nullptr) continue;
        if (!e.visible) part->flags |= dxModelPart::kHidden;
        std::string context = Upper(e.context);
        // A toon description without a context gets one by model kind. Without toon the name stays
        // empty, which selects the default context below.
        if (context.empty() && desc->IsToon()) context = model->IsSkinned() ? "BLEND_TOON.CT" : "RIGID_TOON.CT";
        if (!context.empty() && desc->IsToon()) {
            // This lock must end with its block: ApplyContext can reach FindPackageFile, which
            // locks mutex_ again and would deadlock.
            std::lock_guard<std::mutex> guard(mutex_);
            toonContexts_.insert(context);
        }
        ForEachLod(*part, [&](dxModelLod& lod) {
            if (context.empty()) lod.material.SetDefaultContext();
            else ApplyContext(lod.material, context);
            for (uint32_t t = 0; t < 4; ++t) {
                if (e.textures[t].empty()) continue;
                // The test texture replaces only stages that name a texture; empty stages were
                // skipped above.
                ApplyTexture(lod.material, t, testTextures ? "test.tga" : e.textures[t],
                             (readFlags & kReadKeepTextures) != 0);
            }
            ApplyColours(lod.material, e);
        });
        // A typed texture stage is filled when drawn (a ring's emblem, a
        // map object's changed texture), by the mesh's name and the stage.
        if (game != nullptr) {
            for (uint32_t t = 0; t < 4; ++t) {
                if (!e.extraTextureTypes[t].empty())
                    game->SetTextureSwap(e.mesh.c_str(), t, e.extraTextureTypes[t].c_str());
            }
        }
    }
    if (desc->effectNumber != 0 && game != nullptr) game->AttachModelEffect();
    return true;
}

bool CCharaLoadParser::LoadModel(dxModel* model, const std::string& fileName, bool loadMotion, int32_t readFlags,
                                 int32_t firstMeshId, bool testTextures) {
    if (!LoadModelDesc(model, fileName, loadMotion, readFlags, firstMeshId, testTextures)) return false;
    // The stem ends at the first dot: "body.TXT" leads to "body_lod1.TXT" and "body_lod2.TXT".
    // With no dot, a leading dot or a stem over 260 characters, the model stays as loaded, which
    // still counts as success.
    const size_t dot = fileName.find('.');
    if (dot == std::string::npos || dot == 0 || dot > kMaxLodStem) return true;
    const std::string stem = fileName.substr(0, dot);
    for (uint32_t level = 1; level <= 2; ++level) {
        const std::string lodName = stem + "_lod" + std::to_string(level) + ".TXT";
        int32_t archive = 0;
        int32_t record = 0;
        // Checked here because LoadModelDesc would hand an unknown name to the text reader, while
        // a missing detail level is normal.
        if (!FindPackageFile(lodName, &archive, &record)) continue;
        CToonModel detail;
        if (!LoadModelDesc(&detail, lodName, false, 0, firstMeshId, testTextures)) continue;
        // The description may have attached an effect to this temporary model, which is needed
        // only for its meshes.
        detail.DetachEffect();
        // Parts pair up by index. With 3 detail parts and 5 model parts, 0 to 2 receive copies of
        // the detail's level 0, and 3 and 4 get a level created with the same switch distance. If
        // no copy succeeds, no level is created.
        const size_t shared = std::min(detail.parts.size(), model->parts.size());
        bool any = false;
        for (size_t i = 0; i < shared; ++i) {
            const dxModelLod* source = detail.parts[i]->Lod(0);
            if (source == nullptr || !model->parts[i]->CopyLodRemapped(level, *source)) continue;
            model->parts[i]->Lod(level)->switchDistance = LodDistance(static_cast<int32_t>(level));
            any = true;
        }
        if (!any) continue;
        for (size_t i = shared; i < model->parts.size(); ++i)
            model->parts[i]->CreateLod(level)->switchDistance = LodDistance(static_cast<int32_t>(level));
    }
    return true;
}

bool CCharaLoadParser::LoadMotion(const std::string& name, dxModel* model, float blendMs, bool keep) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (model == nullptr || wrapper == nullptr || name.empty()) return false;
    // The full file name is also the cache key, so a motion already cached is used without reading
    // the archive.
    const std::string file = name + ".MRB";
    dxMHMotionCache motion = wrapper->motionCache.Find(file);
    if (motion.Get() == nullptr) {
        const std::vector<uint8_t> bytes = ReadPackageFile(file, keep);
        if (bytes.empty()) return false;
        LockKeeper_Container lock;
        motion = wrapper->motionCache.LoadFromMemory(file, bytes.data(), bytes.size());
        if (motion.Get() == nullptr) return false;
    }
    return model->SetChannelMotion(0, motion, blendMs);
}

// Any level other than 2 gives the slot of level 1. LoadModel copies the value into each part, so
// a table read later does not change models already loaded.
float& CCharaLoadParser::LodDistance(int32_t level) {
    static float distances[2] = {5000.0f, 10000.0f};
    return distances[level == 2 ? 1 : 0];
}

bool CCharaLoadParser::LoadLodTable() {
    LockKeeper_LoadAndContainer lock;
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kTableArchive, "lod.csv", &size);
    if (!block) return false;
    ParseLodTable(std::string_view(reinterpret_cast<const char*>(block.get()), size));
    return true;
}

void CCharaLoadParser::ParseLodTable(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos || comma == 0) continue;
        const std::string level = line.substr(0, comma);
        // For "1,3000,x" the commas are at 1 and 6, so 6 - 1 - 1 = 4 characters give "3000".
        // Without a second comma the count is huge and substr stops at the end of the line.
        const std::string distance = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
        // Skips heading rows. The cast is needed because isdigit is undefined for negative char
        // values.
        if (distance.empty() || !std::isdigit(static_cast<unsigned char>(level[0]))) continue;
        const int32_t n = std::atoi(level.c_str());
        if (n == 1 || n == 2) LodDistance(n) = static_cast<float>(std::atof(distance.c_str()));
    }
}
