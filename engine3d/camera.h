#pragma once
// A camera: placement, lens and viewport, from which it computes its view and
// projection matrices, the viewport record and the view-space frustum planes.
// It also turns a screen point into a picking ray.
#include <array>
#include <cstdint>

#include "core/math/vector_types.h"
#include "engine3d/math3d.h"
#include "platform/gfx/direct3d.h"

struct dxCameraViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
};

struct dxCamera {
    static constexpr float kDefaultFieldOfView = 1.0471976f;  // 60 degrees across

    dxCamera();

    // Recomputes the frustum, the matrices and the viewport record from the
    // fields; reads the vertical angle and the focal value, not the field of
    // view.
    void UpdateMatrices();
    // A ray through the screen point (viewport-relative, the viewport's
    // origin is not subtracted): in view space, or in world space when asked.
    dxRay ScreenToRay(int32_t screenX, int32_t screenY, bool toWorld) const;
    // Lens values after the field of view or the aspect changed.
    void ComputeLens();

    Vector3 position;
    Quaternion orientation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    dxCameraViewport viewport;
    float fieldOfView = kDefaultFieldOfView;
    float nearZ = 10.0f;
    float farZ = 10000.0f;
    float aspect = 0.75f;  // height over width
    float verticalAngle = 0.0f;
    float focal = 0.0f;

    // near, far, the two side planes, the two vertical planes; the inside is
    // on each plane's positive side.
    std::array<dxPlane, 6> frustum{};
    Matrix4 view;
    Matrix4 projection;
    platform::gfx::Viewport viewportRecord;
};

// Sets the device's view and projection transforms and its viewport.
void ApplyCamera(const dxCamera& camera);

// Between the engine's matrices and the device's.
platform::gfx::Matrix ToDeviceMatrix(const Matrix4& m);
Matrix4 FromDeviceMatrix(const platform::gfx::Matrix& m);

// Planes given in view space brought into world space (p becomes view x p,
// p a column vector).
dxPlane PlaneToWorld(const dxPlane& plane, const Matrix4& view);
std::array<dxPlane, 6> FrustumToWorld(const std::array<dxPlane, 6>& planes, const Matrix4& view);
// Whether a box lies wholly on the negative side of one of the planes, with
// its projected half extent as tolerance.
bool IsBoxOutsidePlanes(const std::array<dxPlane, 6>& planes, const dxAABox& box);
bool IsOrientedBoxOutsidePlanes(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box);

// How far the field camera stands back, for the toon renderer: 1 at distance
// 600, 0 at 8000, negative beyond. The field camera writes it on update.
float GetCameraDistanceFactor();
void SetCameraDistanceFactor(float factor);
