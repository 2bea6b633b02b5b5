#pragma once
// The screen bump pass: after the 3D passes the back buffer is copied into a
// square render target and drawn back over the screen through a scrolling
// bump map, for the maps listed in "usescrbump.csv". A back buffer larger
// than the target the device allows is copied tile by tile.
#include <cstdint>
#include <functional>

#include "engine3d/render_target.h"
#include "engine3d/texture.h"
#include "field/map_tables.h"

// Sizes chosen for a back buffer: the screen target side, and for the tiled
// mode the tile side, columns and rows; the part of the screen target that
// holds the picture in UV units.
struct ScrBumpLayout {
    bool active = false;
    bool singleTarget = false;
    int32_t screenSize = 0;
    int32_t tileSize = 0;
    int32_t tileColumns = 0;
    int32_t tileRows = 0;
    float uExtent = 0.0f;
    float vExtent = 0.0f;
};

// canCreate(side, tile) answers whether a square target of that side can be
// made (tile: the tile target). Screen sides 1024, 2048, 4096 are tried, then
// in tiled mode tile sides 256 .. 2048.
ScrBumpLayout PlanScrBump(int32_t width, int32_t height, const std::function<bool(int32_t, bool)>& canCreate);

class CScrBump {
public:
    virtual ~CScrBump() = default;

    void Clear();
    void Setup(const ScreenBumpRow& row);
    void ReleaseDeviceObjects();
    void UpdateScroll(float seconds);
    void Capture();
    void Draw();

    bool IsActive() const { return layout_.active; }
    const ScrBumpLayout& GetLayout() const { return layout_; }
    const ScreenBumpRow& GetRow() const { return row_; }
    float GetScrollU() const { return scrollU_; }
    float GetScrollV() const { return scrollV_; }

private:
    void CaptureTiles(platform::gfx::Device& device, const std::shared_ptr<platform::gfx::Surface>& back);

    ScrBumpLayout layout_;
    dxTexture bump_;
    dxRenderTarget screen_;
    dxRenderTarget tile_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    float scrollU_ = 0.0f;
    float scrollV_ = 0.0f;
    ScreenBumpRow row_;
};
