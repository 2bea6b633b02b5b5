/*
 * Loads and draws the ground of the current map, with its castle, garden and the small
 * floor-and-backdrop stages, and lays the shadow pass over it. Load fills part 0 with the terrain
 * and builds an octree over its meshes; Draw asks that octree for the visible parts, sorts them
 * into an opaque and a translucent queue and flushes the opaque one, which also feeds the shadow
 * pass. DrawTranslucent later flushes what Draw left in the other queue. When the device is lost
 * the models are released, but the terrain's name, the castle or garden type and the stages'
 * loaded flags remain for the restore.
 */
#include "field/ground_model.h"

#include <bit>
#include <cstring>

#include "services/device_formats.h"
#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_draw.h"
#include "engine3d/model_queries.h"
#include "engine3d/texture_file.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/map_env_record.h"
#include "field/map_tables.h"
#include "field/model_blend.h"
#include "platform/gfx/d3d_constants.h"
#include "services/settings/client_settings.h"

namespace {

constexpr ArchiveId kTextureArchive = 113;
constexpr const char* kShadowTextureName = "SHADOW.TGA";
constexpr const char* kStageFloor = "5005_01_09_00.txt";
constexpr const char* kStageBackdrop = "5004_00_00_01.txt";
// Half the side of the octree's cube, which reaches from -64000 to 64000 on each axis around the
// world origin.
constexpr float kOctreeExtent = 64000.0f;
constexpr int32_t kOctreeLevels = 4;
// White with alpha 0, so texels of the shadow target that nothing was drawn into are rejected by
// the alpha test.
constexpr uint32_t kShadowClearColour = 0x00FFFFFF;
// The player's option: a sky map's terrain textures get full mip chains.
constexpr uint32_t kSkyTerrainMipmapsOption = 0x40000;
// The kind bit that marks the effect the terrain's description attaches.
constexpr uint32_t kTerrainEffectKind = 0x80;

// The atlas textures made while it lives get full mip chains when the map
// is in the sky and the option is on; one level again after it.
class SkyTerrainMipmaps {
public:
    SkyTerrainMipmaps() {
        // Both the player's option and a map in the sky are needed; the field map must already
        // know the new map when this is built.
        const bool option = (GetClientSettings().block.SettingsFlags & kSkyTerrainMipmapsOption) != 0;
        SetAtlasMipmaps(option && CFieldMap::Instance().GetSkyFlag());
    }
    // Switches the mipmaps off rather than back to an earlier setting, so these scopes must not be
    // nested.
    ~SkyTerrainMipmaps() { SetAtlasMipmaps(false); }
    SkyTerrainMipmaps(const SkyTerrainMipmaps&) = delete;
    SkyTerrainMipmaps& operator=(const SkyTerrainMipmaps&) = delete;
};

// A plain pointer set through SetGroundModelInstance, null until then; it does not own the model.
CGroundModelForCli* g_groundModel = nullptr;

void GroundMaterialCallback(const dxContextPasses& passes, uint32_t passIndex, uint32_t count) {
    // The receiver states go in first so that they are in place when the standard callback handles
    // the same pass.
    CShadowedModel::ApplyShadowReceiverStates(passes[passIndex]);
    StandardModelDrawCallback(passes, passIndex, count);
}

void GroundShadowCallback(const dxContextPasses& passes, uint32_t passIndex, uint32_t) {
    CShadowedModel::ApplyShadowProjectorStates(passes[passIndex]);
}

// A part counts once its most detailed level exists; empty part slots are skipped.
bool HasMeshes(const dxModel& model) {
    for (const auto& part : model.parts) {
        if (part && part->lod[0]) return true;
    }
    return false;
}

// The tint is looked up by the field map's current map id, so that id must be set before the
// terrain is loaded.
void ApplyTints(CShadowedModel& terrain) {
    const CFieldMap& field = CFieldMap::Instance();
    field.Tables().ApplyAmbient(terrain, CMapTables::AmbientKey(field.GetCurrentMapId(), AmbientTarget::Ground));
}

// The effect the terrain's description attached keeps its kind and gains
// the terrain's bit. Under the manager's lock: the map load runs on the
// loading worker while the frame may be updating the effects.
void MarkTerrainEffect(const CShadowedModel& terrain) {
    if (terrain.effectInstanceId < 0) return;
    CEffectManager& manager = CEffectManager::Instance();
    vanta::vntScopedLock guard(manager.Lock());
    if (CEffect* effect = manager.FindEffect(terrain.effectInstanceId)) effect->kindFlags |= kTerrainEffectKind;
}

// A collision record of the terrain's geometry is an occluder quad: the
// triangle's three corners, the fourth corner in the record's last three
// words, and the triangle's plane.
dxOccluder OccluderOf(const dxCollisionTriangle& record) {
    dxOccluder occluder;
    // The record's tag is the fourth corner's z stored as raw bits. The cast reinterprets them
    // instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.0.
    occluder.corners = {record.a, record.b, record.c,
                        Vector3{record.extra[0], record.extra[1], std::bit_cast<float>(record.tag)}};
    occluder.plane = record.plane;
    return occluder;
}

Vector3 CurrentEye() { return GetMainCamera().GetViewRecord().position; }

}  // namespace

CGroundModelForCli* GetGroundModel() { return g_groundModel; }

CGroundModel::CGroundModel() {
    SetOwned(false);
    // Every slot gets a model for the whole life of the object. Releasing clears the models
    // without destroying them, which is why the other methods use the slots without a null test.
    for (auto& part : parts_) part = std::make_unique<CShadowedModel>();
    opaque_.Reserve(kOpaqueEntries);
    translucent_.Reserve(kTranslucentEntries);
}

CGroundModel::~CGroundModel() = default;

bool CGroundModel::RestoreDeviceObjects() { return RestoreTargets(); }

bool CGroundModel::InvalidateDeviceObjects() {
    ReleaseTargets();
    return true;
}

bool CGroundModel::DeleteDeviceObjects() { return InvalidateDeviceObjects(); }

// The base has no terrain of its own to load; the client's class supplies the loading.
bool CGroundModel::Load(const std::string&) { return false; }

void CGroundModel::Update(float seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto& part : parts_) {
        // Models that hold no parts, because nothing was loaded or they were released, are passed
        // over.
        if (!part->parts.empty()) part->Update(seconds, true, true);
    }
}

void CGroundModel::Draw() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Vector3 eye = CurrentEye();
    for (auto& part : parts_) {
        if (!part->parts.empty()) part->Draw(Length(part->decomposed.position - eye), nullptr);
    }
}

// Also forgets the name, so a later device restore does not bring the terrain back; ReleaseTargets
// keeps it for that purpose.
void CGroundModel::Clear() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ReleaseParts();
    name_.clear();
}

bool CGroundModel::RestoreTargets() {
    platform::gfx::Device* device = GetEngineDevice();
    // A negative kind marks a texture that has not been created, so a second call does not make
    // the target again.
    if (device != nullptr && shadowTarget_.kind < 0) {
        dxTextureDesc desc;
        desc.width = desc.height = kShadowTargetSize;
        desc.format = targetFormat_;
        desc.usage = platform::gfx::D3DUSAGE_RENDERTARGET;
        // Direct3D 9 render targets have to live in the default pool, whose contents do not
        // survive a device reset; hence the release and restore pair.
        desc.pool = platform::gfx::D3DPOOL_DEFAULT;
        if (shadowTarget_.Create(desc)) {
            std::shared_ptr<platform::gfx::Surface> savedTarget, savedDepth, level;
            // The present target and depth buffer are remembered and set again after the clear, or
            // the following drawing would go into the shadow texture.
            device->GetRenderTarget(&savedTarget);
            device->GetDepthStencilSurface(&savedDepth);
            if (shadowTarget_.GetTexture()->GetSurfaceLevel(0, &level) == platform::gfx::D3D_OK) {
                // Only colour is cleared, so no depth buffer is bound with the shadow surface.
                device->SetRenderTarget(level, nullptr);
                device->Clear({}, platform::gfx::D3DCLEAR_TARGET, kShadowClearColour, 1.0f, 0);
                device->SetRenderTarget(savedTarget, savedDepth);
            }
        }
    }
    if (shadowTexture_.kind < 0) LoadShadowTexture();
    CShadowedModel::SetShadowEnabled(1);
    CShadowedModel::SetShadowTexture(&shadowTarget_);
    std::string name;
    {
        // The name is copied under the lock and Load is called after it is released; Load takes
        // the lock itself and assigns name_ from its argument.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        name = name_;
    }
    if (!name.empty()) Load(name);
    return true;
}

void CGroundModel::ReleaseTargets() {
    ReleaseParts();
    // The shared pointer to the shadow target is withdrawn before the target is released, so that
    // models do not go on referring to a released texture.
    CShadowedModel::SetShadowTexture(nullptr);
    shadowTarget_.Release();
    shadowTexture_.Release();
}

void CGroundModel::ReleaseParts() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto& part : parts_) part->Clear();
}

// Takes an index from 0 to kParts - 1; the client's version takes an owner id instead.
CVyrBaseModel* CGroundModel::GetPart(int32_t index) {
    if (index < 0 || index >= kParts) return nullptr;
    return parts_[static_cast<size_t>(index)].get();
}

bool CGroundModel::LoadShadowTexture() {
    if (shadowTexture_.kind >= 0) return true;
    // Held from the archive read until the texture is made, since the bytes stay in the buffer
    // GetReadBuffer() returns and are not copied here.
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kTextureArchive, kShadowTextureName, &size)) return false;
    return LoadTextureWithLoader(shadowTexture_, GetReadBuffer(), size, TextureLoaderAtlas);
}

bool CGroundModel::HasTerrain() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return HasMeshes(*parts_[0]);
}

void CGroundModel::SetGroundDrawStates() {
    SetRenderStateCached(platform::gfx::D3DRS_MULTISAMPLEANTIALIAS, 0);
    SetRenderStateCached(platform::gfx::D3DRS_DITHERENABLE, 0);
    ApplyMapFog();
    const float fogEnd = MapEnvRecord::Instance().GetFogBlock().end;
    // Derived from the map's fog: an end of 10000 gives 9000 and 15000.
    SetCommonShaderConstants(0.9f * fogEnd, 1.5f * fogEnd);
}

// Leaves the queue filled on purpose: ShadowFlush runs next and picks its parts from the same
// entries.
void CGroundModel::FlushOpaque() {
    SetGroundDrawStates();
    SetModelBlendFlag(false);
    opaque_.flags = 0;
    opaque_.callback = GroundMaterialCallback;
    opaque_.Flush(nullptr);
}

// The shadow queue takes a subset of the opaque entries, so the same capacity is enough.
CGroundModelForCli::CGroundModelForCli() { shadowed_.Reserve(kOpaqueEntries); }

bool CGroundModelForCli::Load(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Kept before the load is tried, so even a terrain that failed is tried again at the next
    // device restore.
    name_ = name;
    CShadowedModel& terrain = *parts_[0];
    terrain.ownerId = kTerrainOwnerId;
    bool loaded = false;
    {
        // Lives for this one load, so textures made afterwards go back to a single level.
        const SkyTerrainMipmaps mipmaps;
        loaded = CCharaLoadParser::Client().LoadModel(&terrain, name, false, 0, 0, false);
    }
    // Emptied whether or not the load succeeded, since the octree holds raw pointers to the parts
    // of the terrain that was there before.
    octree_.Clear();
    octreeObjects_.clear();
    if (loaded) {
        ApplyTints(terrain);
        MarkTerrainEffect(terrain);
        // A step of 0 seconds runs one update without advancing time, before BuildOctree reads the
        // parts' boxes.
        terrain.Update(0.0f, true, false);
        if (HasMeshes(terrain)) BuildOctree();
    }
    return loaded;
}

// Enters each terrain part that has a mesh, with its box, then the occluder quads, and prunes once
// everything is in. If the octree cannot be created, no handles are stored and QueueVisibleParts
// finds nothing to draw.
void CGroundModelForCli::BuildOctree() {
    const dxAABox bounds{{-kOctreeExtent, -kOctreeExtent, -kOctreeExtent}, {kOctreeExtent, kOctreeExtent, kOctreeExtent}};
    if (!octree_.Create(bounds, kOctreeLevels)) return;
    for (const auto& part : parts_[0]->parts) {
        if (!part || !part->lod[0]) continue;
        dxHGOctObject handle;
        // The raw part pointer comes back as the first argument of the CollectVisible callback, so
        // the octree must be cleared whenever the terrain's parts are.
        octree_.Insert(handle, dxAABox{part->boxMin, part->boxMax}, part.get());
        octreeObjects_.push_back(std::move(handle));
    }
    for (const dxCollisionTriangle& record : parts_[0]->collisionTriangles) octree_.Occluders().push_back(OccluderOf(record));
    octree_.Prune();
}

std::vector<dxAABox> CGroundModelForCli::OctreeObjectBoxes() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<dxAABox> boxes;
    boxes.reserve(octreeObjects_.size());
    for (const dxHGOctObject& handle : octreeObjects_) {
        // A handle may have no object behind it; such handles add no box, so the result can be
        // shorter than the handle list.
        if (const dxGOctObject* object = handle.Get()) boxes.push_back(object->box);
    }
    return boxes;
}

void CGroundModelForCli::ReleaseParts() {
    // The base version locks the same mutex again, which works because it is recursive.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    CGroundModel::ReleaseParts();
    garden_.Release();
    castle_.Release();
    octreeObjects_.clear();
    octree_.Clear();
}

void CGroundModelForCli::Update(float seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    CGroundModel::Update(seconds);
    garden_.Update(seconds);
    castle_.Update(seconds);
}

CVyrBaseModel* CGroundModelForCli::GetPart(int32_t ownerId) {
    // Terrain owner ids count downwards: kTerrainOwnerId is part 0, one less is part 1, and so on
    // for kParts ids. Anything else is looked up in the garden first and then in the castle.
    if (ownerId <= kTerrainOwnerId && ownerId > kTerrainOwnerId - kParts) {
        return CGroundModel::GetPart(kTerrainOwnerId - ownerId);
    }
    if (CGardenModel* part = garden_.FindByOwnerId(ownerId)) return part;
    return castle_.FindByOwnerId(ownerId);
}

void CGroundModelForCli::LoadCastleAndGarden(int32_t type) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Remembered so that ReloadCastleAndGarden can load the same set after a device restore.
    setsType_ = type;
    if (type == 1) {
        garden_.loadMask = CGardenModelSet::kMaskAll;
        garden_.Load();
    } else if (type == 2) {
        castle_.loadMask = CCastleModelSet::kMaskAll;
        castle_.Load();
    } else {
        // Any type other than 1 and 2 releases both sets; loading one of them does not release the
        // other.
        garden_.Release();
        castle_.Release();
    }
}

void CGroundModelForCli::PlayGardenMotion(int32_t motion, bool loop) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    garden_.PlayMotion(motion, loop);
}

void CGroundModelForCli::ReloadCastleAndGarden() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Checked here because passing another type on would release the sets instead of leaving them
    // alone.
    if (setsType_ == 1 || setsType_ == 2) LoadCastleAndGarden(setsType_);
}

// Garden parts 7 and 11 and castle parts 1, 2, 4 and 5 go through the
// opaque queue by their levels of detail.
void CGroundModelForCli::QueueCastleAndGardenLods() {
    const Vector3 eye = CurrentEye();
    for (int32_t i : {7, 11}) {
        if (garden_.GetPart(i).HasGeometry()) AddLodPartsToDrawList(opaque_, eye, garden_.GetPart(i), false);
    }
    for (int32_t i : {1, 2, 4, 5}) {
        if (castle_.GetPart(i).HasGeometry()) AddLodPartsToDrawList(opaque_, eye, castle_.GetPart(i), false);
    }
}

// The other parts draw themselves.
void CGroundModelForCli::DrawCastleAndGardenParts() {
    const Vector3 eye = CurrentEye();
    const auto draw = [&eye](CCastleModel& part) {
        if (part.HasGeometry()) part.Draw(Length(part.decomposed.position - eye), nullptr);
    };
    // Together with QueueCastleAndGardenLods this covers garden parts 0 to 12 and castle parts 0
    // to 5 once each. A part moved between queue and direct drawing must change in both methods,
    // or it is drawn twice or not at all.
    for (int32_t i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12}) draw(garden_.GetPart(i));
    for (int32_t i : {0, 3}) draw(castle_.GetPart(i));
}

void CGroundModelForCli::QueueVisibleParts() {
    // Both queues are emptied before the early return, so a map without terrain leaves nothing
    // from the last frame for DrawTranslucent.
    opaque_.Clear();
    translucent_.Clear();
    if (octreeObjects_.empty()) return;
    struct Context {
        CGroundModelForCli* self;
        // One distance, from the eye to the terrain's origin, serves all parts, so they choose
        // their level of detail by the same measure.
        float distance;
    } context{this, Length(parts_[0]->decomposed.position - CurrentEye())};
    const CCamera& camera = GetMainCamera();
    octree_.CollectVisible(
        camera.GetViewRecord().frustum, camera.GetViewMatrix(),
        [](void* user, void* data) {
            const auto* part = static_cast<const dxModelPart*>(user);
            // The callback captures nothing; the queues and the distance reach it through this
            // pointer, which is valid because the context outlives the call.
            auto* c = static_cast<Context*>(data);
            if ((part->flags & dxModelPart::kHidden) != 0) return;
            const int32_t index = part->SelectLod(c->distance);
            // No level may suit the distance, and a chosen level may have no mesh; in both cases
            // the part is left out this frame.
            if (index < 0 || index > 2 || !part->lod[static_cast<size_t>(index)]) return;
            // Searching backwards from position 0 makes this a prefix test: "TR_WATER" is
            // translucent, "WATR_1" is not.
            const bool translucent = part->name.rfind("TR_", 0) == 0;
            (translucent ? c->self->translucent_ : c->self->opaque_).Add(part->lod[static_cast<size_t>(index)].get());
        },
        &context);
}

// Outside the projector's square the pass reads only the shadow texture's
// cleared border, which the alpha test throws away: the terrain's parts (boxed
// in world space) that lie wholly outside it are left out. The castle's,
// garden's and stages' levels, boxed in their own model space, all stay.
void CGroundModelForCli::QueueShadowedParts() {
    shadowed_.Clear();
    const dxModel* terrain = parts_[0].get();
    for (const dxRenderQueue::Entry& entry : opaque_.Entries()) {
        // An entry whose level has no part, or whose part belongs to another model, skips the box
        // test and stays in.
        const dxModelPart* part = entry.lod->Part();
        if (part != nullptr && part->model == terrain &&
            !CShadowedModel::IsBoxUnderShadowProjector(part->boxMin, part->boxMax)) {
            continue;
        }
        shadowed_.Add(entry.lod);
    }
}

void CGroundModelForCli::ShadowFlush() {
    shadowed_.Clear();
    dxModelWorld* world = GetModelWorld();
    // With shadows off, or without a target, the pass ends here with its queue already emptied.
    if (world == nullptr || !world->ShadowOptionOn() || shadowTarget_.kind < 0) return;
    QueueShadowedParts();
    shadowed_.callback = GroundShadowCallback;
    shadowed_.flags = dxRenderQueue::kNoTextureBinding | dxRenderQueue::kInsertionOrder;
    shadowed_.Flush(nullptr);
    // A fixed-function pass projected the texture from its view-space position.
    SetTextureStageStateCached(0, platform::gfx::D3DTSS_TEXCOORDINDEX, 0);
    SetTextureStageStateCached(0, platform::gfx::D3DTSS_TEXTURETRANSFORMFLAGS, 0);
}

void CGroundModelForCli::Draw() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (GetDeviceWrapper() == nullptr || !GetDeviceWrapper()->device) return;
    // Comes first because it clears the opaque queue; the castle and garden levels are then added
    // to it.
    QueueVisibleParts();
    QueueCastleAndGardenLods();
    FlushOpaque();
    // Follows FlushOpaque because the shadow is laid over ground already drawn.
    ShadowFlush();
    // These parts never enter the opaque queue, so the shadow pass above does not cover them.
    DrawCastleAndGardenParts();
}

// Draws what the last Draw collected, so it has to follow Draw in the same frame; nothing is
// collected here.
void CGroundModelForCli::DrawTranslucent() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (translucent_.Count() == 0) return;
    SetGroundDrawStates();
    SetModelBlendFlag(true);
    translucent_.flags = 0;
    translucent_.callback = GroundMaterialCallback;
    translucent_.Flush(nullptr);
    // Turned off again so that later model drawing does not inherit the blending.
    SetModelBlendFlag(false);
}

GroundStagePair& CGroundModelForCli::StageOf(Stage stage) { return stages_[static_cast<size_t>(stage)]; }

namespace {

// Both models are tried even if the first fails. One success marks the pair as loaded, so a half
// pair is drawn and restored, while the return value asks for both.
bool LoadPair(GroundStagePair& pair) {
    CCharaLoadParser& parser = CCharaLoadParser::Client();
    const bool floor = parser.LoadModel(&pair.floor, kStageFloor, false, 0, 0, false);
    const bool backdrop = parser.LoadModel(&pair.backdrop, kStageBackdrop, false, 0, 0, false);
    pair.loaded = floor || backdrop;
    return floor && backdrop;
}

// Leaves the show flags alone, so a pair loaded again appears as it was set before.
void ReleasePair(GroundStagePair& pair) {
    pair.floor.Clear();
    pair.backdrop.Clear();
    pair.loaded = false;
}

bool ValidShop(int32_t index) { return index >= 0 && index < CGroundModelForCli::kShopStages; }

}  // namespace

bool CGroundModelForCli::LoadStage(Stage stage) { return LoadPair(StageOf(stage)); }
void CGroundModelForCli::ReleaseStage(Stage stage) { ReleasePair(StageOf(stage)); }

void CGroundModelForCli::DrawPair(GroundStagePair& pair, bool shadowPass) {
    if (GetDeviceWrapper() == nullptr || !GetDeviceWrapper()->device) return;
    // Borrows the terrain's opaque queue and replaces its contents, which Draw rebuilds on each
    // call. The translucent queue is left as it is.
    opaque_.Clear();
    const Vector3 eye = CurrentEye();
    if (pair.show[0]) AddLodPartsToDrawList(opaque_, eye, pair.floor, false);
    if (pair.show[1]) AddLodPartsToDrawList(opaque_, eye, pair.backdrop, false);
    FlushOpaque();
    if (shadowPass) ShadowFlush();
}

void CGroundModelForCli::DrawStage(Stage stage) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Of the stages, the try-on stage alone gets the shadow pass; shop stages go without it.
    DrawPair(StageOf(stage), stage == Stage::TryOn);
}

bool CGroundModelForCli::LoadShopStage(int32_t index) {
    // An index out of range fails before the array is touched.
    return ValidShop(index) && LoadPair(shopStages_[static_cast<size_t>(index)]);
}

void CGroundModelForCli::ReleaseShopStage(int32_t index) {
    if (ValidShop(index)) ReleasePair(shopStages_[static_cast<size_t>(index)]);
}

void CGroundModelForCli::DrawShopStage(int32_t index) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (ValidShop(index)) DrawPair(shopStages_[static_cast<size_t>(index)], false);
}

void CGroundModelForCli::ShowShopStage(int32_t index) {
    if (ValidShop(index)) shopStages_[static_cast<size_t>(index)].show = {true, true};
}

// Slot 0 is the floor and slot 1 the backdrop, in the order DrawPair reads them; other slots and
// bad indices are ignored.
void CGroundModelForCli::SetShopStageFlag(bool value, int32_t index, int32_t which) {
    if (ValidShop(index) && (which == 0 || which == 1)) {
        shopStages_[static_cast<size_t>(index)].show[static_cast<size_t>(which)] = value;
    }
}

// Points into this object's own array, so it stays valid as long as the ground model; null for an
// index out of range.
const GroundStagePair* CGroundModelForCli::GetShopStage(int32_t index) const {
    return ValidShop(index) ? &shopStages_[static_cast<size_t>(index)] : nullptr;
}

bool CGroundModelForCli::RestoreDeviceObjects() {
    // No format fits without a Direct3D object.
    const platform::gfx::Format format = RenderTargetTextureFormatFor(GetBackBufferSurfaceDesc().format);
    // Has to be settled before RestoreTargets, which creates the shadow target in this format. An
    // unknown format keeps the former one.
    if (format != platform::gfx::D3DFMT_UNKNOWN) targetFormat_ = format;
    RestoreTargets();
    ReloadCastleAndGarden();
    for (GroundStagePair& pair : stages_) {
        // LoadPair sets the flag anew: a pair of which neither model loads is dropped here and not
        // tried at the next restore.
        if (pair.loaded) LoadPair(pair);
    }
    for (GroundStagePair& pair : shopStages_) {
        if (pair.loaded) LoadPair(pair);
    }
    return true;
}

bool CGroundModelForCli::InvalidateDeviceObjects() {
    ReleaseTargets();
    for (GroundStagePair& pair : stages_) {
        // ReleasePair resets the flag, so it is saved and put back; RestoreDeviceObjects uses it
        // to tell which pairs to load again.
        const bool keep = pair.loaded;
        ReleasePair(pair);
        pair.loaded = keep;
    }
    for (GroundStagePair& pair : shopStages_) {
        const bool keep = pair.loaded;
        ReleasePair(pair);
        pair.loaded = keep;
    }
    return true;
}

bool CGroundModelForCli::DeleteDeviceObjects() { return InvalidateDeviceObjects(); }

// Stores the pointer without taking ownership and without deleting the former model; whoever
// destroys the model must first set null or another one here.
void SetGroundModelInstance(CGroundModelForCli* model) { g_groundModel = model; }
