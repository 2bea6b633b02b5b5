/*
 * Distorts the finished picture with a moving bump map. Setup loads the map and lets PlanScrBump
 * pick target sizes by really creating the targets; the resulting layout steers all later work,
 * and while it is inactive UpdateScroll, Capture and Draw do nothing. In a frame Capture must come
 * before Draw, since Draw samples the screen target that Capture fills. Only Setup creates the
 * textures and targets, so after a release it has to run again.
 */
#include "field/screen_bump.h"

#include <algorithm>
#include <cstring>

#include "services/device_formats.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/device_wrapper.h"
#include "platform/gfx/d3d_constants.h"

namespace {

using platform::gfx::D3DCLEAR_TARGET;
using platform::gfx::D3DFMT_D16;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DFVF_DIFFUSE;
using platform::gfx::D3DFVF_TEX1;
using platform::gfx::D3DFVF_TEX2;
using platform::gfx::D3DFVF_XYZRHW;
using platform::gfx::D3DPT_TRIANGLESTRIP;
using platform::gfx::D3DRS_ZENABLE;
using platform::gfx::D3DTADDRESS_CLAMP;
using platform::gfx::D3DTADDRESS_WRAP;
using platform::gfx::D3DTA_CURRENT;
using platform::gfx::D3DTA_DIFFUSE;
using platform::gfx::D3DTA_TEXTURE;
using platform::gfx::D3DTEXF_ANISOTROPIC;
using platform::gfx::D3DTEXF_LINEAR;
using platform::gfx::D3DTOP_BUMPENVMAP;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTOP_SELECTARG1;
using platform::gfx::D3DTSS_ADDRESSU;
using platform::gfx::D3DTSS_ADDRESSV;
using platform::gfx::D3DTSS_ALPHAARG1;
using platform::gfx::D3DTSS_ALPHAARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_BUMPENVMAT00;
using platform::gfx::D3DTSS_BUMPENVMAT01;
using platform::gfx::D3DTSS_BUMPENVMAT10;
using platform::gfx::D3DTSS_BUMPENVMAT11;
using platform::gfx::D3DTSS_COLORARG1;
using platform::gfx::D3DTSS_COLORARG2;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_MAGFILTER;
using platform::gfx::D3DTSS_MINFILTER;
using platform::gfx::D3D_OK;
using platform::gfx::Device;
using platform::gfx::Format;
using platform::gfx::Surface;
using platform::gfx::SurfaceDesc;

constexpr ArchiveId kBumpTextureArchive = 113;
constexpr uint32_t kScreenClear = 0xFF101010;
constexpr uint32_t kTileClear = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Field order and size must match the vertex format flags given in CaptureTiles: position with
// rhw, diffuse, one UV pair, 28 bytes in all.
struct TileVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
// Matches the two-texture format in Draw, 36 bytes: the first UV pair addresses the bump map, the
// second the captured picture.
struct BumpVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u1, v1, u2, v2;
};

// The smallest n >= 1 with n * tile >= extent.
int32_t TilesFor(int32_t extent, int32_t tile) { return extent > 0 ? (extent + tile - 1) / tile : 1; }

// Goes through the cached setter, so the cache stays in step with the device.
void Stage(uint32_t stage, std::initializer_list<std::pair<uint32_t, uint32_t>> states) {
    for (const auto& [type, value] : states) SetTextureStageStateCached(stage, type, value);
}

// The device takes float stage states as raw 32-bit patterns, hence the memcpy instead of a
// numeric conversion. All four matrix entries get the same value, so U and V are both shifted by
// value * (du + dv).
void SetBumpMatrix(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (uint32_t m : {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01, D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11}) {
        SetTextureStageStateCached(0, m, bits);
    }
}

// Null when the target has no texture or its level cannot be had; callers test for that before
// copying.
std::shared_ptr<Surface> LevelZero(const dxRenderTarget& target) {
    std::shared_ptr<Surface> surface;
    if (auto texture = target.GetTexture()) texture->GetSurfaceLevel(0, &surface);
    return surface;
}

}  // namespace

// The first side that can be created wins, even if a larger one would hold the whole picture. For
// 1024 x 768 that is side 1024, a single target and extents 1 and 0.75. For 1920 x 1080 with side
// 1024 and tiles of 256 it is 8 columns, 5 rows and extents 0.9375 and about 0.527.
ScrBumpLayout PlanScrBump(int32_t width, int32_t height, const std::function<bool(int32_t, bool)>& canCreate) {
    ScrBumpLayout l;
    for (int32_t side = 1024, i = 0; i < 3 && !l.active; ++i, side *= 2) {
        l.screenSize = side;
        l.active = canCreate(side, false);
    }
    if (!l.active) return l;
    if (l.screenSize >= width && l.screenSize >= height) {
        l.singleTarget = true;
        l.uExtent = static_cast<float>(width) / static_cast<float>(l.screenSize);
        l.vExtent = static_cast<float>(height) / static_cast<float>(l.screenSize);
        return l;
    }
    // The flag now serves the second search: a usable screen target alone is not enough here, a
    // tile target is needed too.
    l.active = false;
    for (int32_t side = 256, i = 0; i < 4 && !l.active; ++i, side *= 2) {
        l.tileSize = side;
        l.active = canCreate(side, true);
    }
    if (!l.active) return l;
    l.tileColumns = TilesFor(width, l.tileSize);
    l.tileRows = TilesFor(height, l.tileSize);
    // Both extents are divided by the width of the tile grid, 256 * 8 = 2048 in the example,
    // because CaptureTiles draws square cells sized by the column count.
    const float s = 1.0f / static_cast<float>(l.tileSize * l.tileColumns);
    l.uExtent = static_cast<float>(width) * s;
    l.vExtent = static_cast<float>(height) * s;
    return l;
}

void CScrBump::Clear() {
    layout_ = ScrBumpLayout{};
    bump_.Release();
    screen_.Release();
    tile_.Release();
    width_ = height_ = 0;
    scrollU_ = scrollV_ = 0.0f;
    row_ = ScreenBumpRow{};
}

// Starts from a cleared state, so each early return leaves the pass inactive while the row is
// still kept. The locks are held from the archive read until the return, so the read buffer is
// filled and decoded under the same locks.
void CScrBump::Setup(const ScreenBumpRow& row) {
    Clear();
    row_ = row;
    LockKeeper_LoadAndContainer locks;
    bool textured = false;
    uint32_t size = 0;
    if (!row.texture.empty() && ReadArchiveFileToBuffer(kBumpTextureArchive, row.texture.c_str(), &size)) {
        textured = LoadTextureWithLoader(bump_, GetReadBuffer(), size, DefaultTextureLoader);
    }
    Device* device = GetEngineDevice();
    if (!textured || device == nullptr) return;
    std::shared_ptr<Surface> backBuffer, depthSurface;
    if (device->GetBackBuffer(0, &backBuffer) != D3D_OK || !backBuffer) return;
    const SurfaceDesc back = backBuffer->GetDesc();
    width_ = static_cast<int32_t>(back.width);
    height_ = static_cast<int32_t>(back.height);
    // The targets take the depth format the device draws with.
    Format depth = DepthStencilFormatFor(back.format);
    // Asks the device's current depth surface only when no format is known for the back buffer;
    // 16-bit depth is the last resort.
    if (depth == D3DFMT_UNKNOWN && device->GetDepthStencilSurface(&depthSurface) == D3D_OK && depthSurface) {
        depth = depthSurface->GetDesc().format;
    }
    if (depth == D3DFMT_UNKNOWN) depth = D3DFMT_D16;
    // The planner's question has a side effect: a yes leaves the target created at that side, and
    // that is the one Capture uses later. Screen and tile sides go to separate targets, so the
    // tile search does not disturb the screen target.
    layout_ = PlanScrBump(width_, height_, [&](int32_t side, bool tile) {
        dxRenderTarget& target = tile ? tile_ : screen_;
        const auto s = static_cast<uint32_t>(side);
        return target.Create(device, s, s, back.format, depth);
    });
    // A failed plan can still have made the screen target, when no tile side worked.
    if (!layout_.active) {
        screen_.Release();
        tile_.Release();
    }
}

// Layout, row and scroll stay as they are, so IsActive gives the same answer as before.
void CScrBump::ReleaseDeviceObjects() {
    bump_.Release();
    screen_.Release();
    tile_.Release();
}

// The scroll restarts at 0 once it passes 1 in either direction, which keeps it small however long
// the map runs. Wrapped addressing makes 1 and 0 look the same, so only the overshoot is lost:
// 0.98 + 0.05 gives 1.03, then 0.
void CScrBump::UpdateScroll(float seconds) {
    if (!layout_.active) return;
    scrollU_ += row_.scrollU * seconds;
    scrollV_ += row_.scrollV * seconds;
    if (scrollU_ < -1.0f || scrollU_ > 1.0f) scrollU_ = 0.0f;
    if (scrollV_ < -1.0f || scrollV_ > 1.0f) scrollV_ = 0.0f;
}

// Shrinks the back buffer into the screen target, tile by tile; Capture calls it between Begin and
// End of that target. CopyRects cannot scale, so each piece is copied unscaled into the tile
// target and then drawn as a textured quad.
void CScrBump::CaptureTiles(Device& device, const std::shared_ptr<Surface>& back) {
    // Colour comes from the texture alone. Clamping stops the linear filter from blending a tile's
    // edge with its opposite edge.
    Stage(0, {{D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
              {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}, {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
              {D3DTSS_MINFILTER, D3DTEXF_LINEAR}, {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
              {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP}});
    Stage(1, {{D3DTSS_COLOROP, D3DTOP_DISABLE}, {D3DTSS_ALPHAOP, D3DTOP_DISABLE}});
    const std::shared_ptr<Surface> tileSurface = LevelZero(tile_);
    const int32_t t = layout_.tileSize;
    // Side of one tile inside the screen target: 1024 / 8 = 128, so a 256 tile is drawn at half
    // size.
    const float cell = static_cast<float>(layout_.screenSize) / static_cast<float>(layout_.tileColumns);
    for (int32_t c = 0; c < layout_.tileColumns; ++c) {
        for (int32_t r = 0; r < layout_.tileRows; ++r) {
            if (c * t > width_ || r * t > height_) continue;
            // Cut at the back buffer's edge: for width 1920 the last column covers 1792 to 1920,
            // only 128 of the tile's 256 pixels.
            const platform::Rect source{c * t, r * t, std::min(width_, (c + 1) * t), std::min(height_, (r + 1) * t)};
            // Cleared for each tile, or the uncovered part of an edge tile would still show the
            // tile before it.
            if (tile_.Begin(&device)) {
                device.Clear({}, D3DCLEAR_TARGET, kTileClear, 1.0f, 0);
                tile_.End(&device);
            }
            const platform::Rect rects[] = {source};
            const platform::Point origin[] = {{0, 0}};
            // A tile that cannot be copied is left out, and its cell keeps the screen target's
            // clear colour.
            if (!tileSurface || device.CopyRects(back, rects, tileSurface, origin) != D3D_OK) continue;
            SetTextureCached(0, tile_.GetTexture());
            const float x0 = static_cast<float>(c) * cell, y0 = static_cast<float>(r) * cell;
            // Whole tile, UV 0 to 1, at already transformed coordinates (rhw 1), so no camera
            // matrix affects it.
            const TileVertex quad[4] = {{x0, y0, 1, 1, kWhite, 0, 0},
                                        {x0 + cell, y0, 1, 1, kWhite, 1, 0},
                                        {x0, y0 + cell, 1, 1, kWhite, 0, 1},
                                        {x0 + cell, y0 + cell, 1, 1, kWhite, 1, 1}};
            SetVertexShaderCached(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            DrawPrimitiveUPWrapped(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TileVertex));
        }
    }
}

void CScrBump::Capture() {
    Device* device = GetEngineDevice();
    if (!layout_.active || device == nullptr) return;
    // Depth testing stays off after the return; the quads drawn here and in Draw all lie at z 1.
    SetRenderStateCached(D3DRS_ZENABLE, 0);
    std::shared_ptr<Surface> back;
    if (device->GetBackBuffer(0, &back) != D3D_OK || !back) return;
    if (!screen_.Begin(device)) return;
    device->Clear({}, D3DCLEAR_TARGET, kScreenClear, 1.0f, 0);
    if (layout_.singleTarget) {
        // Copied unscaled to the top left corner, which is why Draw reads only up to uExtent and
        // vExtent.
        if (std::shared_ptr<Surface> target = LevelZero(screen_)) device->CopyRects(back, {}, target, {});
    } else {
        CaptureTiles(*device, back);
    }
    screen_.End(device);
}

void CScrBump::Draw() {
    if (!layout_.active || GetEngineDevice() == nullptr) return;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float u = scrollU_, v = scrollV_, eu = layout_.uExtent, ev = layout_.vExtent;
    // The bump map spans the screen once, offset by the scroll, while the picture's UVs stop at
    // the extents so that the unused part of the target is not shown.
    const BumpVertex quad[4] = {{0, 0, 1, 1, kWhite, u, v, 0, 0},
                                {w, 0, 1, 1, kWhite, u + 1, v, eu, 0},
                                {0, h, 1, 1, kWhite, u, v + 1, 0, ev},
                                {w, h, 1, 1, kWhite, u + 1, v + 1, eu, ev}};
    SetTextureCached(0, bump_.GetTexture());
    // The bump operation reads offsets from this stage's texture and shifts the coordinates of the
    // next stage, so the map must be on stage 0 and the picture on stage 1.
    Stage(0, {{D3DTSS_COLOROP, D3DTOP_BUMPENVMAP}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
              {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}});
    SetBumpMatrix(row_.strength);
    SetTextureCached(1, screen_.GetTexture());
    // The incoming colour is the white diffuse, so multiplying by it leaves the picture's colours
    // unchanged.
    Stage(1, {{D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_CURRENT},
              {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT}});
    // Wrapping is needed by the bump map, whose coordinates run from -1 to 2 with the scroll.
    for (uint32_t stage : {0u, 1u}) {
        Stage(stage, {{D3DTSS_ADDRESSU, D3DTADDRESS_WRAP}, {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
                      {D3DTSS_MAGFILTER, D3DTEXF_ANISOTROPIC}, {D3DTSS_MINFILTER, D3DTEXF_ANISOTROPIC}});
    }
    SetVertexShaderCached(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    DrawPrimitiveUPWrapped(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(BumpVertex));
    // Unbinds the screen target's texture, since the next Capture renders into it and a texture
    // must not be read and drawn to at once.
    SetTextureCached(1, nullptr);
    Stage(1, {{D3DTSS_MAGFILTER, D3DTEXF_LINEAR}, {D3DTSS_MINFILTER, D3DTEXF_LINEAR}});
    SetBumpMatrix(0.0f);
}
