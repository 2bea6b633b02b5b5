#pragma once
// The client's camera: a look-at target, two angles and a zoom value turned
// into an eye point, an orientation, view and projection matrices and a
// device viewport, in up to 32 set-ups (slots). One global instance is the
// field's main camera; windows with a 3D preview and camera works keep
// cameras of their own.
#include <array>
#include <cstdint>

#include "core/math/vector_types.h"
#include "engine3d/camera.h"
#include "engine3d/math3d.h"

// Camera modes named by the code that sets them; the others are numbers of
// the zoom table.
enum CameraMode : int32_t {
    kCameraModeManual = 0,
    kCameraModeDefault = 2,
    kCameraModeField = 3,
    kCameraModeCastleFlight = 14,
    kCameraModeFree = 18,
    kCameraModePartnerProtect = 24,
    kCameraModeCameraWork = 26,
};

// Whether the monster guide's preview shows a material (mode 21 then
// looks only from above); the monster guide installs it.
// Defined here so that the guide's library reaches it whatever the link order.
using GuideMaterialQuery = bool (*)();
inline GuideMaterialQuery& GuideMaterialHook() {
    static GuideMaterialQuery query = nullptr;
    return query;
}
inline void SetGuideMaterialQuery(GuideMaterialQuery query) { GuideMaterialHook() = query; }

// One complete camera set-up.
struct CameraSlot {
    int32_t mode = kCameraModeDefault;
    float yaw = 0.0f;  // radians, kept in 0..2 pi
    float distance = 2200.0f;
    float pitch = 0.34906587f;  // radians, positive looks down
    float zoom = 1.0f;
    Vector3 target{0.0f, 75.0f, 0.0f};
    float shakeUp = 0.0f;
    float shakeRight = 0.0f;
    dxCamera view;
};

class CCamera {
public:
    static constexpr int32_t kSlotCount = 32;
    // Turn length the game input uses for its timed turns.
    static constexpr uint32_t kTurnMs = 200;

    CCamera();
    virtual ~CCamera() = default;
    CCamera(const CCamera&) = default;
    CCamera& operator=(const CCamera&) = default;

    // Resets every slot (start zoom from "defaultoption.csv", group "Env",
    // key "CamZoom" in percent), the slot index, the drag, the heading and
    // the shadow camera. Returns 1.
    int32_t Init();
    // The next slot becomes current (at most the last one).
    void NextSlot();
    // The name the selection scene gives NextSlot.
    void PushSlot() { NextSlot(); }

    // Setters of the current slot.
    void SetMode(int32_t mode);
    void ReapplyZoomAndPitch();
    void SetZoom(float zoom);
    void SetPitch(float pitch);
    void SetYaw(float yaw);
    void SetTarget(const Vector3& point) { Slot().target = point; }
    void SetTarget(float x, float y, float z) { SetTarget(Vector3{x, y, z}); }
    void SetEyePosition(const Vector3& point) { Slot().view.position = point; }
    void SetEyePosition(float x, float y, float z) { SetEyePosition(Vector3{x, y, z}); }
    void SetOrientation(const Quaternion& orientation) { Slot().view.orientation = orientation; }
    void SetViewport(int32_t width, int32_t height);
    void SetFov(float fovH);
    void SetNear(float nearZ) { Slot().view.nearZ = nearZ; }
    void SetFar(float farZ) { Slot().view.farZ = farZ; }
    void SetShakeOffset(float up, float right);
    // Kind 0 turns to the map heading, kind 1 to the angle; the slot's yaw is
    // the end angle at once and Update shows the turn over durationMs.
    void StartTurn(int32_t kind, float angle, uint32_t durationMs);
    // Turns the yaw by the change of the map heading (degrees) and keeps it.
    void SetHeading(int32_t degrees);
    int32_t GetHeading() const { return headingDeg; }

    // Accessors of the current slot.
    const dxCamera& GetViewRecord() const { return Slot().view; }
    const CameraSlot& GetCurrentSlot() const { return Slot(); }
    int32_t GetCurrentSlotIndex() const { return currentSlot; }
    int32_t GetMode() const { return Slot().mode; }
    float GetYaw() const { return Slot().yaw; }
    float GetDistance() const { return Slot().distance; }
    float GetPitch() const { return Slot().pitch; }
    float GetZoom() const { return Slot().zoom; }
    const Vector3& GetTargetPtr() const { return Slot().target; }
    const Matrix4& GetViewMatrix() const { return Slot().view.view; }
    const Matrix4& GetProjMatrix() const { return Slot().view.projection; }
    int32_t GetViewportWidth() const { return Slot().view.viewport.width; }
    int32_t GetViewportHeight() const { return Slot().view.viewport.height; }
    // A ray through the screen point, in view space or in world space.
    dxRay GetPickRay(int32_t x, int32_t y, bool toWorld) const { return Slot().view.ScreenToRay(x, y, toWorld); }
    // The name the selection scene gives GetPickRay.
    dxRay MakeRay(int32_t x, int32_t y, bool toWorld) const { return GetPickRay(x, y, toWorld); }

    // Builds the eye and orientation from the slot, resolves collisions,
    // applies the shake, recomputes the matrices, sets them on the device and
    // writes the camera-distance factor. Mode 0 only does the last three.
    int32_t Update();
    // Recomputes the matrices and sets them on the device.
    int32_t Apply();

    // The six view-space planes of the slot in world space (near, far, left,
    // right, top, bottom); a point is inside when every value is positive.
    std::array<dxPlane, 6> TransformFrustumPlanes() const;
    bool IsSphereVisible(const Vector3& centre, float radius) const;
    bool IsBoundsInView(const Vector3& min, const Vector3& max) const;
    bool IsBoxInView(const dxOrientedBox& box) const;

    // Raises a focus point for the shadow camera (nothing for null).
    void LiftShadowFocus(Vector3* point) const;
    // The orthographic shadow camera around the focus, lit from the light
    // point or from above the focus.
    void SetupShadowCamera(const Vector3& focus, const Vector3* light);

    // Drag state of the game input (right-button camera turns).
    uint8_t dragActive = 0;
    int32_t dragX = 0;
    int32_t dragY = 0;
    float yawSpeed = 0.0f;  // radians per frame while the drag is active
    // While set, the eye is not collided with the scene (camera works).
    uint8_t collisionOff = 0;

    Vector3 shadowLightPoint;
    Matrix4 shadowView;
    Matrix4 shadowProj;
    std::array<dxPlane, 6> shadowPlanes{};

private:
    CameraSlot& Slot() { return slots_[static_cast<size_t>(currentSlot)]; }
    const CameraSlot& Slot() const { return slots_[static_cast<size_t>(currentSlot)]; }
    float TurnYaw(uint32_t now) const;
    // Pushes the eye out of the scene; true when the line of sight was blocked.
    bool ResolveCollision();
    // Recomputes the matrices, applies them and writes the distance factor.
    int32_t Finish();

    int32_t currentSlot = 0;
    std::array<CameraSlot, kSlotCount> slots_;
    int32_t headingDeg = 0;
    float turnEnd = 0.0f;
    float turnStart = 0.0f;
    uint32_t turnDurationMs = 0;
    uint32_t turnStartTime = 0;
};

// The field's main camera.
CCamera& GetMainCamera();

// The main camera's mode for a map of that kind (kind 7 already resolved to
// its parent map's kind): the kind's own mode, replaced by the sky mode
// when the map has the sky flag, else 3.
int32_t CameraModeForMapKind(int32_t kind, bool skyFlag);

// Pitch limits of a mode (radians); mode 20 has none.
struct PitchRange {
    float lo;
    float hi;
};
PitchRange CameraPitchRange(int32_t mode);

// The same visibility test as IsBoxInView against given world planes.
bool IsBoxInPlanes(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box);
// The transposed matrix.
Matrix4 TransposeMatrix4(const Matrix4& m);
// The orientation of a camera at eye looking at a point with the given up.
Quaternion LookAtOrientation(const Vector3& eye, const Vector3& at, const Vector3& up);
