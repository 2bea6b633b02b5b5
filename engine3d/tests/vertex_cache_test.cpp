/*
 * Runs the vertex buffer, index buffer, quad buffer and shader caches against a recording device.
 * The tests ask a cache for something, then compare the handle they get with the calls the device
 * recorded, so sharing shows up as a missing second create call. They also cover when entries
 * leave a cache, how failed creations are treated, and which vertex ranges the quad buffer locks
 * and draws.
 */
#include "engine3d/shader_cache.h"
#include "engine3d/tests/engine_fixture.h"
#include "engine3d/vertex_cache.h"

namespace vertex_cache_tests {

using namespace engine_test;

class BufferCacheTest : public EngineTest {};

TEST_F(BufferCacheTest, NamesDifferingInCaseOrSeparatorShareOneBufferWhateverTheSecondAskedFor) {
    dxMHVBCache first = dxMHVBCache::Create("map/Tree.mrb:0:1", "map/Tree.mrb", 10, 2, true);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->main.stride, 36u + 8 + 4);
    EXPECT_EQ(first->main.buffer->GetDesc().size, 10u * 48);
    EXPECT_EQ(first->main.buffer->GetDesc().pool, D3DPOOL_MANAGED);
    EXPECT_EQ(first->name, "MAP\\TREE.MRB:0:1");
    // The key is matched after normalising, and the other arguments are ignored on a hit: 99
    // vertices are asked for, but the existing buffer of 10 comes back.
    dxMHVBCache second = dxMHVBCache::Create("MAP\\tree.MRB:0:1", "other", 99, 0, false);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(CallsNamed("CreateVertexBuffer").size(), 1u);

    // Index buffers have a cache of their own, so the same key can name a vertex buffer and an
    // index buffer at once.
    dxMHIBCache indices = dxMHIBCache::Create("map/Tree.mrb:0:1", 36);
    ASSERT_NE(indices.Get(), nullptr);
    EXPECT_EQ(indices->main.buffer->GetDesc().format, D3DFMT_INDEX16);
    EXPECT_EQ(dxMHIBCache::Find("MAP/TREE.MRB:0:1").Get(), indices.Get());
}

TEST_F(BufferCacheTest, ABufferLeavesTheCacheWithItsLastOwnerAndAClearedCacheMakesNewOnes) {
    dxMHVBCache held = dxMHVBCache::Create("a", "", 4, 0, false);
    dxMHVBCache::Clear();
    EXPECT_NE(held->main.buffer, nullptr);  // owners keep drawing
    dxMHVBCache fresh = dxMHVBCache::Create("a", "", 4, 0, false);
    // The held buffer still lives but no longer answers to its name after Clear, so the same name
    // makes a second object.
    EXPECT_NE(fresh.Get(), held.Get());
    fresh.Release();
    EXPECT_EQ(dxMHVBCache::Find("a").Get(), nullptr);
    device_->FailNext("CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    // A creation that fails gives an empty handle and must not leave an entry behind under the
    // name.
    EXPECT_EQ(dxMHIBCache::Create("b", 6).Get(), nullptr);
    EXPECT_EQ(GetDeviceWrapper()->indexBufferCache.Size(), 0u);
}

TEST_F(BufferCacheTest, StridesFollowTheCachedVertexLayout) {
    struct Case {
        uint32_t weights;
        bool colour;
        uint32_t stride;
    };
    // The plain layout takes 32 bytes and a colour adds 4. In these cases weights add 4 each plus
    // 4 more once there are some: 3 weights with colour give 32 + 4 + 12 + 4 = 52.
    for (const Case& c : {Case{0, false, 32}, Case{0, true, 36}, Case{1, false, 40}, Case{3, true, 52}}) {
        EXPECT_EQ(CachedVertexStride(c.weights, c.colour), c.stride) << c.weights << c.colour;
    }
}

// The buffer holds 8 quads of 4 vertices. Unlock takes the number of quads really written, so the
// batch ends at 20 after five quads and at 28, not 32, after two of the three reserved. The next
// two would need 9 quads in all, so writing starts again at vertex 0.
TEST_F(BufferCacheTest, TheQuadBufferDiscardsWhenARunNoLongerFitsAndRefusesMoreThanItsCapacity) {
    dxQuadBuffer quads;
    ASSERT_TRUE(quads.Create(0x144, 8));
    const auto indexBuffers = CallsNamed("CreateIndexBuffer");
    ASSERT_EQ(indexBuffers.size(), 1u);
    uint8_t* out = nullptr;
    EXPECT_FALSE(quads.Lock(9, &out));
    ASSERT_TRUE(quads.Lock(5, &out));  // the first lock after creation starts over
    quads.Unlock(5);
    EXPECT_EQ(quads.BatchStart(), 0u);
    EXPECT_EQ(quads.BatchEnd(), 20u);
    quads.Bind();
    quads.Flush();
    ASSERT_TRUE(quads.Lock(3, &out));  // 3 more fit after 5: no overwrite
    quads.Unlock(2);                   // only two were written
    EXPECT_EQ(quads.BatchEnd(), 28u);
    quads.Flush();
    ASSERT_TRUE(quads.Lock(2, &out));  // 2 do not fit after 7: discard
    quads.Unlock(2);
    EXPECT_EQ(quads.BatchStart(), 0u);
    const auto draws = CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // The second batch starts after five quads: lowest vertex 5 * 4 = 20, first index 5 * 6 = 30,
    // and its two quads use 8 vertices and 4 triangles.
    EXPECT_EQ(draws[1].args, (std::vector<uint64_t>{D3DPT_TRIANGLELIST, 20, 8, 30, 4}));
    // Indices 0, 1, 2, 2, 1, 3 and on by four a quad.
    auto* ib = dynamic_cast<HeadlessIndexBuffer*>(device_->State().indices.get());
    ASSERT_NE(ib, nullptr);
    // Byte 22 is where the 16-bit index 11 starts, the last of the second quad, whose indices run
    // 4, 5, 6, 6, 5, 7.
    EXPECT_EQ(Half(ib->Bytes(), 12 + 10), 7u);
}

class ShaderCacheTest : public EngineTest {
protected:
    static constexpr std::string_view kVertex = "vs.1.1\nmov oPos, v0\n";
    static constexpr std::string_view kPixel = "ps.1.1\nmov r0, v0\n";
};

TEST_F(ShaderCacheTest, SlotsKeepTheirFirstShaderAndReleasingTheLastOwnerDeletesIt) {
    // A slot number out of range is turned down before the device is asked for a shader.
    EXPECT_FALSE(dxMHVSCache::SetSlot(8, kVertex, RigidDeclaration(), 0));
    EXPECT_TRUE(CallsNamed("CreateVertexShader").empty());
    ASSERT_TRUE(dxMHVSCache::SetSlot(0, kVertex, RigidDeclaration(), 0));
    const uint32_t handle = dxMHVSCache::Find(0)->handle;
    // The different text is ignored, yet the call reports success because the slot is filled.
    EXPECT_TRUE(dxMHVSCache::SetSlot(0, "vs.1.1\nmov oPos, v3\n", RigidDeclaration(), 0));
    EXPECT_EQ(dxMHVSCache::Find(0)->handle, handle);
    EXPECT_EQ(CallsNamed("CreateVertexShader").size(), 1u);
    EXPECT_TRUE(VertexShaderStrideMatches(handle, 32));  // position, normal, uv
    EXPECT_FALSE(VertexShaderStrideMatches(handle, 36));
    dxMHVSCache::ReleaseSlot(0);
    EXPECT_EQ(dxMHVSCache::Find(0).Get(), nullptr);
    ASSERT_EQ(CallsNamed("DeleteVertexShader").size(), 1u);
    EXPECT_EQ(CallsNamed("DeleteVertexShader")[0].args[0], handle);
    EXPECT_FALSE(dxMHVSCache::SetSlot(1, "not a shader", BlendDeclaration(), 0));
    EXPECT_FALSE(dxMHPSCache::SetSlot(0, kVertex));  // a vertex text is no pixel shader
    EXPECT_TRUE(dxMHPSCache::SetSlot(0, kPixel));
    dxMHPSCache::Clear();
    EXPECT_EQ(dxMHPSCache::Find(0).Get(), nullptr);
}

TEST_F(ShaderCacheTest, SoftwareProcessingDevicesGetSoftwareVertexShaders) {
    Recreate(HeadlessConfig::Default(), D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    // Create accepts an id of 1000, although SetSlot already refuses 8. The usage comes from how
    // the device was created, not from an argument.
    dxMHVSCache shader = dxMHVSCache::Create(1000, kVertex, RigidColorDeclaration(), 0);
    ASSERT_NE(shader.Get(), nullptr);
    EXPECT_EQ(device_->VertexShader(shader->handle)->usage, D3DUSAGE_SOFTWAREPROCESSING);
    EXPECT_TRUE(VertexShaderStrideMatches(shader->handle, 36));
}

}  // namespace vertex_cache_tests
