#pragma once
// Frame image sets and the drawing of frames, captions, panels, tiles,
// images and bevelled rectangles as quads of the 2D draw list.
#include <cstdint>

#include "ui/toolkit/ctrl_base.h"

class CdxTexFont;
class dxRenderTarget;

namespace vanta {

// 0 top-left, 1 top, 2 top-right, 3 left, 4 centre, 5 right, 6 bottom-left, 7 bottom, 8 bottom-right.
struct FrameImageSet {
    ImageRecord images[9]{};
};
// The caption uses 0 (left cap), 1 (middle) and 5 (right cap).
struct CaptionImageSet {
    ImageRecord images[6]{};
};
// A frame set followed by the 16-pixel tail piece of a balloon.
struct PanelImageSet {
    ImageRecord images[10]{};
};

FrameImageSet& GetDefaultWindowFrameSet();
FrameImageSet& GetAltWindowFrameSet();
CaptionImageSet& GetCaptionImageSet(bool slim);
ImageRecord& GetGripImage();
// Set n (0..6) of the frame image set table; set 2 frames controls.
FrameImageSet* GetFrameImageSet(int32_t n);
// Fills every set from its sprite ids through the image provider.
void LoadFrameImageSets();

void DrawFrameImages(CCtrlBase* ctrl, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const FrameImageSet& set, uint32_t colour, bool grip, int32_t tile);
// DrawFrameImages takes screen coordinates; this one takes a rectangle in
// the control's client coordinates, grown by `grow` pixels on every side.
void DrawClientFrameImages(CCtrlBase* ctrl, const Rect& client, const FrameImageSet& set, uint32_t colour,
                           int32_t grow = 0);
void DrawDefaultFrameAt(CCtrlBase* ctrl, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Tiles the image over the rectangle: flag 2 puts the partial column left, 8 the partial row on top.
void TileImage(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour,
               uint32_t flags);
// The caption strip of a control above the given top.
void DrawFrameAt(CCtrlBase* ctrl, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 const CaptionImageSet& set, uint32_t colour, uint32_t iconColour, bool caption, uint32_t textColour,
                 int32_t tile);
void DrawFrame(CCtrlBase* ctrl, const CaptionImageSet& set, uint32_t colour, uint32_t iconColour, bool caption,
               uint32_t textColour, int32_t tile);
void DrawBtnIcons(CCtrlBase* ctrl, int32_t dx, int32_t dy, uint32_t colour);
void DrawPanelFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, const FrameImageSet& set, bool tail,
                    uint32_t colour, const ImageRecord* tailPiece = nullptr);
void DrawPanelText(CdxTexFont& font, int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* text,
                   uint32_t colour, bool tail);

// Image drawing into the 2D draw list.
void DrawImageAt(const ImageRecord& image, int32_t x, int32_t y, float factor, uint32_t colour);
void DrawImageStretched(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        float factor, uint32_t colour);
// Part of the image: source rectangle in texels drawn over the destination.
void DrawImagePart(const ImageRecord& image, const Rect& source, const Rect& destination, float factor,
                   uint32_t colour);
int32_t DrawImageQuad(const ImageQuad& quad, float rotation);
// An untextured rectangle in the colour.
void FillRect(const Rect& rect, float factor, uint32_t colour);
// The centre of a render target's picture at 1:1 in the rectangle, drawn
// opaque in the window's own order (over the window's body, under what the
// window draws after it): a 3D preview shows its clear colour and its figure
// whatever alpha the figure's materials left in the target. Nothing when the
// target holds no texture.
void DrawRenderTargetPicture(const dxRenderTarget& target, const Rect& destination, float factor);
// Filled with fill, edged one pixel in light; shadow is accepted and not drawn.
void DrawBevelRect(const Rect& rect, float factor, uint32_t fill, uint32_t light, uint32_t shadow, uint32_t flags);

}  // namespace vanta
