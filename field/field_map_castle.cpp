// The field map's part of the flying castle and garden: the part names from
// the owner's furniture, the sets' load by the map change's type, the
// furniture at the castle's centre and the room test of furniture placement.
#include <array>
#include <cmath>
#include <cstdio>

#include "field/map_change_request.h"
#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "core/math/box_tests.h"
#include "data/castle_tables.h"
#include "data/item_container.h"
#include "data/picture_table.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "field/ground_model.h"

namespace {

constexpr int16_t kFlyingSailKind = 34;
constexpr int32_t kCastleCoreObjectId = 69999;
// The limit counts the ".txt" too, since the extension is appended before the cut. The same limit
// holds for the display name of the centre's furniture.
constexpr size_t kNameBufferChars = 255;

// The model description named by the furniture an item places, or empty.
std::string FurnitureModelName(const ItemMasterRecord& item) {
    // Three lookups in a row: the item's id finds the furniture record, its pictureId the picture
    // record, and that one the model name. A miss at either lookup gives the empty name.
    const FurnitureRecord* furniture = CFurnitureContainer::Instance().Find(item.id);
    if (furniture == nullptr) return {};
    const CharaPartsDesc* picture = CPictContainer::Instance().Find(static_cast<uint32_t>(furniture->pictureId));
    if (picture == nullptr) return {};
    std::string name = picture->modelName + ".txt";
    if (name.size() > kNameBufferChars) name.resize(kNameBufferChars);
    return name;
}

// The room of a castle or garden map: its half-width, its ceiling and
// whether its corners are cut (an octagon).
struct Room {
    float halfWidth = 0.0f;
    float ceiling = 600.0f;
    bool octagon = false;
};

// A kind not listed keeps a half-width of 0, so opposed walls fall together, no space is left
// between them and no furniture box passes.
Room RoomOf(int32_t kind, int32_t width, int32_t height) {
    Room room;
    switch (kind) {
        case 9:
            room.halfWidth = 600.0f;
            room.ceiling = 1400.0f;
            room.octagon = true;
            break;
        // Only the grid's width counts here: a width of 12 gives 10 * 100 * 0.5 + 50 = 550.
        case 10: room.halfWidth = static_cast<float>(width - 2) * 100.0f * 0.5f + 50.0f; break;
        case 12:
            room.halfWidth = 6000.0f;
            room.ceiling = 2800.0f;
            room.octagon = true;
            break;
        // Both grid sides add to the half-width: 12 by 22 cells give 20 * 50 + 10 * 50 = 1500.
        case 13: room.halfWidth = static_cast<float>(height - 2) * 50.0f + static_cast<float>(width - 2) * 50.0f; break;
        default: break;
    }
    return room;
}

}  // namespace

bool IsBoxInsideFurnitureRoom(const OrientedBox& box, int32_t kind, int32_t width, int32_t height) {
    const Room room = RoomOf(kind, width, height);
    // This factor gives the diagonal normals unit length, so the cut corners lie as far from the
    // origin as the straight walls. In kind 9 the point (500, 500) is 707 along the diagonal and
    // falls outside 600, though both coordinates are below 600; (400, 400) is 566 and stays
    // inside.
    const float s = 1.0f / std::sqrt(2.0f);
    // The normals point out of a room centred on the origin. There is a ceiling plane but no floor
    // plane, so this test does not limit how low a box lies.
    std::vector<Plane> planes = {{{-1, 0, 0}, room.halfWidth},
                                 {{1, 0, 0}, room.halfWidth},
                                 {{0, 0, 1}, room.halfWidth},
                                 {{0, 0, -1}, room.halfWidth},
                                 {{0, 1, 0}, room.ceiling}};
    if (room.octagon) {
        for (const Vector3& n : {Vector3{-s, 0, s}, Vector3{s, 0, s}, Vector3{s, 0, -s}, Vector3{-s, 0, -s}}) {
            planes.push_back({n, room.halfWidth});
        }
    }
    for (const Plane& plane : planes) {
        // The box needs -1 from every plane; the first other result refuses it.
        if (ClassifyObbPlane(box, plane) != -1) return false;
    }
    return true;
}

// Shared by both sets, which need only offer SetPartName, SetPartVariant and ApplyVariants. Slots
// from count upwards are left as they were.
template <typename Set>
void CFieldMap::FillPartNames(Set& set, bool garden, const int32_t* itemIds, int32_t count, const uint8_t* variants) {
    if (itemIds == nullptr) return;
    // A castle fill clears this flag as well; only a garden fill whose second item has kind 34
    // sets it again.
    onePieceGarden_.store(false);
    for (int32_t i = 0; i < count; ++i) {
        // Starts empty for each slot, so an item that is not found still passes an empty name on
        // instead of the one from the slot before.
        std::string name;
        if (const ItemMasterRecord* item = CItemContainer::Instance().Find(itemIds[i])) {
            if (garden && i == 1 && item->kind == kFlyingSailKind) onePieceGarden_.store(true);
            name = FurnitureModelName(*item);
        }
        set.SetPartName(i, name);
        // Without a variants array every slot gets variant 0. The byte is taken as signed, so 255
        // arrives as -1.
        set.SetPartVariant(i, static_cast<int8_t>(variants != nullptr ? variants[i] : 0));
        // Judged by the id alone, even if no item record was found for it. Both sets write this
        // flag, and a fill of fewer than four items leaves it alone. IsFurnitureBoxPlaceable reads
        // it for kind 9.
        if (i == 3) slot3Filled_.store(itemIds[3] != 0);
    }
    set.ApplyVariants();
}

void CFieldMap::FillCastlePartNames(const int32_t* itemIds, int32_t count, const uint8_t* variants) {
    if (groundModel_) FillPartNames(groundModel_->GetCastleModels(), false, itemIds, count, variants);
}

void CFieldMap::FillGardenPartNames(const int32_t* itemIds, int32_t count, const uint8_t* variants) {
    if (groundModel_) FillPartNames(groundModel_->GetGardenModels(), true, itemIds, count, variants);
}

// By the map change's type: none releases both sets, the garden and the
// castle load every part of their map's kind.
void CFieldMap::LoadCastleAndGarden() {
    if (!groundModel_) return;
    int32_t type = 0;
    {
        // The lock covers only the copy of the type, so other users of mutex_ do not wait for the
        // load.
        std::lock_guard<std::mutex> lock(mutex_);
        type = castleGardenType_;
    }
    groundModel_->LoadCastleAndGarden(type);
}

void CFieldMap::SetCastleCoreFurniture(const CastleCoreFurniture& slot) {
    // The record is replaced whole under the lock that the getter takes, so a reader never gets
    // half of an old slot and half of a new one.
    std::lock_guard<std::mutex> lock(mutex_);
    castleCore_ = slot;
}

CFieldMap::CastleCoreFurniture CFieldMap::GetCastleCoreFurniture() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return castleCore_;
}

void CFieldMap::SpawnCastleCoreFurniture() {
    if (MapKindOfId(GetCurrentMapId()) != 12) return;
    // Works on a copy, so mutex_ is free again before the lookups and the creation below.
    const CastleCoreFurniture slot = GetCastleCoreFurniture();
    const FurnitureRecord* furniture = CFurnitureContainer::Instance().Find(slot.furnitureId);
    if (furniture == nullptr || IsMapChangeInProgress() || slot.hidden != 0) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return;
    const Vector3 at{static_cast<float>(slot.x), 0.0f, static_cast<float>(slot.z)};
    FurniturePlacementRecord placement;
    // The id is fixed, so every spawn of the centre's furniture goes by the same object id.
    placement.objectId = kCastleCoreObjectId;
    placement.itemId = slot.furnitureId;
    placement.x = slot.x;
    // The slot holds no height: it is looked up on the navigation mesh at x and z, and the
    // fraction is dropped, so 120.9 becomes 120.
    placement.y = static_cast<int16_t>(static_cast<uint16_t>(naviMesh_.GetHeightAt(at)));
    placement.z = slot.z;
    placement.direction = static_cast<int16_t>(slot.direction);
    placement.name = furniture->name.substr(0, kNameBufferChars);
    placement.placed = 1;
    manager->CreateFurniture(placement);
}

bool CFieldMap::IsFurnitureBoxPlaceable(const OrientedBox& box) const {
    const int32_t kind = MapKindOfId(GetCurrentMapId());
    // The room test comes first and also settles the map kinds without a room, which never reach
    // the switch below.
    if (!IsBoxInsideFurnitureRoom(box, kind, ground_.Width(), ground_.Height())) return false;
    CGroundModelForCli* ground = groundModel_.get();
    // Without a ground model there are no parts to collide with, and the room test alone decides.
    if (ground == nullptr) return true;
    std::vector<const dxModel*> blockers;
    CGardenModelSet& garden = ground->GetGardenModels();
    CCastleModelSet& castle = ground->GetCastleModels();
    switch (kind) {
        case 9:
            // This part blocks only while the fourth item slot is filled.
            if (slot3Filled_.load()) blockers.push_back(&garden.GetPart(8));
            break;
        case 10: blockers.push_back(&garden.GetPart(12)); break;
        case 12: blockers.push_back(&castle.GetPart(1)); break;
        case 13:
            blockers.push_back(&castle.GetPart(3));
            blockers.push_back(&castle.GetPart(2));
            break;
        default: break;
    }
    for (const dxModel* part : blockers) {
        for (uint32_t i = 0; i < part->CollisionBoxCount(); ++i) {
            dxOrientedBox partBox;
            // A collision box that cannot be fetched is skipped and does not block the placement.
            if (!part->GetCollisionBox(i, &partBox)) continue;
            OrientedBox other{partBox.centre, partBox.size, {partBox.axis[0], partBox.axis[1], partBox.axis[2]}};
            if (IntersectObbObb(box, other)) return false;
        }
    }
    return true;
}
