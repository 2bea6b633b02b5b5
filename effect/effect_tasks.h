#pragma once
// The effect task ("PELD", 6): it creates the game effect manager, updates
// it and the placed effects every frame once loading has finished, sweeps
// dead instances while the job workers are idle, and destroys it at the end. The effect draw pass
// draws the effect layers of the main scene.
#include <cstdint>

#include "core/task/task.h"

class CCamera;

constexpr int32_t kEffectTaskId = 6;

// The effect task below parent.
TaskNode* CreateEffectTask(TaskNode* parent);

// Whether the loading task has finished (the shell installs its test; no
// test counts as finished).
using EffectLoadingTest = bool (*)();
void SetEffectLoadingTest(EffectLoadingTest test);
// The view range in cells outside the close-up camera modes: the smaller of
// the two range settings (the shell installs it).
using EffectRangeSetting = int32_t (*)();
void SetEffectRangeSetting(EffectRangeSetting setting);

// The world's table of placed effects (the skill objects standing on the
// ground): emptied, each of its effects stopped, when the task starts, and
// moved on every frame once the effects have run theirs. The code that owns
// the table installs it; without it the task leaves the table alone.
struct PlacedEffectTable {
    void (*clear)() = nullptr;
    void (*update)(float seconds) = nullptr;
};
void SetPlacedEffectTable(const PlacedEffectTable& table);

// The effects' culling planes become the camera's view frustum.
void SetEffectViewPlanesFromCamera(const CCamera& camera);

// Pass 6 of the in-game draw: the main scene's layers 0 and 31, then the
// lens flare. Other passes draw nothing.
void DrawEffectPass(int32_t pass);
