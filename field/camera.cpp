/*
 * Keeps an eye on an orbit around a target and derives from it the lens, the visibility tests and
 * the shadow projection. The setters store mode, zoom, pitch and yaw in the current slot, with the
 * mode deciding what a zoom means and which pitches are allowed. Update turns those values into a
 * position and orientation, pulls the eye out of scenery, adds the shake and applies the matrices.
 * The visibility tests and the shadow set-up read the slot's view, so they belong after Update in
 * a frame.
 */
#include "field/camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/settings/client_settings.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/attribute_file.h"
#include "engine3d/octree.h"
#include "field/camera_work.h"
#include "field/free_camera.h"
#include "field/map_services.h"
#include "platform/os/clock.h"
#include "game/partner_protect.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDeg1 = 0.017453292f;
constexpr float kDeg01 = 0.0017453293f;
constexpr float kDeg4 = 0.06981317f;
constexpr float kDeg5 = 0.08726647f;
constexpr float kDeg9 = 0.15707964f;
constexpr float kDeg15 = 0.2617994f;
constexpr float kDeg20 = 0.34906587f;
constexpr float kDeg24 = 0.41887903f;
constexpr float kDeg30 = 0.5235988f;
constexpr float kDeg45 = 0.7853982f;
constexpr float kDeg89 = 1.553343f;
constexpr float kPitchTop = 1.293157f;  // about 74.09 degrees
constexpr int32_t kCameraTableArchive = 1;
constexpr uint32_t kRestrictedAngleFlag = 0x80000;  // settings bit 19
constexpr uint32_t kNoCameraShakeFlag = 0x400000;   // settings bit 22
// Used both to lengthen the collision rays and to pull the eye back from a hit, so the eye ends
// this far from the surface.
constexpr float kCollisionMargin = 50.0f;

// The lens of one zoom formula: distance, horizontal field of view, near, far.
struct Lens {
    float distance;
    float fov;
    float nearZ;
    float farZ;
};

// Zoom 0 to 1 spans 400 to 5000 units in states 0 and 1, and 1000 to 8000 in state 2. In other
// states the manager sets the distance and the zoom has no effect.
float PartnerProtectDistance(float z) {
    const int32_t state = CPartnerProtectMng::GetState();
    if (state == 0 || state == 1) return z * 4600.0f + 400.0f;
    if (state == 2) return z * 7000.0f + 1000.0f;
    return CPartnerProtectMng::GetCameraDistance();
}

// False for the modes whose formula leaves the lens unchanged.
bool LensOfMode(int32_t mode, float z, Lens* out) {
    // The modes that use this differ in distance alone; they share a 45 degree field of view and
    // fixed depth planes.
    const auto wide = [&](float distance) { *out = {distance, kDeg45, 50.0f, 50000.0f}; };
    switch (mode) {
        case 1: *out = {1000.0f, kDeg24, 100.0f, 15000.0f}; return true;
        case 2: *out = {z * 1200.0f + 1000.0f, kDeg24, z * 400.0f + 100.0f, z * 5000.0f + 15000.0f}; return true;
        // The view narrows from 24 to 20 degrees while the eye moves back from 1000 to 4300 units.
        case 3:
            *out = {z * 3300.0f + 1000.0f, kDeg24 - z * kDeg4, z * 400.0f + 100.0f, z * 10600.0f + 15000.0f};
            return true;
        case 4:
        // At zoom 1 this meets mode 2: 2200 units, 24 degrees, near 500 and far 20000.
        case 5: *out = {z * 1600.0f + 600.0f, kDeg15 + z * kDeg9, z * 450.0f + 50.0f, 25600.0f - z * 5600.0f}; return true;
        case 6:
        case 8:
        case 13:
        case 15:
        case 26: wide(z * 1100.0f + 400.0f); return true;
        case 7:
        case 12: wide(z * 3200.0f + 400.0f); return true;
        case 9:
        case 10:
        case 20: wide(z * 200.0f + 150.0f); return true;
        case 11:
        case 23: wide(z * 400.0f + 150.0f); return true;
        case 14: wide(z * 9250.0f + 10750.0f); return true;
        case 17: *out = {z * 3700.0f + 600.0f, kDeg15 + z * kDeg5, z * 450.0f + 50.0f, 50000.0f - z * 24400.0f}; return true;
        case 18: wide(z * 7200.0f + 300.0f); return true;
        case 19: *out = {z * 100.0f + 150.0f, kDeg45, 45.0f, 45000.0f}; return true;
        case 21:
        case 22: wide(z * 1200.0f + 300.0f); return true;
        case 24: wide(PartnerProtectDistance(z)); return true;
        case 25: *out = {z * 850.0f + 150.0f, kDeg45, 50.0f, (z + 1.0f) * 50000.0f}; return true;
        default: return false;
    }
}

bool SettingsFlag(uint32_t bit) { return (GetClientSettings().block.SettingsFlags & bit) != 0; }

// Whether the shown monster of the monster guide is a material.
bool MonsterGuideShowsMaterial() { return GuideMaterialHook() != nullptr && GuideMaterialHook()(); }

// The start zoom: "CamZoom" of group "Env" in percent, 1.0 without it.
float ReadStartZoom() {
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kCameraTableArchive, "defaultoption.csv", &size)) return 1.0f;
    const uint8_t* buffer = GetReadBuffer();
    // A file larger than the buffer is refused, since parsing size bytes would read past its end.
    if (buffer == nullptr || size > GetReadBufferCapacity()) return 1.0f;
    dxAttributeFile file;
    file.Parse(reinterpret_cast<const char*>(buffer), size);
    const dxAttributeGroup* env = file.FindGroup("Env");
    const dxAttribute* zoom = env != nullptr ? env->FindAttribute("CamZoom") : nullptr;
    if (zoom == nullptr || zoom->GetKind() != dxAttribute::Kind::Int) return 1.0f;
    // A setting of 50 becomes 0.5. The value is not limited here; SetZoom does that when the zoom
    // is next applied.
    return static_cast<float>(zoom->GetInt()) * 0.01f;
}

// The angle from a to b the short way round, in -pi..pi.
float ShortestTurn(float from, float to) {
    // The remainder keeps the sign of the difference and stays within one turn, so a single
    // correction is enough. From 350 to 10 degrees the difference is -340, which becomes +20.
    float d = std::fmod(to - from, kTwoPi);
    if (d > kPi) d -= kTwoPi;
    if (d < -kPi) d += kTwoPi;
    return d;
}

// For an orientation matrix, row 0 is used as the camera's right axis and row 1 as its up axis.
Vector3 RowOf(const Matrix4& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

// The first hit of a ray of the given length on the scene's picking octree.
bool PickScene(const Vector3& origin, const Vector3& direction, float length, Vector3* hit) {
    const dxOctree* scene = GetGroundPickOctree();
    // Without an octree there is nothing to hit, so callers carry on as in open space. On any
    // miss, hit keeps its old value.
    if (scene == nullptr || length <= 0.0f) return false;
    dxOctreeHit out;
    if (!scene->RayPickNearest(dxOctreeRay{origin, direction, length, 0}, &out)) return false;
    *hit = out.point;
    return true;
}

float PlaneValue(const dxPlane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

// Half the length of the box's shadow on the plane normal. The sizes are full edge lengths, hence
// the halving: a 200 unit edge lying along the normal adds 100.
float ExtentAlong(const dxPlane& p, const dxOrientedBox& box) {
    const Vector3 n = p.Normal();
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) sum += std::fabs(Dot(n, box.axis[i])) * box.size[i];
    return sum * 0.5f;
}

// A plane rejects the box when the centre is not inside and the box does not
// reach across it.
bool PlaneRejects(const dxPlane& p, const Vector3& centre, float extent) {
    // With an extent of 50, a centre at -30 still reaches across the plane and is kept, while one
    // at -60 is rejected.
    const float value = PlaneValue(p, centre);
    return !(value > 0.0f) && -extent > value;
}

// Whether no plane of the view rejects, each plane brought into world space
// only when it is tested.
bool InsideView(const dxCamera& view, const Vector3& centre, auto extentOf) {
    // Passing means only that no single plane excludes the volume, so one lying outside near a
    // corner of the view can still pass. The extent is asked for per plane because a box's reach
    // depends on the plane's direction.
    for (const dxPlane& local : view.frustum) {
        const dxPlane p = PlaneToWorld(local, view.view);
        if (PlaneRejects(p, centre, extentOf(p))) return false;
    }
    return true;
}

// The eye on its orbit around the target: (0, 0, -distance) turned by the
// yaw-pitch-roll rotation, which is also the orientation.
void PlaceOrbitingEye(CameraSlot& slot, float yaw) {
    // A positive pitch raises the eye: at yaw 0, pitch 30 degrees and distance 1000 the offset
    // from the target is about (0, 500, -866).
    const float d = slot.distance;
    const float flat = d * std::cos(slot.pitch);
    slot.view.position = slot.target + Vector3{-flat * std::sin(yaw), d * std::sin(slot.pitch), -flat * std::cos(yaw)};
    slot.view.orientation = QuaternionYawPitchRoll(yaw, slot.pitch, 0.0f);
}

// An eye pushed close to the target levels the view: flat at 300 units or
// less, the full pitch from 400 on.
void FlattenCloseView(CameraSlot& slot, float yaw) {
    const float t = Length(slot.view.position - slot.target);
    if (t >= 400.0f) return;
    // At 350 units the factor is 0.5, so a pitch of 40 degrees is shown as 20. The eye's position
    // does not change.
    const float u = t <= 300.0f ? 0.0f : std::clamp((t - 300.0f) * 0.01f, 0.0f, 1.0f);
    slot.view.orientation = QuaternionYawPitchRoll(yaw, slot.pitch * u, 0.0f);
}

// Moves the eye along the camera's right and up axes by the shake.
void ApplyShake(CameraSlot& slot) {
    if (slot.shakeUp == 0.0f && slot.shakeRight == 0.0f) return;
    const Matrix4 axes = QuaternionToMatrix(slot.view.orientation);
    slot.view.position = slot.view.position + RowOf(axes, 0) * slot.shakeRight + RowOf(axes, 1) * slot.shakeUp;
}

}  // namespace

int32_t CameraModeForMapKind(int32_t kind, bool skyFlag) {
    // With the flag set, kinds without a line here go to mode 6, even those the switch below
    // treats separately. Kind 12 has its own mode only in this branch.
    if (skyFlag) {
        if (kind == 9) return 7;
        if (kind == 12) return 12;
        if (kind == 17) return kCameraModePartnerProtect;
        return 6;
    }
    switch (kind) {
        case 3:
        case 7: return kCameraModeDefault;
        case 4: return 4;
        case 5: return 5;
        case 6: return 6;
        case 9: return 7;
        case 10: return 8;
        case 13: return 13;
        case 14:
        case 15: return 15;
        case 17: return kCameraModePartnerProtect;
        default: return kCameraModeField;
    }
}

// Apart from mode 20, which has no limit, the ranges stay within 89 degrees either way. This keeps
// cos(pitch) above zero in PlaceOrbitingEye, so the eye does not end up straight above or below
// the target.
PitchRange CameraPitchRange(int32_t mode) {
    switch (mode) {
        case 4: return {kDeg20, kDeg89};
        case 7:
        case 12:
        case 24:
        case 26: return {-kDeg20, kDeg89};
        case 5:
        case 8:
        case 9:
        case 10:
        case 11: return {kDeg1, kDeg89};
        case 6: return SettingsFlag(kRestrictedAngleFlag) ? PitchRange{kDeg20, kPitchTop} : PitchRange{-kDeg20, kDeg89};
        case 14:
        case 18: return {-kDeg89, kDeg89};
        case 15: return {kDeg30, kDeg89};
        case 17: return {kDeg01, kDeg89};
        case 19:
        case 23: return {-kDeg45, kDeg89};
        case 21: return MonsterGuideShowsMaterial() ? PitchRange{0.0f, kDeg89} : PitchRange{-kDeg45, kDeg89};
        case 22: return {0.0f, kDeg89};
        case 20: return {-FLT_MAX, FLT_MAX};
        default: return {kDeg20, kPitchTop};
    }
}

CCamera::CCamera() = default;

CCamera& GetMainCamera() {
    static CCamera camera;
    return camera;
}

int32_t CCamera::Init() {
    const float startZoom = ReadStartZoom();
    currentSlot = 0;
    dragActive = 0;
    yawSpeed = 0.0f;
    headingDeg = 0;
    for (CameraSlot& slot : slots_) {
        slot = CameraSlot{};
        // Stored directly, so the distance and lens do not follow this zoom until SetZoom or
        // SetMode runs on the slot.
        slot.zoom = startZoom;
        slot.view.position = {};
        slot.view.viewport = {0, 0, 1, 1};
        slot.view.fieldOfView = kDeg24;
        slot.view.nearZ = 500.0f;
        slot.view.farZ = 20000.0f;
        slot.view.aspect = 1.0f;
        slot.view.ComputeLens();
    }
    shadowLightPoint = {};
    shadowView = Matrix4{};
    shadowProj = Matrix4{};
    return 1;
}

// Stays on the last slot once it is reached, which keeps the index inside the array.
void CCamera::NextSlot() { currentSlot = std::min(currentSlot + 1, kSlotCount - 1); }

// Zoom and pitch are applied again because both depend on the mode: zoom 0.5 means 1600 units in
// mode 2 but 2650 in mode 3.
void CCamera::SetMode(int32_t mode) {
    Slot().mode = mode;
    ReapplyZoomAndPitch();
}

void CCamera::ReapplyZoomAndPitch() {
    SetZoom(Slot().zoom);
    SetPitch(Slot().pitch);
}

void CCamera::SetZoom(float zoom) {
    CameraSlot& slot = Slot();
    // While a camera work is active the zoom may go up to 100, which carries the linear formulas
    // far beyond their usual end values.
    slot.zoom = std::clamp(zoom, 0.0f, IsCameraWorkActive() ? 100.0f : 1.0f);
    Lens lens{};
    // The new zoom is kept even when the mode has no formula; distance, depth planes and field of
    // view then stay as they were.
    if (!LensOfMode(slot.mode, slot.zoom, &lens)) return;
    slot.distance = lens.distance;
    slot.view.nearZ = lens.nearZ;
    slot.view.farZ = lens.farZ;
    // Comes last because SetFov recomputes the lens, which has to see the new near and far values.
    SetFov(lens.fov);
}

void CCamera::SetPitch(float pitch) {
    CameraSlot& slot = Slot();
    // The limited value replaces the stored pitch, so going through a narrower mode loses the old
    // one: -10 degrees set in mode 7 becomes 20 in mode 2 and stays 20 on the way back.
    const PitchRange range = CameraPitchRange(slot.mode);
    slot.pitch = pitch < range.lo ? range.lo : (pitch > range.hi ? range.hi : pitch);
}

void CCamera::SetYaw(float yaw) {
    // Corrects by one turn at most, so -90 degrees becomes 270. Callers must stay within one turn
    // of the range 0 to 2 pi.
    if (yaw < 0.0f) yaw += kTwoPi;
    else if (yaw > kTwoPi) yaw -= kTwoPi;
    Slot().yaw = yaw;
}

void CCamera::SetViewport(int32_t width, int32_t height) {
    // A screen of no size (a desktop not laid out yet) would divide by zero
    // in the lens and the projection: it counts as one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    dxCamera& view = Slot().view;
    view.viewport = {0, 0, width, height};
    // Height over width, the reverse of the common ratio: 1920 by 1080 gives 0.5625.
    view.aspect = static_cast<float>(height) / static_cast<float>(width);
    view.ComputeLens();
}

void CCamera::SetFov(float fovH) {
    Slot().view.fieldOfView = fovH;
    Slot().view.ComputeLens();
}

// The offsets stay in force for each Update until they are set again; zero for both ends the
// shake.
void CCamera::SetShakeOffset(float up, float right) {
    Slot().shakeUp = up;
    Slot().shakeRight = right;
}

void CCamera::StartTurn(int32_t kind, float angle, uint32_t durationMs) {
    turnStartTime = platform::TimeGetTime();
    turnDurationMs = durationMs;
    // Must be read before the yaw is overwritten below, or the turn would have no starting angle.
    turnStart = Slot().yaw;
    if (kind == 0) {
        turnEnd = static_cast<float>(headingDeg) * kPi / 180.0f;
    } else {
        if (angle < 0.0f) angle += kTwoPi;
        else if (angle > kTwoPi) angle -= kTwoPi;
        turnEnd = angle;
    }
    // The stored yaw jumps to the end at once. TurnYaw supplies the angles in between for display,
    // so code that reads the yaw sees the final direction during the turn.
    Slot().yaw = turnEnd;
    if (CPartnerProtectMng::IsInStage()) CPartnerProtectMng::SetTurnEnd(turnEnd);
}

void CCamera::SetHeading(int32_t degrees) {
    // The yaw moves by the change in heading, which keeps the view angle relative to it: with the
    // heading going from 30 to 50 degrees, a yaw of 100 becomes 120.
    float yaw = Slot().yaw + static_cast<float>(degrees - headingDeg) * kPi / 180.0f;
    if (yaw >= kTwoPi) yaw -= kTwoPi;
    else if (yaw < 0.0f) yaw += kTwoPi;
    Slot().yaw = yaw;
    headingDeg = degrees;
}

float CCamera::TurnYaw(uint32_t now) const {
    // Unsigned subtraction gives the right span even when the millisecond clock wraps past zero
    // during a turn.
    const uint32_t elapsed = now - turnStartTime;
    // A duration of 0 also returns here, so the division below has a nonzero divisor.
    if (elapsed >= turnDurationMs) return Slot().yaw;
    const float turn = ShortestTurn(turnStart, turnEnd);
    // Equal or opposite directions show the end angle at once.
    if (std::fabs(turn) < 1e-5f || std::fabs(std::fabs(turn) - kPi) < 1e-5f) return Slot().yaw;
    const float f = static_cast<float>(elapsed) / static_cast<float>(turnDurationMs);
    return turnStart + f * turn;
}

bool CCamera::ResolveCollision() {
    // The mode is taken from the main camera, even when this runs on another CCamera object.
    const int32_t mainMode = GetMainCamera().GetMode();
    if (mainMode == kCameraModeCastleFlight || (mainMode == kCameraModeFree && !GetFreeCameraControl().collisionOn) ||
        collisionOff == 1)
        return false;
    dxCamera& view = Slot().view;
    const Vector3 target = Slot().target;
    bool blocked = false;
    const Vector3 toEye = view.position - target;
    const float length = Length(toEye);
    if (length > 0.0f) {
        const Vector3 direction = toEye * (1.0f / length);
        Vector3 hit;
        // The ray runs from the target past the eye by the margin, so a wall just behind the eye
        // counts too. With the eye at 1000 units, a wall at 1030 moves it to 980 and one at 800
        // moves it to 750.
        if (PickScene(target, direction, length + kCollisionMargin, &hit)) {
            view.position = hit - direction * kCollisionMargin;
            blocked = true;
        }
    }
    const Vector3 right = Normalize(RowOf(QuaternionToMatrix(view.orientation), 0));
    const Vector3 probes[3] = {{0.0f, -1.0f, 0.0f}, right * -1.0f, right};
    // Keeps the margin below, to the left and to the right. Each probe starts where the previous
    // one left the eye. These small moves do not count as blocked, so they alone do not make
    // Update level the view.
    for (const Vector3& probe : probes) {
        Vector3 hit;
        if (PickScene(view.position, probe, kCollisionMargin, &hit)) view.position = hit - probe * kCollisionMargin;
    }
    return blocked;
}

int32_t CCamera::Update() {
    CameraSlot& slot = Slot();
    // In manual mode the position and orientation are left as they were set elsewhere, and just
    // the matrices and distance factor are refreshed.
    if (slot.mode != kCameraModeManual) {
        const float yaw = TurnYaw(platform::TimeGetTime());
        PlaceOrbitingEye(slot, yaw);
        const bool exempt = slot.mode == 9 || slot.mode == 10 || slot.mode == 11 || (slot.mode >= 19 && slot.mode <= 23);
        // ResolveCollision moves the eye, so it must stay ahead of the mode tests: behind them,
        // modes other than 6 and 26 would lose collision altogether.
        if (!exempt && ResolveCollision() && (slot.mode == 6 || slot.mode == 26) && slot.pitch >= 0.0f)
            FlattenCloseView(slot, yaw);
        // The shake goes on last, so the collision rays start from the steady orbit. It does not
        // build up, because the eye is placed afresh on each Update.
        if (!SettingsFlag(kNoCameraShakeFlag)) ApplyShake(slot);
    }
    return Finish();
}

int32_t CCamera::Apply() {
    dxCamera& view = Slot().view;
    view.UpdateMatrices();
    ApplyCamera(view);
    return 0;
}

int32_t CCamera::Finish() {
    const int32_t result = Apply();
    // The factor is 1 at 600 units and falls to about 0 at 8000. It is not limited here: nearer
    // eyes give more than 1, farther ones go negative.
    SetCameraDistanceFactor(1.0f - (Slot().distance - 600.0f) * 0.00013513514f);
    return result;
}

// World-space planes can be reused for many boxes through IsBoxInPlanes, where the view tests
// below transform planes again on each call.
std::array<dxPlane, 6> CCamera::TransformFrustumPlanes() const {
    return FrustumToWorld(Slot().view.frustum, Slot().view.view);
}

bool CCamera::IsSphereVisible(const Vector3& centre, float radius) const {
    // A sphere reaches equally far in each direction, so its radius serves as the extent for each
    // plane.
    return InsideView(Slot().view, centre, [&](const dxPlane&) { return radius; });
}

bool CCamera::IsBoundsInView(const Vector3& min, const Vector3& max) const {
    const Vector3 size = max - min;
    return InsideView(Slot().view, (min + max) * 0.5f, [&](const dxPlane& p) {
        // The same measure as ExtentAlong for a box whose axes are the world axes, where the dot
        // products reduce to the normal's components.
        return (std::fabs(p.a) * size.x + std::fabs(p.b) * size.y + std::fabs(p.c) * size.z) * 0.5f;
    });
}

bool CCamera::IsBoxInView(const dxOrientedBox& box) const {
    return InsideView(Slot().view, box.centre, [&](const dxPlane& p) { return ExtentAlong(p, box); });
}

// Works for any six world-space planes that point inwards, including the ones SetupShadowCamera
// builds.
bool IsBoxInPlanes(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box) {
    for (const dxPlane& p : planes)
        if (PlaneRejects(p, box.centre, ExtentAlong(p, box))) return false;
    return true;
}

Matrix4 TransposeMatrix4(const Matrix4& m) {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[c][r];
    return out;
}

Quaternion LookAtOrientation(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 forward = Normalize(at - eye);
    // When eye and at coincide there is no direction to build a rotation from.
    if (Length(forward) == 0.0f) return Quaternion{};
    return QuaternionLookRotation(forward, up);
}

void CCamera::LiftShadowFocus(Vector3* point) const {
    if (point == nullptr) return;
    const CameraSlot& slot = Slot();
    const dxCamera& view = slot.view;
    // The view's footprint is measured on a level plane 100 units below the point. Two opposite
    // screen corners are cast onto it, and half the distance between the hits gives the height to
    // rise. If either corner finds no hit, the point is left as it was.
    const float groundY = point->y - 100.0f;
    const dxPlane ground = PlaneFromPoints({point->x - 12800.0f, groundY, point->z - 12800.0f},
                                           {point->x - 12800.0f, groundY, point->z + 12800.0f},
                                           {point->x + 12800.0f, groundY, point->z + 12800.0f});
    const dxViewportRect viewport{0, 0, static_cast<float>(view.viewport.width),
                                  static_cast<float>(view.viewport.height), 0, 1};
    const float reach = 2.0f * Length(slot.target - view.position) / std::cos(view.fieldOfView / 2.0f);
    Vector3 hits[2];
    const Vector3 corners[2] = {{0, 0, 0}, {viewport.width, viewport.height, 0}};
    for (int i = 0; i < 2; ++i) {
        Vector3 nearPoint;
        if (!UnprojectPoint(corners[i], viewport, view.projection, view.view, Matrix4{}, &nearPoint)) return;
        const Vector3 far = nearPoint + Normalize(nearPoint - view.position) * reach;
        if (!IntersectPlaneLine(ground, view.position, far, &hits[i])) return;
    }
    const float h = Length(hits[1] - hits[0]) * 0.5f;
    // Height at which the field of view spans the footprint: a half diagonal of 1000 at 45 degrees
    // gives about 2414, capped at the far distance.
    point->y += std::min(view.farZ, h / std::tan(view.fieldOfView / 2.0f));
    // A step of one unit sideways, so the raised point is not exactly above the original.
    point->x += std::cos(slot.yaw);
    point->z += std::sin(slot.yaw);
}

void CCamera::SetupShadowCamera(const Vector3& focus, const Vector3* light) {
    const float range = std::min(static_cast<float>(GetRenderRange(1)) * 100.0f, 5000.0f);
    const Vector3 eye = Slot().view.position;
    float size = 300.0f;
    // The covered square grows with the distance from eye to focus, from 300 at 100 units to the
    // full range at 1500. With a range of 5000 and a distance of 800 it is 300 + 4700 * 0.5 =
    // 2650.
    if (range >= 300.0f)
        size = 300.0f + (range - 300.0f) * std::clamp((Length(focus - eye) - 100.0f) * 0.0007142857f, 0.0f, 1.0f);
    // The default light stands almost overhead. Its 1 unit in x keeps the light direction from
    // being parallel to the up vector, where the cross product for the x axis would be zero.
    Vector3 lightEye = light != nullptr ? *light : focus + Vector3{1.0f, 1000.0f, 0.0f};
    Vector3 lookAt = focus;
    const Vector3 dir = Normalize(Vector3{focus.x - eye.x, 0.0f, focus.z - eye.z});
    // Light and look-at point move together, so the direction of the light stays the same while
    // the covered area slides away from the eye. A size of 5000 shifts it by 1000; up to 3002 the
    // shift is 1.
    const float shift = std::max(size / 2.0f - 1500.0f, 1.0f);
    lightEye = lightEye + dir * shift;
    lookAt = lookAt + dir * shift;
    constexpr float kNear = 50.0f;
    constexpr float kFar = 10000.0f;
    shadowView = LookAtMatrixLH(lightEye, lookAt, {0.0f, 1.0f, 0.0f});
    shadowProj = OrthoMatrixLH(size, size, kNear, kFar);
    // The box in light space, then into world space by the light's frame.
    const Vector3 z = Normalize(lookAt - lightEye);
    // These axes follow the left-handed look-at convention, so the planes enclose the same box as
    // shadowView and shadowProj.
    const Vector3 x = Normalize(Cross({0.0f, 1.0f, 0.0f}, z));
    const Vector3 y = Cross(z, x);
    const float half = size / 2.0f;
    const auto plane = [&](const Vector3& n, float offset) {
        // Inside where n . (p - lightEye) - offset > 0.
        return dxPlane{n.x, n.y, n.z, -Dot(n, lightEye) - offset};
    };
    // The normals point inwards. Along z a point is inside between depths 50 and 10000; along x
    // and y it must lie within half of the centre line, for example 1325 either way for a size of
    // 2650.
    shadowPlanes = {plane(z, kNear),         plane(z * -1.0f, -kFar), plane(x, -half),
                    plane(x * -1.0f, -half), plane(y * -1.0f, -half), plane(y, -half)};
}
