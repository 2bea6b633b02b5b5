#pragma once
// The selection scene's view of the 3D world: its camera, the map light, the
// effects and the outline strips, kept apart from the scene's logic.
#include <cstdint>

#include "core/math/vector_types.h"
#include "engine3d/math3d.h"

class CShadowedModel;
class CTextureFile;
class dxRenderQueue;

// The scene's draw passes.
constexpr int32_t kScenePassRoom = 2;
constexpr int32_t kScenePassFigures = 4;
constexpr int32_t kScenePassEffects = 6;
constexpr int32_t kScenePassInterface = 9;

// The scene camera's placement.
inline constexpr Vector3 kSceneCameraTarget{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kSceneCameraEye{0.0f, 175.0f, -650.0f};
constexpr float kSceneCameraNear = 100.0f;
constexpr float kSceneCameraFar = 5000.0f;

// Loads the room model "C_SEL_ROOM.TXT" and poses it: its animation plays in
// a loop from the start, so its stand nodes are in place at once.
bool LoadSelectionRoom(CShadowedModel& room);

// The camera's turn that looks from the eye towards the origin: about +x by
// the eye's elevation.
Quaternion SceneCameraOrientation(const Vector3& eye);

// Sets the map light to its default, pushes a camera set-up for the scene
// and hands the effects the view.
void SetUpSceneView();
// Follows the desktop's size and recomputes the camera.
void UpdateSceneCamera();
// The camera's eye point.
Vector3 SceneCameraEye();
// A world-space ray through a desktop point.
dxRay SceneRay(int32_t x, int32_t y);
// Applies the map light to the device.
void ApplySceneLight();
// Tiles the outline picture along the top and bottom edges of the desktop.
void DrawSceneOutline(const CTextureFile* outline);
// Draws the room model seen from the scene camera through the queue.
void DrawSceneRoom(dxRenderQueue& queue, CShadowedModel& room);
// Draws the effects of the scene.
void DrawSceneEffects();
// Removes every character but the own player: other players, monsters,
// pets, golems, combat NPCs, soul and trance characters.
void ClearSceneCharacters();
