// The frame of a client character: movement towards its target in 30 Hz
// steps, turning, jumps and shakes, falling out of the world, fades and the
// camera tests, the animation step and the placement of riders and seats.
#include <algorithm>
#include <cmath>

#include "chara/chara_manager.h"
#include "chara/chara_geometry.h"
#include "chara/chara_world.h"
#include "chara/client_chara.h"
#include "effect/effect_manager.h"
#include "engine3d/math3d.h"
#include "platform/os/clock.h"

namespace {

// Takes a character through one frame: movement first, then fades, shake and timers, then
// placement and animation. MoveTo sets target_, moveDir_, moveMode_ and the speed factors;
// UpdateGroundPosition spends the frame's time on them in fixed steps until MoveAlong reaches the
// target and ReturnToIdle resets the mode. UpdatePosition then adds fall, shake and jump to the
// position and animates body and parts. Those offsets are for display, so the next FrameUpdate
// goes back to shakeBase_ before moving on. A ride is updated from within its rider's frame, and
// passengers are animated from within their host's.
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 57.2957763671875f;
constexpr float kStep = 1.0f / 30.0f;

Vector3 GroundDirection(const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0.0f) return Vector3{};
    return Vector3{dx / len, 0.0f, dz / len};
}

bool IsSlideMap(int32_t kind) { return kind == 9 || kind == 10 || (kind >= 12 && kind <= 15); }

// The teleport effect of a move kind.
int32_t TeleportEffect(int32_t kind) {
    switch (kind) {
        case 13: return 8014;
        case 14: return 4011;
        case 15: return 4170;
        default: return 0;
    }
}

}  // namespace

CharaProcessModes& CharaModes() {
    static CharaProcessModes modes;
    return modes;
}

int32_t HeadingDegrees(const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // Passing dx first puts 0 degrees at +z and 90 at +x, with negative angles towards -x. The
    // cast drops the fraction towards zero, so 44.9 becomes 44 and -44.9 becomes -44.
    return static_cast<int16_t>(static_cast<int32_t>(std::atan2(dx, dz) * kRadToDeg));
}

CClientBaseChara* FindClientChara(int32_t id) {
    if (id == 0 || id == -1) return nullptr;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return nullptr;
    return dynamic_cast<CClientBaseChara*>(manager->FindChara(id));
}

// ---- the frame ----

void CClientBaseChara::FrameUpdate(float seconds) {
    if (!IsLive()) return;
    if (IsSeatedOnCharacter()) {
        if (CClientBaseChara* host = FindClientChara(seatHostId_)) {
            SetPosition(host->GetPosition());
            SetCellPos(host->GetCellX(), host->GetCellY());
            SetDirection(host->GetDirection());
        }
    } else {
        // Undoes the offset that UpdateShake or UpdateJump added in the last frame. Without it the
        // movement would start from the displaced spot and the offsets would pile up frame by
        // frame.
        if (shakeActive_ != 0 || jumpKind_ != 0) SetPosition(shakeBase_);
        UpdateGroundPosition(seconds);
        UpdateControl();
    }
    ProcessMotionEvents();
    UpdateFade(seconds);
    AdvanceScaleChange(seconds);
    ambCtrl_.Step(platform::GetClock().Milliseconds());
    const CharaWorld& world = GetCharaWorld();
    shakeBase_ = GetPosition();
    if (world.HasMesh()) shakeBase_.y = world.GetHeightAt(shakeBase_);
    if (shakeActive_ != 0) {
        // The phase grows by 2 pi per second and stops at pi, so a shake lasts half a second, one
        // rise and fall of the sine in UpdateShake.
        shakePhase_ += seconds * 2.0f * kPi;
        if (shakePhase_ >= kPi) {
            shakePhase_ = 0;
            shakeActive_ = 0;
            shakeSource_ = -1;
        }
    }
    UpdateSpin(seconds);
    UpdateTimedExpression(seconds);
    UpdatePosition(seconds);
    ProcessReservedAction();
    UpdateWeatherEffect();
    if (gaugeDuration_ != 0)
        gaugeElapsed_ = std::min(gaugeElapsed_ + seconds * 1000.0f, static_cast<float>(gaugeDuration_));
}

void CClientBaseChara::FrameUpdateLight(float seconds) {
    if (!IsLive()) return;
    ProcessMotionEvents();
    UpdateFade(seconds);
    AdvanceScaleChange(seconds);
    UpdatePositionLight(seconds);
    ProcessReservedAction();
}

// ---- moving ----

void CClientBaseChara::AimAtTarget() { moveDir_ = GroundDirection(GetPosition(), target_); }

void CClientBaseChara::MoveTo(int16_t x, int16_t z, int16_t direction, int16_t kind) {
    if (leaving_ != 0) return;
    const Vector3 old = GetPosition();
    target_ = Vector3{static_cast<float>(x), 0.0f, static_cast<float>(z)};
    AimAtTarget();
    const float d = GroundDistance(old, target_);
    const float run = static_cast<float>(runSpeed_);
    // A target farther off than one second of running is reached in about half a second at a run.
    // With run speed 200 and distance 600 the factor is 600 / 100 = 6, giving 1200 units per
    // second.
    speedFactor_ = d > run ? d / (run * 0.5f) : 1.0f;
    speedMultiplier_ = kind == 16 || kind == 17 ? 5.0f : 1.0f;
    switch (kind) {
        case 6:
            moveMode_ = kWalking;
            PlayMotion(6, true);
            break;
        case 7:
            moveMode_ = kRunning;
            PlayRunMotion(false);
            break;
        case 8:
            moveMode_ = kRunning;
            PlayMotion(31, true);
            // Together with the return this keeps the old facing: the turn at the end of MoveTo is
            // skipped, and UpdateGroundPosition leaves the direction alone while the flag is set.
            keepDirection_ = true;
            return;
        case 9:
        case 10:
        case 11:
            moveMode_ = kRunning;
            // Kinds 9, 10 and 11 become jump kinds 2, 3 and 4. UpdateJump swings 2 and 3 out to
            // opposite sides and sends 4 upwards with a full turn of the body.
            jumpKind_ = kind - 7;
            jumpDistance_ = d;
            jumpBase_ = static_cast<int32_t>(GetDirection());
            break;
        case 12: moveMode_ = kRunning; break;
        case 13:
        case 14:
        case 15:
        case 18:
        case 23: {
            const CharaWorld& world = GetCharaWorld();
            target_.y = world.GetHeightAt(target_);
            if (!IsHiddenByState()) {
                const int32_t effect = TeleportEffect(kind);
                CEffectManager& effects = CEffectManager::Instance();
                effects.PlayEffectWithTarget(effect, old, -1, -1, 1, -1.0f, true, nullptr);
                effects.PlayEffectWithTarget(effect, target_, -1, -1, 1, -1.0f, true, nullptr);
            }
            SetPosition(target_);
            const RouteCell cell = world.WorldToCell(target_);
            SetCellPos(cell.x, cell.y);
            StartFade(1, 0.7f);
            break;
        }
        case 16:
            moveMode_ = kRunning;
            PlayMotion(7, true);
            keepDirection_ = true;
            break;
        case 17:
            moveMode_ = kRunning;
            PlayAction(444, 7, true, false, false);
            keepDirection_ = true;
            break;
        case 21:
            moveMode_ = kWalking;
            PlayMotion(6, true);
            moveKind21_ = true;
            break;
        case 22:
            moveMode_ = kRunning;
            PlayMotion(7, true);
            moveKind21_ = true;
            break;
        default: break;
    }
    if (TestDataFlag28()) return;
    // A direction of -1 asks for the heading towards the target. It is measured from the old
    // position because a teleport has already set the character on the target by now.
    const int32_t facing = direction == -1 ? HeadingDegrees(old, target_) : direction;
    SetCharaDirection(static_cast<float>(facing), true);
}

void CClientBaseChara::EndJumpOnArrival() {
    if (jumpKind_ != 0) {
        // Matches the facing UpdateJump approaches as the distance runs out, half a circle from
        // jumpBase_: from 90, jump kind 3 ends at 270 and the others at -90.
        const int32_t turn = jumpKind_ == 3 ? 180 : -180;
        SetCharaDirection(static_cast<float>(jumpBase_ + turn), true);
        SetActionState(0);
        jumpKind_ = 0;
        jumpDistance_ = 0;
        jumpRotation_ = Quaternion{0, 0, 0, 1};
        jumpByte_ = 1;
        jumpBase_ = 0;
    } else {
        keepDirection_ = false;
    }
}

void CClientBaseChara::MoveAlong(float seconds, bool ground) {
    const Vector3 entry = GetPosition();
    const float speed = static_cast<float>(moveMode_ == kRunning ? runSpeed_ : walkSpeed_) * speedFactor_ *
                        speedMultiplier_;
    Vector3 p = entry + moveDir_ * (speed * seconds);
    p.y = ground ? 0.0f : heightOffset_;
    target_.y = p.y;
    SetPosition(p);
    const float moved = GroundDistance(entry, p);
    // Arrival means the step covered at least the distance that was left, so an overshoot is
    // pulled back onto the target. At 300 units per second a step of 1/30 s covers 10: with 7 left
    // it arrives, with 12 left it goes on.
    if (moved >= GroundDistance(entry, target_)) {
        EndJumpOnArrival();
        SetPosition(target_);
        if (!ground && IsFollowingRoute()) {
            ContinueRoute(true);
        } else {
            ReturnToIdle();
            arrived_ = true;
        }
    }
    // ContinueRoute may have set a new target. After ReturnToIdle the target is the position
    // itself, which gives a zero direction.
    AimAtTarget();
}

bool CClientBaseChara::UpdateMove(float seconds) {
    if (IsFollowingRoute()) ContinueRoute(false);
    MoveAlong(seconds, false);
    return true;
}

bool CClientBaseChara::UpdateSlide(float seconds, bool) {
    MoveAlong(seconds, true);
    return true;
}

void CClientBaseChara::UpdateGroundPosition(float) {
    if (moveMode_ == kStanding) return;
    CharaWorld& world = GetCharaWorld();
    const Vector3 entry = GetPosition();
    float remainder = 0;
    const int32_t steps = world.GetLogicSteps(&remainder);
    if (IsSlideMap(world.GetMapKind())) {
        for (int32_t n = 0; n < steps; ++n) UpdateSlide(kStep, true);
        UpdateSlide(remainder, false);
        const Vector3& p = GetPosition();
        // On slide maps a frame that gains less than 0.2 on both axes ends the move where the
        // character stands, even short of the target.
        if (moveMode_ != kStanding && std::fabs(p.x - entry.x) < 0.2f && std::fabs(p.z - entry.z) < 0.2f) {
            EndJumpOnArrival();
            target_ = p;
            SetPosition(p);
            ReturnToIdle();
            arrived_ = true;
        }
    } else {
        // Arriving sets kStanding, and the test in the loop keeps the steps left over from being
        // run on a finished move.
        for (int32_t n = 0; n < steps && moveMode_ != kStanding; ++n) UpdateMove(kStep);
        if (moveMode_ != kStanding) UpdateMove(remainder);
    }
    const RouteCell cell = world.WorldToCell(GetPosition());
    SetCellPos(cell.x, cell.y);
    if (moveMode_ != kStanding && !keepDirection_ && GroundDistance(entry, GetPosition()) > 0.0f)
        SetCharaDirection(static_cast<float>(HeadingDegrees(entry, GetPosition())), true);
}

void CClientBaseChara::ReturnToIdle() {
    if (moveMode_ != kStanding && GetMotion() != 1 && !IsDead() && !IsAttacking() &&
        (GetStatusWord(0) & kStatusMotionLock) == 0 && jumpKind_ == 0) {
        forceMotion_ = true;
        PlayMotion(1, true);
    }
    moveMode_ = kStanding;
    jumpKind_ = 0;
    keepDirection_ = false;
    moveKind21_ = false;
    target_ = GetPosition();
    // Second stage of StartFall: the character has reached the cell it was sent to, so the drop in
    // UpdatePosition begins here, with its clock at zero and motion 32 playing.
    if (leaving_ == kFallRequested) {
        leaving_ = kFalling;
        fallTime_ = 0;
        PlayMotion(32, false);
    }
}

void CClientBaseChara::StartFall(bool on, int32_t cellX, int32_t cellY) {
    if (!on) {
        leaving_ = kLeavingNone;
        fallTime_ = 0;
        return;
    }
    if (leaving_ != kLeavingNone) return;
    if (cellX < 0 || cellY < 0) {
        cellX = GetCellX();
        cellY = GetCellY();
    }
    warpCellX_ = cellX;
    warpCellY_ = cellY;
    const Vector3 w = GetCharaWorld().CellToWorld(cellX, cellY);
    SetActionState(0);
    ClearItemUse();
    // This call has to come before leaving_ is set, because MoveTo ignores requests once the
    // character is leaving. Move kind 8 keeps the facing on the way.
    MoveTo(static_cast<int16_t>(w.x), static_cast<int16_t>(w.z), static_cast<int16_t>(GetDirection()), 8);
    leaving_ = kFallRequested;
    fallTime_ = 0;
}

float CClientBaseChara::GetMoveSpeed() const {
    // speedFactor_ is left out, so a long move runs faster than this value: with run speed 200 and
    // 600 units to go it gives 200 while MoveAlong uses 1200.
    return speedMultiplier_ * static_cast<float>(moveMode_ == kWalking ? walkSpeed_ : runSpeed_);
}

void CClientBaseChara::StartCastGauge(uint32_t durationMs) {
    gaugeDuration_ = durationMs;
    gaugeElapsed_ = 0;
}

float CClientBaseChara::GetGaugeRatio() const {
    return gaugeDuration_ == 0 ? 0.0f : gaugeElapsed_ / static_cast<float>(gaugeDuration_);
}

// ---- shake and jump ----

void CClientBaseChara::StartHitHold(int32_t attackerId) {
    shakeSource_ = attackerId;
    shakeActive_ = 1;
    shakePhase_ = 0;
    shakeBase_ = GetPosition();
}

void CClientBaseChara::UpdateShake() {
    if (shakeActive_ == 0) return;
    const CClientBaseChara* source = FindClientChara(shakeSource_);
    if (source == nullptr) return;
    const Vector3& p = GetPosition();
    // The sine goes from 0 to 1 and back, so the character swings all the way to the source's
    // position after a quarter of a second and then returns.
    SetPosition(p + (source->GetPosition() - p) * std::sin(shakePhase_));
}

void CClientBaseChara::UpdateJump() {
    if (jumpKind_ == 0) {
        jumpDistance_ = 0;
        jumpRotation_ = Quaternion{0, 0, 0, 1};
        return;
    }
    const Vector3 p = GetPosition();
    // Runs from 1 at the start down to 0 at the target; a jump without distance counts as
    // finished.
    const float t = jumpDistance_ > 0 ? GroundDistance(p, target_) / jumpDistance_ : 0.0f;
    const Vector3& d = moveDir_;
    // A horizontal vector at right angles to the movement. Heading towards +z, jump kind 2 gets +x
    // and the others -x; kind 4 uses it as the axis of its turn.
    const Vector3 side = jumpKind_ == 2 ? Vector3{d.z, 0, -d.x} : Vector3{-d.z, 0, d.x};
    const float arc = std::sin(t * kPi);
    if (jumpKind_ == 2 || jumpKind_ == 3) {
        SetPosition(p + side * (arc * 150.0f));
    } else {
        SetPosition(Vector3{p.x, p.y + arc * 400.0f, p.z});
        // A quaternion takes half the angle. The full angle is t times 2 pi, so the body makes one
        // complete turn over the jump and is upright at both ends.
        const float half = t * 2.0f * kPi * 0.5f;
        const float s = std::sin(half);
        jumpRotation_ = Quaternion{side.x * s, side.y * s, side.z * s, std::cos(half)};
    }
    // The turn grows from 0 to 180 as the target nears. Halfway from a base of 30, jump kind 3
    // faces 120 and the others -60.
    const float turn = (1.0f - t) * 180.0f;
    const float facing = jumpKind_ == 3 ? static_cast<float>(jumpBase_) + turn : static_cast<float>(jumpBase_) - turn;
    SetCharaDirection(static_cast<float>(static_cast<int32_t>(facing)), true);
}

// ---- fades and the camera ----

void CClientBaseChara::StartFade(int32_t type, float seconds) {
    lastFadeSeconds_ = seconds;
    fadeRate_ = seconds > 0 ? 1.0f / seconds : 0.0f;
    // Type 1 fades in from 0 and type 2 fades out from the ceiling; other types go straight to the
    // ceiling with no fade running.
    if (type == 1) {
        fadeMode_ = 1;
        fadeAlpha_ = 0.0f;
    } else {
        fadeMode_ = type == 2 ? 2 : 0;
        fadeAlpha_ = FadeCeiling();
    }
    if (fadeRate_ == 0.0f && fadeMode_ != 0) {  // no time to fade: at its end at once
        fadeAlpha_ = fadeMode_ == 1 ? FadeCeiling() : 0.0f;
        fadeMode_ = 0;
    }
    SetAlpha(fadeAlpha_);
}

void CClientBaseChara::UpdateFade(float seconds) {
    if (fadeMode_ == 1) {
        fadeAlpha_ += fadeRate_ * seconds;
        if (fadeAlpha_ > FadeCeiling()) {
            fadeAlpha_ = FadeCeiling();
            fadeMode_ = 0;
        }
    } else if (fadeMode_ == 2) {
        fadeAlpha_ -= fadeRate_ * seconds;
        if (fadeAlpha_ < 0.0f) {
            fadeAlpha_ = 0.0f;
            fadeMode_ = 0;
            if (IsDead()) {  // a dead character that faded out leaves the world
                SetLive(false);
                RemoveAllEffects();
            }
        }
    }
    // At 4 per second the near-camera alpha needs a quarter of a second between 0 and 1. It runs
    // alongside the fade and is combined with it in UpdateAlpha.
    nearCameraAlpha_ = cameraNear_ ? std::max(0.0f, nearCameraAlpha_ - 4.0f * seconds)
                                   : std::min(1.0f, nearCameraAlpha_ + 4.0f * seconds);
    SetAlpha(fadeAlpha_);
}

void CClientBaseChara::UpdateAlpha() {
    // While the camera is near, the smaller of the two alphas counts. Once the camera has moved
    // away, the fade value applies at once, wherever nearCameraAlpha_ stands.
    SetAlpha(cameraNear_ && fadeAlpha_ > nearCameraAlpha_ ? nearCameraAlpha_ : fadeAlpha_);
}

void CClientBaseChara::UpdateInRange() {
    const CharaWorld& world = GetCharaWorld();
    RouteCell ref{GetCellX(), GetCellY()};
    // Without a camera cell the player's cell is the reference, and without a player the
    // character's own, which makes the distance 0.
    if (!world.GetCameraTargetCell(&ref)) {
        if (const CCharacter* me = CCharaMngForCli::GetMyPlayer()) ref = RouteCell{me->GetCellX(), me->GetCellY()};
    }
    const int32_t dx = std::abs(GetCellX() - ref.x);
    const int32_t dy = std::abs(GetCellY() - ref.y);
    const int32_t range = world.GetRenderRange(0);
    if (dx > range || dy > range) {
        inRange_ = 0;
    } else {
        if (inRange_ == 0) {
            StartFade(1, 0.7f);
            if (IsDead() && GetMotion() != 32 && GetMotion() != 33) PlayMotion(32, false);
        }
        inRange_ = 1;
    }
    if (inRange_ != 0) {
        const bool wasOnScreen = onScreen_;
        onScreen_ = false;
        const CToonModel* body = GetModel();
        for (uint32_t i = 0; i < body->CollisionBoxCount(); ++i) {
            dxOrientedBox box;
            if (!body->GetCollisionBox(i, &box) || !world.IsBoxInView(box)) continue;
            bool nearNow = false;
            Vector3 eye;
            if (!TestDataFlag30() && world.GetCameraEye(&eye)) {
                const Vector3 toBox = box.centre - eye;
                const float dist = std::sqrt(toBox.x * toBox.x + toBox.y * toBox.y + toBox.z * toBox.z);
                const Vector3 unit = dist > 0 ? toBox * (1.0f / dist) : Vector3{0, 1, 0};
                // Measures to the near side of the box, not its centre: at distance 260 with a
                // projected radius of 70 the result is 190, which counts as near.
                nearNow = dist - box.ProjectedRadius(unit) <= 200.0f;
            }
            if (cameraNear_ && !nearNow && !IsSeatedOnCharacter() && !IsHiddenByState()) {
                UpdateShowState(true);
                const float alpha = GetAlpha();
                // UpdateWeaponParts hides the weapon's effect at alpha 0, which the character may
                // have at this moment. Alpha is therefore 1 for the duration of the call and put
                // back afterwards.
                SetAlpha(1.0f);
                UpdateWeaponParts();
                SetAlpha(alpha);
            } else if (!cameraNear_ && nearNow) {
                UpdateShowState(false);
            }
            cameraNear_ = nearNow;
            onScreen_ = true;
            break;
        }
        (void)wasOnScreen;
    }
    const int32_t nearRange = std::min(world.GetRenderRange(0), world.GetRenderRange(1));
    near_ = dx <= nearRange && dy <= nearRange ? 1 : 0;
}

// ---- placement and animation ----

float CClientBaseChara::AnimationStep(float seconds) {
    float factor = GetMotionSpeed();
    const int32_t motion = GetMotion();
    const bool attack = (motion >= 26 && motion <= 28) || (motion >= 44 && motion <= 46);
    if (attack) {
        if (IsRiding()) {
            factor = 1.5f;
        } else {
            // A shorter delay plays the attack faster: 1000 gives 2000 / 1000 * 1.5 = 3. The clamp
            // prevents a division by zero and keeps the factor from going below 1.5.
            const int32_t perHit = std::clamp(GetCurrentHit().delay, 1, 2000);
            factor = 2000.0f / static_cast<float>(perHit) * 1.5f;
        }
    } else if (motion == 31 || (GetActionState() >= 2 && GetActionState() <= 5)) {
        factor = 1.5f;
    }
    if (motion >= 6 && motion <= 9) factor *= motionModeFlag_ == 1 ? 1.3f : 1.1f;
    if (GetTypeId() == 16770500) factor *= 0.3f;
    return seconds * factor;
}

void CClientBaseChara::UpdatePosition(float seconds) {
    CharaWorld& world = GetCharaWorld();
    AttachSeats();
    Vector3 p = GetPosition();
    if (world.HasMesh()) p.y = world.GetHeightAt(p) + heightOffset_;
    if (leaving_ == kFalling || leaving_ == kLeaving) {
        fallTime_ += seconds;
        // Free fall, 490 times the square of the time. The limit of 5000 below is passed after
        // about 3.2 seconds, when a falling character is removed.
        const float drop = fallTime_ * fallTime_ * 100.0f * 4.9f;
        p.y -= drop;
        SetPosition(p);
        if (leaving_ == kFalling && drop > 5000.0f) {
            OnRemove();
            return;
        }
    }
    SetPosition(p);
    UpdateShake();
    UpdateJump();
    ApplyHeightOffset();

    const Vector3 saved = GetPosition();
    CClientBaseChara* furniture = IsSeated() ? FindClientChara(furnitureId_) : nullptr;
    CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr;
    // A character on furniture or a ride has its transforms built from the origin, while the ride
    // receives the world position. The saved position must come back at the end, or the character
    // would stay at the origin for the next frame.
    if (furniture != nullptr) {
        SetPosition(Vector3{});
    } else if (ride != nullptr) {
        SetPosition(Vector3{});
        ride->SetPosition(saved);
        ride->SetCellPos(GetCellX(), GetCellY());
    }
    if (!keepDirection_) {
        const float a = GetDirection() * 0.017453292f + spinAngle_;
        const Quaternion facing{0.0f, std::sin(a / 2), 0.0f, std::cos(a / 2)};
        SetCharaRotation(QuaternionProduct(jumpRotation_, facing), jumpKind_ == 0);
    }
    const Quaternion remembered = GetRotation();
    const Quaternion identity{0, 0, 0, 1};
    if (furniture != nullptr) {
        SetCharaRotation(identity, false);
    } else if (ride != nullptr) {
        SetCharaRotation(identity, false);
        ride->SetDirection(GetDirection());
        ride->SetCharaRotation(remembered, jumpKind_ == 0);
    } else if (OnHostRidePetSeat() || OnHostSeatBone()) {
        SetCharaRotation(identity, false);
    }
    const CToonModel* body = GetModel();
    // Requires a one-shot mode as well as an ended channel without the loop flag. It runs before
    // ReplayEndedPartMotions so that ended parts pick up the successor's number.
    if (body->channels[0].ended && (body->channels[0].flags & dxMotionChannel::kLoop) == 0 && GetMotionMode() == 1)
        OnMotionFinished();
    ReplayEndedPartMotions();
    const float step = AnimationStep(seconds);
    // The ride has its position, cell and rotation by now, and is animated ahead of its rider
    // within the same frame.
    if (ride != nullptr) ride->FrameUpdateLight(seconds);

    // A passenger takes just the range and camera tests here; its body and parts are animated by
    // the host in AnimatePassengers.
    if (OnHostRidePetSeat() || OnHostSeatBone()) {
        UpdateInRange();
    } else {
        const bool carried = ride != nullptr || OnHostRidePetSeat();
        const Vector3 keep = GetPosition();
        if (carried) SetPosition(Vector3{});
        UpdateBodyTransform();
        UpdateInRange();
        // The player's own character is drawn regardless of the animation setting. Without draw
        // the animation calls still receive the step.
        const bool draw = this == CCharaMngForCli::GetMyPlayer() || (IsDrawReady() && CharaModes().animationOn);
        AnimateBody(step, draw);
        if (draw) UpdatePartTransforms();
        AnimateParts(step, draw);
        AnimatePassengers(step, draw);
        if (carried) SetPosition(keep);
    }
    UpdateShowState(IsDrawReady());
    UpdateWeaponParts();
    UpdateAlpha();
    // A force flag holds until this point and no longer, so whoever needs it sets it right before
    // the motion call.
    forceMotion_ = false;
    if (furniture != nullptr || ride != nullptr) SetPosition(saved);
}

void CClientBaseChara::UpdatePositionLight(float seconds) {
    const CToonModel* body = GetModel();
    if (body->channels[0].ended && (body->channels[0].flags & dxMotionChannel::kLoop) == 0 && GetMotionMode() == 1)
        OnMotionFinished();
    float factor = GetMotionSpeed();
    const int32_t motion = GetMotion();
    if ((motion >= 26 && motion <= 28) || (motion >= 44 && motion <= 46)) {
        const int32_t perHit = std::clamp(GetCurrentHit().delay, 1, 2000);
        factor = 2000.0f / static_cast<float>(perHit) * 1.5f;
    } else if (motion == 31 || (GetActionState() >= 2 && GetActionState() <= 5)) {
        factor = 1.5f;
    }
    if (motion >= 6 && motion <= 9) {
        // On a pet petId_ leads to the owner, whose mode flag then decides between the two running
        // factors, unlike in AnimationStep.
        const CClientBaseChara* owner = FindClientChara(petId_);
        factor *= owner != nullptr && owner->GetMotionModeFlag() == 1 ? 1.3f : 1.1f;
    }
    const float step = seconds * factor;
    const bool carried = IsRiding() || OnHostRidePetSeat() || IsSeated();
    const Vector3 keep = GetPosition();
    if (carried) SetPosition(Vector3{});
    UpdateBodyTransform();
    UpdateInRange();
    const bool draw = IsDrawReady() && CharaModes().animationOn;
    AnimateBody(step, draw);
    if (draw) UpdatePartTransforms();
    AnimateParts(step, draw);
    if (carried) SetPosition(keep);
    UpdateShowState(IsDrawReady());
    UpdateWeaponParts();
    UpdateAlpha();
    forceMotion_ = false;
}

void CClientBaseChara::AnimatePassengers(float step, bool draw) {
    const bool rideSeats = RidePetHasSeats();
    if (!rideSeats && !IsCarrierForm()) return;
    for (int32_t id : carried_) {
        CClientBaseChara* passenger = FindClientChara(id);
        if (passenger == nullptr || passenger->GetSeatHostId() != GetObjectIdSigned()) continue;
        if (rideSeats ? !passenger->OnHostRidePetSeat() : !passenger->OnHostSeatBone()) continue;
        const Vector3 keep = passenger->GetPosition();
        // Passengers are built from the origin like riders, and their own position is restored
        // after the parts have been animated.
        passenger->SetPosition(Vector3{});
        passenger->UpdateBodyTransform();
        passenger->AnimateBody(step, draw);
        if (draw) passenger->UpdatePartTransforms();
        passenger->AnimateParts(step, draw);
        passenger->SetPosition(keep);
    }
}
