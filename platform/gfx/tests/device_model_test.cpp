/*
 * Exercises the headless graphics device and the layout, format and shader helpers around it with
 * GoogleTest. Helper cases compare tables of inputs with expected values; device cases use the
 * DeviceModelTest fixture, which gives each a fresh window and device. They go through the
 * device's public calls, then read stored bytes, pixels or recorded draws from the headless
 * classes. Many steps build on the one before, such as a lock left open so that a second one is
 * refused, so their order matters. The last case covers the OpenGL factory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "platform/gfx/gl_direct3d.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/gfx/surface_format.h"
#include "platform/gfx/vertex_layout.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"

namespace {

using namespace platform;
using namespace platform::gfx;

// A headless device on a 64 x 32 window with a depth buffer.
class DeviceModelTest : public ::testing::Test {
protected:
    // The setup uses EXPECT because the fatal ASSERT macros contain a return statement that a
    // constructor does not allow. If device creation fails, device_ stays null and the test body
    // still runs.
    DeviceModelTest() : windows_(std::make_unique<HeadlessWindowBackend>()), installed_(windows_) {
        windows_.RegisterClass({u"VYR", 0, nullptr});
        Rect rect{0, 0, 64, 32};
        window_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, rect);
        PresentParameters p;
        p.windowed = true;
        p.deviceWindow = window_;
        p.backBufferWidth = 64;
        p.backBufferHeight = 32;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D24S8;
        std::shared_ptr<Device> created;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &created),
                  D3D_OK);
        // The cast is unchecked and relies on HeadlessDirect3D creating a HeadlessDevice. Tests
        // need the derived type to reach Calls().
        device_ = std::static_pointer_cast<HeadlessDevice>(created);
    }

    // Creates a vertex buffer in the default pool, which is what the Reset test needs. 0x142 is
    // position, diffuse colour and one texture set, 12 + 4 + 8 = 24 bytes a vertex. EXPECT is used
    // since ASSERT does not compile in a function that returns a value.
    std::shared_ptr<VertexBuffer> Buffer(uint32_t bytes, uint32_t usage = D3DUSAGE_WRITEONLY) {
        std::shared_ptr<VertexBuffer> vb;
        EXPECT_EQ(device_->CreateVertexBuffer(bytes, usage, 0x142, D3DPOOL_DEFAULT, &vb), D3D_OK);
        return vb;
    }

    // The order of these members matters: windows_ must exist before installed_ takes it, and as
    // members are destroyed in reverse, the device is released before the window system.
    WindowSystem windows_;
    ScopedWindowSystem installed_;
    WindowHandle window_;
    HeadlessDirect3D d3d_;
    std::shared_ptr<HeadlessDevice> device_;
};

TEST(VertexLayout, FvfSizesAndOffsets) {
    struct Case {
        uint32_t fvf;
        uint32_t size;
    };
    // Sizes add up by component. 0x112 is position 12, normal 12 and one texture set 8, so 32.
    // With XYZB3 and LASTBETA_UBYTE4 the third blend value becomes four packed indices, leaving
    // two float weights: 12 + 8 + 4. A size of 0 marks a code that is not valid, such as
    // LASTBETA_UBYTE4 without a position.
    const Case cases[] = {
        {0x002, 12}, {0x112, 32}, {0x142, 24}, {0x144, 28}, {0x042, 16}, {0x012, 24}, {0x152, 36},
        {0x244, 36},  // rhw, diffuse, two sets
        {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 12 + 8 + 4 + 12 + 8},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 12 + 8 + 12},
        {0x001, 0},  // reserved bit
        {D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
    const auto layout = LayoutFromFvf(D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1);
    ASSERT_TRUE(layout);
    ASSERT_NE(layout->Find(kInputBlendIndices), nullptr);
    // The indices follow the position and two weights, 12 + 8 = 20. The 4 index bytes and the 12
    // of the normal then put the texture coordinates at 36.
    EXPECT_EQ(layout->Find(kInputBlendIndices)->offset, 20u);
    EXPECT_EQ(layout->Find(kInputBlendWeight)->type, D3DVSDT_FLOAT2);
    EXPECT_EQ(layout->Find(kInputTexCoord0)->offset, 36u);
}

TEST(VertexLayout, DeclarationsReadStreamsSkipsAndConstants) {
    // Registers 0 and 1 take 12 + 8 bytes, so register 2 starts at 20. Its colour is 4 bytes and
    // the skip one more 4-byte word, which puts register 7 at 28. The constant token is followed
    // by four data words that must be stepped over, not read as tokens.
    const uint32_t blend[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(1, D3DVSDT_FLOAT2),
                              D3DVSD_REG(2, D3DVSDT_D3DCOLOR), D3DVSD_SKIP(1), D3DVSD_REG(7, D3DVSDT_FLOAT2),
                              D3DVSD_CONST(4, 1), 0, 0, 0, 0, D3DVSD_END()};
    const auto layout = LayoutFromDeclaration(blend);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Find(2)->offset, 20u);
    EXPECT_EQ(layout->Find(7)->offset, 28u);
    const uint32_t noEnd[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3)};
    const uint32_t noStream[] = {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    // Register 0 is bound two times, which the parser has to refuse.
    const uint32_t twice[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                              D3DVSD_END()};
    // Two constants call for eight data words, but only four words are left in the array, the end
    // token included.
    const uint32_t shortConst[] = {D3DVSD_STREAM(0), D3DVSD_CONST(0, 2), 0, 0, 0, D3DVSD_END()};
    EXPECT_FALSE(LayoutFromDeclaration(noEnd));
    EXPECT_FALSE(LayoutFromDeclaration(noStream));
    EXPECT_FALSE(LayoutFromDeclaration(twice));
    EXPECT_FALSE(LayoutFromDeclaration(shortConst));
}

TEST(SurfaceFormat, PitchOfPlainAndBlockFormats) {
    struct Case {
        Format format;
        uint32_t width, height, pitch;
        uint64_t size;
    };
    // A DXT1 surface of 5 x 3 needs 2 blocks across and 1 down, so both pitch and size are 16.
    // DXT5 at 8 x 8 has 2 blocks of 16 bytes a row and 2 rows, 64 bytes. Even a 1 x 1 DXT3 surface
    // takes a whole block.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 5, 3, 20, 60}, {D3DFMT_R5G6B5, 5, 3, 10, 30}, {D3DFMT_A8, 5, 3, 5, 15},
        {D3DFMT_DXT1, 5, 3, 16, 16},     {D3DFMT_DXT5, 8, 8, 32, 64},   {D3DFMT_DXT3, 1, 1, 16, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurfacePitch(c.format, c.width), c.pitch) << c.format;
        EXPECT_EQ(SurfaceByteSize(c.format, c.width, c.height), c.size) << c.format;
    }
}

TEST_F(DeviceModelTest, TextureLocksGiveThePitchAndKeepTheBytes) {
    std::shared_ptr<Texture> texture;
    // A level count of 0 asks for the full chain: 8, 4, 2 and 1 pixels make 4 levels. Level 1 is 4
    // x 4 at 2 bytes a pixel, hence the pitch of 8 below.
    ASSERT_EQ(device_->CreateTexture(8, 8, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    LockedRect locked;
    const Rect rect{2, 1, 4, 3};
    ASSERT_EQ(texture->LockRect(1, &locked, &rect, 0), D3D_OK);
    EXPECT_EQ(locked.pitch, 8);
    static_cast<uint8_t*>(locked.bits)[0] = 0xAB;
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);
    auto* headless = static_cast<HeadlessTexture*>(texture.get());
    // The locked rectangle began at column 2, row 1, so its first byte is at 1 * 8 + 2 * 2 = 12 in
    // the level.
    EXPECT_EQ(headless->Level(1)->Bytes()[1 * 8 + 2 * 2], 0xAB);

    // The right edge of 5 lies beyond the 4 pixels of level 1.
    const Rect outside{2, 1, 5, 3};
    EXPECT_EQ(texture->LockRect(1, &locked, &outside, 0), D3DERR_INVALIDCALL);
    std::shared_ptr<Texture> dxt;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt), D3D_OK);
    // The left edge at 2 falls inside a 4 x 4 block, and compressed formats lock whole blocks
    // only.
    const Rect unaligned{2, 0, 8, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    const Rect block{4, 4, 8, 8};
    ASSERT_EQ(dxt->LockRect(0, &locked, &block, 0), D3D_OK);
    EXPECT_EQ(locked.pitch, 32);
    // A row of 16 pixels is 4 blocks of 8 bytes, a pitch of 32. The block at (4, 4) is the second
    // in the second row, so it starts at 32 + 8.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits) - static_cast<HeadlessTexture*>(dxt.get())->Level(0)->Bytes().data(),
              32 + 8);

    std::shared_ptr<Texture> target;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "video-memory target";
}

TEST_F(DeviceModelTest, BufferLocksFollowTheDynamicRules) {
    auto fixed = Buffer(96);
    uint8_t* data = nullptr;
    // Discarding is refused because this buffer was created without D3DUSAGE_DYNAMIC.
    EXPECT_EQ(fixed->Lock(0, 0, &data, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    // Bytes 90 to 97 would run past the 96 the buffer holds.
    EXPECT_EQ(fixed->Lock(90, 8, &data, 0), D3DERR_INVALIDCALL);
    // A size of 0 is accepted along with an offset. The lock stays open so that the next one can
    // be refused.
    ASSERT_EQ(fixed->Lock(24, 0, &data, 0), D3D_OK);
    EXPECT_EQ(fixed->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(fixed->Unlock(), D3D_OK);

    auto dynamic = Buffer(96, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    ASSERT_EQ(dynamic->Lock(0, 48, &data, D3DLOCK_DISCARD), D3D_OK);
    dynamic->Unlock();
    ASSERT_EQ(dynamic->Lock(48, 48, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    dynamic->Unlock();
    EXPECT_EQ(dynamic->Lock(0, 0, &data, D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE), D3DERR_INVALIDCALL);
    auto* headless = static_cast<HeadlessVertexBuffer*>(dynamic.get());
    // The counts stay at one each, so the refused lock that combined both flags was not counted.
    EXPECT_EQ(headless->DiscardLocks(), 1u);
    EXPECT_EQ(headless->NoOverwriteLocks(), 1u);

    std::shared_ptr<VertexBuffer> managedDynamic;
    EXPECT_EQ(device_->CreateVertexBuffer(96, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED, &managedDynamic),
              D3DERR_INVALIDCALL);
    std::shared_ptr<IndexBuffer> ib;
    EXPECT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_A8, D3DPOOL_MANAGED, &ib), D3DERR_INVALIDCALL);
}

TEST_F(DeviceModelTest, DrawsCheckTheirInputsAndKeepTheVertices) {
    auto vb = Buffer(4 * 24);
    uint8_t* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    // Each byte holds its own offset, so the first byte of a recorded draw tells where the copy
    // began.
    for (int i = 0; i < 96; ++i) data[i] = static_cast<uint8_t>(i);
    vb->Unlock();
    std::shared_ptr<IndexBuffer> ib;
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    const uint16_t quad[] = {1, 2, 3, 3, 2, 1};
    std::memcpy(data, quad, sizeof(quad));
    ib->Unlock();

    ASSERT_EQ(device_->SetVertexShader(0x142), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, vb, 24), D3D_OK);
    ASSERT_EQ(device_->SetIndices(ib, 0), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "outside a scene";
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // One strip triangle from vertex 1 reads vertices 1 to 3, which is 3 * 24 = 72 bytes, the
    // first of them holding 24. Two triangles would need vertex 4, while the buffer ends at vertex
    // 3.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 1), D3D_OK);
    EXPECT_EQ(device_->Calls().back().vertices.size(), 72u);
    EXPECT_EQ(device_->Calls().back().vertices[0], 24);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL) << "past the buffer";
    // The range names vertices 1 to 3, which the six indices stay within. The recorded draw keeps
    // just those 72 bytes of vertices and 6 * 2 bytes of indices.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 3, 0, 2), D3D_OK);
    EXPECT_EQ(device_->Calls().back().vertices.size(), 72u);
    EXPECT_EQ(device_->Calls().back().indices.size(), 12u);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 2, 0, 2), D3DERR_INVALIDCALL)
        << "an index below the named range";
    ASSERT_EQ(device_->SetIndices(ib, 1), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 3, 0, 2), D3DERR_INVALIDCALL)
        << "the base index moves vertex 3 past the buffer";

    const float points[3][4] = {};
    EXPECT_EQ(device_->SetVertexShader(0x002), D3D_OK);
    // The stride of 12 matches position-only vertices, so three points read the first 36 bytes of
    // the array.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points, 12), D3D_OK);
    std::shared_ptr<VertexBuffer> bound;
    uint32_t stride = 99;
    // stride starts at 99, and base further down at 9, so that a getter that writes nothing would
    // not pass unnoticed.
    device_->GetStreamSource(0, &bound, &stride);
    EXPECT_EQ(bound, nullptr) << "user-pointer draws unbind stream 0";
    EXPECT_EQ(stride, 0u);
    const uint16_t indices[] = {0, 1, 2};
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, points, 12),
              D3D_OK);
    std::shared_ptr<IndexBuffer> boundIndices;
    uint32_t base = 9;
    device_->GetIndices(&boundIndices, &base);
    EXPECT_EQ(boundIndices, nullptr);
    // The range allows vertices 0 and 1 only, but the triangle also uses index 2.
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 2, 1, indices, D3DFMT_INDEX16, points, 12),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetVertexShader(0x001), D3DERR_INVALIDCALL) << "not an FVF code";
    EXPECT_EQ(device_->SetVertexShader(0x003), D3DERR_INVALIDCALL) << "no such shader handle";
}

TEST_F(DeviceModelTest, StateBlocksRecordWithoutApplyingAndApplyLater) {
    ASSERT_EQ(device_->BeginStateBlock(), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    Matrix view = Matrix::Identity();
    view.m[3][2] = 5.0f;
    device_->SetTransform(D3DTS_VIEW, view);
    // Light 2 has not been defined, so enabling it while recording has to bring in a default light
    // when the block is applied. The GetLight check below looks for that.
    device_->LightEnable(2, true);
    // A recording is already open, and a second one cannot start inside it.
    EXPECT_EQ(device_->BeginStateBlock(), D3DERR_INVALIDCALL);
    uint32_t token = 0;
    ASSERT_EQ(device_->EndStateBlock(&token), D3D_OK);

    uint32_t value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u) << "recording does not touch the device";
    bool enabled = true;
    // Light 2 is still unknown to the device, which shows that LightEnable was recorded and not
    // carried out.
    EXPECT_EQ(device_->GetLightEnable(2, &enabled), D3DERR_INVALIDCALL);

    // Set after the recording ended, to show that applying the block leaves other states alone.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(device_->ApplyStateBlock(token), D3D_OK);
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u);
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, D3DCULL_NONE) << "states the block did not record stay";
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_ADD);
    Matrix got;
    device_->GetTransform(D3DTS_VIEW, &got);
    EXPECT_EQ(got, view);
    Light light;
    ASSERT_EQ(device_->GetLight(2, &light), D3D_OK);
    EXPECT_EQ(light.diffuse.r, 1.0f) << "the default light";
    EXPECT_EQ(light.direction.z, 1.0f);

    uint32_t pixel = 0;
    // This block takes its values from the device as it is now, with alpha blending at 1 from the
    // recorded block applied before.
    ASSERT_EQ(device_->CreateStateBlock(D3DSBT_PIXELSTATE, &pixel), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(device_->ApplyStateBlock(pixel), D3D_OK);
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 1u) << "a pixel state";
    device_->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, 0u) << "a vertex state, not in a pixel block";

    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Capture reads the current value 0 into the block. The device is then set to 1, so the 0 seen
    // after applying can only come from the block.
    ASSERT_EQ(device_->CaptureStateBlock(pixel), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->ApplyStateBlock(pixel);
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u) << "capture refreshed the block";

    EXPECT_EQ(device_->DeleteStateBlock(pixel), D3D_OK);
    EXPECT_EQ(device_->ApplyStateBlock(pixel), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DeleteStateBlock(pixel), D3DERR_INVALIDCALL);
}

TEST_F(DeviceModelTest, ShadersComeFromAssembledTextAndMatchTheirKind) {
    ShaderProgram vs, ps;
    ASSERT_EQ(AssembleShader("vs.1.1\nm4x4 oPos, v0, c8\nmov oD0, v5\n", &vs), D3D_OK);
    ASSERT_EQ(AssembleShader("ps.1.1\ntex t0\nmul r0, t0, v0\n", &ps), D3D_OK);
    // The declaration feeds registers 0 and 5, the v0 and v5 that the vertex shader reads.
    const uint32_t decl[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                             D3DVSD_END()};
    uint32_t vsHandle = 0, psHandle = 0;
    ASSERT_EQ(device_->CreateVertexShader(decl, &vs, &vsHandle, 0), D3D_OK);
    EXPECT_EQ(vsHandle & 1, 1u) << "handles never look like FVF codes";
    EXPECT_EQ(device_->CreateVertexShader(decl, &ps, &vsHandle, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreatePixelShader(vs, &psHandle), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->CreatePixelShader(ps, &psHandle), D3D_OK);
    ASSERT_EQ(device_->SetVertexShader(vsHandle), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(psHandle), D3D_OK);
    const float c8[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(device_->SetVertexShaderConstant(8, c8, 4), D3D_OK);
    // Four constants from 94 would reach 97, beyond the last vertex constant, c95. Likewise, two
    // pixel constants from 7 would need c8, while pixel shaders end at c7.
    EXPECT_EQ(device_->SetVertexShaderConstant(94, c8, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetPixelShaderConstant(7, c8, 2), D3DERR_INVALIDCALL);
    float back[4] = {};
    device_->GetVertexShaderConstant(9, back, 1);
    // c9 is the second row of the identity matrix loaded at c8, so its y component is 1.
    EXPECT_EQ(back[1], 1.0f);
    ASSERT_EQ(device_->DeleteVertexShader(vsHandle), D3D_OK);
    uint32_t current = 1;
    // Deleting the shader in use also takes it off the device. current starts at 1, so the 0 has
    // to come from the call.
    device_->GetVertexShader(&current);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(device_->DeleteVertexShader(vsHandle), D3DERR_INVALIDCALL);
}

TEST_F(DeviceModelTest, ClearsFillTheTargetAndCopiesMoveRectangles) {
    std::shared_ptr<Surface> back;
    ASSERT_EQ(device_->GetBackBuffer(0, &back), D3D_OK);
    const Rect half{0, 0, 32, 32};
    // An empty list of rectangles clears the whole target. The second clear then paints the left
    // half white.
    ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Clear({&half, 1}, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    auto* backBuffer = static_cast<HeadlessSurface*>(back.get());
    // Right edges are exclusive: column 31 is the last one inside the rectangle and column 32 the
    // first outside.
    EXPECT_EQ(backBuffer->Pixel32(31, 0), 0xFFFFFFFFu);
    EXPECT_EQ(backBuffer->Pixel32(32, 0), 0xFF102030u);

    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &texture), D3D_OK);
    std::shared_ptr<Surface> level;
    texture->GetSurfaceLevel(0, &level);
    // The strip is 8 x 2 pixels and straddles the colour edge at column 32. Copied to (2, 10), its
    // white columns 28 to 31 land on 2 to 5 and the dark ones on 6 to 9. Row 12 lies just below
    // the copy and stays 0.
    const Rect strip{28, 4, 36, 6};
    const Point at{2, 10};
    ASSERT_EQ(device_->CopyRects(back, {&strip, 1}, level, {&at, 1}), D3D_OK);
    auto* copy = static_cast<HeadlessSurface*>(level.get());
    EXPECT_EQ(copy->Pixel32(5, 10), 0xFFFFFFFFu);
    EXPECT_EQ(copy->Pixel32(6, 11), 0xFF102030u);
    EXPECT_EQ(copy->Pixel32(2, 12), 0u);

    // The rectangle is 20 pixels wide, more than the 16 of the destination.
    const Rect tooWide{0, 0, 20, 2};
    EXPECT_EQ(device_->CopyRects(back, {&tooWide, 1}, level, {&at, 1}), D3DERR_INVALIDCALL);
    std::shared_ptr<Surface> other;
    ASSERT_EQ(device_->CreateImageSurface(64, 32, D3DFMT_R5G6B5, &other), D3D_OK);
    EXPECT_EQ(device_->CopyRects(back, {}, other, {}), D3DERR_INVALIDCALL) << "formats differ";
    std::shared_ptr<Surface> image;
    ASSERT_EQ(device_->CreateImageSurface(64, 32, D3DFMT_X8R8G8B8, &image), D3D_OK);
    // Without rectangles the whole surface is copied, which the last pixel at (63, 31) confirms.
    ASSERT_EQ(device_->CopyRects(back, {}, image, {}), D3D_OK);
    EXPECT_EQ(static_cast<HeadlessSurface*>(image.get())->Pixel32(63, 31), 0xFF102030u);
}

TEST_F(DeviceModelTest, ResetNeedsDefaultPoolBuffersAndTargetsReleased) {
    // Two default-pool resources are held and released one at a time, so each Reset shows that a
    // single one is enough to block it. The depth buffer the device made for itself does not.
    auto vb = Buffer(48);
    std::shared_ptr<Surface> target;
    ASSERT_EQ(device_->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, true, &target), D3D_OK);
    PresentParameters p = device_->Parameters();
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    vb.reset();
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    target.reset();
    EXPECT_EQ(device_->Reset(&p), D3D_OK);
}

}  // namespace

namespace {

TEST(OpenGlDirect3D, AWindowWithoutASurfaceGetsARecordingDevice) {
    using namespace platform::gfx;
    // The callback gives no surface for a window, which makes CreateDevice return a headless
    // device instead of failing. Of the three modes listed, the 8-bit one is dropped, and the
    // 16-bit one comes first as R5G6B5.
    auto d3d = CreateOpenGlDirect3D([](platform::WindowHandle) { return nullptr; },
                                    OpenGlAdapterConfig({{800, 600, 16, 60}, {1024, 768, 32, 60}, {640, 480, 8, 60}},
                                                        {1024, 768, 32, 60}));
    ASSERT_EQ(d3d->GetAdapterModeCount(0), 2u) << "8-bit modes are not offered";
    DisplayMode mode;
    d3d->EnumAdapterModes(0, 0, &mode);
    EXPECT_EQ(mode.format, D3DFMT_R5G6B5);
    PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = 16;
    p.backBufferHeight = 16;
    std::shared_ptr<Device> device;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, {}, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    // dynamic_cast gives null for another device class, so this checks the real type behind the
    // interface.
    EXPECT_NE(dynamic_cast<HeadlessDevice*>(device.get()), nullptr);
}

}  // namespace
