/*
 * Drives the main camera by command bits or along fixed flight legs. FreeCameraControl::Update
 * eases the speed first, then turns the bits into moves, turns, zoom or tilt, clearing some of
 * them as they are used. SwitchFreeCamera keeps the mode to return to in that same shared control.
 * For the flight, SelectPreset arms a leg and sets the camera angles, Step moves a point along it,
 * and DrawCastleFlightScreen picks the next leg when the time has run out.
 */
#include "field/free_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/math3d.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture_file.h"
#include "field/camera.h"
#include "field/camera_task.h"

namespace {

constexpr float kFreeCameraPi = std::numbers::pi_v<float>;
constexpr int32_t kEaseFrames = 60;
constexpr int32_t kOutlineArchive = 113;

// Rotates v about the y axis by angle (a positive angle turns +z towards +x).
Vector3 RotateY(const Vector3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The heading of a combination of move bits (radians from forward), or a
// negative value without any.
float MoveAngle(int32_t bits) {
    const bool f = (bits & kFreeCamForward) != 0;
    const bool b = (bits & kFreeCamBack) != 0;
    const bool l = (bits & kFreeCamLeft) != 0;
    const bool r = (bits & kFreeCamRight) != 0;
    // Diagonals come before single bits, or forward with left would end as plain forward. Of
    // opposite bits, forward beats back and left beats right.
    if (f && l) return 7.0f * kFreeCameraPi / 4.0f;
    if (f && r) return kFreeCameraPi / 4.0f;
    if (b && l) return 5.0f * kFreeCameraPi / 4.0f;
    if (b && r) return 3.0f * kFreeCameraPi / 4.0f;
    if (f) return 0.0f;
    if (b) return kFreeCameraPi;
    if (l) return 3.0f * kFreeCameraPi / 2.0f;
    if (r) return kFreeCameraPi / 2.0f;
    return -1.0f;
}

// Linear from speedFrom to speedTo over kEaseFrames calls, whatever the frame time. From 5 to 11,
// easeStep 30 gives 5 + 6 * 30 / 60 = 8. On arrival all three speeds are equal, which makes later
// calls return at once.
void EaseSpeed(FreeCameraControl& c) {
    if (c.speedNow == c.speedTo) return;
    const float next = c.speedFrom + (c.speedTo - c.speedFrom) * static_cast<float>(c.easeStep) / kEaseFrames;
    ++c.easeStep;
    const bool reached = c.speedTo >= c.speedFrom ? next >= c.speedTo : next <= c.speedTo;
    if (reached) {
        c.easeStep = 0;
        c.speedNow = c.speedFrom = c.speedTo;
    } else {
        c.speedNow = next;
    }
}

// Moves target and eye together.
void Translate(CCamera& camera, const Vector3& by) {
    camera.SetTarget(camera.GetTargetPtr() + by);
    camera.SetEyePosition(camera.GetViewRecord().position + by);
}

struct Preset {
    Vector3 start;
    Vector3 end;
    float seconds;
    float zoom;
    float yawDeg;
    float pitchDeg;
};
constexpr Preset kPresets[3] = {
    {{0, 0, -11000}, {0, 0, 11000}, 10.0f, 0.25f, 90.0f, 25.0f},
    {{0, 0, -11000}, {0, 0, 11000}, 10.0f, 0.25f, 270.0f, 25.0f},
    {{0, 0, -10000}, {0, 0, 11000}, 15.0f, 0.1f, 0.0f, 25.0f},
};

}  // namespace

FreeCameraControl& GetFreeCameraControl() {
    static FreeCameraControl control;
    return control;
}

void SwitchFreeCamera(int32_t on) {
    CCamera& camera = GetMainCamera();
    FreeCameraControl& control = GetFreeCameraControl();
    if (on == 1) {
        // A second switch-on must not get past here: it would save the free mode itself as the
        // mode to return to.
        if (camera.GetMode() == kCameraModeFree) return;
        // Reset also sets savedMode to -1, so it has to run before the mode is saved.
        control.Reset();
        control.savedMode = camera.GetMode();
        camera.SetMode(kCameraModeFree);
    } else if (on == 0 && camera.GetMode() == kCameraModeFree) {
        camera.SetMode(control.savedMode);
    }
}

void FreeCameraControl::Update(float dt, bool shiftHeld) {
    CCamera& camera = GetMainCamera();
    const Vector3 forward = RotateY({0.0f, 0.0f, 1.0f}, camera.GetYaw());
    EaseSpeed(*this);
    const float s = speedNow;
    if (commandBits > 0) {
        if (satelliteOn == 0 && !shiftHeld) {
            // The first commands after Shift is let go are dropped with the whole frame, so keys
            // held for turning do not start a move. The branch below does the same when Shift goes
            // down.
            if (shiftLatch == 1) {
                shiftLatch = 0;
                commandBits = 0;
                return;
            }
            const float angle = MoveAngle(commandBits);
            // The step is s units per call and is not scaled by dt, unlike the turn, zoom and tilt
            // below.
            if (angle >= 0.0f) Translate(camera, RotateY(forward, angle) * s);
            if (commandBits & kFreeCamUp) Translate(camera, {0.0f, s * 1.5f, 0.0f});
            else if (commandBits & kFreeCamDown) Translate(camera, {0.0f, -s * 1.5f, 0.0f});
        } else {
            if (shiftHeld && shiftLatch == 0) {
                shiftLatch = 1;
                commandBits = 0;
                return;
            }
            // At speed 5 this turns 5 * 0.25 = 1.25 radians a second. The left and right bits stay
            // set, while the zoom bits below are cleared after one step.
            if (commandBits & kFreeCamLeft) camera.SetYaw(camera.GetYaw() - dt * s * 0.25f);
            else if (commandBits & kFreeCamRight) camera.SetYaw(camera.GetYaw() + dt * s * 0.25f);
            if (commandBits & kFreeCamUp) {
                camera.SetZoom(camera.GetZoom() - dt * s * 0.05f);
                commandBits &= ~kFreeCamUp;
            } else if (commandBits & kFreeCamDown) {
                camera.SetZoom(camera.GetZoom() + dt * s * 0.05f);
                commandBits &= ~kFreeCamDown;
            }
        }
    }
    Vector3 target = camera.GetTargetPtr();
    const Vector3 eye = camera.GetViewRecord().position;
    // A tilt keeps the eye in place and swings the target round it at the same distance. It ends
    // the frame here, so level, clear and to-player bits wait for a later call. With both tilt
    // bits set, up goes first and down stays for the next call.
    if (commandBits & (kFreeCamTiltUp | kFreeCamTiltDown)) {
        const bool up = (commandBits & kFreeCamTiltUp) != 0;
        commandBits &= up ? ~kFreeCamTiltUp : ~kFreeCamTiltDown;
        const float pitch = camera.GetPitch() + (up ? -1.0f : 1.0f) * dt * s * 0.05f;
        const Quaternion turn = QuaternionYawPitchRoll(camera.GetYaw(), pitch, 0.0f);
        const Matrix4 rotation = QuaternionToMatrix(turn);
        const float d = camera.GetDistance();
        camera.SetOrientation(turn);
        camera.Apply();
        // Row 2 of the rotation is the turned z axis, the direction of view.
        camera.SetTarget(eye + Vector3{rotation.m[2][0] * d, rotation.m[2][1] * d, rotation.m[2][2] * d});
        camera.SetEyePosition(eye);
        camera.SetPitch(pitch);
        return;
    }
    bool acted = false;
    if (commandBits & kFreeCamLevel) {
        camera.SetPitch(0.0f);
        target.y = eye.y;
        commandBits &= ~kFreeCamLevel;
        acted = true;
    }
    // Clearing comes before the to-player test, so a to-player bit set in the same frame is
    // dropped too; a level bit has already been carried out.
    if (commandBits & kFreeCamClear) {
        commandBits = 0;
        acted = true;
    }
    if (commandBits & kFreeCamToPlayer) {
        commandBits &= ~kFreeCamToPlayer;
        Vector3 player;
        if (GetOwnPlayerPosition(&player)) target = player + Vector3{0.0f, 70.0f, 0.0f};
        acted = true;
    }
    if (acted) {
        camera.SetTarget(target);
        camera.SetEyePosition(eye);
    }
    camera.Update();
}

CastleViewFlight::CastleViewFlight() = default;
// Defined here because destroying the outline needs the complete CTextureFile, which the header
// only declares.
CastleViewFlight::~CastleViewFlight() = default;

CastleViewFlight& GetCastleViewFlight() {
    static CastleViewFlight flight;
    return flight;
}

void CastleViewFlight::Step(float dt) {
    if (presetIndex < 0) return;
    const Preset& preset = kPresets[presetIndex];
    // The share of the leg already flown: with 2500 of 10000 ms left c is 0.75, and z is -11000 +
    // 22000 * 0.75 = 5500. The time is taken off afterwards, so the first step gives the start
    // point.
    const float c = 1.0f - std::min(remainingMs / (preset.seconds * 1000.0f), 1.0f);
    position = start + (end - start) * c;
    remainingMs -= dt * 1000.0f;
}

// Next and previous wrap round, and from -1 they give the first and the last preset. Another kind
// restarts the current leg, or does nothing while none is chosen.
void CastleViewFlight::SelectPreset(int32_t kind) {
    if (kind == 0) presetIndex = 0;
    else if (kind == 1) presetIndex = presetIndex + 1 >= 3 ? 0 : presetIndex + 1;
    else if (kind == 2) presetIndex = presetIndex - 1 < 0 ? 2 : presetIndex - 1;
    if (presetIndex < 0) return;
    const Preset& preset = kPresets[presetIndex];
    start = position = preset.start;
    end = preset.end;
    remainingMs = preset.seconds * 1000.0f;
    CCamera& camera = GetMainCamera();
    camera.SetZoom(preset.zoom);
    camera.SetYaw(preset.yawDeg * kFreeCameraPi / 180.0f);
    camera.SetPitch(preset.pitchDeg * kFreeCameraPi / 180.0f);
}

Vector3 CastleViewFlight::ClampPosition(float x, float y, float z) {
    return {std::clamp(x, -3250.0f, 3250.0f), y, std::clamp(z, -4100.0f, 4100.0f)};
}

void CastleViewFlight::LoadOutline() {
    auto picture = std::make_unique<CTextureFile>();
    picture->SetOwned(false);  // the flight owns it
    if (picture->OpenFromPack(kOutlineArchive, "CS_OUTLINE.TGA")) outline = std::move(picture);
}

void DrawCastleFlightScreen(int32_t screenWidth, int32_t screenHeight) {
    CastleViewFlight& flight = GetCastleViewFlight();
    if (!flight.running || GetMainCamera().GetMode() != kCameraModeCastleFlight) return;
    // The leg changes before the picture is checked, so the flight goes on without an outline.
    if (flight.remainingMs <= 0.0f) flight.SelectPreset(1);
    const CTextureFile* picture = flight.outline.get();
    // A width of 0 would keep the loop below from ever ending.
    if (picture == nullptr || !picture->IsLoaded() || picture->Width() <= 0) return;
    const auto bottom = static_cast<float>(screenHeight - picture->Height());
    for (int32_t x = 0; x < screenWidth; x += picture->Width())
        for (const float y : {0.0f, bottom})
            DrawImagePartsAt(picture->PartCount(), picture->Parts().data(), static_cast<float>(x), y, 0.0f,
                             0xFFFFFFFF, 0.0f, false, false);
}

void CastleViewFlight::ReleaseOutline() { outline.reset(); }
