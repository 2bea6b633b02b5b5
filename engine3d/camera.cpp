/*
 * Derives a camera's matrices and frustum from its placement and lens, and uses them for picking,
 * culling and the device's transforms. After a lens change ComputeLens must run before
 * UpdateMatrices; ScreenToRay and ApplyCamera then read the stored results and recompute nothing.
 * For culling in world space, FrustumToWorld converts the view-space planes before the box tests
 * use them.
 */
#include "engine3d/camera.h"

#include <cmath>
#include <cstring>

#include "engine3d/device_wrapper.h"

namespace {

// The divisor is the length of (a, b, c), which makes the normal a unit vector and d a true
// distance.
dxPlane ScaledPlane(float a, float b, float c, float d, float divisor) {
    return {a / divisor, b / divisor, c / divisor, d / divisor};
}

}  // namespace

dxCamera::dxCamera() {
    // Must come first: UpdateMatrices divides by the tangent of verticalAngle, which is still zero
    // here.
    ComputeLens();
    UpdateMatrices();
}

void dxCamera::ComputeLens() {
    // The default 60 degrees gives a focal value of 1.732, and an aspect of 0.75 then gives a
    // vertical angle of about 46.8 degrees.
    focal = 1.0f / std::tan(fieldOfView / 2.0f);
    verticalAngle = 2.0f * std::atan(aspect / focal);
}

void dxCamera::UpdateMatrices() {
    const float a = focal;
    const float c = aspect;
    const float side = std::sqrt(a * a + 1.0f);
    const float vertical = std::sqrt(a * a + c * c);
    frustum[0] = {0, 0, 1, -nearZ};
    frustum[1] = {0, 0, -1, farZ};
    frustum[2] = ScaledPlane(a, 0, 1, 0, side);
    frustum[3] = ScaledPlane(-a, 0, 1, 0, side);
    // These planes follow aspect, while the projection below takes its ratio from the viewport.
    // Both describe the same pyramid only while aspect equals viewport height over width, as with
    // 0.75 and 640 by 480.
    frustum[4] = ScaledPlane(0, -a, c, 0, vertical);
    frustum[5] = ScaledPlane(0, a, c, 0, vertical);

    Matrix4 world = QuaternionToMatrix(orientation);
    const float scales[3] = {scale.x, scale.y, scale.z};
    // Vectors are rows here, so scaling the rows applies the scale before the rotation.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) world.m[r][k] *= scales[r];
    world.m[3][0] = position.x;
    world.m[3][1] = position.y;
    world.m[3][2] = position.z;
    world.m[3][3] = 1.0f;
    view = Matrix4{};
    AffineInverse(&view, world);

    const float y = 1.0f / std::tan(verticalAngle / 2.0f);
    const float r = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    // Maps nearZ to depth 0 and farZ to 1 after the division by w, which is the view-space z. The
    // two distances must differ.
    const float depth = farZ / (farZ - nearZ);
    projection = Matrix4{};
    projection.m[0][0] = y / r;
    projection.m[1][1] = y;
    projection.m[2][2] = depth;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -nearZ * depth;
    projection.m[3][3] = 0.0f;

    viewportRecord = {static_cast<uint32_t>(viewport.x), static_cast<uint32_t>(viewport.y),
                      static_cast<uint32_t>(viewport.width), static_cast<uint32_t>(viewport.height), 0.0f, 1.0f};
}

dxRay dxCamera::ScreenToRay(int32_t screenX, int32_t screenY, bool toWorld) const {
    const int32_t hw = viewport.width / 2;
    const int32_t hh = viewport.height / 2;
    dxRay ray;
    if (hw == 0 || hh == 0) {
        ray.direction = {0, 0, 1};
    } else {
        const float dx = static_cast<float>(screenX - hw) / static_cast<float>(hw) / projection.m[0][0];
        // Screen y grows downwards and view y upwards, hence the sign.
        const float dy = -(static_cast<float>(screenY - hh) / static_cast<float>(hh)) / projection.m[1][1];
        ray.direction = Normalize(Vector3{dx, dy, 1.0f});
    }
    if (!toWorld) return ray;
    Matrix4 inverse;
    if (!AffineInverse(&inverse, view)) return ray;
    const Vector3 d = ray.direction;
    ray.direction = {d.x * inverse.m[0][0] + d.y * inverse.m[1][0] + d.z * inverse.m[2][0],
                     d.x * inverse.m[0][1] + d.y * inverse.m[1][1] + d.z * inverse.m[2][1],
                     d.x * inverse.m[0][2] + d.y * inverse.m[1][2] + d.z * inverse.m[2][2]};
    // The inverse of the view is the camera's placement, so its last row is the eye position.
    ray.origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    return ray;
}

platform::gfx::Matrix ToDeviceMatrix(const Matrix4& m) {
    platform::gfx::Matrix out;
    std::memcpy(out.m, m.m, sizeof(out.m));
    return out;
}

Matrix4 FromDeviceMatrix(const platform::gfx::Matrix& m) {
    Matrix4 out;
    std::memcpy(out.m, m.m, sizeof(out.m));
    return out;
}

void ApplyCamera(const dxCamera& camera) {
    platform::gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    device->SetTransform(platform::gfx::D3DTS_VIEW, ToDeviceMatrix(camera.view));
    device->SetTransform(platform::gfx::D3DTS_PROJECTION, ToDeviceMatrix(camera.projection));
    device->SetViewport(camera.viewportRecord);
}

// No inverse is needed: a world point times view, dotted with p, equals the point dotted with view
// x p. For an unrotated camera at z = 100, the near plane (0, 0, 1, -10) becomes (0, 0, 1, -110).
dxPlane PlaneToWorld(const dxPlane& plane, const Matrix4& view) {
    const float p[4] = {plane.a, plane.b, plane.c, plane.d};
    float q[4];
    for (int r = 0; r < 4; ++r) q[r] = view.m[r][0] * p[0] + view.m[r][1] * p[1] + view.m[r][2] * p[2] + view.m[r][3] * p[3];
    return {q[0], q[1], q[2], q[3]};
}

std::array<dxPlane, 6> FrustumToWorld(const std::array<dxPlane, 6>& planes, const Matrix4& view) {
    std::array<dxPlane, 6> out{};
    for (size_t i = 0; i < planes.size(); ++i) out[i] = PlaneToWorld(planes[i], view);
    return out;
}

// False does not prove that the box is visible: one near a corner of the frustum can miss it
// without lying wholly behind a single plane.
bool IsBoxOutsidePlanes(const std::array<dxPlane, 6>& planes, const dxAABox& box) {
    const Vector3 centre = (box.min + box.max) * 0.5f;
    for (const dxPlane& plane : planes)
        if (plane.Distance(centre) < -box.ProjectedRadius(plane.Normal())) return true;
    return false;
}

bool IsOrientedBoxOutsidePlanes(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box) {
    for (const dxPlane& plane : planes)
        if (plane.Distance(box.centre) < -box.ProjectedRadius(plane.Normal())) return true;
    return false;
}

namespace {
float g_cameraDistanceFactor = 1.0f;
}  // namespace

float GetCameraDistanceFactor() { return g_cameraDistanceFactor; }
void SetCameraDistanceFactor(float factor) { g_cameraDistanceFactor = factor; }
