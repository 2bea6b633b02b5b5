#include "game/ground_skill_objects.h"

#include <cmath>

namespace {

constexpr float kCell = 100.0f;

std::array<GroundSkillObject, kGroundSkillObjectSlots>& Slots() {
    static std::array<GroundSkillObject, kGroundSkillObjectSlots> slots{};
    return slots;
}

const GroundSkillHooks& Hooks() { return GetGroundSkillHooks(); }

float Height(float x, float z) { return Hooks().groundHeight ? Hooks().groundHeight(x, z) : 0.0f; }

void Stop(GroundSkillObject& s) {
    if (s.effectId >= 0 && Hooks().stopEffect) Hooks().stopEffect(s.effectId);
}

float HeadingDegrees(float dx, float dz) { return std::atan2(dx, dz) * 57.29578f; }

}  // namespace

GroundSkillHooks& GetGroundSkillHooks() {
    static GroundSkillHooks hooks;
    return hooks;
}

std::array<float, 2> FieldCellCentre(int32_t cellX, int32_t cellZ, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {0.0f, 0.0f};
    return {cellX * kCell + kCell / 2 - width * kCell * 0.5f, height * kCell * 0.5f - (cellZ * kCell + kCell / 2)};
}

bool CreateGroundSkillObject(int32_t objectId, int16_t skillId, int16_t key, int32_t cellX, int32_t cellZ,
                             int16_t speed, int32_t directionCode) {
    GroundSkillObject* free = nullptr;
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse) {
            free = &s;
            break;
        }
    }
    if (!free || !Hooks().hasEffectRecord || !Hooks().hasEffectRecord(skillId, key)) return false;
    const auto [w, h] = Hooks().gridSize ? Hooks().gridSize() : std::pair<int32_t, int32_t>{0, 0};
    const auto centre = FieldCellCentre(cellX, cellZ, w, h);
    GroundSkillObject s;
    s.objectId = objectId;
    s.position = {centre[0], Height(centre[0], centre[1]), centre[1]};
    s.target = s.position;
    s.effectId = Hooks().playEffect ? Hooks().playEffect(skillId, key, s.position) : -1;
    if (s.effectId >= 0 && Hooks().setHeading) Hooks().setHeading(s.effectId, static_cast<float>(directionCode * 45));
    s.speed = speed;
    s.skillId = skillId;
    s.effectKey = key;
    s.moving = 0;
    s.inUse = 1;
    *free = s;
    return true;
}

void RemoveGroundSkillObject(int32_t objectId) {
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse || s.objectId != objectId) continue;
        Stop(s);
        s = GroundSkillObject{};
    }
}

void MoveGroundSkillObject(int32_t objectId, float x, float z) {
    for (GroundSkillObject& s : Slots()) {
        if (!s.inUse || s.objectId != objectId) continue;
        if (!Hooks().hasEffectRecord || !Hooks().hasEffectRecord(s.skillId, 1)) continue;
        s.target = {x, s.position[1], z};
        const float dx = x - s.position[0], dz = z - s.position[2];
        const float length = std::sqrt(dx * dx + dz * dz);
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
        if (!Hooks().effectExists || !Hooks().effectExists(s.effectId)) continue;
        const float step = s.speed * seconds;
        const float dx = s.target[0] - s.position[0], dz = s.target[2] - s.position[2];
        const float remaining = std::sqrt(dx * dx + dz * dz);
        float x = s.position[0] + s.direction[0] * step;
        float z = s.position[2] + s.direction[1] * step;
        if (step > remaining) {
            x = s.target[0];
            z = s.target[2];
            s.moving = 0;
        } else if (Hooks().setHeading) {
            Hooks().setHeading(s.effectId, HeadingDegrees(s.direction[0], s.direction[1]));
        }
        s.position = {x, Height(x, z), z};
        if (Hooks().moveEffect) Hooks().moveEffect(s.effectId, s.position);
    }
}

void StopGroundSkillEffects() {
    for (GroundSkillObject& s : Slots()) {
        if (s.inUse) Stop(s);
    }
}

void ClearGroundSkillObjects() {
    for (GroundSkillObject& s : Slots()) Stop(s);
    Slots().fill(GroundSkillObject{});
}
