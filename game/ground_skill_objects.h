#pragma once
// Skill objects on the ground: effects that stand on a cell and may glide to
// another point, in a fixed table of 1024 slots, moved every frame from the
// effect task. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

struct GroundSkillObject {
    uint8_t inUse = 0;
    int32_t objectId = 0;
    std::array<float, 3> position{};
    std::array<float, 3> target{};
    std::array<float, 2> direction{};  // x, z
    int16_t speed = 0;
    int32_t moving = 0;
    int32_t effectId = -1;
    int16_t skillId = 0;
    int16_t effectKey = 0;
};

constexpr size_t kGroundSkillObjectSlots = 1024;

// What the objects need of the field and the effects; the effect task
// installs them.
struct GroundSkillHooks {
    std::function<bool(int16_t skillId, int16_t key)> hasEffectRecord;
    std::function<std::pair<int32_t, int32_t>()> gridSize;  // W, H cells; 0, 0 without a grid
    std::function<float(float x, float z)> groundHeight;
    // Plays the skill effect record at a point; the instance id or -1.
    std::function<int32_t(int16_t skillId, int16_t key, const std::array<float, 3>& at)> playEffect;
    std::function<bool(int32_t effect)> effectExists;
    std::function<void(int32_t effect, const std::array<float, 3>& at)> moveEffect;
    std::function<void(int32_t effect, float degrees)> setHeading;
    std::function<void(int32_t effect)> stopEffect;
};
GroundSkillHooks& GetGroundSkillHooks();

bool CreateGroundSkillObject(int32_t objectId, int16_t skillId, int16_t key, int32_t cellX, int32_t cellZ,
                             int16_t speed, int32_t directionCode);
void RemoveGroundSkillObject(int32_t objectId);
void MoveGroundSkillObject(int32_t objectId, float x, float z);
const GroundSkillObject* FindGroundSkillObject(int32_t objectId);
void UpdateGroundSkillObjects(float seconds);
void StopGroundSkillEffects();
void ClearGroundSkillObjects();

// The centre of a cell of the field's grid (x, z), 0, 0 without a grid.
std::array<float, 2> FieldCellCentre(int32_t cellX, int32_t cellZ, int32_t width, int32_t height);
// The current field's grid size in cells (0, 0 without a map) and the
// navigation mesh's height at a point (0 without a mesh).
std::pair<int32_t, int32_t> CurrentFieldGridSize();
float CurrentFieldHeightAt(float x, float z);
