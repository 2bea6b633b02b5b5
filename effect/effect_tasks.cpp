/*
 * Ties the effect manager's life to one task: init creates and publishes it, exec updates it each
 * frame and kill destroys it. Exec first passes on the camera planes, view range and listener
 * position, because the update that follows works with them. Drawing is a separate entry that
 * reaches the same manager through the global pointer and does nothing while that is null. The
 * hooks set from outside are plain globals, each tested for null before its call.
 */
#include "effect/effect_tasks.h"

#include <algorithm>
#include <memory>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "effect/lens_flare.h"
#include "effect/model_effects.h"
#include "effect/vyr_effect.h"
#include "engine3d/math3d.h"
#include "field/camera.h"
#include "media/sound_manager.h"

namespace {

EffectLoadingTest g_loadingTest = nullptr;
EffectRangeSetting g_rangeSetting = nullptr;
PlacedEffectTable g_placedEffects;

// The inverse of the view matrix is the camera's placement in the world, and its fourth row holds
// the position. A matrix that can't be inverted gives the origin.
Vector3 CameraEye(const CCamera& camera) {
    Matrix4 inverse;
    if (!InvertMatrix(&inverse, camera.GetViewMatrix())) return {};
    return {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
}

int32_t EffectTaskInit(TaskNode*) {
    auto* manager = new CVyrEffectManager();
    CEffectManager::SetGlobal(manager);
    manager->Initialize(0);
    GetEffectContext().soundControl = CMgr_3DSound::GetInstance().CreateSEControl();
    if (g_placedEffects.clear != nullptr) g_placedEffects.clear();
    InstallModelEffects(true);
    return 0;
}

int32_t EffectTaskExec(TaskNode*) {
    CEffectManager* manager = CEffectManager::Global();
    // Until the loading test passes the whole frame is skipped, the sweep included.
    if (manager == nullptr || (g_loadingTest != nullptr && !g_loadingTest())) return 0;
    const CCamera& camera = GetMainCamera();
    SetEffectViewPlanesFromCamera(camera);
    const float dt = GetFrameDeltaTime();
    const int32_t mode = camera.GetMode();
    // Modes 14 and 24 fix the range at 128. In other modes without an installed setting the last
    // range stays in force.
    if (mode == 14 || mode == 24)
        SetEffectViewRange(128);
    else if (g_rangeSetting != nullptr)
        SetEffectViewRange(g_rangeSetting());
    SetScreenFlash(0, Vector3{}, -1.0f);
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    SetEffectListenerPosition(me != nullptr ? me->GetPosition() : Vector3{});
    manager->UpdateAll(dt);
    if (g_placedEffects.update != nullptr) g_placedEffects.update(dt);
    JobManager* jobs = JobManager::GetInstance();
    // The sweep waits for a frame in which no job is running; dead instances simply stay until
    // then. Having no job manager counts as idle.
    if (jobs == nullptr || jobs->AreAllIdle()) manager->SweepDeadEffects();
    return 0;
}

// Finalize runs while the manager is still published, and the global pointer is cleared before the
// delete so that nobody can fetch a freed manager.
void EffectTaskKill(TaskNode*) {
    FreeLensFlare();
    InstallModelEffects(false);
    CEffectManager* manager = CEffectManager::Global();
    if (manager == nullptr) return;
    manager->Finalize();
    CEffectManager::SetGlobal(nullptr);
    delete manager;
}

}  // namespace

void SetEffectViewPlanesFromCamera(const CCamera& camera) {
    const std::array<dxPlane, 6> planes = camera.TransformFrustumPlanes();
    std::array<std::array<float, 4>, 6> out{};
    for (size_t i = 0; i < planes.size(); ++i) out[i] = {planes[i].a, planes[i].b, planes[i].c, planes[i].d};
    SetEffectViewPlanes(out);
}

void SetEffectLoadingTest(EffectLoadingTest test) { g_loadingTest = test; }
void SetEffectRangeSetting(EffectRangeSetting setting) { g_rangeSetting = setting; }
void SetPlacedEffectTable(const PlacedEffectTable& table) { g_placedEffects = table; }

TaskNode* CreateEffectTask(TaskNode* parent) {
    TaskDesc desc;
    desc.parent = parent;
    desc.tag = kTagPeld;
    desc.id = kEffectTaskId;
    desc.init = EffectTaskInit;
    desc.exec = EffectTaskExec;
    desc.kill = EffectTaskKill;
    return Task_CreateStarted(desc);
}

void DrawEffectPass(int32_t pass) {
    if (pass != 6) return;
    CEffectManager* manager = CEffectManager::Global();
    if (manager == nullptr) return;
    // The character preview slots' effect groups go into the slots' own
    // targets first, then the main scene's layers.
    if (CCharaMngForCli* characters = CCharaMngForCli::Get()) characters->DrawPreviewSlotEffects();
    const CCamera& camera = GetMainCamera();
    const int32_t viewport[4] = {0, 0, camera.GetViewportWidth(), camera.GetViewportHeight()};
    manager->SetView(CameraEye(camera), camera.GetTargetPtr(), viewport);
    // Read anew at each pass and held to 0..2: a stored 5 acts as 2, a missing setting as 0.
    SetEffectDetailMode(std::clamp(ReadSettingInt("Render", "RenderLevel", 0), 0, 2));
    manager->Draw(0);
    manager->Draw(31);
    DrawLensFlare(0);
}
