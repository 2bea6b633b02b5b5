/*
 * Keeps the free display objects of a map from file to screen. LoadFromMemory creates them without
 * models, either in the octree under a placeholder box or in the deferred list. Update collects
 * what the camera sees, loads missing models and refreshes the visibility and fade state. Draw
 * queues the opaque ones and sets faded ones aside for DrawTranslucent, which has to follow it.
 * The lists hold raw pointers to objects owned by objects_, so they must be emptied before the
 * objects go.
 */
#include "field/free_disp_manager.h"

#include <cmath>

#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/client_log.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_queries.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/map_render.h"
#include "field/scene_script.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/file_system.h"

namespace {

CFreeDispMngForCli* g_freeDisp = nullptr;

bool LoadClientModel(const std::string& file, CVyrBaseModel& model) {
    if (!CCharaLoadParser::Client().LoadModel(&model, file, true, 1, 0, false)) return false;
    const CFieldMap& field = CFieldMap::Instance();
    field.Tables().ApplyAmbient(model,
                                CMapTables::AmbientKey(field.GetCurrentMapId(), AmbientTarget::FreeDisplay));
    return true;
}

// Copied into each object when it is created, so a new loader does not reach objects that already
// exist.
CFreeDispObjCli::Loader g_loader = &LoadClientModel;

dxAABox BoxAround(const Vector3& p, float half) {
    return dxAABox{{p.x - half, p.y - half, p.z - half}, {p.x + half, p.y + half, p.z + half}};
}

}  // namespace

bool CFreeDispObjCli::Load() {
    const std::string file = name + ".TXT";
    if (loader_ == nullptr || !loader_(file, model)) {
        const std::string line = "failed load free obj[ " + file + " ]\n";
        WriteClientLog(std::u16string(line.begin(), line.end()).c_str(), 1, 0);
        return false;
    }
    // The placement from the file is put on the model after loading, and the zero-time update
    // follows it, because EnsureLoaded reads the model's bounds right after this returns.
    model.local.position = position;
    model.local.rotation = rotation;
    model.local.scale = scale;
    model.Update(0.0f, true, true);
    return true;
}

CFreeDispMngForCli::CFreeDispMngForCli() {
    SetOwned(false);
    renderQueue_.Reserve(CMapObjMngForCli::kQueueSize);
    RebuildOctree();
}

CFreeDispMngForCli::~CFreeDispMngForCli() {
    // Only the registered manager unregisters itself; destroying another one leaves the pointer
    // alone.
    if (g_freeDisp == this) g_freeDisp = nullptr;
    ClearAll();
}

void CFreeDispMngForCli::SetModelLoader(CFreeDispObjCli::Loader loader) {
    g_loader = loader != nullptr ? loader : &LoadClientModel;
}

CFreeDispMngForCli* CFreeDispMngForCli::Get() { return g_freeDisp; }
void CFreeDispMngForCli::Set(CFreeDispMngForCli* manager) { g_freeDisp = manager; }

bool CFreeDispMngForCli::RebuildOctree() {
    return octree_.Rebuild(CMapObjMngForCli::kWorldBox, CMapObjMngForCli::kOctreeLevels);
}

void CFreeDispMngForCli::ClearAll() {
    // These lists point into objects_ and would dangle if they outlived it.
    visible_.clear();
    translucent_.clear();
    deferred_.clear();
    for (auto& [id, object] : objects_) {
        object->model.Clear();
        object->model.octreeObject = dxHGOctObject();
    }
    objects_.clear();
    octree_.Clear();
}

CBaseFreeDispObject* CFreeDispMngForCli::Find(int32_t id) {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

void CFreeDispMngForCli::InsertBox(CBaseFreeDispObject& object, const dxAABox& box) {
    // An object has at most one entry in the tree, so an old box is taken out before the new one
    // goes in. The object's address is stored with the box and comes back in Update's callback.
    if (!object.model.octreeObject.IsEmpty()) octree_.Remove(object.model.octreeObject);
    object.model.octreeObject = dxHGOctObject();
    octree_.Insert(object.model.octreeObject, box, &object);
}

void CFreeDispMngForCli::CreateObject(int32_t id, const std::string& name, const FreeDispItem& item) {
    auto object = std::make_unique<CFreeDispObjCli>(g_loader);
    object->model.ownerId = id;
    object->name = name;
    object->position = item.position;
    object->rotation = item.rotation;
    object->scale = item.scale;
    object->flags = item.flags;
    object->model.local = BoneTransform{item.position, item.rotation, item.scale};
    // The reference stays good after the move below, since only the owning pointer moves and not
    // the object.
    CBaseFreeDispObject& ref = *object;
    objects_[id] = std::move(object);
    if ((item.flags & CBaseFreeDispObject::kDeferred) != 0) {
        deferred_.push_back(&ref);
    } else {
        InsertBox(ref, BoxAround(item.position, kPlaceholderHalf));
    }
}

bool CFreeDispMngForCli::LoadFromMemory(const uint8_t* data, size_t size, bool keep) {
    if (!keep) ClearAll();
    if (!RebuildOctree()) return false;
    // Objects kept from before go back into the rebuilt tree.
    for (auto& [id, object] : objects_) {
        // The old handle belongs to the tree before the rebuild. It is blanked so that InsertBox
        // does not try to remove it from the new one.
        object->model.octreeObject = dxHGOctObject();
        if ((object->flags & CBaseFreeDispObject::kDeferred) == 0) {
            InsertBox(*object, BoxAround(object->position, kPlaceholderHalf));
        }
    }
    FreeDispFile file;
    // By now the old objects are gone unless keep was set; with keep they remain even when the new
    // data does not parse.
    if (!file.Parse(data, size, false)) return false;
    // The map is ordered, so its last key is the highest id: after 100041 the next object gets
    // 100042. Numbering on from there keeps new objects from replacing kept ones.
    int32_t id = objects_.empty() ? kFirstId : std::max(kFirstId, objects_.rbegin()->first + 1);
    for (size_t g = 0; g < file.GroupCount(); ++g) {
        const FreeDispGroup& group = *file.GetGroup(g);
        // A group without a model name is skipped and uses up no ids.
        if (group.modelName.empty()) continue;
        for (const FreeDispItem& item : group.items) CreateObject(id++, group.modelName, item);
    }
    return true;
}

bool CFreeDispMngForCli::LoadFile(const std::string& path, bool keep) {
    std::string bytes;
    // An unreadable file returns before anything is cleared, so the current objects stay.
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    return LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keep);
}

// A model with parts counts as loaded. After a first load the placeholder box gives way to the
// real bounds, so later culling is tighter; deferred objects have no box to replace.
bool CFreeDispMngForCli::EnsureLoaded(CBaseFreeDispObject& object) {
    if (!object.model.parts.empty()) return true;
    if (!object.Load()) return false;
    if ((object.flags & CBaseFreeDispObject::kDeferred) != 0) return true;
    dxAABox bounds;
    object.model.GetBoxesBounds(&bounds.min, &bounds.max);
    InsertBox(object, bounds);
    return true;
}

void CFreeDispMngForCli::Update(float elapsed, const MapObjectView& view, int32_t renderRangeCells) {
    if (view.camera == nullptr) return;
    const dxCamera& current = view.camera->GetViewRecord();
    eye_ = current.position;
    const float camDist = view.hasReference ? Length(current.position - view.reference) : 0.0f;
    const float range = static_cast<float>(renderRangeCells) * 100.0f;
    visible_.clear();
    dxCamera culling = current;
    // The range counts from the reference point, so the camera's distance to it is added: 50 cells
    // and a camera 800 units away give 5000 + 800 = 5800. The change is made on a copy and leaves
    // the camera's own record as it was.
    culling.farZ = range + camDist;
    culling.UpdateMatrices();
    std::vector<CBaseFreeDispObject*> seen;
    octree_.CollectVisible(
        culling.frustum, culling.view,
        [](void* user, void* context) {
            static_cast<std::vector<CBaseFreeDispObject*>*>(context)->push_back(static_cast<CBaseFreeDispObject*>(user));
        },
        &seen);
    // Loading replaces an object's box in the tree, so the walk ends first.
    for (CBaseFreeDispObject* object : seen) {
        // Keyed by name, so objects sharing a model come one after another when drawn.
        visible_.emplace(object->name, object);
        EnsureLoaded(*object);
    }
    if (!deferred_.empty()) {
        const std::array<dxPlane, 6> planes = view.camera->TransformFrustumPlanes();
        for (CBaseFreeDispObject* object : deferred_) {
            // The frustum test needs the model, so a deferred object is loaded here even when it
            // is out of view. One that fails to load is left out.
            if (EnsureLoaded(*object) && IsModelInFrustum(object->model, planes)) visible_.emplace(object->name, object);
        }
    }
    const Vector3 target = view.camera->GetTargetPtr();
    // From the look-at point towards the eye, the line along which scenery can hide what the
    // camera follows.
    const dxRay fadeRay{target, Normalize(current.position - target)};
    for (auto& [name, object] : visible_) {
        UpdateSceneryModel(object->model, object->visible, object->faded,
                           (object->flags & CBaseFreeDispObject::kDeferred) != 0,
                           (object->flags & CBaseFreeDispObject::kNeverFade) != 0, elapsed, fadeRay, view,
                           range * range);
    }
}

void CFreeDispMngForCli::Draw() {
    renderQueue_.Clear();
    for (auto& [name, object] : visible_) {
        if (object->visible != 1) continue;
        if (object->faded != 0) {
            // Only DrawTranslucent and ClearAll empty this list, so a Draw without the translucent
            // pass would leave its entries for the next.
            translucent_.push_back(object);
        } else {
            AddLodPartsToDrawList(renderQueue_, eye_, object->model, false);
        }
    }
    // The map's scene scripts stand among the scenery.
    HscScriptList::Instance().Draw(0, eye_, HscDrawLists{&renderQueue_, nullptr, nullptr});
    FlushSceneryQueue(renderQueue_);
}

void CFreeDispMngForCli::DrawTranslucent() {
    BeginTranslucentScenery();
    while (!translucent_.empty()) {
        CBaseFreeDispObject* object = translucent_.back();
        translucent_.pop_back();
        object->model.Draw(Length(object->model.local.position - eye_), nullptr);
    }
}

// Tests only what the last Update found visible. A model is tried against the ray once one of its
// collision boxes is in view, so a model without such boxes never blocks.
bool CFreeDispMngForCli::IsSightBlocked(const Vector3& eye, const Vector3& point, const CCamera& camera) const {
    const dxRay ray{point, eye - point};
    for (const auto& [name, object] : visible_) {
        const dxModel& model = object->model;
        for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i) {
            dxOrientedBox box;
            if (model.GetCollisionBox(i, &box) && camera.IsBoxInView(box) && model.IntersectRay(ray)) return true;
        }
    }
    return false;
}

bool CFreeDispMngForCli::LoadNear(const Vector3& point, float range) {
    bool ok = true;
    for (auto& [id, object] : objects_) {
        if (!object->model.parts.empty()) continue;
        // The area is a square on the ground and height is ignored: a range of 2000 reaches 2000
        // units each way along x and z.
        if (std::fabs(object->position.x - point.x) > range || std::fabs(object->position.z - point.z) > range) continue;
        // Load stands first so that it still runs after an earlier failure; the result is false if
        // any load failed.
        ok = object->Load() && ok;
    }
    return ok;
}

// Unlike LoadNear this stops at the first failure and does not skip models that already have
// parts.
bool CFreeDispMngForCli::LoadAll() {
    for (auto& [id, object] : objects_) {
        if (!object->Load()) return false;
    }
    return true;
}

// Round the own player (whatever the camera looks at), or everything before
// there is one.
bool CFreeDispMngForCli::RestoreDeviceObjects() {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    return me != nullptr ? LoadNear(me->GetPosition(), kRestoreRange) : LoadAll();
}

bool CFreeDispMngForCli::InvalidateDeviceObjects() { return true; }

bool CFreeDispMngForCli::DeleteDeviceObjects() {
    // Only the models are emptied. The objects and their places in the tree stay for
    // RestoreDeviceObjects to load again.
    for (auto& [id, object] : objects_) object->model.Clear();
    return true;
}
