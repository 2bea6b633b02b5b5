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
    // The setting window's values: the grid step (1 while the window is
    // closed) and the three rotations.
    int32_t gridStep = 1;
    std::array<int32_t, 3> rotations{};
    // The setting window's rotation option (the attraction's rotation is
    // sent only with it on), and the id it keeps while hidden for a move.
    bool rotationOption = false;
    int32_t settingWindowFurnitureId = 0;
    // The not-set sprite runs after a failed attempt.
    bool notSetShown = false;
    float notSetSeconds = 0.0f;
    // How far the preview was last lifted onto other furniture; the next
    // frame starts again from the height below the lift.
    float previewLift = 0.0f;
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
// Whether the furniture may stand where it is among the other furniture in
// the world (shown and not passable): where their collision boxes meet, a
// stack type 0 furniture, or one meeting a stack type 2 piece, is refused;
// a type 3 furniture passes through pieces of other types; otherwise it is
// lifted to rest 1 unit above the piece it meets, and the walk starts over.
class CFurniture;
bool TestFurnitureOverlap(CFurniture& furniture);
// Placing from an item: unless a placed piece is being moved, the placing
// furniture is dressed as the item at the own player's place, then action
// mode 5 and the setting window. False when the preview did not start.
class CMyPlayerChara;
bool StartItemPlacement(const CMyPlayerChara& me, int32_t itemId);
// The figure of a mannequin slot as the placing furniture at the own
// player's place, action mode 5 and the setting window; false when there is
// no own player or the preview refuses.
bool BeginMannequinPlacement(int32_t slot);
// One of the special furniture (index 0..4, ids -100 to -104) as the
// placing furniture at the own player's place, when the furniture table
// dresses it: action mode 5, the setting window for the special id and the
// special id as the item in use (a click sends it with 7170). False when
// there is no own player, the index is out of range or no row dresses it.
constexpr int32_t kSpecialFurnitureCount = 5;
bool StartSpecialFurniturePlacement(int32_t index);
// Puts the furniture down (action mode 5 or reserved action 11); true when
// the attempt was handled (also a refused one).
bool PlaceHeldFurniture();
// Starts moving a placed furniture (the menu's move commands 147 and 177):
// action mode 5, the guardian preview ended, the piece hidden, the setting
// window open and the placing furniture dressed like it (a mannequin's
// figure on the garden's move; its own place and angles while placed, else
// the own player's place). False when the furniture is not found.
bool StartMovingFurniture(int32_t furnitureId, bool garden);
// After the castle's start-moving request: an open setting window is hidden
// and keeps the moved furniture's id.
void KeepSettingWindowForMove(int32_t furnitureId);
// The answer 3016 of the attraction box: the attraction is put down (8414).
void ConfirmAttractionPlacement();
// Closes the setting window; the placing furniture lets its model go.
void CloseFurnitureSetting();
constexpr int32_t kAttractionAnswer = 3016;
// Whether an item of a furniture kind (20, 37, 40, 41) may be used on the
// current map now: 20 and 37 in the garden's or the castle's setting mode,
// 40 and 41 only on the castle's map kind 12 in its setting mode.
bool IsPlaceableFurnitureKind(int32_t kind);
// Whether using an item of the kind starts its placement here: furniture,
// on garden maps the pet, partner and ride figures (84 to 88), in the
// castle's setting mode its room furniture, units and attractions.
bool IsPlacedAsFurniture(int32_t kind);
