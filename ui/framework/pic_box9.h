#pragma once
// Picture controls of the client layer: the nine-part framed picture (corners
// at their size, edges and centre stretched or tiled), a UI sprite stretched
// with a colour and alpha, and a one-colour mask over a disabled area.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

// Nine slice ids row by row (top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right), border widths and tiling flags: the
// first for the top and bottom edges, the second for the left and right edges
// (the centre tiles when either is set).
struct ImageList9 {
    virtual ~ImageList9() = default;
    std::array<int32_t, 9> imageIds{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<uint16_t, 4> border{};  // left, top, right, bottom
    std::array<uint8_t, 2> tiling{};
};

class CPicBox9 : public vanta::CCtrl {
public:
    class CPicBox9Parts : public vanta::CPicBox {
    public:
        void Draw() override;
        void SetImage(int32_t imageId);
        void SetTiled(int32_t tiled) { tiled_ = tiled; }
        int32_t Tiled() const { return tiled_; }

    private:
        int32_t tiled_ = 0;
        vanta::ImageRecord record_{};
    };

    // Creates the nine parts (disabled siblings of the box in its parent),
    // then the box itself as an empty picture control.
    int32_t Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id, int32_t reserved = 0);
    int32_t Destroy() override;
    void SetImageList(const ImageList9& list);
    const ImageList9& GetImageList() const { return list_; }
    // Moves and sizes the nine parts over the box's rectangle.
    void Layout();

    void ShowWindow(int32_t show) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnParentLayout() override;
    void Draw() override {}

    CPicBox9Parts& Part(int32_t index) { return parts_[static_cast<size_t>(index)]; }

private:
    ImageList9 list_;
    std::array<CPicBox9Parts, 9> parts_;
};

// A UI sprite stretched over the rectangle with a colour; never takes input.
class CPicBoxAlpha : public vanta::CCtrl {
public:
    int32_t Create(vanta::CCtrlBase* parent, const vanta::Rect& rect);
    // False when the sprite is unknown.
    bool SetImage(int32_t spriteId);
    void SetColor(uint32_t argb) override { colour_ = argb; }
    uint32_t Color() const { return colour_; }
    void Draw() override;

private:
    uint32_t colour_ = 0xFFFFFFFF;
    vanta::ImageRecord record_{};
};

// Its rectangle filled with one colour (half-transparent black at first);
// never takes input.
class CMask : public vanta::CCtrl {
public:
    int32_t Create(vanta::CCtrlBase* parent, const vanta::Rect& rect);
    void SetColor(uint32_t argb) override { colour_ = argb; }
    uint32_t Color() const { return colour_; }
    void Draw() override;

private:
    uint32_t colour_ = 0x80000000;
};
