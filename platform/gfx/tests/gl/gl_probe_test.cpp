// Small scenes drawn by the OpenGL device on the software rasteriser, each
// checked at a few pixels against the colour the drawing model's rules give
// (within 2 of 255 per channel).
#include <gtest/gtest.h>

#include <bit>
#include <thread>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/egl_offscreen_surface.h"
#include "platform/gfx/gl_direct3d.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"

namespace {

using namespace platform;
using namespace platform::gfx;

// The side of the square back buffer, and the width by which PixelOf recognises a surface it can
// read through readBack_. Tests hard-code pixels derived from it: clip x lands at (x + 1) * 32, so
// clip 0 is pixel 32, and another size would move what they check.
constexpr int kSize = 64;

// The field order has to follow the vertex format's own order: position with rhw, diffuse, then
// one coordinate set. The struct is 28 bytes without padding, and its sizeof is passed as the
// stride, so a field added here breaks the layout for ScreenQuad and for the buffers filled by
// hand.
struct ScreenVertex {  // FVF 0x144
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// Laid out for kVertexFvf, 36 bytes without padding. WorldQuad is its user, and the normal matters
// once a test turns lighting on.
struct Vertex {  // FVF 0x152: position, normal, diffuse, one set
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Render and stage states take 32-bit integers, so float-valued ones travel as their bit pattern.
// F(16.0f) passes 0x41800000; a plain conversion would pass the integer 16, which read back as a
// float is almost zero.
uint32_t F(float value) { return std::bit_cast<uint32_t>(value); }

using gl_test::Channel;
using gl_test::Near;

// gtest builds a new fixture for every test, so states, textures and transforms set in one test do
// not reach the next, but within a test they last until they are changed. The usual path is to set
// up a stage, clear, draw a quad through one of the helpers and read pixels back. The helpers'
// ASSERT macros leave only the helper, so the test body carries on after such a failure.
class GlProbeTest : public ::testing::Test {
protected:
    // Lighting goes off so that vertex colours reach the stages as they are, and culling goes off
    // so that the helpers' quads show whatever their winding. Tests about lights or culling set
    // these states again themselves.
    void SetUp() override {
        ASSERT_TRUE(gl_test::CreateOffscreenDevice(kSize, surface_, d3d_, device_));
        device_->SetRenderState(D3DRS_LIGHTING, 0);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
    }

    // Clears depth to 1.0, the far end, along with the colour, so that earlier quads cannot hide
    // the next one. It needs a depth surface to be bound; a test that renders to a target without
    // one calls the device's Clear with the colour flag alone.
    void Clear(uint32_t color) { ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK); }

    // The back buffer pixel, read through a copy into memory.
    uint32_t Pixel(int x, int y) { return PixelOf(nullptr, x, y); }

    // A null surface stands for the back buffer. The surface is copied into one that can be
    // locked, and a single pixel is picked out by byte offset, so the format must have four bytes
    // per pixel and x and y must lie inside; neither is checked.
    uint32_t PixelOf(std::shared_ptr<Surface> surface, int x, int y) {
        if (!surface) device_->GetBackBuffer(0, &surface);
        std::shared_ptr<Surface> target = readBack_;
        // Width alone decides whether readBack_ serves. A surface 64 wide therefore has to match
        // it in height and format as well; other widths get a temporary image of their own size
        // and format, freed on return.
        if (surface->GetDesc().width != kSize) {
            EXPECT_EQ(device_->CreateImageSurface(surface->GetDesc().width, surface->GetDesc().height,
                                                  surface->GetDesc().format, &target),
                      D3D_OK);
        }
        // Empty rectangle and point lists copy the whole surface to the same place, so x and y
        // mean the same in the copy.
        EXPECT_EQ(device_->CopyRects(surface, {}, target, {}), D3D_OK);
        LockedRect locked;
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        uint32_t value = 0;
        // Rows are pitch bytes apart, which may be more than width * 4. The four bytes are read as
        // one little-endian word, which gives 0xAARRGGBB, the same form as the expected colours.
        std::memcpy(&value, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
        target->UnlockRect();
        return value;
    }

    // A screen-space quad from (x0, y0) to (x1, y1) with texture (0,0)-(1,1).
    void ScreenQuad(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f) {
        // Strip order: top-left, top-right, bottom-left, bottom-right, so that the two triangles
        // share the diagonal. With rhw 1 the coordinates are taken as pixels without any
        // perspective.
        const ScreenVertex quad[4] = {{x0, y0, z, 1, color, 0, 0},
                                      {x1, y0, z, 1, color, 1, 0},
                                      {x0, y1, z, 1, color, 0, 1},
                                      {x1, y1, z, 1, color, 1, 1}};
        ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    // A quad in clip space (identity transforms) at depth z facing -z.
    void WorldQuad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
        // Clip-space y points up while texture v points down, so the top edge y1 carries v 0. That
        // keeps the picture upright, as in ScreenQuad, whose y runs downwards.
        const Vertex quad[4] = {{x0, y1, z, 0, 0, -1, color, 0, 0},
                                {x1, y1, z, 0, 0, -1, color, 1, 0},
                                {x0, y0, z, 0, 0, -1, color, 0, 1},
                                {x1, y0, z, 0, 0, -1, color, 1, 1}};
        ASSERT_EQ(device_->SetVertexShader(kVertexFvf), D3D_OK);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    // Creates a single-level managed texture and fills it from tightly packed bytes. The row
    // length is worked out as size divided by rows, so size has to cover exactly the whole
    // picture.
    std::shared_ptr<Texture> MakeTexture(Format format, uint32_t width, uint32_t height, const void* bytes,
                                         size_t size) {
        std::shared_ptr<Texture> texture;
        EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // The DXT formats store rows of 4 x 4 blocks, so the rows to copy are the height divided
        // by four, rounded up: a texture 4 high has one row, and a 16-byte block makes rowBytes
        // 16. Other formats have one row per texel line.
        const size_t rows = format >= D3DFMT_DXT1 && format <= D3DFMT_DXT5 ? (height + 3) / 4 : height;
        const size_t rowBytes = size / rows;
        for (size_t row = 0; row < rows; ++row) {
            // Copied row by row because the locked pitch may be larger than the packed row; one
            // copy of the whole size would then put later rows in the wrong place.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + row * locked.pitch,
                        static_cast<const uint8_t*>(bytes) + row * rowBytes, rowBytes);
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // One-texel white texture.
    std::shared_ptr<Texture> Solid(uint32_t argb) { return MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &argb, 4); }

    // Sets the six operation and argument states of one stage. COLORARG0, RESULTARG, the filters
    // and the coordinate index are left as they were, so a test that changed those still has them
    // after another call. With the default arguments alpha comes from the texture.
    void Stage(uint32_t stage, uint32_t colorOp, uint32_t arg1, uint32_t arg2, uint32_t alphaOp = D3DTOP_SELECTARG1,
               uint32_t alphaArg1 = D3DTA_TEXTURE, uint32_t alphaArg2 = D3DTA_CURRENT) {
        device_->SetTextureStageState(stage, D3DTSS_COLOROP, colorOp);
        device_->SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
        device_->SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
        device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, alphaOp);
        device_->SetTextureStageState(stage, D3DTSS_ALPHAARG1, alphaArg1);
        device_->SetTextureStageState(stage, D3DTSS_ALPHAARG2, alphaArg2);
    }

    // Members are destroyed in reverse order: the read-back surface first, then the device, the
    // Direct3D object and last the offscreen surface beneath them. Reordering these declarations
    // would change that.
    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> d3d_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<Surface> readBack_;
};

// Checks pixels on both sides of each edge, so that a shift by one column or row, or a picture
// turned upside down, fails.
TEST_F(GlProbeTest, ClearsAndScreenQuadsLandOnTheirPixels) {
    Clear(0xFF204060);
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFF204060));
    // Right and bottom are exclusive: columns 0..7 and rows 0..3 are cleared. Pixel (7, 3) is the
    // last one inside, while (8, 3) and (7, 4) are the first ones outside.
    const Rect corner{0, 0, 8, 4};
    ASSERT_EQ(device_->Clear({&corner, 1}, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(7, 3), 0xFFFF0000)) << "row 0 is the top";
    EXPECT_TRUE(Near(Pixel(8, 3), 0xFF204060));
    EXPECT_TRUE(Near(Pixel(7, 4), 0xFF204060));

    // SELECTARG2 with diffuse as the second argument passes the vertex colour through for both
    // colour and alpha. The first argument is not used, so no texture has to be bound. Later tests
    // use the same setting to show plain vertex colours.
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // Edges on half pixels cover pixels 10..19 and rows 2..5 exactly.
    ScreenQuad(9.5f, 1.5f, 19.5f, 5.5f, 0xFF00FF00);
    EXPECT_TRUE(Near(Pixel(10, 2), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(19, 5), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(9, 2), 0xFF204060));
    EXPECT_TRUE(Near(Pixel(20, 5), 0xFF204060));
    EXPECT_TRUE(Near(Pixel(10, 6), 0xFF204060));
}

TEST_F(GlProbeTest, AOneToOneQuadSamplesEachTexelAtItsCentre) {
    // 4 x 4 texels of distinct colours, bilinear filtering: only an exact
    // half-pixel mapping reproduces them unblended.
    uint32_t texels[16];
    // Red rises by 16 per texel, green falls by 16 and blue steps by 80 along a row. Texel 5 is
    // 0xFF50AF50: red 80, green 255 - 80 and blue 1 * 80. Neighbours differ by far more than the
    // tolerance, so even a slight blend shows.
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 4) * 80;
    auto texture = MakeTexture(D3DFMT_A8R8G8B8, 4, 4, texels, sizeof(texels));
    device_->SetTexture(0, texture);
    // Both filters are set because at a scale of one to one either of them may be the one applied.
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    // Pixel centres lie on whole numbers here, so a quad from -0.5 to 3.5 covers pixels 0..3
    // exactly. Pixel 1 gets u = 1.5 / 4 = 0.375, the centre of texel 1, where linear filtering
    // gives that texel full weight.
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(Pixel(x, y), texels[y * 4 + x])) << x << "," << y;
    }
}

TEST_F(GlProbeTest, PointSpritesTextureOnlyPoints) {
    // Left half red, right half blue: a sprite or a quad spans both.
    const uint32_t texels[2] = {0xFFFF0000, 0xFF0000FF};
    auto texture = MakeTexture(D3DFMT_A8R8G8B8, 2, 1, texels, sizeof(texels));
    device_->SetTexture(0, texture);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
    device_->SetRenderState(D3DRS_POINTSIZE, F(16.0f));
    Clear(0xFF000000);

    // A sprite centred on (40, 40) covers 32..47 with the texture across it.
    const ScreenVertex point{40, 40, 0.5f, 1, 0xFFFFFFFF, 0, 0};
    // The one vertex carries coordinates (0, 0). Unless the device generates coordinates across
    // the sprite, the whole of it would sample the red texel and the check at pixel 45 would fail.
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    // Across the 16 pixels from 32, pixel 34 lies at u = 2.5 / 16, about 0.16, and pixel 45 at
    // 13.5 / 16, about 0.84. Both are well away from the seam between the texels at 0.5.
    EXPECT_TRUE(Near(Pixel(34, 40), 0xFFFF0000)) << std::hex << Pixel(34, 40);
    EXPECT_TRUE(Near(Pixel(45, 40), 0xFF0000FF)) << std::hex << Pixel(45, 40);

    // With the state still set, a quad keeps its own texture coordinates.
    ScreenQuad(-0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFFFF0000)) << std::hex << Pixel(0, 0);
    EXPECT_TRUE(Near(Pixel(1, 0), 0xFF0000FF)) << std::hex << Pixel(1, 0);
}

TEST_F(GlProbeTest, EveryTextureFormatReadsAsTheModelDefines) {
    struct Case {
        const char* name;
        Format format;
        std::vector<uint8_t> bytes;  // one 1 x 1 texel, or one 4 x 4 block
        uint32_t color;              // what the texel reads as, alpha included
    };
    // Texel bytes stand in memory order, lowest byte first, so 0x30, 0x20, 0x10, 0x80 reads as
    // 0x80102030. Formats without alpha expect 0xFF there, and the alpha-only format expects black
    // as its colour.
    const Case cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0x80102030},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0xFF102030},
        {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, {0xE0, 0x03}, 0x0000FF00},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x0F, 0x8F}, 0x88FF00FF},
        {"A8", D3DFMT_A8, {0x40}, 0x40000000},
        {"L8", D3DFMT_L8, {0x80}, 0xFF808080},
        // One block of colour 0 (pure red) everywhere.
        {"DXT1", D3DFMT_DXT1, {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
        {"DXT3", D3DFMT_DXT3, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE0, 0x07, 0, 0, 0, 0, 0, 0},
         0x9900FF00},
        {"DXT5", D3DFMT_DXT5, {0x60, 0x00, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0, 0, 0, 0, 0, 0}, 0x600000FF},
    };
    // Stage 0 shows the texel's colour, stage 1 its alpha in the blue channel
    // (texture alpha replicated, complement of nothing): both checked per case.
    for (const Case& c : cases) {
        // The DXT codes are larger than the other format codes in the table, so this picks out the
        // block formats. Their smallest whole unit is a 4 x 4 block, hence the larger texture.
        const bool blocks = c.format >= D3DFMT_DXT1;
        auto texture = MakeTexture(c.format, blocks ? 4 : 1, blocks ? 4 : 1, c.bytes.data(), c.bytes.size());
        device_->SetTexture(0, texture);
        Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        Clear(0xFF000000);
        ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF);
        EXPECT_TRUE(Near(Pixel(1, 1), c.color)) << c.name;
        // A second draw through stage 0 covers the first one with the texel's alpha copied into
        // red, green and blue. The back buffer keeps no alpha of its own, so this is how alpha
        // becomes visible: 0x80 shows as 0x808080.
        Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE);
        ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF);
        const uint32_t a = c.color >> 24;
        EXPECT_TRUE(Near(Pixel(1, 1), 0xFF000000 | a << 16 | a << 8 | a)) << c.name << " alpha";
    }
}

// Runs each operation with the same three inputs and compares the result with arithmetic done by
// hand. The inputs are chosen so that several results leave the range 0..1, which tests saturation
// at both ends.
TEST_F(GlProbeTest, StageOperationsAndArguments) {
    // Diffuse D = (0.2, 0.4, 0.6, 0.5), texture T = (0.5, 0.25, 1.0, 0.75),
    // factor F = (1.0, 0.0, 0.5, 0.25).
    constexpr uint32_t kD = 0x80336699, kT = 0xBF8040FF, kF = 0x40FF0080;
    auto texture = Solid(kT);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, kF);
    struct Case {
        const char* name;
        uint32_t op, arg1, arg2;
        uint32_t expected;  // RGB
    };
    // Modulate gives (0.5 * 0.2, 0.25 * 0.4, 1 * 0.6) = (0.1, 0.1, 0.6) = 0x1A1A99. Subtract gives
    // (0.3, -0.15, 0.4), where the negative green becomes 0. The dot product takes 4 * ((T - 0.5)
    // . (D - 0.5)) = 4 * (0 + 0.025 + 0.05) = 0.3 in all three channels. The last two rows use the
    // texture's alpha 0.75 inside the colour calculation.
    const Case cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x1A1A99},
        {"modulate2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x3333FF},
        {"modulate4x", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x6666FF},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xB3A6FF},
        {"addsigned", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x3326FF},
        {"addsigned2x", D3DTOP_ADDSIGNED2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x664CFF},
        {"subtract", D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x4D0066},
        {"addsmooth", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x998CFF},
        {"blend diffuse alpha", D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x5A53CC},
        {"blend texture alpha", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x6D4AE5},
        {"blend factor alpha", D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x465CB3},
        {"select factor", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0xFF0080},
        {"select arg2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x336699},
        {"complement", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, 0x7FBF00},
        {"alpha replicate", D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTA_TEXTURE, 0x808080},
        {"dot product", D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x4C4C4C},
        {"modulate alpha add color", D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xA68CFF},
        {"modulate inv color add alpha", D3DTOP_MODULATEINVCOLOR_ADDALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xD8FFBF},
    };
    for (const Case& c : cases) {
        Stage(0, c.op, c.arg1, c.arg2);
        Clear(0xFF000000);
        ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, kD);
        EXPECT_TRUE(Near(Pixel(2, 2), 0xFF000000 | c.expected)) << c.name;
    }

    // Three-argument operations read arg0, and a result may go to the temp register.
    device_->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
    Stage(0, D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_DIFFUSE);  // F * T + (1 - F) * D
    Clear(0xFF000000);
    ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, kD);
    // Red is 1 * 0.5, green 0 * 0.25 + 1 * 0.4 and blue 0.5 * 1 + 0.5 * 0.6 = 0.8, which makes
    // 0x8066CC.
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFF8066CC));
    Stage(0, D3DTOP_MULTIPLYADD, D3DTA_TEXTURE, D3DTA_DIFFUSE);  // F + T * D, saturated
    ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, kD);
    // Red is 1 + 0.1 and blue 0.5 + 0.6, both held at 1; green is 0 + 0.1 = 0x1A. No clear is
    // needed in between, because the opaque quad covers the one before it.
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFFFF1AFF));

    Stage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE);
    // Sending stage 0's result to the temp register leaves the current value at the diffuse colour
    // it started with. Stage 1 can then add the two: green is 0 + 0.4 = 0x66, a part that only the
    // diffuse colour supplies, while red and blue saturate.
    device_->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
    Stage(1, D3DTOP_ADD, D3DTA_TEMP, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT);
    device_->SetTexture(1, texture);
    ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, kD);
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFFFF66FF)) << "temp (factor) + current (diffuse)";
}

TEST_F(GlProbeTest, BumpEnvironmentMappingShiftsTheNextStagesCoordinates) {
    // Stage 0: a signed bump texel (du, dv) = (64, 0) / 127; stage 1: black
    // left half, white right half, read at u = 0.19 without the bump.
    const int8_t bump[2] = {64, 0};
    auto bumpMap = MakeTexture(D3DFMT_V8U8, 1, 1, bump, sizeof(bump));
    const uint32_t halves[2] = {0xFF000000, 0xFFFFFFFF};
    auto picture = MakeTexture(D3DFMT_A8R8G8B8, 2, 1, halves, sizeof(halves));
    device_->SetTexture(0, bumpMap);
    device_->SetTexture(1, picture);
    Stage(0, D3DTOP_BUMPENVMAP, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Stage(1, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    // The vertices carry a single coordinate set, while stage 1 reads set 1 by default. Pointing
    // it at set 0 gives both stages the same u and v.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    struct Case {
        float m00;
        uint32_t expected;
    };
    // With m00 at 0 the coordinate stays at 1.5 / 8, about 0.19, in the black half. The case of -1
    // reaches the white half only by wrapping; clamped, it would read the black texel.
    for (const Case c : {Case{0.0f, 0xFF000000}, Case{1.0f, 0xFFFFFFFF}, Case{-1.0f, 0xFFFFFFFF}}) {
        device_->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, F(c.m00));
        // Blue is neither of the expected colours, so a quad that fails to draw cannot pass for a
        // black or white result.
        Clear(0xFF0000FF);
        ScreenQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFFFFFF);
        // u 0.19 + 0.5 m00: 0.69 reads white, -0.31 wraps to 0.69 as well.
        EXPECT_TRUE(Near(Pixel(1, 1), c.expected)) << "m00 " << c.m00;
    }
}

// Resources are created and filled on one thread, drawn on another and released from a third,
// while the device itself keeps drawing on the main thread.
TEST_F(GlProbeTest, TexturesAndBuffersMadeOnALoaderThreadDrawOnTheMainThread) {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<VertexBuffer> buffer;
    std::thread loader([&] {
        texture = Solid(0xFF20A040);
        const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {3.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                      {-0.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                      {3.5f, 3.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
        // ASSERT inside the lambda returns from the lambda only, so a failure here does not end
        // the test; the check after the join does.
        ASSERT_EQ(device_->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_MANAGED, &buffer),
                  D3D_OK);
        uint8_t* bytes = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), D3D_OK);
        std::memcpy(bytes, quad, sizeof(quad));
        buffer->Unlock();
    });
    // The join has to come before the first use of texture and buffer: it makes the loader's
    // writes to them visible here and ensures that neither is still being filled.
    loader.join();
    ASSERT_TRUE(texture && buffer);
    device_->SetTexture(0, texture);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    device_->SetVertexShader(0x144);
    device_->SetStreamSource(0, buffer, sizeof(ScreenVertex));
    device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    device_->EndScene();
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF20A040));
    // Released on another thread: the names go back on this one.
    std::thread([&] {
        // The test's own references go on the other thread, while the device's bindings are
        // cleared afterwards on this one.
        texture.reset();
        buffer.reset();
    }).join();
    device_->SetTexture(0, nullptr);
    device_->SetStreamSource(0, nullptr, 0);
    // After the release and the unbinding the device still has to report itself as working.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

// The draw lists' ring: each run is written under its own lock, a discard
// when the ring starts over, no-overwrite locks after it, and drawn before
// the next run is written. Every draw shows what its own lock wrote, also
// when a later discard writes over the same place in the buffer.
TEST_F(GlProbeTest, EachDrawOfADynamicRingShowsWhatItsOwnLockWrote) {
    // Four vertices of 28 bytes, 112 in all. The ring has room for two such quads, so slot 1
    // starts at byte 112, and the third run has to start over at slot 0.
    constexpr uint32_t kQuadBytes = 4 * sizeof(ScreenVertex);
    std::shared_ptr<VertexBuffer> ring;
    ASSERT_EQ(device_->CreateVertexBuffer(2 * kQuadBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x144,
                                          D3DPOOL_DEFAULT, &ring),
              D3D_OK);
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device_->SetVertexShader(0x144);
    device_->SetStreamSource(0, ring, sizeof(ScreenVertex));
    struct Run {
        uint32_t slot, flags;
        float x;
        uint32_t color;
    };
    // Slot 0 is written three times, with a discard each time, and slot 1 twice without
    // overwriting anything the preceding draw reads. The runs land at different x, so the first
    // quad is still on screen after its bytes have been replaced twice; a draw that read the
    // buffer too late would show a later run's colour or position.
    const Run runs[] = {{0, D3DLOCK_DISCARD, 0, 0xFFFF0000},
                        {1, D3DLOCK_NOOVERWRITE, 8, 0xFF00FF00},
                        {0, D3DLOCK_DISCARD, 16, 0xFF0000FF},
                        {1, D3DLOCK_NOOVERWRITE, 24, 0xFFFFFF00},
                        {0, D3DLOCK_DISCARD, 32, 0xFF00FFFF}};
    Clear(0xFF000000);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (const Run& run : runs) {
        uint8_t* bytes = nullptr;
        ASSERT_EQ(ring->Lock(run.slot * kQuadBytes, kQuadBytes, &bytes, run.flags), D3D_OK);
        // Each quad is six pixels wide in a step of eight. The run at x 8 covers pixels 8..13 and
        // leaves 14 and 15 black.
        const float x0 = run.x - 0.5f, x1 = run.x + 5.5f;
        const ScreenVertex quad[4] = {{x0, -0.5f, 0.5f, 1, run.color, 0, 0},
                                      {x1, -0.5f, 0.5f, 1, run.color, 1, 0},
                                      {x0, 5.5f, 0.5f, 1, run.color, 0, 1},
                                      {x1, 5.5f, 0.5f, 1, run.color, 1, 1}};
        std::memcpy(bytes, quad, sizeof quad);
        ASSERT_EQ(ring->Unlock(), D3D_OK);
        // The start is counted in vertices, while Lock counts bytes: slot 1 is vertex 4 here and
        // byte 112 there.
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, run.slot * 4, 2), D3D_OK);
    }
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    // Pixels are read only after the last run. A read in the loop above could make the device
    // finish a draw before the next lock, and that overlap is what the test is about.
    for (const Run& run : runs) {
        EXPECT_TRUE(Near(Pixel(static_cast<int>(run.x) + 2, 2), run.color)) << "run at x " << run.x;
        EXPECT_TRUE(Near(Pixel(static_cast<int>(run.x) + 7, 2), 0xFF000000)) << "gap after x " << run.x;
    }
    device_->SetStreamSource(0, nullptr, 0);
}

TEST_F(GlProbeTest, AStageWithoutATexture) {
    // Reading the missing texture gives opaque black (its complement white).
    Stage(0, D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TEXTURE | D3DTA_COMPLEMENT);
    Clear(0xFF000000);
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF336699);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFFFFFFFF));
    // With the texture as first argument the stage and those after it are
    // off: the diffuse colour comes through.
    Stage(0, D3DTOP_ADD, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE);
    // Stage 1 would put the texture factor in place of the colour if it still ran. Getting the
    // diffuse colour back shows that the disabled stage 0 stops the later ones too.
    Stage(1, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF336699);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF336699));
}

// The device hands the driver only the input and sampler settings that
// changed since the last draw: each draw still gets its own.
TEST_F(GlProbeTest, EachDrawGetsItsOwnInputsAndSampler) {
    // A layout without colours after one with them: opaque white again.
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    ScreenQuad(0, 0, 32, 32, 0xFFFF0000);
    // Position only, 16 bytes, to go with a vertex format that has neither colour nor texture
    // coordinates.
    struct Bare {
        float x, y, z, rhw;
    };
    const Bare bare[4] = {{32, 0, 0.5f, 1}, {64, 0, 0.5f, 1}, {32, 32, 0.5f, 1}, {64, 32, 0.5f, 1}};
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, bare, sizeof(Bare)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_TRUE(Near(Pixel(8, 8), 0xFFFF0000));
    // If the colour input of the red quad before it were still in use, this one would not come out
    // white.
    EXPECT_TRUE(Near(Pixel(40, 8), 0xFFFFFFFF));

    // A black and a white texel magnified across the width: pixel 24 lies in
    // the black texel's half, a quarter of the way to the white one's centre.
    const uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
    device_->SetTexture(0, MakeTexture(D3DFMT_A8R8G8B8, 2, 1, texels, sizeof(texels)));
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    // Point, linear and point again changes the filter in both directions, so a sampler update
    // that was skipped shows whichever way it went. The texture stays bound, which leaves the
    // filter as the only difference between the draws.
    for (uint32_t filter : {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_POINT}) {
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        ScreenQuad(0, 32, 64, 64, 0xFFFFFFFF);
        const int grey = Channel(Pixel(24, 48), 0);
        if (filter == D3DTEXF_POINT) {
            EXPECT_LE(grey, 2);
        } else {
            // A quarter of the way from 0 to 255 is about 64, which lies inside the accepted
            // 60..76. The point-sampled value stays near 0, far outside that range.
            EXPECT_NEAR(grey, 68, 8);  // the rasteriser filters in steps of 1/16
        }
    }
}

// Bindings that did not change are not sent again; a texture or target freed
// after a draw and replaced by a new one (which the driver may give the freed
// one's name) is bound anew.
TEST_F(GlProbeTest, ANewTextureOrTargetInTheFreedOnesPlaceIsBound) {
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    device_->SetTexture(0, Solid(0xFFFF0000));
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFFFF0000));
    // Unbinding first lets the red texture go before the green one is created. With a single call
    // the new one would exist while the old one was still bound, and it could not take over its
    // name.
    device_->SetTexture(0, nullptr);
    device_->SetTexture(0, Solid(0xFF00FF00));
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF00FF00));

    // Kept so that the back buffer and its depth surface can be bound again after each small
    // target.
    std::shared_ptr<Surface> back, backDepth;
    device_->GetRenderTarget(&back);
    device_->GetDepthStencilSurface(&backDepth);
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    for (uint32_t color : {0xFF0000FFu, 0xFFFFFF00u}) {
        std::shared_ptr<Surface> target;
        ASSERT_EQ(device_->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, false, &target), D3D_OK);
        ASSERT_EQ(device_->SetRenderTarget(target, nullptr), D3D_OK);
        // This target is bound without a depth surface, so the fixture's Clear, which also clears
        // depth, is not used.
        ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, color);
        EXPECT_TRUE(Near(PixelOf(target, 8, 8), color));
        // The back buffer is bound again before target goes out of scope at the end of the pass,
        // so the second pass creates its target after the first one has been let go.
        ASSERT_EQ(device_->SetRenderTarget(back, backDepth), D3D_OK);
    }
}

// The alpha test compares on a scale of 0..255, so the two quads on either side of the reference
// differ by a single step, 0x7F and 0x80.
TEST_F(GlProbeTest, AlphaTestAndBlendModes) {
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF0000FF);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0x7FFF0000);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFF0000FF)) << "alpha 127 fails >= 128";
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0x80FF0000);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFFFF0000)) << "alpha 128 passes";
    // The blend cases below draw with alpha 0x40, which the test against 0x80 would reject before
    // any blending.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 0);

    struct Case {
        const char* name;
        uint32_t src, dest, op;
        uint32_t expected;
    };
    // Source (1, 0.5, 0, alpha 0.25) over destination (0.2, 0.4, 0.8).
    const Case cases[] = {
        {"src alpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0x666C99},
        {"additive", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFE6CC},
        {"modulate", D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0x333300},
        {"both src alpha", D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0x666C99},
        {"reverse subtract", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 0x0000CC},
        {"max", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX, 0xFF80CC},
    };
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    for (const Case& c : cases) {
        // Every result depends on what is already in the buffer, so the destination colour is laid
        // down again for each case.
        Clear(0xFF3366CC);
        device_->SetRenderState(D3DRS_SRCBLEND, c.src);
        device_->SetRenderState(D3DRS_DESTBLEND, c.dest);
        device_->SetRenderState(D3DRS_BLENDOP, c.op);
        ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0x40FF8000);
        EXPECT_TRUE(Near(Pixel(1, 1), 0xFF000000 | c.expected)) << c.name;
    }
}

// The first part stacks quads at known depths and reads which one is in front; the second turns
// depth testing off and checks culling by itself.
TEST_F(GlProbeTest, DepthTestAndCullWinding) {
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    WorldQuad(-1, -1, 1, 1, 0.3f, 0xFFFF0000);
    WorldQuad(-1, -1, 0, 1, 0.6f, 0xFF00FF00);  // behind: hidden
    WorldQuad(0, -1, 1, 1, 0.1f, 0xFF0000FF);   // in front on the right half
    EXPECT_TRUE(Near(Pixel(10, 32), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(50, 32), 0xFF0000FF));

    // The viewport's depth range maps z 0..1 into 0.5..1: a quad at z 0
    // then sits at 0.5, behind the 0.3 of the red quad.
    Viewport v{0, 0, kSize, kSize, 0.5f, 1.0f};
    ASSERT_EQ(device_->SetViewport(v), D3D_OK);
    // Without the viewport's range this white quad would sit at depth 0, in front of the red one.
    // Mapped to 0.5 + 0 * 0.5 = 0.5 it fails the LESS test and red stays.
    WorldQuad(-1, -1, 1, 1, 0.0f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(10, 32), 0xFFFF0000));
    // Screen-space vertices keep their depth: 0.2 lies in front of the red 0.3.
    ScreenQuad(-0.5f, -0.5f, 15.5f, 63.5f, 0xFF00FFFF, 0.2f);
    EXPECT_TRUE(Near(Pixel(10, 32), 0xFF00FFFF));
    v.minZ = 0.0f;
    device_->SetViewport(v);

    // Screen-clockwise triangle (top-left, top-right, bottom-left).
    const ScreenVertex clockwise[3] = {{4, 4, 0, 1, 0xFFFFFF00, 0, 0},
                                       {30, 4, 0, 1, 0xFFFFFF00, 0, 0},
                                       {4, 30, 0, 1, 0xFFFFFF00, 0, 0}};
    // With depth testing off, culling alone decides whether the triangle shows, and the buffer
    // left by the quads above plays no part.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    struct Case {
        uint32_t cull;
        bool drawn;
    };
    // The state names the winding to throw away: CCW keeps this clockwise triangle and CW drops
    // it. Pixel (8, 8) is well inside it, so a missing triangle leaves the black of the clear.
    for (const Case c : {Case{D3DCULL_CCW, true}, Case{D3DCULL_CW, false}, Case{D3DCULL_NONE, true}}) {
        Clear(0xFF000000);
        device_->SetRenderState(D3DRS_CULLMODE, c.cull);
        device_->BeginScene();
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(ScreenVertex));
        device_->EndScene();
        EXPECT_TRUE(Near(Pixel(8, 8), c.drawn ? 0xFFFFFF00 : 0xFF000000)) << "cull " << c.cull;
    }
}

TEST_F(GlProbeTest, FogModes) {
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_FOGENABLE, 1);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    // Start, end and density are float states, so they go through F.
    device_->SetRenderState(D3DRS_FOGSTART, F(0.0f));
    device_->SetRenderState(D3DRS_FOGEND, F(1.0f));
    device_->SetRenderState(D3DRS_FOGDENSITY, F(2.0f));
    struct Case {
        const char* name;
        uint32_t vertexMode, tableMode;
        float factor;  // of the quad at depth 0.25
    };
    // The factor is the share of the quad's own colour that remains. Linear is (1 - 0.25) / (1 -
    // 0) = 0.75, exp is e^-(2 * 0.25) = e^-0.5, and exp2 squares that product, e^-(0.5 * 0.5) =
    // e^-0.25. Vertex and table fog must agree, since the whole quad lies at one depth, and the
    // other mode is set to none so that only one of them acts.
    const Case cases[] = {
        {"vertex linear", D3DFOG_LINEAR, D3DFOG_NONE, 0.75f},
        {"vertex exp", D3DFOG_EXP, D3DFOG_NONE, std::exp(-0.5f)},
        {"vertex exp2", D3DFOG_EXP2, D3DFOG_NONE, std::exp(-0.25f)},
        {"table linear", D3DFOG_NONE, D3DFOG_LINEAR, 0.75f},
        {"table exp", D3DFOG_NONE, D3DFOG_EXP, std::exp(-0.5f)},
        {"table exp2", D3DFOG_NONE, D3DFOG_EXP2, std::exp(-0.25f)},
    };
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
        device_->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
        Clear(0xFF000000);
        WorldQuad(-1, -1, 1, 1, 0.25f, 0xFFFF0000);
        // Red over blue fog splits 255 between the two channels: a factor of 0.75 gives red 191
        // and blue 64.
        const uint32_t red = static_cast<uint32_t>(std::lround(255 * c.factor));
        EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000 | red << 16 | (255 - red))) << c.name;
    }
}

TEST_F(GlProbeTest, FourLightsOfTheThreeKinds) {
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFF101010);
    // Colours are taken from the white material, so the black vertex colours of the quads below do
    // not darken the result.
    device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device_->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    Material material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    device_->SetMaterial(material);
    // The quad faces -z at z 0.5; each light adds to one channel.
    Light directional;
    directional.type = D3DLIGHT_DIRECTIONAL;
    directional.diffuse = {0.5f, 0, 0, 1};
    directional.direction = {0, 0, 1};
    Light point;
    point.type = D3DLIGHT_POINT;
    point.diffuse = {0, 1, 0, 1};
    point.position = {0, 0, -0.5f};  // 1 in front of the centre
    point.range = 10;
    // Constant attenuation alone gives 1 / 2 at any distance within range. Away from the centre
    // only the angle of the light therefore lowers the green channel.
    point.attenuation0 = 2;  // half strength
    Light spot;
    spot.type = D3DLIGHT_SPOT;
    spot.diffuse = {0, 0, 1, 1};
    spot.position = {0, 0, -0.5f};
    spot.direction = {0, 0, 1};
    spot.range = 10;
    spot.attenuation0 = 1;
    spot.theta = 0.2f;  // the centre is inside the inner cone, the corners outside the outer
    spot.phi = 0.4f;
    spot.falloff = 1;
    // A copy of the point light with white colour and a range of 0.5. The quad is 1 away, so it
    // must add nothing; if it did, red and green would rise above the expected values.
    Light outOfRange = point;
    outOfRange.diffuse = {1, 1, 1, 1};
    outOfRange.range = 0.5f;
    const Light lights[] = {directional, point, spot, outOfRange};
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(device_->SetLight(i, lights[i]), D3D_OK);
        device_->LightEnable(i, true);
    }
    // Lighting is computed at the vertices: small quads keep it near one point.
    Clear(0xFF000000);
    // The quad covers about three pixels around the centre. Its vertices lie about 0.07 rad off
    // the spot's axis, inside half of theta, 0.1, so they get the spot at full strength.
    WorldQuad(-0.05f, -0.05f, 0.05f, 0.05f, 0.5f, 0xFF000000);
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF908FFF)) << "ambient 0x10 + red 0.5 + green 0.5 + blue 1";
    // Near a corner (x, y = 0.9) the spot is outside its outer cone and the
    // point light falls at a slant.
    WorldQuad(0.85f, 0.85f, 0.95f, 0.95f, 0.5f, 0xFF000000);
    // The distance from the point light to (0.9, 0.9) on the quad, about 1.62. The light is 1 in
    // front of the surface, so the cosine of its angle is 1 / d, and green is 16 + 127.5 / 1.62,
    // about 95.
    const float d = std::sqrt(0.81f + 0.81f + 1.0f);
    const uint32_t corner = Pixel(61, 3);
    EXPECT_NEAR(Channel(corner, 8), std::lround(16 + 255 * 0.5f / d), 3);
    // Blue falls back to the ambient 0x10, as the corner lies about 0.9 rad off the spot's axis,
    // far beyond half of phi.
    EXPECT_NEAR(Channel(corner, 0), 0x10, 2);
    EXPECT_NEAR(Channel(corner, 16), 0x90, 2);
}

TEST_F(GlProbeTest, TextureTransformsMoveTwoComponentCoordinatesByTheThirdRow) {
    // Left texel black, right texel white, point sampled; a transform that
    // adds 0.5 to u (third row for two-component coordinates) swaps the halves.
    const uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
    auto texture = MakeTexture(D3DFMT_A8R8G8B8, 2, 1, texels, sizeof(texels));
    device_->SetTexture(0, texture);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF0000FF);
    // Drawn once without a transform, to fix which half is black before the shift.
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(8, 32), 0xFF000000));
    Matrix shift = Matrix::Identity();
    // Two-component coordinates enter the matrix as (u, v, 1), so the third row is what gets
    // added. Pixel 8 moves from u = 0.125 to 0.625, the white texel, and pixel 56 from 0.875 to
    // 1.375, which wraps to 0.375, the black one.
    shift.m[2][0] = 0.5f;
    device_->SetTransform(D3DTS_TEXTURE0, shift);
    // The matrix has no effect until this flag turns the transform on for the stage.
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(8, 32), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(56, 32), 0xFF000000));

    // Camera-space position as coordinates: u follows x.
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // The vertex's own coordinates give way to its position. With identity transforms pixel 8 gets
    // u = -0.75 and pixel 60 gets u = 0.875.
    device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(8, 32), 0xFF000000)) << "u < 0 clamps to the left texel";
    EXPECT_TRUE(Near(Pixel(60, 32), 0xFFFFFFFF)) << "u above 0.5 reads the right texel";
}

TEST_F(GlProbeTest, RenderTargetRoundTripAndBackBufferCopy) {
    std::shared_ptr<Texture> target;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    std::shared_ptr<Surface> level, depth, savedColor, savedDepth;
    // Level 0 shares its storage with the texture, so what is drawn into the surface can be
    // sampled from target afterwards.
    target->GetSurfaceLevel(0, &level);
    ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    device_->GetRenderTarget(&savedColor);
    device_->GetDepthStencilSurface(&savedDepth);
    ASSERT_EQ(device_->SetRenderTarget(level, depth), D3D_OK);
    Viewport v;
    device_->GetViewport(&v);
    // Binding a render target sets the viewport to that target's size, 16 here instead of the back
    // buffer's 64.
    EXPECT_EQ(v.width, 16u);
    Clear(0xFF00FF00);
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ScreenQuad(-0.5f, -0.5f, 7.5f, 15.5f, 0xFFFF0000);  // left half red
    // The target has to be unbound before it is used as a texture; reading from a surface while
    // drawing to it gives undefined results.
    ASSERT_EQ(device_->SetRenderTarget(savedColor, savedDepth), D3D_OK);

    Clear(0xFF000000);
    device_->SetTexture(0, target);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    ScreenQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(3, 12), 0xFFFF0000)) << "the target keeps its orientation";
    EXPECT_TRUE(Near(Pixel(12, 3), 0xFF00FF00));

    // The back buffer copied into another target, then read back.
    std::shared_ptr<Surface> back;
    device_->GetBackBuffer(0, &back);
    std::shared_ptr<Surface> copy;
    ASSERT_EQ(device_->CreateRenderTarget(8, 8, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, false, &copy), D3D_OK);
    // Left, top, right, bottom: columns 4..11 and rows 0..7, which fills the 8 x 8 copy exactly.
    // Column 3 of the copy is therefore column 7 of the back buffer, the last red one.
    const Rect part{4, 0, 12, 8};
    const Point at{0, 0};
    ASSERT_EQ(device_->CopyRects(back, {&part, 1}, copy, {&at, 1}), D3D_OK);
    EXPECT_TRUE(Near(PixelOf(copy, 3, 5), 0xFFFF0000)) << "column 7 of the back buffer";
    EXPECT_TRUE(Near(PixelOf(copy, 4, 5), 0xFF00FF00)) << "column 8";
}

TEST_F(GlProbeTest, ClipPlanesFlatShadingAndTargetsWithoutAlpha) {
    Stage(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    Clear(0xFF000000);
    const float keepRight[4] = {1, 0, 0, 0};  // world x >= 0
    ASSERT_EQ(device_->SetClipPlane(0, keepRight), D3D_OK);
    // The state is a mask with one bit per plane; 1 turns on plane 0.
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(10, 32), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(50, 32), 0xFFFFFFFF));
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    // With the plane off, the same quad fills the left half too, which shows that the plane was
    // what cut it away.
    WorldQuad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(Near(Pixel(10, 32), 0xFFFFFFFF));

    // Flat shading takes the first vertex's colour for the whole triangle.
    const ScreenVertex triangle[3] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0},
                                      {60, 0, 0, 1, 0xFF00FF00, 0, 0},
                                      {0, 60, 0, 1, 0xFF0000FF, 0, 0}};
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device_->BeginScene();
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex));
    device_->EndScene();
    // (20, 20) is the triangle's centroid, where smooth shading would mix a third of each corner's
    // colour. Pure red means that only the first vertex counted.
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFFFF0000));
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);

    // The back buffer has no alpha: blending reads its alpha as 1 even after
    // a clear with alpha 0.
    ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    // The source is multiplied by the destination's alpha and nothing else is added. An alpha of 0
    // kept from the clear would turn the white quad black.
    ScreenQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0x00FFFFFF);
    EXPECT_TRUE(Near(Pixel(1, 1), 0xFFFFFFFF));
}

// The vertex and pixel shader texts of the sample data, and a pair that uses
// constants, swizzles, modifiers and a texture.
TEST_F(GlProbeTest, AssembledShadersDraw) {
    ShaderProgram vs, ps;
    ASSERT_EQ(AssembleShader("vs.1.1\r\ndcl_position v0\r\nm4x4 oPos, v0, c0\r\n", &vs), D3D_OK);
    ASSERT_EQ(AssembleShader("ps.1.1\r\ntex t0\r\nmov r0, t0\r\n", &ps), D3D_OK);
    // One stream with a three-float position in v0 and a two-float coordinate in v7. Both vertex
    // shaders use it, and it matches the 20 bytes of P.
    const uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                    D3DVSD_END()};
    uint32_t vsHandle = 0, psHandle = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, &vs, &vsHandle, 0), D3D_OK);
    ASSERT_EQ(device_->CreatePixelShader(ps, &psHandle), D3D_OK);
    // Transposed identity, scaled by a half: the quad covers the middle.
    const float c0[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The count is in registers of four floats: 4 registers take the 16 values as c0..c3, the rows
    // that m4x4 multiplies the position with.
    device_->SetVertexShaderConstant(0, c0, 4);
    auto texture = Solid(0xFF336699);
    device_->SetTexture(0, texture);
    struct P {
        float x, y, z, u, v;
    };
    const P quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    Clear(0xFF000000);
    device_->SetVertexShader(vsHandle);
    device_->SetPixelShader(psHandle);
    device_->BeginScene();
    // The sample vertex shader writes no texture coordinate: (0, 0) samples the solid texel.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(P)), D3D_OK);
    device_->EndScene();
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF336699));
    // Halved, the quad reaches from pixel 16 to 48, so pixel 4 keeps the clear colour. A matrix
    // that was ignored would fill it.
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF000000));

    ShaderProgram vs2, ps2;
    // This shader writes the position unchanged, so the quad fills the target. It sends its
    // constants through a swizzle and a multiplication into the two colours that the pixel shader
    // below picks apart by channel.
    ASSERT_EQ(AssembleShader("vs.1.1\n"
                             "def c10, 0.25, 0.5, 1.0, 0.0\n"
                             "mov oPos, v0\n"
                             "mov r0.x, c10.x\n"
                             "rcp r0.y, c10.y\n"           // 2
                             "mul oD0, r0.xxxx, c10.zwwz\n"  // (0.25, 0, 0, 0.25)
                             "mov oD1, c10.yyxz\n"           // (0.5, 0.5, 0.25, 1)
                             "mov oT0.xy, v7\n",
                             &vs2),
              D3D_OK);
    ASSERT_EQ(AssembleShader("ps.1.1\n"
                             "def c1, 1.0, 0.0, 0.0, 1.0\n"
                             "tex t0\n"
                             "mul_x2 r0.rgb, v0, c1\n"      // (0.5, 0, 0)
                             "+mov r0.a, v1.b\n"             // 0.25
                             "add_sat r0.rgb, r0, v1_bias\n"  // (0.5, 0, -0.25) -> (0.5, 0, 0)
                             "lrp r0.rgb, r0.a, t0, r0\n",    // 0.25 t0 + 0.75 r0
                             &ps2),
              D3D_OK);
    ASSERT_EQ(device_->CreateVertexShader(declaration, &vs2, &vsHandle, 0), D3D_OK);
    ASSERT_EQ(device_->CreatePixelShader(ps2, &psHandle), D3D_OK);
    device_->SetVertexShader(vsHandle);
    device_->SetPixelShader(psHandle);
    Clear(0xFF000000);
    device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(P)), D3D_OK);
    device_->EndScene();
    // 0.25 * (0.2, 0.4, 0.6) + 0.75 * (0.5, 0, 0)
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF6C1A26));
}

TEST_F(GlProbeTest, TheDeviceCursorIsTheWindowCursorWearingThePicture) {
    auto backend = std::make_unique<HeadlessWindowBackend>();
    // Taken before the move, because the window system takes over the backend. The pointer is good
    // for as long as system lives, which is to the end of the test.
    HeadlessWindowBackend* windows = backend.get();
    WindowSystem system(std::move(backend));
    ScopedWindowSystem installed(system);
    // The four texels differ in alpha as well as in colour, so the comparison below also catches
    // alpha that was dropped or multiplied into the colour.
    uint32_t texels[4] = {0xFF000001, 0x80000002, 0x00000003, 0xFF000004};
    auto picture = MakeTexture(D3DFMT_A8R8G8B8, 2, 2, texels, sizeof(texels));
    std::shared_ptr<Surface> level;
    picture->GetSurfaceLevel(0, &level);
    // In a picture 2 wide the valid columns are 0 and 1, so x 2 is the first one refused.
    EXPECT_EQ(device_->SetCursorProperties(2, 0, level), D3DERR_INVALIDCALL) << "hot spot outside";
    ASSERT_EQ(device_->SetCursorProperties(1, 1, level), D3D_OK);
    ASSERT_TRUE(windows->CursorImageShown());
    EXPECT_EQ(windows->CursorImageShown()->pixels, std::vector<uint32_t>(texels, texels + 4));
    EXPECT_EQ(windows->CursorImageShown()->hotSpot, (Point{1, 1}));
    device_->ShowCursor(true);
    EXPECT_TRUE(windows->SystemCursorVisible());
    device_->ShowCursor(false);
    EXPECT_FALSE(windows->SystemCursorVisible());
    device_->SetCursorPosition(5, 7, 0);
    EXPECT_EQ(windows->CursorPos(), (Point{5, 7}));
}

TEST_F(GlProbeTest, PresentShowsTheBackBufferWithItsInterval) {
    Clear(0xFF123456);
    EXPECT_EQ(device_->Present(), D3D_OK);
    EXPECT_EQ(surface_->SwapCount(), 1);
    EXPECT_EQ(surface_->SwapInterval(), 1) << "the default interval waits for the retrace";
    PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = 32;
    p.backBufferHeight = 32;
    p.backBufferFormat = D3DFMT_X8R8G8B8;
    p.presentationInterval = 0x80000000;
    // Dropped before the reset, so Pixel cannot be used in the rest of this test; the new back
    // buffer is checked through its description instead.
    readBack_.reset();
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    // The interval asked for in the parameters above has to take the place of the default 1 once
    // the reset is done.
    EXPECT_EQ(surface_->SwapInterval(), 0);
    std::shared_ptr<Surface> back;
    device_->GetBackBuffer(0, &back);
    EXPECT_EQ(back->GetDesc().width, 32u);
}

}  // namespace

namespace {

// One instruction of each kind, run on a full-screen quad: vertex cases leave
// their result in r0, which becomes the colour; pixel cases leave it in r0.
// c0 = (0.5, 0.25, 1, 0), c1 = (0.2, 0.4, 0.6, 0.8), c2 = (2, 4, 0.5, -1).
struct TranslatorCase {
    // May hold several instructions separated by line breaks; the test wraps it in the rest of the
    // program.
    const char* line;
    uint32_t expected;  // ARGB of the result, saturated
};

// Adds the three constants to the fixture and a way to run a shader pair given as text. A case is
// then one line of assembly and the colour it must produce.
class ShaderTranslationTest : public GlProbeTest {
protected:
    void SetUp() override {
        GlProbeTest::SetUp();
        const float constants[12] = {0.5f, 0.25f, 1, 0, 0.2f, 0.4f, 0.6f, 0.8f, 2, 4, 0.5f, -1};
        // The same three registers go to the vertex and the pixel stage, so both tables of cases
        // can refer to c0..c2.
        device_->SetVertexShaderConstant(0, constants, 3);
        device_->SetPixelShaderConstant(0, constants, 3);
    }

    // Assembles and creates the shaders, draws a full-screen quad with them and returns the centre
    // pixel. An empty pixel text means no pixel shader: psHandle stays 0 and the fixed texture
    // stages show the vertex shader's oD0. Assembler errors are reported with their text, and the
    // run goes on.
    uint32_t Run(const std::string& vertex, const std::string& pixel) {
        ShaderProgram vs, ps;
        std::string error;
        EXPECT_EQ(AssembleShader(vertex, &vs, &error), D3D_OK) << error;
        const uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
        uint32_t vsHandle = 0, psHandle = 0;
        EXPECT_EQ(device_->CreateVertexShader(declaration, &vs, &vsHandle, 0), D3D_OK);
        device_->SetVertexShader(vsHandle);
        if (!pixel.empty()) {
            EXPECT_EQ(AssembleShader(pixel, &ps, &error), D3D_OK) << error;
            EXPECT_EQ(device_->CreatePixelShader(ps, &psHandle), D3D_OK);
        }
        device_->SetPixelShader(psHandle);
        // Passes the diffuse colour through for cases without a pixel shader. Diffuse is named as
        // both arguments, so a missing texture cannot switch the stage off.
        Stage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
        const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
        Clear(0xFF000000);
        device_->BeginScene();
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])), D3D_OK);
        device_->EndScene();
        const uint32_t color = Pixel(32, 32);
        // Both shaders are replaced before they are deleted, so the device is not left with a
        // deleted one selected, and one case does not carry over into the next.
        device_->SetVertexShader(D3DFVF_XYZ);
        device_->SetPixelShader(0);
        device_->DeleteVertexShader(vsHandle);
        if (psHandle) device_->DeletePixelShader(psHandle);
        return color;
    }
};

TEST_F(ShaderTranslationTest, VertexInstructions) {
    // Results are given as the back buffer holds them: negatives become 0 and values above 1
    // become 0xFF. Where a raw result would leave that range, as with log2(4) = 2, the case scales
    // it with a second instruction. r0 starts at zero, so a component that an instruction does not
    // write, such as the third of m3x2, reads as 0.
    const TranslatorCase cases[] = {
        {"mov r0, c1", 0x336699},
        {"add r0, c0.yyyy, r3", 0x73A6D9},                         // (0.45, 0.65, 0.85)
        {"sub r0, c1.zyxw, c1", 0x660000},                         // (0.4, 0, -0.4)
        {"mul r0, c0, r3", 0x1A1A99},                              // (0.1, 0.1, 0.6)
        {"mad r0, c0, r3, c0.y", 0x5959D9},                        // (0.35, 0.35, 0.85)
        {"dp3 r0, c0, r3", 0xCCCCCC},                              // 0.8
        {"dp4 r0, r3, c0.yyyy", 0x808080},                         // 0.25 * 2.0
        {"min r0, c0, r3", 0x334099},
        {"max r0, c0, r3", 0x8066FF},
        {"slt r0, c0, r3", 0x00FF00},
        {"sge r0, c0, r3", 0xFF00FF},
        {"rcp r0, c2.y", 0x404040},                                // 1 / 4
        {"rsq r0, c2.y", 0x808080},                                // 1 / sqrt(4)
        {"exp r0, -c0.z", 0x808080},                               // 2^-1
        {"expp r0, c0.x", 0xFF80FF},                               // (1, 0.5, 1.41)
        {"log r1, c2.y\nmul r0, r1, c0.y", 0x808080},              // log2(4) / 4
        {"logp r1, c2.y\nmul r0, r1, c0.y", 0x804080},             // (2, 1, 2) / 4
        {"frc r0, -c0.y", 0xBFBFBF},                               // fract(-0.25)
        {"lit r0, c0.xyyz", 0xFF8040},                             // (1, 0.5, 0.25^1)
        {"dst r0, r3, c0", 0xFF1A99},                              // (1, 0.4 * 0.25, 0.6)
        {"m3x3 r0, c0, c0", 0xFFCCFF},                             // (1.31, 0.8, 2.5)
        {"m3x2 r0, r2, c1", 0xCCFF00},                             // (0.8, 2.5, untouched)
        {"m4x3 r0, r3, c0", 0xCCFFFF},                             // (0.8, 1.2, 1.5)
        {"m4x4 r0, r3.wzyx, c0", 0xF2CCFF},                        // (0.95, 0.8, 4.0)
        {"mov a0.x, c0.x\nmov r0, c[a0.x + 1]", 0x336699},         // a0 = floor(0.5)
        {"mov r0, c1\nmov r0.xz, -c0.wwww", 0x006600},
    };
    for (const TranslatorCase& c : cases) {
        // A vertex instruction reads one constant register: r2 and r3 hold c0 and c1 for a second operand.
        const std::string vertex =
            std::string("vs.1.1\nmov oPos, v0\nmov r0, c0.wwww\nmov r2, c0\nmov r3, c1\n") + c.line + "\nmov oD0, r0\n";
        EXPECT_TRUE(Near(Run(vertex, ""), 0xFF000000 | c.expected)) << c.line;
    }
}

TEST_F(ShaderTranslationTest, PixelInstructions) {
    // The vertex shader hands v0 = c1 and v1 = c0 and texture coordinates
    // t0 = c0, t1 = c0 or -c0; the texture is mid grey.
    auto grey = Solid(0xFF808080);
    // Bound once for the whole table, as Run changes the stage's operations but not its texture.
    device_->SetTexture(0, grey);
    struct Case {
        const char* line;
        // Selects -c0 for t1, whose components are then negative, so texkill discards the pixel
        // and the black of the clear remains. With c0 the same instruction lets the pixel through.
        bool killCoordinate;
        uint32_t expected;
    };
    // cnd takes its second operand where r0.a is above 0.5: -0.8 selects v1 and 0.8 selects v0. In
    // the co-issued case r1.a must get the old blue 0.6 = 0x99; were the colour half written
    // first, it would be v1's blue and the result white.
    const Case cases[] = {
        {"mov r0, v0", false, 0x336699},
        {"add r0, v0, v1_bias", false, 0x3326FF},          // (0.2, 0.15, 1.1)
        {"mul_x2 r0, v0, v1", false, 0x3333FF},            // (0.2, 0.2, 1.2)
        {"mad_d2 r0, v0, v1, c1", false, 0x264099},        // (0.15, 0.25, 0.6)
        {"lrp r0, v0.a, v0, v1", false, 0x425EAD},         // 0.8 v0 + 0.2 v1
        {"dp3 r0, v0_bx2, v1_bx2", false, 0x4D4D4D},       // 0.3
        {"sub_sat r0, v1, v0", false, 0x4D0066},
        {"mov r0, 1-v0", false, 0xCC9966},
        {"mov r0.a, -v0.a\ncnd r0, r0.a, v0, v1", false, 0x8040FF},
        {"mov r0.a, v0.a\ncnd r0, r0.a, v0, v1", false, 0x336699},
        // A co-issued pair reads its registers before either writes.
        {"mov r1, v0\nmov r1.rgb, v1\n+mov r1.a, r1.b\nmov r0, r1.a", false, 0x999999},
        {"tex t0\nmul r0, t0, v0", false, 0x1A334D},
        {"texcoord t0\nmov r0, t0", false, 0x8040FF},
        {"texkill t1\nmov r0, v0", false, 0x336699},
        {"texkill t1\nmov r0, v0", true, 0x000000},
        {"mul r0, c2, c0", false, 0x804080},  // c2 = (2, 4, 0.5) reads as (1, 1, 0.5)
    };
    for (const Case& c : cases) {
        // Only oT1 differs between the cases. The other outputs are fixed, so the pixel
        // instruction is the one thing that varies.
        const std::string vertex = std::string("vs.1.1\nmov oPos, v0\nmov oD0, c1\nmov oD1, c0\nmov oT0, c0\n") +
                                   (c.killCoordinate ? "mov oT1, -c0\n" : "mov oT1, c0\n");
        const std::string pixel = std::string("ps.1.1\n") + c.line + "\n";
        EXPECT_TRUE(Near(Run(vertex, pixel), 0xFF000000 | c.expected)) << c.line;
    }
}

}  // namespace
