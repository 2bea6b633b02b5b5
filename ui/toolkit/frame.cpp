/*
 * Builds window frames, caption strips, panels and plain fills out of textured quads and queues
 * them on the shared UI command list. LoadFrameImageSets fills one static store of picture
 * records, which the getters hand out by reference or pointer and the frame routines take as their
 * piece sets. Larger shapes break down into pieces that end in DrawImagePart or FillRect, where a
 * texture entry is queued just ahead of its quad. Order therefore matters: later pieces cover
 * earlier ones, and filter or blend entries apply to the quads queued after them. Load the sets
 * before drawing, because a picture without a texture is skipped.
 */
#include "ui/toolkit/frame.h"

#include <algorithm>

#include "platform/gfx/d3d_constants.h"
#include "engine3d/render_target.h"
#include "engine3d/texture.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {

constexpr uint32_t kStageMinFilter = 17;
constexpr uint32_t kStageMagFilter = 16;
constexpr uint32_t kFilterPoint = 1;
constexpr uint32_t kFilterLinear = 2;

// The caption pair is indexed by the slim flag, 0 for normal and 1 for slim. Slot 0 of the table
// is never loaded; the usable sets are 1 to 6.
struct ImageSets {
    FrameImageSet window;
    FrameImageSet alternate;
    CaptionImageSet caption[2];
    ImageRecord grip;
    FrameImageSet table[7];
};

// The store is built on the first call and lives until the program ends, so references and
// pointers into it stay valid, and a reload changes what their holders see.
ImageSets& Sets() {
    static ImageSets sets;
    return sets;
}

// Fills an array from consecutive image ids, with the length deduced from the array itself, so
// lengthening a set also lengthens the id range it reads.
template <size_t N>
void LoadRecords(ImageRecord (&records)[N], int32_t firstId) {
    for (size_t i = 0; i < N; ++i) {
        // Clearing first keeps a reload from leaving old values in any field that GetImage does
        // not write.
        records[i] = ImageRecord{};
        GetImage(firstId + static_cast<int32_t>(i), &records[i]);
    }
}

// Queues both filters for texture stage 0. They stay in force for later quads until another call
// replaces them, so whoever switches to linear has to switch back.
void SetFilters(uint32_t filter) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTextureStageState(0, kStageMinFilter, filter);
    list.AddTextureStageState(0, kStageMagFilter, filter);
}

// A nonzero tile repeats the picture at its own size, anchored top left; zero stretches one copy
// over the whole span.
void EdgePiece(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour,
               int32_t tile) {
    if (tile) {
        TileImage(image, left, top, right, bottom, colour, 0);
    } else {
        DrawImageStretched(image, left, top, right, bottom, 1.0f, colour);
    }
}

}  // namespace

FrameImageSet& GetDefaultWindowFrameSet() { return Sets().window; }
FrameImageSet& GetAltWindowFrameSet() { return Sets().alternate; }
CaptionImageSet& GetCaptionImageSet(bool slim) { return Sets().caption[slim ? 1 : 0]; }
ImageRecord& GetGripImage() { return Sets().grip; }

// Anything outside 0 to 6 gives null, so a caller with a computed index must check the result.
// Index 0 gives a valid pointer to a set that the loader leaves unfilled.
FrameImageSet* GetFrameImageSet(int32_t n) {
    if (n < 0 || n > 6) return nullptr;
    return &Sets().table[n];
}

void LoadFrameImageSets() {
    ImageSets& s = Sets();
    LoadRecords(s.window.images, 0);
    LoadRecords(s.caption[0].images, 9);
    s.grip = ImageRecord{};
    GetImage(15, &s.grip);
    LoadRecords(s.caption[1].images, 16);
    // The -1 only pads index 0 so that the array lines up with the set numbers; the loop starts at
    // 1 and never reads it.
    constexpr int32_t kTableIds[] = {-1, 31, 22, 40, 49, 58, 67};
    for (int32_t n = 1; n <= 6; ++n) LoadRecords(s.table[n].images, kTableIds[n]);
    // These are the same ids as table set 2. The pictures match, but the records are separate, so
    // altering one set leaves the other as it was.
    LoadRecords(s.alternate.images, 22);
}

// The source is in pixels of the texture and the destination in screen pixels; differing sizes
// scale the picture. Empty or inverted destinations queue nothing, which lets the frame code pass
// edges that have collapsed because a window is smaller than its corners.
void DrawImagePart(const ImageRecord& image, const Rect& source, const Rect& destination, float factor,
                   uint32_t colour) {
    if (!image.texture || destination.Width() <= 0 || destination.Height() <= 0) return;
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTexture(UiTexture{nullptr, image.texture});
    list.AddQuad(DrawQuad2D{static_cast<float>(destination.left), static_cast<float>(destination.top),
                            static_cast<float>(destination.Width()), static_cast<float>(destination.Height()),
                            factor, static_cast<float>(source.left), static_cast<float>(source.top),
                            static_cast<float>(source.Width()), static_cast<float>(source.Height()), colour, 0});
}

void DrawImageStretched(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        float factor, uint32_t colour) {
    DrawImagePart(image, image.source, Rect{left, top, right, bottom}, factor, colour);
}

void DrawImageAt(const ImageRecord& image, int32_t x, int32_t y, float factor, uint32_t colour) {
    DrawImagePart(image, image.source, Rect{x, y, x + image.source.Width(), y + image.source.Height()}, factor,
                  colour);
}

// Returns 0 when there is no texture and 1 once the quad is queued. Unlike DrawImagePart it does
// not reject an empty destination, and it is the one picture routine here that passes on a
// rotation.
int32_t DrawImageQuad(const ImageQuad& quad, float rotation) {
    if (!quad.texture) return 0;
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTexture(UiTexture{nullptr, quad.texture});
    const Rect& d = quad.destination;
    list.AddQuad(DrawQuad2D{static_cast<float>(d.left), static_cast<float>(d.top), static_cast<float>(d.Width()),
                            static_cast<float>(d.Height()), quad.factor, static_cast<float>(quad.source.left),
                            static_cast<float>(quad.source.top), static_cast<float>(quad.source.Width()),
                            static_cast<float>(quad.source.Height()), quad.colour, rotation});
    return 1;
}

void FillRect(const Rect& rect, float factor, uint32_t colour) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // The empty texture entry replaces the one left by the previous draw; otherwise the fill would
    // show that picture.
    list.AddTexture(UiTexture{});
    list.AddQuad(DrawQuad2D{static_cast<float>(rect.left), static_cast<float>(rect.top),
                            static_cast<float>(rect.Width()), static_cast<float>(rect.Height()), factor, 0, 0,
                            static_cast<float>(rect.Width()), static_cast<float>(rect.Height()), colour, 0});
}

// Shows the middle of the target unscaled, cut to the destination's size. An 800 by 600 target
// drawn into 200 by 100 is read from (300, 250). A destination larger than the target makes these
// offsets negative.
void DrawRenderTargetPicture(const dxRenderTarget& target, const Rect& destination, float factor) {
    const dxTexture& picture = target.TextureRecord();
    if (!target.IsCreated() || picture.GetTexture() == nullptr) return;
    const auto w = static_cast<int32_t>(target.Width()), h = static_cast<int32_t>(target.Height());
    const float left = static_cast<float>((w - destination.Width()) / 2);
    const float top = static_cast<float>((h - destination.Height()) / 2);
    const auto cx = static_cast<float>(destination.Width()), cy = static_cast<float>(destination.Height());
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // With blending off, the picture's own alpha cannot let the background through. Blending is
    // afterwards set to on, not to whatever it was before, so callers must expect it on.
    list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 0);
    list.AddTexture(UiTexture{nullptr, nullptr, &picture});
    list.AddQuad(DrawQuad2D{static_cast<float>(destination.left), static_cast<float>(destination.top), cx, cy, factor,
                            left, top, cx, cy, 0xFFFFFFFF, 0});
    list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 1);
}

// The four border lines are one pixel wide and lie inside the rectangle, over the fill: for a
// right edge of 20 the line covers 19 to 20. Neighbouring lines share their corner pixel, so a
// translucent light colour is blended twice there. Bit 0 of flags turns blending off for the whole
// shape and on again afterwards.
void DrawBevelRect(const Rect& r, float factor, uint32_t fill, uint32_t light, uint32_t, uint32_t flags) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    if (flags & 1) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 0);
    FillRect(r, factor, fill);
    FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, factor, light);
    FillRect(Rect{r.left, r.top, r.right, r.top + 1}, factor, light);
    FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, factor, light);
    FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, factor, light);
    if (flags & 1) list.AddRenderState(platform::gfx::D3DRS_ALPHABLENDENABLE, 1);
}

// Covers the area with unscaled copies and cuts the remainder. Flag 2 packs whole tiles against
// the right edge, flag 8 against the bottom. With a 50 pixel span and a 16 pixel picture there are
// 3 tiles and 2 pixels over: normally tiles start at 0, 16 and 32 with the strip at 48; with flag
// 2 they start at 2, 18 and 34 with the strip at 0. A negative span gives counts and remainders of
// zero or less, so it draws nothing.
void TileImage(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour,
               uint32_t flags) {
    const int32_t w = image.source.Width(), h = image.source.Height();
    if (!image.texture || w <= 0 || h <= 0) return;
    const int32_t W = right - left, H = bottom - top;
    const int32_t nx = W / w, rx = W % w, ny = H / h, ry = H % h;
    const int32_t x0 = left + ((flags & 2) ? rx : 0);
    const int32_t y0 = top + ((flags & 8) ? ry : 0);
    const Rect& s = image.source;
    for (int32_t row = 0; row < ny; ++row) {
        for (int32_t col = 0; col < nx; ++col) {
            int32_t x = x0 + col * w, y = y0 + row * h;
            DrawImagePart(image, s, Rect{x, y, x + w, y + h}, 1.0f, colour);
        }
    }
    // The leftover column and row show the image cut to their size.
    const Rect columnSource = (flags & 2) ? Rect{s.right - rx, s.top, s.right, s.bottom}
                                          : Rect{s.left, s.top, s.left + rx, s.bottom};
    const int32_t columnX = (flags & 2) ? left : left + nx * w;
    const Rect rowSource = (flags & 8) ? Rect{s.left, s.bottom - ry, s.right, s.bottom}
                                       : Rect{s.left, s.top, s.right, s.top + ry};
    const int32_t rowY = (flags & 8) ? top : top + ny * h;
    if (rx > 0) {
        for (int32_t row = 0; row < ny; ++row) {
            int32_t y = y0 + row * h;
            DrawImagePart(image, columnSource, Rect{columnX, y, columnX + rx, y + h}, 1.0f, colour);
        }
    }
    if (ry > 0) {
        for (int32_t col = 0; col < nx; ++col) {
            int32_t x = x0 + col * w;
            DrawImagePart(image, rowSource, Rect{x, rowY, x + w, rowY + ry}, 1.0f, colour);
        }
    }
    if (rx > 0 && ry > 0) {
        // The corner combines the column's horizontal cut with the row's vertical cut, so it fits
        // both strips.
        Rect corner{columnSource.left, rowSource.top, columnSource.right, rowSource.bottom};
        DrawImagePart(image, corner, Rect{columnX, rowY, columnX + rx, rowY + ry}, 1.0f, colour);
    }
}

// Pieces run row by row from top left (0) through the centre (4) to bottom right (8). Corners keep
// their size and edges fill the gaps: with 16 pixel corners, a 200 wide frame has its top edge
// from 16 to 184. Right-hand corners are placed by the width of the left ones, and the side edges
// take the width of piece 6, so a set needs matching sizes to join up.
void DrawFrameImages(CCtrlBase*, int32_t left, int32_t top, int32_t right, int32_t bottom, const FrameImageSet& set,
                     uint32_t colour, bool grip, int32_t tile) {
    const ImageRecord* im = set.images;
    const int32_t L = im[0].source.Width(), T = im[0].source.Height();
    const int32_t BW = im[6].source.Width(), BH = im[6].source.Height();
    EdgePiece(im[1], left + L, top, right - L, top + T, colour, tile);
    DrawImageAt(im[0], left, top, 1.0f, colour);
    DrawImageAt(im[2], right - L, top, 1.0f, colour);
    // Linear filtering covers the centre, the sides and the bottom row. The top row is already
    // queued and uses the filter in force on entry.
    SetFilters(kFilterLinear);
    if (im[4].texture) {
        DrawImageStretched(im[4], left + im[3].source.Width(), top + im[1].source.Height(),
                           right - im[5].source.Width(), bottom - im[7].source.Height(), 1.0f, colour);
    }
    EdgePiece(im[3], left, top + T, left + BW, bottom - BH, colour, tile);
    EdgePiece(im[5], right - BW, top + T, right, bottom - BH, colour, tile);
    EdgePiece(im[7], left + BW, bottom - BH, right - BW, bottom, colour, tile);
    DrawImageAt(im[6], left, bottom - BH, 1.0f, colour);
    DrawImageAt(im[8], right - BW, bottom - BH, 1.0f, colour);
    // Point filtering is what later draws inherit, whatever was set before the call.
    SetFilters(kFilterPoint);
    // The grip goes last because it lies over the bottom right corner piece.
    if (grip) {
        const ImageRecord& g = GetGripImage();
        DrawImageAt(g, right - g.source.Width(), bottom - g.source.Height(), 1.0f, colour);
    }
}

// The client rectangle is relative to the control, and a positive grow pushes all four sides
// outwards. For a control at (100, 50), a client area of 0, 0, 80, 20 and grow 2 give a frame of
// 98, 48, 182, 72.
void DrawClientFrameImages(CCtrlBase* ctrl, const Rect& client, const FrameImageSet& set, uint32_t colour,
                           int32_t grow) {
    const Rect abs = ctrl->GetAbsRect();
    DrawFrameImages(ctrl, abs.left + client.left - grow, abs.top + client.top - grow, abs.left + client.right + grow,
                    abs.top + client.bottom + grow, set, colour, false, 0);
}

void DrawDefaultFrameAt(CCtrlBase* ctrl, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawFrameImages(ctrl, left, top, right, bottom, *GetFrameImageSet(2), ctrl->backColour, false, 1);
}

// Icon rectangles are relative to the given offset, and an icon with no current picture is passed
// over. Each picture is stretched to its rectangle.
void DrawBtnIcons(CCtrlBase* ctrl, int32_t dx, int32_t dy, uint32_t colour) {
    for (int32_t i = 0; i < ctrl->BtnIconCount(); ++i) {
        CtrlButtonIcon* icon = ctrl->BtnIcon(i);
        if (!icon->current) continue;
        Rect r = icon->rect;
        r.Offset(dx, dy);
        DrawImageStretched(*icon->current, r.left, r.top, r.right, r.bottom, 1.0f, colour);
    }
}

// The caption strip sits above top, starting captionHeight higher, and is as tall as piece 0. A
// false caption leaves out only the strip; title, buttons and icon are still drawn.
void DrawFrameAt(CCtrlBase* ctrl, int32_t left, int32_t top, int32_t right, int32_t, const CaptionImageSet& set,
                 uint32_t colour, uint32_t iconColour, bool caption, uint32_t textColour, int32_t tile) {
    const ImageRecord* im = set.images;
    const int32_t y0 = top - ctrl->captionHeight;
    const int32_t y1 = y0 + im[0].source.Height();
    Rect text{left + 7, y0, right - 7, y1};
    if (caption) {
        EdgePiece(im[1], left + im[0].source.Width(), y0, right - im[5].source.Width(), y1, colour, tile);
        DrawImageAt(im[0], left, y0, 1.0f, colour);
        DrawImageAt(im[5], right - im[5].source.Width(), y0, 1.0f, colour);
    }
    // The title makes room for the icon, less 10 pixels of overlap: a 32 wide icon moves its start
    // from left + 7 to left + 29.
    if (ctrl->captionIcon.texture) text.left += ctrl->captionIcon.source.Width() - 10;
    if (ctrl->GetText() && ctrl->captionFont) {
        // For a caption height of 24 and a font size of 12 the text starts 14 pixels below the
        // strip's top.
        text.top = y0 + (ctrl->captionHeight - ctrl->captionFont->Size() + 16) / 2;
        text.bottom = text.top + 10;
        ctrl->captionFont->DrawTextRect(&text, 1.0f, textColour, ctrl->GetText(), kTextHalfShadow);
    }
    // Button rectangles are measured from the frame's own top left corner, not from the caption
    // strip above it.
    DrawBtnIcons(ctrl, left, top, iconColour);
    if (ctrl->captionIcon.texture) {
        // The icon's lower edge is fixed at top + 16 + captionOffset, so a taller icon grows
        // upwards. White leaves it untinted by the frame colour.
        DrawImageAt(ctrl->captionIcon, left - 5, top + 16 + ctrl->captionOffset - ctrl->captionIcon.source.Height(),
                    1.0f, 0xFFFFFFFF);
    }
}

void DrawFrame(CCtrlBase* ctrl, const CaptionImageSet& set, uint32_t colour, uint32_t iconColour, bool caption,
               uint32_t textColour, int32_t tile) {
    Rect abs = ctrl->GetAbsRect();
    DrawFrameAt(ctrl, abs.left, abs.top, abs.right, abs.bottom, set, colour, iconColour, caption, textColour, tile);
}

// Uses the same nine-piece order as DrawFrameImages, but always stretches the edges and leaves the
// filter alone. A tail raises the body by 16 pixels: with bottom at 116 and a 16 high piece 3, the
// bottom row starts at 84. Right-hand pieces are placed by the widths of their left-hand partners,
// so each pair must be equally wide.
void DrawPanelFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, const FrameImageSet& set, bool tail,
                    uint32_t colour, const ImageRecord* tailPiece) {
    const ImageRecord* im = set.images;
    const int32_t L = im[0].source.Width(), T = im[0].source.Height();
    const int32_t bottom1 = tail ? bottom - 16 : bottom;
    const int32_t bottom2 = bottom1 - im[3].source.Height();
    DrawImageStretched(im[4], left + im[3].source.Width(), top + im[1].source.Height(),
                       right - im[5].source.Width(), bottom1 - im[7].source.Height(), 1.0f, colour);
    DrawImageStretched(im[1], left + L, top, right - L, top + T, 1.0f, colour);
    DrawImageAt(im[0], left, top, 1.0f, colour);
    DrawImageAt(im[2], right - L, top, 1.0f, colour);
    DrawImageStretched(im[3], left, top + T, left + im[3].source.Width(), bottom2, 1.0f, colour);
    DrawImageStretched(im[5], right - im[3].source.Width(), top + T, right, bottom2, 1.0f, colour);
    const int32_t a = left + im[6].source.Width(), b = right - im[6].source.Width();
    const int32_t edgeBottom = bottom2 + im[6].source.Height();
    // A tail without a tail picture still raises the body but gets an unbroken bottom edge.
    if (tail && tailPiece) {
        // Centres the 16 pixel tail between the corners: for a = 16 and b = 184, m is 92 and the
        // tail spans 92 to 108.
        const int32_t m = a + (b - a) / 2 - 8;
        DrawImageStretched(im[7], a, bottom2, m, edgeBottom, 1.0f, colour);
        DrawImageStretched(*tailPiece, m, bottom2, m + 16, edgeBottom, 1.0f, colour);
        DrawImageStretched(im[7], m + 16, bottom2, b, edgeBottom, 1.0f, colour);
    } else {
        DrawImageStretched(im[7], a, bottom2, b, edgeBottom, 1.0f, colour);
    }
    DrawImageAt(im[6], left, bottom2, 1.0f, colour);
    DrawImageAt(im[8], right - im[6].source.Width(), bottom2, 1.0f, colour);
}

// Pass the same tail value as to DrawPanelFrame, so that the text is centred in the raised body
// and not in the full height. With bottom at 116 the text area ends at 84 with a tail and at 100
// without.
void DrawPanelText(CdxTexFont& font, int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* text,
                   uint32_t colour, bool tail) {
    Rect r{left + 16, top + 16, right - 16, (tail ? bottom - 16 : bottom) - 16};
    font.DrawTextRect(&r, 1.0f, colour, text, kTextCentred | kTextHalfShadow);
}

}  // namespace vanta
