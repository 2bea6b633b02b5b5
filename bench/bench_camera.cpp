// bench-deps: field app app_desktop session ui_toolkit ui_framework chara game media windows_login tools
// The field camera's per-frame update and its visibility tests, which the
// map objects, free display objects and weather run for every object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "field/camera.h"

namespace {

CCamera FieldCamera() {
    CCamera camera;
    camera.Init();
    camera.SetMode(kCameraModeField);
    camera.SetZoom(0.5f);
    camera.SetTarget({1200.0f, 0.0f, -800.0f});
    camera.SetYaw(0.7f);
    camera.SetViewport(1280, 720);
    camera.Update();
    return camera;
}

// Boxes spread over a 20,000-unit square, most of them out of view.
std::vector<Vector3> BoxCentres() {
    std::vector<Vector3> centres;
    for (int32_t i = 0; i < 64; ++i)
        for (int32_t j = 0; j < 64; ++j)
            centres.push_back({-10000.0f + 312.5f * static_cast<float>(i), 50.0f, -10000.0f + 312.5f * static_cast<float>(j)});
    return centres;
}

void BM_CameraUpdate(benchmark::State& state) {
    CCamera camera = FieldCamera();
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 0.001f;
        camera.SetYaw(yaw);
        benchmark::DoNotOptimize(camera.Update());
    }
}
BENCHMARK(BM_CameraUpdate);

void BM_CameraBoundsInView(benchmark::State& state) {
    const CCamera camera = FieldCamera();
    const std::vector<Vector3> centres = BoxCentres();
    const Vector3 half{40.0f, 50.0f, 40.0f};
    for (auto _ : state) {
        int32_t visible = 0;
        for (const Vector3& c : centres) visible += camera.IsBoundsInView(c - half, c + half) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
}
BENCHMARK(BM_CameraBoundsInView);

void BM_CameraSphereVisible(benchmark::State& state) {
    const CCamera camera = FieldCamera();
    const std::vector<Vector3> centres = BoxCentres();
    for (auto _ : state) {
        int32_t visible = 0;
        for (const Vector3& c : centres) visible += camera.IsSphereVisible(c, 60.0f) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
}
BENCHMARK(BM_CameraSphereVisible);

}  // namespace
