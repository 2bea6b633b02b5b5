/*
 * Keeps templates by name and placed objects by id, and ties each object to its model, its ground
 * marks, the octree and its swap textures. Data arrives from a file, an archive or AddObject;
 * PlaceObject then loads the model, poses it and marks the cells under it. The client manager adds
 * culling and textures, and its lists hold plain pointers into the object map. These survive other
 * insertions and removals, as std::map doesn't move its elements, but must be dropped before their
 * object is erased. Templates have to be loaded before placements, since an object without one
 * can't be placed.
 */
#include "field/map_object_manager.h"

#include <cmath>

#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/game_model.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"

namespace {

constexpr ArchiveId kPlacementArchive = 103;
constexpr ArchiveId kTemplateArchive = 104;
constexpr ArchiveId kSwapTextureArchive = 26;
constexpr float kDegree = 0.017453292f;

// The manager that MapObjectSwapTexture asks. It is not owned here; its own destructor takes it
// out again.
CMapObjMngForCli* g_manager = nullptr;

// Reads a file of an archive into the shared read buffer and parses it under
// the Load and Container locks; false when the archive has no such file.
template <typename Parse>
bool ReadArchived(ArchiveId archive, const std::string& name, Parse&& parse) {
    // Taken before the read and held until parse returns, because the bytes stay in a buffer
    // shared with other loads.
    LockKeeper_Load load;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(archive, name.c_str(), &size)) return false;
    // Taken second and only for the parse, which changes the containers. Code that needs both
    // locks has to keep this order, or two threads could wait for each other.
    LockKeeper_Container container;
    return parse(GetReadBuffer(), size);
}

}  // namespace

// ---- CMapObjectManager ----

CMapObjectManager::CMapObjectManager() { SetOwned(false); }

CMapObjectManager::~CMapObjectManager() = default;

CMapObject* CMapObjectManager::Find(int32_t id) {
    auto it = placements_.find(id);
    return it == placements_.end() ? nullptr : &it->second;
}

const MapObjectTemplate* CMapObjectManager::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

void CMapObjectManager::PoseModel(const CMapObject& object, const MapObjectTemplate& t, CVyrBaseModel& model) const {
    const CGroundAttribute& ground = CGroundAttribute::Current();
    Vector3 p{0, 0, 0};
    // Without ground data the object stands at the origin, moved only by its template offset.
    if (!ground.IsEmpty()) p = ground.CellToWorld(object.cellX, object.cellY);
    float ox = 0, oz = 0;
    t.RotateOffset(object.direction, &ox, &oz);
    p.x += ox;
    p.z += oz;
    // The height is looked up after the offset is added, so it belongs to the spot where the model
    // really stands.
    p.y = CNavigateMesh::Current().GetHeightAt(p) + object.height;
    model.local.position = p;
    // A direction step is 45 degrees, and t.angle is added in radians. The sum is halved because a
    // quaternion holds half the turn: direction 2 with no extra angle is 90 degrees, so y and w
    // are both about 0.707.
    const float a = (static_cast<float>(object.direction) * 45.0f * kDegree + t.angle) * 0.5f;
    model.local.rotation = Quaternion{0.0f, std::sin(a), 0.0f, std::cos(a)};
    model.Update(0.0f, true, true);
}

bool CMapObjectManager::PlaceObject(CMapObject& object) {
    // Each placement starts with a new model. After a failure the object still holds one, but
    // cleared, so a non-null model doesn't mean that the object was placed.
    object.model = std::make_unique<CVyrBaseModel>();
    CVyrBaseModel& model = *object.model;
    // MapObjectSwapTexture looks objects up by this id.
    model.ownerId = object.id;
    const MapObjectTemplate* t = FindTemplate(object.templateName);
    if (t == nullptr || !LoadModelDescription(t->modelName, model)) {
        model.Clear();
        return false;
    }
    if (model.channels[0].HasMotion()) {
        model.channels[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
        model.Update(0.0f, true, true);
    }
    PoseModel(object, *t, model);
    CGroundAttribute& ground = CGroundAttribute::Current();
    // The flag fixes only the footprint at direction 0; PoseModel still turns the model by
    // object.direction.
    const int32_t direction = (t->flags & kTemplateNoRotate) != 0 ? 0 : object.direction;
    const CellRect r = t->FootprintRect(object.cellX, object.cellY, direction);
    const auto id = static_cast<uint32_t>(object.id);
    ground.SetRectLayer(r.left, r.top, r.right, r.bottom, id, kLayerObject);
    std::deque<uint8_t> codes = t->BuildFootprintQueue(direction);
    // The object layer is already marked at this point, so a refused footprint has to take those
    // marks out again.
    if (!ground.SetRectFootprint(r.left, r.top, r.right, r.bottom, codes, kLayerFootprint)) {
        ground.RemoveFromLayer(id, kLayerObject);
        model.Clear();
        return false;
    }
    return true;
}

// Does nothing for an unknown id. The entry goes last because the model is cleared through it.
void CMapObjectManager::EraseObject(int32_t id) {
    auto it = placements_.find(id);
    if (it == placements_.end()) return;
    it->second.ClearModel();
    CGroundAttribute::Current().RemoveFromLayer(static_cast<uint32_t>(id), kLayerObject);
    placements_.erase(it);
}

void CMapObjectManager::RemoveObject(int32_t id) { EraseObject(id); }

void CMapObjectManager::RemoveAll() {
    for (auto& [id, object] : placements_) object.ClearModel();
    CGroundAttribute::Current().ClearLayer(kLayerObject);
    placements_.clear();
}

// Objects are built from templates, so they go as well. Loading templates without keep therefore
// empties the placements too.
void CMapObjectManager::ClearTemplates() {
    templates_.clear();
    RemoveAll();
}

bool CMapObjectManager::AddObject(int32_t id, const std::string& templateName, int32_t slotCount,
                                  const int32_t* values, const char* const* names, int32_t cellX, int32_t cellY,
                                  uint32_t period, int8_t direction, float height) {
    // An id in use keeps its entry, so pointers to the object stay valid. The object remains in
    // the map even if PlaceObject fails, and the result is true in that case too.
    auto [it, fresh] = placements_.try_emplace(id);
    CMapObject& o = it->second;
    // An object placed again leaves no marks of its earlier cells behind.
    if (!fresh) CGroundAttribute::Current().RemoveFromLayer(static_cast<uint32_t>(id), kLayerObject);
    o.id = id;
    o.templateName = templateName;
    // A count outside the ten slots would index past them when animated.
    const int32_t n = std::clamp(slotCount, 0, CMapObject::kSlots);
    // A slotCount of 12 arrives here as 10, and -3 as 0.
    o.SetSlotCount(n);
    // Runs over every slot, not just n, so that nothing from an earlier placement under this id
    // lingers. A null array counts as all zeros or as no names.
    for (int32_t k = 0; k < CMapObject::kSlots; ++k) {
        const bool given = k < n;
        o.SetSlotValue(static_cast<uint32_t>(k), given && values != nullptr ? values[k] : 0);
        o.SetSlotName(static_cast<uint32_t>(k), given && names != nullptr ? names[k] : nullptr);
    }
    o.SetPeriod(period);
    o.cellX = static_cast<uint8_t>(cellX);
    o.cellY = static_cast<uint8_t>(cellY);
    o.direction = direction;
    o.height = height;
    PlaceObject(o);
    return true;
}

// Builds the model and marks anew from the stored fields, so changes made to an object through
// Find take effect here. The old marks go first, since the cell or direction may have changed.
void CMapObjectManager::PlaceAgain(int32_t id) {
    CMapObject* o = Find(id);
    if (o == nullptr) return;
    CGroundAttribute::Current().RemoveFromLayer(static_cast<uint32_t>(id), kLayerObject);
    o->ClearModel();
    PlaceObject(*o);
}

void CMapObjectManager::PlaceAll() {
    // One clear of the whole layer stands in for taking out the marks of each object.
    CGroundAttribute::Current().ClearLayer(kLayerObject);
    for (auto& [id, object] : placements_) {
        object.ClearModel();
        PlaceObject(object);
    }
}

bool CMapObjectManager::LoadTemplatesFromFile(const std::u16string& path, bool keep) {
    // Clearing comes before the read, so without keep a failed load leaves nothing behind.
    if (!keep) ClearTemplates();
    return CMapObjectLoader().ReadTemplateFile(path, templates_);
}

bool CMapObjectManager::LoadPlacementsFromFile(const std::u16string& path, bool keep) {
    if (!keep) RemoveAll();
    if (!CMapObjectLoader().ReadPlacementFile(path, placements_)) return false;
    PlaceAll();
    return true;
}

bool CMapObjectManager::SaveTemplatesToFile(const std::u16string& path) const {
    return CMapObjectLoader().WriteTemplateFile(path, templates_);
}

bool CMapObjectManager::SavePlacementsToFile(const std::u16string& path) const {
    return CMapObjectLoader().WritePlacementFile(path, placements_);
}

// ---- CMapObjMngForCli: registry, placement, textures ----

CMapObjMngForCli::CMapObjMngForCli() {
    renderQueue_.Reserve(kQueueSize);
    RebuildOctree();
}

CMapObjMngForCli::~CMapObjMngForCli() {
    // Another manager may have been set since; it must stay in place.
    if (g_manager == this) g_manager = nullptr;
    visible_.clear();
    translucent_.clear();
    unculled_.clear();
    // placements_ belongs to the base class and outlives octree_, so the models' octree handles
    // are blanked before the tree goes.
    for (auto& [id, object] : placements_) {
        if (object.model) object.model->octreeObject = dxHGOctObject();
    }
    octree_.Clear();
}

CMapObjMngForCli* CMapObjMngForCli::Get() { return g_manager; }
void CMapObjMngForCli::Set(CMapObjMngForCli* manager) { g_manager = manager; }

bool CMapObjMngForCli::RebuildOctree() { return octree_.Rebuild(kWorldBox, kOctreeLevels); }

bool CMapObjMngForCli::LoadModelDescription(const std::string& modelName, CVyrBaseModel& model) {
    if (!CCharaLoadParser::Client().LoadModel(&model, modelName + ".TXT", true, 1, 0, false)) return false;
    // The ambient is chosen by the current map id, which must therefore be set before objects are
    // placed.
    const CFieldMap& field = CFieldMap::Instance();
    field.Tables().ApplyAmbient(model,
                                CMapTables::AmbientKey(field.GetCurrentMapId(), AmbientTarget::MapObject));
    return true;
}

void CMapObjMngForCli::RemoveFromOctree(CMapObject& object) {
    if (!object.model || object.model->octreeObject.IsEmpty()) return;
    octree_.Remove(object.model->octreeObject);
    // An empty handle marks the object as outside the tree, so calling this twice does no harm.
    object.model->octreeObject = dxHGOctObject();
}

bool CMapObjMngForCli::PlaceObject(CMapObject& object) {
    // The handle sits in the old model, which the base call replaces, so the object has to leave
    // the tree first. Taking it off unculled_ prevents a second entry there.
    RemoveFromOctree(object);
    unculled_.remove(&object);
    if (!CMapObjectManager::PlaceObject(object)) return false;
    // Not null here, because the base call fails for an unknown template.
    const MapObjectTemplate* t = FindTemplate(object.templateName);
    if ((t->flags & kTemplateUnculled) != 0) {
        unculled_.push_back(&object);
    } else {
        dxAABox bounds;
        // The base call has posed and updated the model by now, so the box lies where the object
        // stands.
        object.model->GetBoxesBounds(&bounds.min, &bounds.max);
        octree_.Insert(object.model->octreeObject, bounds, &object);
        if (object.model->octreeObject.IsEmpty()) return false;
    }
    // Placing again replaces the object's textures rather than piling up copies.
    swapTextures_.remove_if([&](const SwapTextureEntry& e) { return e.objectId == object.id; });
    // Slots without a name add nothing, as AddSwapTexture turns empty names away.
    for (uint32_t k = 0; k < CMapObject::kSlots; ++k) {
        AddSwapTexture(object.id, static_cast<int32_t>(k), *object.GetSlotName(k));
    }
    return true;
}

// Every pointer to the object is dropped before EraseObject destroys it; afterwards the lists
// would point at freed memory.
void CMapObjMngForCli::RemoveObject(int32_t id) {
    CMapObject* object = Find(id);
    if (object == nullptr) return;
    RemoveFromOctree(*object);
    unculled_.remove(object);
    visible_.remove(object);
    std::erase(translucent_, object);
    EraseObject(id);
}

void CMapObjMngForCli::RemoveAll() {
    // The handles live in the models, so they are given back to the tree before the base call
    // clears the models and the map.
    for (auto& [id, object] : placements_) RemoveFromOctree(object);
    CMapObjectManager::RemoveAll();
    RebuildOctree();
    unculled_.clear();
    visible_.clear();
    translucent_.clear();
    swapTextures_.clear();
}

void CMapObjMngForCli::PlaceAll() {
    CGroundAttribute::Current().ClearLayer(kLayerObject);
    for (auto& [id, object] : placements_) {
        object.ClearModel();
        PlaceObject(object);
    }
}

bool CMapObjMngForCli::ParseTemplates(const uint8_t* data, size_t size, bool keep) {
    if (!keep) ClearTemplates();
    return CMapObjectLoader().ParseTemplates(data, size, templates_);
}

bool CMapObjMngForCli::ParsePlacements(const uint8_t* data, size_t size, bool keep) {
    visible_.clear();
    if (!keep) RemoveAll();
    if (!RebuildOctree()) return false;
    if (!CMapObjectLoader().ParsePlacements(data, size, placements_)) return false;
    // Objects kept from before are placed again along with the new ones, since the octree has just
    // been rebuilt.
    PlaceAll();
    return true;
}

bool CMapObjMngForCli::LoadTemplates(const std::string& name, bool keep) {
    // Done outside the locks that ReadArchived takes, and before it is known whether the archive
    // has the file.
    if (!keep) ClearTemplates();
    return ReadArchived(kTemplateArchive, name, [this](const uint8_t* data, uint32_t size) {
        return CMapObjectLoader().ParseTemplates(data, size, templates_);
    });
}

bool CMapObjMngForCli::LoadPlacements(const std::string& name, bool keep) {
    visible_.clear();
    if (!keep) RemoveAll();
    if (!RebuildOctree()) return false;
    const bool read = ReadArchived(kPlacementArchive, name, [this](const uint8_t* data, uint32_t size) {
        return CMapObjectLoader().ParsePlacements(data, size, placements_);
    });
    // The locks are free again here. PlaceAll runs after the parse because loading models and
    // textures makes archive reads of its own.
    if (read) PlaceAll();
    return read;
}

// Puts a new texture in the entry and fills it from the archive. The outcome isn't reported: after
// a failed read the entry stays, with a texture that nothing was loaded into.
void CMapObjMngForCli::LoadSwapTexture(SwapTextureEntry& entry) {
    entry.texture = std::make_unique<dxTexture>();
    ReadArchived(kSwapTextureArchive, entry.name, [&entry](const uint8_t* data, uint32_t size) {
        return LoadTextureWithLoader(*entry.texture, data, size, TextureLoaderAtlas);
    });
}

bool CMapObjMngForCli::AddSwapTexture(int32_t objectId, int32_t slotIndex, const std::string& name) {
    if (name.empty()) return false;
    // The entry is built in the list and loaded there, and keeps its name so that
    // RestoreDeviceObjects can load it again.
    SwapTextureEntry& entry = swapTextures_.emplace_back();
    entry.objectId = objectId;
    entry.slotIndex = slotIndex;
    entry.name = name;
    LoadSwapTexture(entry);
    return true;
}

// Searches the list from the front and stops at the first entry for this object and slot; null
// means that the slot has no texture to swap in.
std::shared_ptr<platform::gfx::Texture> CMapObjMngForCli::FindSwapTexture(int32_t objectId, int32_t slotIndex) const {
    for (const SwapTextureEntry& e : swapTextures_) {
        if (e.objectId == objectId && e.slotIndex == slotIndex) return e.texture ? e.texture->GetTexture() : nullptr;
    }
    return nullptr;
}

// Loads each texture again by the name in its entry, which InvalidateDeviceObjects leaves in
// place.
bool CMapObjMngForCli::RestoreDeviceObjects() {
    for (SwapTextureEntry& e : swapTextures_) {
        if (!e.name.empty()) LoadSwapTexture(e);
    }
    return true;
}

// Releases the textures but keeps the entries, so object, slot and name are still there for the
// reload.
bool CMapObjMngForCli::InvalidateDeviceObjects() {
    for (SwapTextureEntry& e : swapTextures_) {
        if (e.texture) e.texture->Release();
    }
    return true;
}

// Drops the models only. The placements keep their fields, from which PlaceAll can build the
// models again.
bool CMapObjMngForCli::DeleteDeviceObjects() {
    for (auto& [id, object] : placements_) object.ClearModel();
    return true;
}

std::shared_ptr<platform::gfx::Texture> MapObjectSwapTexture(int32_t ownerId) {
    CMapObjMngForCli* manager = CMapObjMngForCli::Get();
    if (manager == nullptr) return nullptr;
    const CMapObject* object = manager->Find(ownerId);
    if (object == nullptr) return nullptr;
    // The object's state index picks the slot, so the texture changes as the state moves on. With
    // state 2, the texture of slot 2 is returned, or null if that slot has none.
    return manager->FindSwapTexture(ownerId, static_cast<int32_t>(object->GetStateIndex()));
}
