// The per-frame work of the scene: culling 2000 objects of the object octree
// (4 levels over -64000 .. 64000) against a camera, placing and removing an
// object, and one playback step of a model looping a motion over a 60-bone
// chain with its bones evaluated. Also the map load's filling of the object
// octree: 2,000 crates on the cells of a 64 x 64 map, about 500 to a leaf.
// bench-deps: engine3d
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine3d/camera.h"
#include "engine3d/motion_channel.h"
#include "engine3d/octree.h"

namespace {

// Measures an object octree and a bone animation on data built once per benchmark, outside the
// timed loops. Scene fills a tree with 2000 boxes and prepares a camera for the culling and
// insert/remove runs, while the crowded-map run builds a new tree from prepared boxes in every
// iteration. Rig assembles a skeleton, a two-key motion and a looping channel, which the last
// benchmark advances by 1/60 per iteration. Box takes a centre and half the edge length of a cube.
dxAABox Box(float x, float y, float z, float half) { return {{x - half, y - half, z - half}, {x + half, y + half, z + half}}; }

struct Scene {
    Scene() {
        tree.Create(Box(0, 0, 0, 64000), 4);
        // A fixed seed repeats the same random sequence on every run, so results stay comparable.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> where(-60000.0f, 60000.0f);
        std::uniform_real_distribution<float> size(1.0f, 400.0f);
        // The handles get their final count first because the tree is given their addresses, which
        // a later reallocation would change.
        handles.resize(2000);
        for (auto& h : handles) tree.Insert(h, Box(where(random), where(random) / 20, where(random), size(random)), &h);
        camera.farZ = 20000.0f;
        camera.UpdateMatrices();
    }
    dxOctree tree;
    std::vector<dxHGOctObject> handles;
    dxCamera camera;
};

void CountVisible(void*, void* context) { ++*static_cast<int*>(context); }

void BM_OctreeCollectVisible(benchmark::State& state) {
    Scene scene;
    int seen = 0;
    for (auto _ : state) {
        seen = 0;
        scene.tree.CollectVisible(scene.camera.frustum, scene.camera.view, CountVisible, &seen);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["visible"] = seen;
}
BENCHMARK(BM_OctreeCollectVisible);

void BM_OctreeInsertRemove(benchmark::State& state) {
    Scene scene;
    float x = 0.0f;
    for (auto _ : state) {
        dxHGOctObject h;
        scene.tree.Insert(h, Box(x, 0, 100, 5), nullptr);
        scene.tree.Remove(h);
        // The object moves 97 units per round, up to 50052 and then back to 0, so the inserts do
        // not all hit the same spot.
        x = x > 50000.0f ? 0.0f : x + 97.0f;
    }
}
BENCHMARK(BM_OctreeInsertRemove);

void BM_OctreeFillCrowdedMap(benchmark::State& state) {
    std::vector<dxAABox> crates;
    for (int i = 0; i < 2000; ++i) {
        // Crates fill rows of 60 cells spaced 100 apart: crate 0 lies at x -2950, z 2950, and
        // crate 61 at x -2850, z 2850. Each box is 160 wide, so neighbours overlap.
        const float x = static_cast<float>((2 + i % 60) * 100 + 50 - 3200);
        const float z = static_cast<float>(3200 - ((2 + (i / 60) % 60) * 100 + 50));
        crates.push_back({{x - 80, 0, z - 80}, {x + 80, 80, z + 80}});
    }
    std::vector<dxHGOctObject> handles(crates.size());
    for (auto _ : state) {
        dxOctree tree;
        tree.Create(Box(0, 0, 0, 64000), 4);
        for (size_t i = 0; i < crates.size(); ++i) tree.Insert(handles[i], crates[i], &handles[i]);
        tree.Prune();
        benchmark::DoNotOptimize(tree.Root());
    }
    state.counters["objects"] = static_cast<double>(crates.size());
}
BENCHMARK(BM_OctreeFillCrowdedMap)->Unit(benchmark::kMicrosecond);

struct Rig {
    Rig() {
        for (int i = 0; i < 60; ++i) names.push_back("b" + std::to_string(i));
        skeleton.InitFromNames(names);
        // Bone i names bone i - 1, which makes one chain, and the cast to a byte limits such an
        // index to 255.
        for (uint32_t i = 1; i < 60; ++i) skeleton.SetBoneRecord(i, {0, static_cast<uint8_t>(i - 1), 255, 255});
        skeleton.AddBoneUse(59);
        auto* entry = new dxMotionCacheObj;
        entry->motion.Allocate(names, 2);
        entry->motion.KeyTimes() = {0.0f, 1000.0f};
        entry->motion.Positions() = {{1, 0, 0}};
        entry->motion.Rotations() = {{0, 0, 0, 1}, {0, 0, 0.38268343f, 0.9238795f}};
        entry->motion.Scales() = {{1, 1, 1}};
        // At key 1 every bone takes the second rotation, a 45 degree turn about z, while the
        // single position and scale are shared through index 0.
        for (uint32_t t = 0; t < 60; ++t) entry->motion.Index(t, 1) = {0, 1, 0};
        motion.Reset(entry);
        SetChannelMotion(channels[0], skeleton, 0, motion, 0);
        channels[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
    }
    std::vector<std::string> names;
    dxSkeleton skeleton;
    dxMHMotionCache motion;
    std::array<dxMotionChannel, kMotionChannels> channels;
};

void BM_AnimateSixtyBones(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        AnimateChannels(rig.channels, rig.skeleton, Matrix4{}, 1.0f / 60.0f, true, true, nullptr);
        benchmark::DoNotOptimize(rig.skeleton.SkinMatrix(59));
    }
}
BENCHMARK(BM_AnimateSixtyBones);

}  // namespace
