#include "field/camera_task.h"

#include "services/desktop_view.h"
#include "services/input_snapshot.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "engine3d/game_model.h"
#include "core/thread/frame_timer.h"
#include "effect/camera_shake.h"
#include "field/camera.h"
#include "field/camera_work.h"
#include "field/free_camera.h"
#include "platform/window/messages.h"
#include "game/partner_protect.h"

namespace {

constexpr float kNoPartsLift = 75.0f;
constexpr float kHalfHeight = 0.5f;
constexpr float kSeatedHeight = 0.8f;

// A character as the camera follows it: a model without parts is not
// loaded yet; the height is that of its first collision box.
CameraFocus FocusOf(const CCharacter& chara) {
    CameraFocus focus;
    focus.position = chara.GetPosition();
    const CToonModel* model = chara.GetModel();
    focus.hasParts = model != nullptr && !model->parts.empty();
    dxOrientedBox box;
    if (focus.hasParts && model->GetCollisionBox(0, &box)) focus.boxHeight = box.size.y;
    focus.scale = chara.GetCurrentScale();
    return focus;
}

// The own player as the camera follows it; false without an own player.
bool OwnPlayerFocus(CameraFocus* out) {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (me == nullptr) return false;
    *out = FocusOf(*me);
    return true;
}

// The own player as a client character, or null.
const CClientBaseChara* OwnClientChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

// The furniture the own player sits on, in the modes that follow it; false
// (the camera stays on the player) when it is not seated or the furniture is
// not found.
bool SeatPosition(Vector3* position) {
    const CClientBaseChara* me = OwnClientChara();
    if (me == nullptr || !me->IsSeated()) return false;
    const CClientBaseChara* seat = CCharaMngForCli::Get()->FindFurniture(me->GetFurnitureId());
    if (seat == nullptr) return false;
    *position = seat->GetPosition();
    return true;
}

// The own player's pet while the partner-protect state follows it.
bool PetFocus(CameraFocus* out) {
    const CClientBaseChara* me = OwnClientChara();
    if (me == nullptr || me->GetPetId() == 0) return false;
    const CClientBaseChara* pet = CCharaMngForCli::Get()->FindPet(me->GetPetId());
    if (pet == nullptr) return false;
    *out = FocusOf(*pet);
    return true;
}

bool FollowsSeat(int32_t mode) {
    return mode == 5 || mode == 6 || mode == 7 || mode == 8 || mode == 12 || mode == 13 || mode == 15;
}

Vector3 Lifted(const CameraFocus& focus, float share) {
    return focus.position + Vector3{0.0f, focus.scale * focus.boxHeight * share, 0.0f};
}

// Steps 2 to 4: the look-at point of this frame; false when the camera sets
// its own (the free camera).
bool ChooseTarget(CCamera& camera, const CameraFocus& player, Vector3* target) {
    if (!player.hasParts) {
        *target = player.position + Vector3{0.0f, kNoPartsLift, 0.0f};
        return camera.GetMode() != kCameraModeFree;
    }
    const int32_t mode = camera.GetMode();
    if (CameraWorkPlayer::IsActive()) {
        CameraWorkPlayer::Advance();
        if (const CameraWorkKey* state = CameraWorkPlayer::Evaluate()) {
            *target = state->target;
            camera.SetYaw(state->yaw);
            camera.SetPitch(state->pitch);
            camera.SetZoom(state->zoom);
        } else {
            *target = Lifted(player, kHalfHeight);
        }
    } else if (mode == kCameraModePartnerProtect) {
        if (CPartnerProtectMng::IsInStage()) {
            CPartnerProtectMng::ApplyCamera();
            const float* point = CPartnerProtectMng::GetCameraPoint();
            *target = {point[0], point[1], point[2]};
        } else {
            CameraFocus pet;
            const bool followPet = CPartnerProtectMng::GetState() == 1 && PetFocus(&pet);
            *target = Lifted(followPet ? pet : player, kSeatedHeight);
        }
    } else if (FollowsSeat(mode)) {
        CameraFocus seat = player;
        SeatPosition(&seat.position);
        *target = Lifted(seat, kSeatedHeight);
    } else if (mode == kCameraModeCastleFlight) {
        CastleViewFlight& flight = GetCastleViewFlight();
        *target = player.position;
        if (flight.running) {
            flight.Step(GetFrameDeltaTime());
            *target = flight.position;
        }
    } else if (mode == kCameraModeFree) {
        GetFreeCameraControl().Update(GetFrameDeltaTime(), IsKeyDown(platform::VK_SHIFT) != 0);
        return false;
    } else {
        *target = Lifted(player, kHalfHeight);
    }
    return mode != kCameraModeFree;
}

}  // namespace

bool GetOwnPlayerPosition(Vector3* out) {
    CameraFocus focus;
    if (!OwnPlayerFocus(&focus)) return false;
    *out = focus.position;
    return true;
}

int32_t CameraTaskExec(TaskNode*) {
    CCamera& camera = GetMainCamera();
    CameraFocus player;
    if (OwnPlayerFocus(&player)) {
        Vector3 target;
        if (ChooseTarget(camera, player, &target)) camera.SetTarget(target);
    }
    if (camera.dragActive && !GetCastleViewFlight().running && !CameraWorkPlayer::IsActive())
        camera.SetYaw(camera.GetYaw() + camera.yawSpeed);
    const platform::Rect desktop = GetDesktopRect();
    camera.SetViewport(desktop.Width(), desktop.Height());
    float up = 0.0f;
    float right = 0.0f;
    GetCameraShake(&up, &right);
    camera.SetShakeOffset(up, right);
    ClearCameraShake();
    if (camera.GetMode() != kCameraModeFree) camera.Update();
    return 0;
}

TaskNode* CreateCameraTask(TaskNode* parent) { return Task_CreateStarted(parent, kTagPeld, kCameraTaskId, CameraTaskExec); }
