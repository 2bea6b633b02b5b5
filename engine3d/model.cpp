/*
 * Fills a model from geometry, description and material files, keeps its world matrix and
 * collision boxes current, and answers ray and point queries against those boxes. The description
 * loader reads a text, loads the geometry it names through the same path as a direct geometry
 * load, then applies colours, textures, contexts and visibility to the parts by name. Each update
 * builds the world matrix first, because the box matrices and the animation step both read it. The
 * hit tests use the world-to-box matrices left by the last update, so a model moved since then is
 * tested where it used to be. Texture and motion setters share two templates that do the range
 * checks and leave the loading to a callable.
 */
#include "engine3d/model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/memory/cl_buffer.h"
#include "engine3d/attribute_file.h"
#include "engine3d/device_wrapper.h"

namespace {

// With no device wrapper the base is empty and the result starts with the backslash, so "a.txt"
// becomes "\a.txt".
std::string PathInBase(const std::string& name) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    return (wrapper ? wrapper->basePath : std::string()) + "\\" + name;
}

platform::gfx::ColorValue ColourOf(const dxAttribute::Vector4& v) { return {v[0], v[1], v[2], v[3]}; }
dxAttribute::Vector4 VectorOf(const platform::gfx::ColorValue& c) { return {c.r, c.g, c.b, c.a}; }

// Stage 2 gives "Tex2". The buffer holds the prefix, up to four digits and the terminator;
// snprintf would cut a longer number instead of overrunning. Reading and saving both build their
// keys here, so the two stay in step.
std::string StageKey(uint32_t stage) {
    char key[8];
    std::snprintf(key, sizeof key, "Tex%u", stage);
    return key;
}

// The attribute when present with that kind.
const dxAttribute* Typed(const dxAttributeGroup& group, std::string_view key, dxAttribute::Kind kind) {
    // A key present with another kind counts as absent, so callers can use the typed getter
    // without a further check.
    const dxAttribute* a = group.FindAttribute(key);
    return a != nullptr && a->GetKind() == kind ? a : nullptr;
}

// A key that is missing or of the wrong kind leaves its material value as it was, so a file may
// override just some of the colours.
void ReadColours(const dxAttributeGroup& group, platform::gfx::Material& m) {
    const std::pair<const char*, platform::gfx::ColorValue*> colours[] = {
        {"Ambient", &m.ambient}, {"Diffuse", &m.diffuse}, {"Emissive", &m.emissive}, {"Specular", &m.specular}};
    for (const auto& [key, target] : colours)
        if (const dxAttribute* a = Typed(group, key, dxAttribute::Kind::Vector)) *target = ColourOf(a->GetVector());
    if (const dxAttribute* a = Typed(group, "Power", dxAttribute::Kind::Float)) m.power = a->GetFloat();
}

// Takes box space to model space: the axes become the rotation rows and the centre the
// translation. The size is left out on purpose, so box space keeps the lengths of the model and
// the tests compare against half sizes instead of a unit cube.
Matrix4 BoxLocalMatrix(const dxOrientedBox& box) {
    Matrix4 local;
    for (int r = 0; r < 3; ++r) {
        local.m[r][0] = box.axis[r].x;
        local.m[r][1] = box.axis[r].y;
        local.m[r][2] = box.axis[r].z;
        local.m[r][3] = 0.0f;
    }
    local.m[3][0] = box.centre.x;
    local.m[3][1] = box.centre.y;
    local.m[3][2] = box.centre.z;
    local.m[3][3] = 1.0f;
    return local;
}

// The fourth column is ignored and there is no divide by w, so this suits affine matrices and not
// projections.
Vector3 TransformPoint(const Vector3& p, const Matrix4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Leaves out the translation row, as a direction must turn and scale with the matrix but not move
// with it.
Vector3 TransformVector(const Vector3& v, const Matrix4& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// Visits the filled level slots of each part, in part order, and skips the empty ones. The parts
// themselves must not be null.
template <typename Visit>
void ForEachLod(const std::vector<std::unique_ptr<dxModelPart>>& parts, Visit&& visit) {
    for (const auto& part : parts)
        for (uint32_t i = 0; i < kModelLodSlots; ++i)
            if (dxModelLod* lod = part->Lod(i)) visit(*lod);
}

}  // namespace

dxModel::dxModel() = default;

// The qualified name spells out that this class's Clear runs: by now a derived part of the object
// is already destroyed, and its override could not run.
dxModel::~dxModel() { dxModel::Clear(); }

// Parts go first, one at a time from the last, while the skeleton still has its bones, because a
// dying batch lowers the bone counts there.
void dxModel::Clear() {
    while (!parts.empty()) parts.pop_back();
    // The skeleton holds pointers to the poses of its bound channels, so each channel is unbound
    // before its clip is reset; the other order would leave the skeleton pointing at released
    // poses.
    for (uint32_t c = 0; c < kMotionChannels; ++c) {
        skeleton.UnbindChannel(c);
        channels[c].Reset();
    }
    skeleton.Clear();
    collisionBoxes.clear();
    collisionTriangles.clear();
    local = decomposed = BoneTransform{};
    world = Matrix4{};
    Detach();
    flags = 0;
    name.clear();
}

bool dxModel::LoadGeometry(const std::string& fileName, const uint8_t* data, size_t size) {
    return LoadGeometryWith(fileName, data, size, dxGeometryOptions{});
}

// Loads only into a model without parts; otherwise it returns false and changes nothing. Any later
// failure, be it null data, an unknown file type or a loader error, clears the whole model,
// including its local transform and parent link, so no half-filled model remains.
bool dxModel::LoadGeometryWith(const std::string& fileName, const uint8_t* data, size_t size,
                               const dxGeometryOptions& options) {
    if (!parts.empty()) return false;
    dxGeometryLoader loader = GeometryLoaderFor(fileName);
    if (data == nullptr || loader == nullptr ||
        !loader(fileName, std::span<const uint8_t>(data, size), *this, options, nullptr)) {
        Clear();
        return false;
    }
    // The loader has filled the parts by now; every level gets the default context here, so a
    // model without a description still has one assigned.
    ForEachLod(parts, [](dxModelLod& lod) { lod.material.SetDefaultContext(); });
    name = fileName;
    return true;
}

bool dxModel::LoadGeometryFile(const std::string& fileName) {
    // Tested before the read as well, so a filled model does not cost a file access that
    // LoadGeometryWith would then refuse.
    if (!parts.empty()) return false;
    cl::clBuffer file;
    if (!ReadDataFile(fileName, file)) return false;
    return LoadGeometry(fileName, file.Storage(), file.Size());
}

// Empty hooks for derived classes to override; the base model needs no work around a pass.
void dxModel::BeginPass(const dxModelLod&, dxLodMaterial&, const dxContextPasses&, uint32_t) {}
void dxModel::EndPass(const dxModelLod&, dxLodMaterial&, const dxContextPasses&, uint32_t) {}

// An attached model applies its local transform first and the parent's bone second, so the local
// offset is measured in the bone's frame. The bone is read as the parent's skeleton holds it now,
// so update the parent before its children or they follow its earlier pose.
void dxModel::UpdateWorldMatrix() {
    const Matrix4 localMatrix = ComposeTransform(local);
    if (parent != nullptr && !parentBone.empty()) {
        Matrix4 bone;
        // The bone can vanish after attaching, for instance when the parent is cleared; the child
        // then uses the default matrix instead of an unset one.
        if (!parent->skeleton.GetAttachPointMatrix(parentBone, &bone)) bone = Matrix4{};
        world = Multiply(localMatrix, bone);
    } else {
        world = localMatrix;
    }
    decomposed = DecomposeMatrix(world);
}

// The inverse world matrix takes a world point to model space and fromModel takes it on into the
// box. With the model moved by (10, 0, 0) and an unrotated box centred at (1, 0, 0), the world
// point (11, 0, 0) becomes (1, 0, 0) and then (0, 0, 0), the box's middle.
void dxModel::UpdateCollisionBoxes() {
    if (collisionBoxes.empty()) return;
    Matrix4 inverse;
    if (!AffineInverse(&inverse, world)) return;  // a flattened model keeps its last boxes
    for (dxCollisionBox& box : collisionBoxes) box.fromWorld = Multiply(inverse, box.fromModel);
}

// Passes the model itself as the event sink, so motion events arrive at OnMotionEvent.
void dxModel::Animate(float seconds, bool updateBones, bool fireEvents) {
    AnimateChannels(channels, skeleton, world, seconds, updateBones, fireEvents, this);
}

// The order matters: the boxes invert the world matrix and the animation receives it, so it has to
// be rebuilt before both.
void dxModel::Update(float seconds, bool updateBones, bool fireEvents) {
    UpdateWorldMatrix();
    UpdateCollisionBoxes();
    Animate(seconds, updateBones, fireEvents);
}

// Only records the link; the child moves at its own next UpdateWorldMatrix. The child keeps a
// plain pointer to this model, so it must be detached before this model is destroyed. Attaching
// again replaces the earlier link.
bool dxModel::AttachChild(const std::string& boneName, dxModel* child) {
    if (child == nullptr || child == this || skeleton.FindAttachPoint(boneName) == nullptr) return false;
    child->parent = this;
    child->parentBone = boneName;
    return true;
}

// The world matrix keeps its last value until the next update, which then uses the local transform
// alone.
void dxModel::Detach() {
    parent = nullptr;
    parentBone.clear();
}

// The common guard of the texture setters: a part or level out of range, or an empty level slot,
// gives false without calling load. Otherwise the result is that of load. The stage is passed on
// unchecked to the material.
template <typename Load>
bool dxModel::SetTextureWith(uint32_t part, uint32_t lod, Load&& load) {
    if (part >= parts.size() || lod >= kModelLodSlots) return false;
    dxModelLod* level = parts[part]->Lod(lod);
    return level != nullptr && load(level->material);
}

bool dxModel::SetTextureFromMemory(uint32_t part, uint32_t lod, uint32_t stage, const std::string& texture,
                                   const uint8_t* data, uint32_t size) {
    return SetTextureWith(part, lod, [&](dxLodMaterial& m) { return m.SetTextureFromMemory(stage, texture, data, size); });
}

bool dxModel::SetTexture(uint32_t part, uint32_t lod, uint32_t stage, const std::string& texture) {
    return SetTextureWith(part, lod, [&](dxLodMaterial& m) { return m.SetTextureFromFile(stage, texture); });
}

bool dxModel::ReloadTexture(uint32_t part, uint32_t lod, uint32_t stage, const std::string& texture) {
    return SetTextureWith(part, lod, [&](dxLodMaterial& m) { return m.ReloadTexture(stage, texture); });
}

bool dxModel::SetChannelMotion(uint32_t channel, const dxMHMotionCache& handle, float blendTime) {
    if (channel >= kMotionChannels) return false;
    // The leading :: selects the free function; without it the member of the same name would hide
    // it.
    return ::SetChannelMotion(channels[channel], skeleton, channel, handle, blendTime);
}

bool dxModel::SetChannelMotionBlend(uint32_t channel, const dxMHMotionCache& handle, bool blend) {
    if (channel >= kMotionChannels) return false;
    return ::SetChannelMotionBlend(channels[channel], skeleton, channel, handle, blend);
}

// Obtains a clip through get and hands it to a channel. The flag timed decides which argument
// counts: blendTime when true, blend when false, the other being ignored. The channel is checked
// before the cache is asked, so a bad index loads nothing, and an empty handle leaves the
// channel's present motion running.
template <typename Get>
bool dxModel::SetMotionWith(uint32_t channel, Get&& get, bool blend, float blendTime, bool timed) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (channel >= kMotionChannels || wrapper == nullptr) return false;
    const dxMHMotionCache handle = get(wrapper->motionCache);
    if (!handle.Get()) return false;
    return timed ? SetChannelMotion(channel, handle, blendTime) : SetChannelMotionBlend(channel, handle, blend);
}

bool dxModel::SetMotionFromMemory(uint32_t channel, const std::string& motion, const uint8_t* data, size_t size,
                                  bool blend) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.LoadFromMemory(motion, data, size); }, blend, 0, false);
}

bool dxModel::SetMotionFromMemoryTimed(uint32_t channel, const std::string& motion, const uint8_t* data, size_t size,
                                       float blendTime) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.LoadFromMemory(motion, data, size); }, false,
                         blendTime, true);
}

bool dxModel::SetMotion(uint32_t channel, const std::string& motion, bool blend) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.Load(motion); }, blend, 0, false);
}

bool dxModel::SetMotionTimed(uint32_t channel, const std::string& motion, float blendTime) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.Load(motion); }, false, blendTime, true);
}

bool dxModel::ReloadMotion(uint32_t channel, const std::string& motion, bool blend) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.Reload(motion); }, blend, 0, false);
}

bool dxModel::ReloadMotionTimed(uint32_t channel, const std::string& motion, float blendTime) {
    return SetMotionWith(channel, [&](dxMotionCache& c) { return c.Reload(motion); }, false, blendTime, true);
}

// Events are dropped here; a derived class overrides this to react to them.
void dxModel::OnMotionEvent(float, const std::string&) {}

// Everything that can be checked in the text is checked before Clear, so an unreadable description
// leaves the current model intact. From Clear on the old model is gone, and a geometry file that
// fails to load leaves it empty.
bool dxModel::LoadDescription(const uint8_t* data, size_t size) {
    dxAttributeFile file;
    if (data == nullptr || !file.Parse(reinterpret_cast<const char*>(data), size)) return false;
    const dxAttributeGroup* model = file.FindGroup("Model");
    const dxAttribute* geometry = model ? Typed(*model, "Model", dxAttribute::Kind::String) : nullptr;
    if (geometry == nullptr) return false;
    const std::string geometryName = geometry->GetString();
    Clear();
    if (!LoadGeometryFile(geometryName)) return false;
    // The motion is optional and goes to channel 0; its result is not looked at, so a missing clip
    // does not fail the load.
    if (const dxAttribute* motion = Typed(*model, "Animation", dxAttribute::Kind::String))
        SetMotion(0, motion->GetString(), false);
    return ApplyDescription(file, false);
}

// Matches parts to groups by part name and touches only level 0. A description sets textures,
// context and visibility; a material file reloads textures and context and leaves visibility
// alone. Parts without a group, and stages without a key, keep what they have. Failed texture
// loads are not reported, and the result is true in every case.
bool dxModel::ApplyDescription(const dxAttributeFile& file, bool materialFile) {
    for (uint32_t p = 0; p < parts.size(); ++p) {
        dxModelPart& part = *parts[p];
        dxModelLod* lod = part.Lod(0);
        const dxAttributeGroup* group = lod ? file.FindGroup(part.name) : nullptr;
        if (group == nullptr) continue;
        ReadColours(*group, lod->material.material);
        for (uint32_t stage = 0; stage < kLodMaterialStages; ++stage) {
            const dxAttribute* texture = Typed(*group, StageKey(stage), dxAttribute::Kind::String);
            if (texture == nullptr) continue;
            if (materialFile) {
                ReloadTexture(p, 0, stage, texture->GetString());
            } else {
                SetTexture(p, 0, stage, texture->GetString());
            }
        }
        const dxAttribute* context = Typed(*group, "Context", dxAttribute::Kind::String);
        // Here a missing context means no change, whereas a description without one falls back to
        // the default below.
        if (materialFile) {
            if (context != nullptr) lod->material.ReloadContext(context->GetString());
            continue;
        }
        // Covers both a missing key and a context that fails to load, so the level ends up with
        // the default context in either case.
        if (context == nullptr || !lod->material.SetContextFromFile(context->GetString(), false))
            lod->material.SetDefaultContext();
        // Zero hides the part and any other number shows it; without the key the flag stays as it
        // was.
        if (const dxAttribute* visible = Typed(*group, "Visible", dxAttribute::Kind::Int)) {
            if (visible->GetInt() == 0) {
                part.flags |= dxModelPart::kHidden;
            } else {
                part.flags &= ~dxModelPart::kHidden;
            }
        }
    }
    return true;
}

bool dxModel::LoadDescriptionFile(const std::string& fileName) {
    cl::clBuffer file;
    if (!ReadDataFile(fileName, file)) return false;
    return LoadDescription(file.Storage(), file.Size());
}

bool dxModel::LoadMaterialFile(const std::string& fileName) {
    // Read like every other data file, so the name's case does not matter.
    cl::clBuffer bytes;
    if (!ReadDataFile(fileName, bytes)) return false;
    dxAttributeFile file;
    const char* text = reinterpret_cast<const char*>(bytes.Storage());
    // An empty file may have no storage, hence the empty text in place of a null pointer. The
    // "Model" group has to be present, but the geometry name in it is not read, as the parts are
    // already loaded.
    if (!file.Parse(text ? text : "", bytes.Size()) || file.FindGroup("Model") == nullptr) return false;
    return ApplyDescription(file, true);
}

// Writes level 0 of each part in the form ApplyDescription reads. The geometry name is taken from
// the vertex buffer of the first part's first batch, not from the model's own name, so a model
// without that batch cannot be saved.
bool dxModel::SaveDescription(const std::string& fileName) {
    if (parts.empty()) return false;
    const dxModelLod* first = parts[0]->Lod(0);
    const dxModelBatch* batch = first ? first->Batch(0) : nullptr;
    const dxVBCacheObj* vertices = batch ? batch->VertexBuffer().Get() : nullptr;
    if (vertices == nullptr) return false;
    dxAttributeFile file;
    dxAttributeGroup* model = file.FindOrAddGroup("Model");
    dxAttribute* geometry = model ? model->FindOrAddAttribute("Model") : nullptr;
    if (geometry == nullptr) return false;
    geometry->SetString(vertices->source);
    for (const auto& part : parts) {
        dxAttributeGroup* group = file.FindOrAddGroup(part->name);
        if (group == nullptr) return false;
        const dxModelLod* lod = part->Lod(0);
        // The part still keeps its group in the file, but an empty one.
        if (lod == nullptr) continue;
        const dxLodMaterial& m = lod->material;
        const std::pair<const char*, const platform::gfx::ColorValue*> colours[] = {
            {"Ambient", &m.material.ambient}, {"Diffuse", &m.material.diffuse},
            {"Emissive", &m.material.emissive}, {"Specular", &m.material.specular}};
        bool ok = true;
        // Adds the key and writes its value; one failed key keeps ok false for the rest of the
        // part, so a single check at the end is enough.
        const auto set = [&](std::string_view key, auto&& write) {
            dxAttribute* a = group->FindOrAddAttribute(key);
            ok = ok && a != nullptr;
            if (a != nullptr) write(*a);
        };
        for (const auto& entry : colours) {
            const platform::gfx::ColorValue& colour = *entry.second;
            set(entry.first, [&](dxAttribute& a) { a.SetVector(VectorOf(colour)); });
        }
        set("Power", [&](dxAttribute& a) { a.SetFloat(m.material.power); });
        for (uint32_t stage = 0; stage < kLodMaterialStages; ++stage) {
            const dxTexCacheObj* texture = m.textures[stage].Get();
            if (texture != nullptr) set(StageKey(stage), [&](dxAttribute& a) { a.SetString(texture->key); });
        }
        const dxContextCacheObj* context = m.context.Get();
        // The default context is left out because loading falls back to it anyway. Both names are
        // normalised first, so different spellings of the same resource name compare equal.
        if (context != nullptr && NormalizeResourceName(context->name) != NormalizeResourceName(kDefaultContextName))
            set("Context", [&](dxAttribute& a) { a.SetString(context->name); });
        set("Visible", [&](dxAttribute& a) { a.SetInt((part->flags & dxModelPart::kHidden) == 0 ? 1 : 0); });
        if (!ok) return false;
    }
    // The file is written only after the whole tree is built, so none of the failures above
    // touches an existing one.
    return file.Write(PathInBase(fileName));
}

void dxModel::SetPixelShaderConstants(uint32_t, const dxModelLod&, const dxLodMaterial&) {}

// Drops just the context handles and keeps textures and colours; RestoreContexts later refreshes
// the context of each level.
void dxModel::ReleaseContexts() {
    ForEachLod(parts, [](dxModelLod& lod) { lod.material.context.Release(); });
}

bool dxModel::RestoreContexts() {
    ForEachLod(parts, [](dxModelLod& lod) { lod.RefreshContext(); });
    return true;
}

// Names need not be unique: the first match in part order wins.
dxModelPart* dxModel::FindPart(std::string_view partName) const {
    for (const auto& part : parts)
        if (part != nullptr && part->name == partName) return part.get();
    return nullptr;
}

// The returned pointer is owned by parts and stays valid while the list grows, since only the
// owning pointers move. It ends with RemovePart or Clear.
dxModelPart* dxModel::AddPart(const std::string& partName) {
    auto part = std::make_unique<dxModelPart>(this);
    part->SetName(partName);
    parts.push_back(std::move(part));
    return parts.back().get();
}

// Compares addresses, not names; null or a part of another model is ignored. On a match the part
// is destroyed, so the caller's pointer must not be used again.
void dxModel::RemovePart(const dxModelPart* part) {
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == part; });
    if (it != parts.end()) parts.erase(it);
}

bool dxModel::AddPartCopy(const dxModelPart& source) {
    if (parts.empty()) return false;
    dxModelPart* part = AddPart(source.name);
    part->alpha = source.alpha;
    // Adds the source's flags to those the new part already has, where CopyFrom replaces them.
    part->flags |= source.flags;
    part->extra = source.extra;
    for (uint32_t i = 0; i < kModelLodSlots; ++i) {
        const dxModelLod* lod = source.Lod(i);
        // Empty levels stay empty. If one level cannot be matched to this skeleton the new part is
        // removed again, so the model is left with its former parts.
        if (lod != nullptr && !part->CopyLodRemapped(i, *lod)) {
            RemovePart(part);
            return false;
        }
    }
    return true;
}

void dxModel::CopyFrom(const dxModel& other) {
    // Without this test, Clear would wipe the source before anything was copied.
    if (&other == this) return;
    Clear();
    // The skeleton first: copied batches count their bones in it.
    skeleton.CopyFrom(other.skeleton);
    for (const auto& source : other.parts) {
        dxModelPart* part = AddPart(source->name);
        bool ok = true;
        for (uint32_t i = 0; i < kModelLodSlots && ok; ++i)
            if (const dxModelLod* lod = source->Lod(i)) ok = part->CopyLodFrom(i, *lod);
        // A failed level gives up the whole copy, so the caller finds either a full model or an
        // empty one.
        if (!ok) {
            Clear();
            return;
        }
        part->alpha = source->alpha;
        part->flags = source->flags;
        part->extra = source->extra;
        part->boxMin = source->boxMin;
        part->boxMax = source->boxMax;
    }
    collisionBoxes = other.collisionBoxes;
    collisionTriangles = other.collisionTriangles;
    local = other.local;
    decomposed = other.decomposed;
    world = other.world;
    // The copy hangs on the same bone of the same parent, which has to outlive it too.
    parent = other.parent;
    parentBone = other.parentBone;
    for (uint32_t c = 0; c < kMotionChannels; ++c) {
        channels[c].CopyFrom(other.channels[c]);
        // The copied skeleton still points at the other model's poses: bind
        // this model's own clips.
        RebindChannel(channels[c], skeleton, c);
    }
    flags = other.flags;
    name = other.name;
}

// Judges the whole model by the first batch of the first part's level 0; a bone palette there
// means skinned. A model without that batch counts as unskinned.
bool dxModel::IsSkinned() const {
    const dxModelLod* lod = parts.empty() ? nullptr : parts[0]->Lod(0);
    const dxModelBatch* batch = lod ? lod->Batch(0) : nullptr;
    return batch != nullptr && !batch->palette.empty();
}

// The size plays no part in the inverse; it fails only when the axes are zero or do not span
// space. Until the next UpdateCollisionBoxes, fromWorld equals fromModel, which fits only a model
// whose world matrix moves nothing.
void dxModel::AddCollisionBox(const dxOrientedBox& box, int32_t tag) {
    dxCollisionBox entry;
    entry.box = box;
    entry.tag = tag;
    if (!AffineInverse(&entry.fromModel, BoxLocalMatrix(box))) entry.fromModel = Matrix4{};  // a flat box has no inside
    entry.fromWorld = entry.fromModel;
    collisionBoxes.push_back(entry);
}

// Uses the present world matrix, while the hit tests use fromWorld from the last box update, so
// the two can differ in between. Scale shows up in the axes alone: a box of size 2 under a world
// scale of 3 comes back with size 2 and axes of length 3, an extent of 6.
bool dxModel::GetCollisionBox(uint32_t index, dxOrientedBox* out) const {
    if (index >= collisionBoxes.size() || out == nullptr) return false;
    const dxOrientedBox& box = collisionBoxes[index].box;
    const Matrix4 placed = Multiply(BoxLocalMatrix(box), world);
    out->centre = {placed.m[3][0], placed.m[3][1], placed.m[3][2]};
    for (int r = 0; r < 3; ++r) out->axis[r] = {placed.m[r][0], placed.m[r][1], placed.m[r][2]};
    out->size = box.size;
    return true;
}

bool dxModel::GetCollisionBoxBounds(uint32_t index, dxAABox* out) const {
    // The box goes to a local first, so out is written only on success.
    dxOrientedBox box;
    if (out == nullptr || !GetCollisionBox(index, &box)) return false;
    *out = box.BoundingBox();
    return true;
}

// A yes or no test that stops at the first box hit in stored order, which need not be the nearest.
// A model shrunk below 0.01 on all three axes is never hit; one small axis alone does not rule it
// out.
bool dxModel::IntersectRay(const dxRay& ray) const {
    const Vector3& s = decomposed.scale;
    if ((std::fabs(s.x) < 0.01f && std::fabs(s.y) < 0.01f && std::fabs(s.z) < 0.01f) || collisionBoxes.empty())
        return false;
    for (const dxCollisionBox& entry : collisionBoxes) {
        // The direction is not renormalised in box space, so distances along it keep the units of
        // the world ray.
        const dxRay inBox{TransformPoint(ray.origin, entry.fromWorld), TransformVector(ray.direction, entry.fromWorld)};
        // Box space has its origin at the box centre, so a size of (2, 4, 6) spans -1..1, -2..2
        // and -3..3.
        const Vector3 half = entry.box.size * 0.5f;
        dxRayHit hit;
        if (IntersectRayBoxEntry(inBox, {{-half.x, -half.y, -half.z}, half}, &hit)) return true;
    }
    return false;
}

// The margin is applied in box space and so scales with the model: with a world scale of 2 and
// unit box axes, a margin of 0.5 reaches 1.0 in the world. There is no test for a tiny scale here,
// unlike IntersectRay.
bool dxModel::ContainsPoint(const Vector3& point, float margin) const {
    for (const dxCollisionBox& entry : collisionBoxes)
        if (entry.box.ContainsLocalPoint(TransformPoint(point, entry.fromWorld), margin)) return true;
    return false;
}
