/*
 * Tracks objects that skills place on the field in a fixed table of slots, each tied to a running
 * effect. Creating an object fills a free slot and starts its effect, a move request only stores a
 * target and direction, and the frame update then carries object and effect towards it. Removing
 * or clearing stops the effects and frees the slots. The field's grid size, ground height and cell
 * centres are also worked out here, and the ground items use them too.
 */
#include "game/ground_skill_objects.h"

#include <cmath>

#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "field/field_map.h"

namespace {

constexpr float kCell = 100.0f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;

std::array<GroundSkillObject, kGroundSkillObjectSlots>& Slots() {
    static std::array<GroundSkillObject, kGroundSkillObjectSlots> slots{};
    return slots;
}

const GroundSkillHooks& InstalledGroundSkillHooks() { return GetGroundSkillHooks(); }

float Height(float x, float z) { return InstalledGroundSkillHooks().groundHeight ? InstalledGroundSkillHooks().groundHeight(x, z) : 0.0f; }

// Leaves the effect id in the slot; callers that free the slot reset it afterwards.
void Stop(GroundSkillObject& s) {
    if (s.effectId >= 0 && InstalledGroundSkillHooks().stopEffect) InstalledGroundSkillHooks().stopEffect(s.effectId);
}

// The arguments are in the order x, z, so 0 degrees faces +z and 90 degrees faces +x.
float HeadingDegrees(float dx, float dz) { return std::atan2(dx, dz) * 57.29578f; }

}  // namespace

// An empty field gives 0 by 0, for which FieldCellCentre returns the origin.
std::pair<int32_t, int32_t> CurrentFieldGridSize() {
    CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    if (ground.IsEmpty()) return {0, 0};
    return {ground.Width(), ground.Height()};
}

float CurrentFieldHeightAt(float x, float z) { return CFieldMap::Instance().NaviMesh().GetHeightAt(Vector3{x, 0.0f, z}); }

namespace {

// The field, the skill effect table and the effect manager of the client.
GroundSkillHooks DefaultGroundSkillHooks() {
    GroundSkillHooks h;
    h.hasEffectRecord = [](int16_t skill, int16_t key) {
        return FindSkillEffectRecord(skill, static_cast<uint8_t>(key)) != nullptr;
    };
    h.gridSize = CurrentFieldGridSize;
    h.groundHeight = CurrentFieldHeightAt;
    // The object shows the first effect of its skill effect record.
    h.playEffect = [](int16_t skill, int16_t key, const std::array<float, 3>& at) {
        const SkillEffectRecord* record = FindSkillEffectRecord(skill, static_cast<uint8_t>(key));
        // Without a usable first effect the result is -1; the object still takes its slot but has
        // nothing to show.
        if (!record || record->slots[0] <= 0) return -1;
        const Vector3 p{at[0], at[1], at[2]};
        return CEffectManager::Instance().PlayEffect(record->slots[0], &p, 0.0f, false, nullptr);
    };
    h.effectExists = [](int32_t effect) { return CEffectManager::Instance().FindEffect(effect) != nullptr; };
    h.moveEffect = [](int32_t effect, const std::array<float, 3>& at) {
        if (CEffect* e = CEffectManager::Instance().FindEffect(effect)) e->SetPosition(at[0], at[1], at[2]);
    };
    // The instance turns by radians.
    h.setHeading = [](int32_t effect, float degrees) {
        CEffect* e = CEffectManager::Instance().FindEffect(effect);
        if (e != nullptr) e->SetRotation(e->rotation, degrees * kRadiansPerDegree);
    };
    h.stopEffect = [](int32_t effect) { CEffectManager::Instance().StopEffect(effect); };
    return h;
}

}  // namespace

GroundSkillHooks& GetGroundSkillHooks() {
    static GroundSkillHooks hooks = DefaultGroundSkillHooks();
    return hooks;
}

// The field is centred on the world origin, and z falls as the cell row rises. On a 200 by 100
// grid, cell (0, 0) has its centre at x = 50 - 10000 = -9950 and z = 5000 - 50 = 4950.
std::array<float, 2> FieldCellCentre(int32_t cellX, int32_t cellZ, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {0.0f, 0.0f};
    return {cellX * kCell + kCell / 2 - width * kCell * 0.5f, height * kCell * 0.5f - (cellZ * kCell + kCell / 2)};
}

// Fails when no slot is free or the skill has no effect record for the key. The object id is not
// compared with those in use.
bool CreateGroundSkillObject(int32_t objectId, int16_t skillId, int16_t key, int32_t cellX, int32_t cellZ,
                             int16_t speed, int32_t directionCode) {
    GroundSkillObject* free = nullptr;
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse) {
            free = &s;
            break;
        }
    }
    if (!free || !InstalledGroundSkillHooks().hasEffectRecord || !InstalledGroundSkillHooks().hasEffectRecord(skillId, key)) return false;
    const auto [w, h] = InstalledGroundSkillHooks().gridSize ? InstalledGroundSkillHooks().gridSize() : std::pair<int32_t, int32_t>{0, 0};
    const auto centre = FieldCellCentre(cellX, cellZ, w, h);
    // Built apart and copied over the slot at the end, so nothing of a former object remains in
    // it.
    GroundSkillObject s;
    s.objectId = objectId;
    s.position = {centre[0], Height(centre[0], centre[1]), centre[1]};
    s.target = s.position;
    s.effectId = InstalledGroundSkillHooks().playEffect ? InstalledGroundSkillHooks().playEffect(skillId, key, s.position) : -1;
    // The direction code counts steps of 45 degrees; 3 gives 135.
    if (s.effectId >= 0 && InstalledGroundSkillHooks().setHeading) InstalledGroundSkillHooks().setHeading(s.effectId, static_cast<float>(directionCode * 45));
    s.speed = speed;
    s.skillId = skillId;
    s.effectKey = key;
    s.moving = 0;
    s.inUse = 1;
    *free = s;
    return true;
}

// Frees every slot that carries the id, not just the first.
void RemoveGroundSkillObject(int32_t objectId) {
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse || s.objectId != objectId) continue;
        Stop(s);
        s = GroundSkillObject{};
    }
}

// Only sets the course; UpdateGroundSkillObjects does the moving. A new request replaces the
// target and starts from wherever the object is now.
void MoveGroundSkillObject(int32_t objectId, float x, float z) {
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse || s.objectId != objectId) continue;
        // Objects whose skill has no effect record under key 1 ignore move requests, whatever key
        // they were created with.
        if (!InstalledGroundSkillHooks().hasEffectRecord || !InstalledGroundSkillHooks().hasEffectRecord(s.skillId, 1)) continue;
        s.target = {x, s.position[1], z};
        const float dx = x - s.position[0], dz = z - s.position[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        // A target at the present position has no direction, and the zero vector avoids a division
        // by zero.
        s.direction = length > 0.0f ? std::array<float, 2>{dx / length, dz / length} : std::array<float, 2>{0, 0};
        s.moving = 1;
    }
}

const GroundSkillObject* FindGroundSkillObject(int32_t objectId) {
    for (const GroundSkillObject& s : Slots()) {
        if (s.inUse && s.objectId == objectId) return &s;
    }
    return nullptr;
}

void UpdateGroundSkillObjects(float seconds) {
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse || !s.moving) continue;
        // An object whose effect has ended stands still but keeps its moving flag and target.
        if (!InstalledGroundSkillHooks().effectExists || !InstalledGroundSkillHooks().effectExists(s.effectId)) continue;
        const float step = s.speed * seconds;
        const float dx = s.target[0] - s.position[0], dz = s.target[2] - s.position[2];
        const float remaining = std::sqrt(dx * dx + dz * dz);
        float x = s.position[0] + s.direction[0] * step;
        float z = s.position[2] + s.direction[1] * step;
        // A step longer than the way left would overshoot, so the object lands on the target and
        // stops. At speed 300 and 0.05 seconds the step is 15, so with 10 left it arrives this
        // frame.
        if (step > remaining) {
            x = s.target[0];
            z = s.target[2];
            s.moving = 0;
        } else if (InstalledGroundSkillHooks().setHeading) {
            InstalledGroundSkillHooks().setHeading(s.effectId, HeadingDegrees(s.direction[0], s.direction[1]));
        }
        // The height is read again at each new place, so the object follows the terrain; the
        // target's stored height is not used.
        s.position = {x, Height(x, z), z};
        if (InstalledGroundSkillHooks().moveEffect) InstalledGroundSkillHooks().moveEffect(s.effectId, s.position);
    }
}

// Only the effects stop; the slots stay in use and their objects can still be found.
void StopGroundSkillEffects() {
    for (GroundSkillObject& s : Slots()) {
        if (s.inUse) Stop(s);
    }
}

void ClearGroundSkillObjects() {
    // Effects must be stopped before the reset below, which wipes the ids needed to stop them.
    for (GroundSkillObject& s : Slots()) Stop(s);
    Slots().fill(GroundSkillObject{});
}
