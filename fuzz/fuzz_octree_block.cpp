// Scene octrees built from arbitrary data blocks: a refused block leaves the
// tree empty, an accepted one answers placement, culling and ray picks
// without reading past its leaf geometry.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/camera.h"
#include "engine3d/octree.h"

namespace {

void Ignore(void*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dxOctree tree;
    if (!tree.BuildFromData(ByteView(data, size))) {
        if (tree.Levels() != 0 || tree.Root() != nullptr) std::abort();
        return 0;
    }
    const dxGOctant* root = tree.Root();
    if (root == nullptr) std::abort();
    const Vector3 centre = (root->box.min + root->box.max) * 0.5f;
    dxOctreeHit hit;
    tree.RayPickNearest({{root->box.min.x - 1.0f, centre.y, centre.z}, {1, 0, 0}}, &hit);
    tree.RayPickNearest({centre, {0.3f, -0.9f, 0.2f}}, &hit);
    dxHGOctObject handle;
    tree.Insert(handle, {centre, centre + Vector3{1, 1, 1}}, nullptr);
    dxCamera camera;
    camera.position = centre;
    camera.UpdateMatrices();
    tree.CollectVisible(camera.frustum, camera.view, Ignore, nullptr);
    tree.Remove(handle);
    tree.Prune();
    return 0;
}
