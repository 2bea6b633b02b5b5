#pragma once
// Furniture placement on the garden and castle maps (map kinds 9, 10, 12
// and 13): the manager's placing furniture follows the mouse in action mode
// 5, snapped to the setting window's grid step, and a click on it puts it
// down when its cell may hold it; a placed furniture is moved the same way.
#include <array>
#include <cstdint>

#include "core/math/vector_types.h"

struct PlacementState {
    uint8_t gardenSettingMode = 0;
    uint8_t castleSettingMode = 0;
    // The setting window's values: the grid step (1 while the window is
    // closed) and the three rotations.
    int32_t gridStep = 1;
    std::array<int32_t, 3> rotations{};
    // The not-set sprite runs after a failed attempt.
    bool notSetShown = false;
    float notSetSeconds = 0.0f;
};
PlacementState& GetPlacementState();

bool IsGardenSettingMode();
bool IsCastleSettingMode();
void SetGardenSettingMode(bool on);
void SetCastleSettingMode(bool on);

// The preview of a frame in action mode 5: the placing furniture stands at
// the picked point, each coordinate cut towards zero to the grid step.
void UpdatePlacementPreview(const Vector3& picked);
// Where the preview puts the furniture for a picked point.
Vector3 SnapToPlacementGrid(const Vector3& picked, int32_t step);
// Puts the furniture down (action mode 5 or reserved action 11); true when
// the attempt was handled (also a refused one).
bool PlaceHeldFurniture();
// Starts moving a placed furniture (the menu's move commands 147 and 177).
bool StartMovingFurniture(int32_t furnitureId);
// Whether the item kind is placed as furniture on the current map.
bool IsPlaceableFurnitureKind(int32_t kind);
