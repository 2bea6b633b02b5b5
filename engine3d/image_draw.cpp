/*
 * Turns images into textured quads on the 2D draw list. The draw functions work out screen corners
 * and texture coordinates through Corners and hand them to WriteQuad, which sets the list's mode,
 * rotation and texture and draws the rectangle. PrepareImageQuad and DrawImageQuad split this in
 * two, so that an image looked up through the installed provider can be drawn later. CTweenImage
 * holds a picture file and timed tracks for place, scale, rotation and colour; Advance moves its
 * clock, draws the picture in its current state and makes the end values the resting state once
 * the duration is over.
 */
#include "engine3d/image_draw.h"

#include <algorithm>
#include <cmath>

#include "core/thread/frame_timer.h"
#include "engine3d/draw_list.h"

using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTOP_SELECTARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::Texture;

namespace {

// Atomic, and read once into a local by GetImageRecord, so that the null test and the call use the
// same provider even if it is replaced in between.
std::atomic<ImageProvider> g_provider{nullptr};

constexpr uint32_t kCellSide = 512;

// Corners of a quad before it is written: top-left and bottom-right carry
// the u, v values.
struct QuadCorners {
    ImageVertex topLeft, bottomRight;
};

// Flipping swaps the texture coordinates and leaves the screen corners alone, so the quad keeps
// its place. A texture side of 0 gives coordinates of 0 instead of a division by zero.
QuadCorners Corners(float left, float top, float right, float bottom, const ImageRect& source, int32_t textureWidth,
                    int32_t textureHeight, float z, uint32_t colour, bool flipX, bool flipY) {
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    float u0 = tw != 0 ? static_cast<float>(source.left) / tw : 0, u1 = tw != 0 ? static_cast<float>(source.right) / tw : 0;
    float v0 = th != 0 ? static_cast<float>(source.top) / th : 0, v1 = th != 0 ? static_cast<float>(source.bottom) / th : 0;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    return {ImageVertex{left, top, z, 1.0f, colour, u0, v0}, ImageVertex{right, bottom, z, 1.0f, colour, u1, v1}};
}

// Mode, rotation and texture state of the list; without a texture the stage
// takes the vertex colour alone around the quad.
void WriteQuad(const std::shared_ptr<Texture>& texture, int32_t textureWidth, int32_t textureHeight,
               const QuadCorners& q, float angle, bool nullTextureStates) {
    dxDrawList2D& list = GetDrawList2D();
    list.SetMode(1);
    list.SetRotation(angle, 0, 0);
    list.SetTexture(texture);
    const bool bare = nullTextureStates && !texture;
    if (bare) {
        list.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        list.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    }
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    // The corners come in with 0.5 taken off, which is added back here: x = 10 arrives as 9.5 and
    // is passed as 10. The coordinates return to texels, and a flip becomes a negative source
    // size: texels 0 to 64 flipped go in as start 64, size -64.
    list.DrawRectDepth(q.topLeft.x + 0.5f, q.topLeft.y + 0.5f, q.bottomRight.x - q.topLeft.x,
                       q.bottomRight.y - q.topLeft.y, q.topLeft.u * tw, q.topLeft.v * th,
                       (q.bottomRight.u - q.topLeft.u) * tw, (q.bottomRight.v - q.topLeft.v) * th, q.topLeft.z,
                       q.topLeft.colour);
    // The stage states outlast the quad, so MODULATE is put back for the textured quads that
    // follow.
    if (bare) {
        list.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        list.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
}

ImageRect PartSource(const TexturePart& part) { return {part.left, part.top, part.right, part.bottom}; }

const TexturePart* FirstPart(const CTextureFile* file) {
    return file && file->PartCount() > 0 ? &file->Parts()[0] : nullptr;
}

}  // namespace

// The size on screen is that of the source rectangle, one texel to one pixel. A null texture still
// draws, as a rectangle of plain colour.
void DrawTextureAt(const std::shared_ptr<Texture>& texture, int32_t textureWidth, int32_t textureHeight, float x,
                   float y, const ImageRect& source, float z, uint32_t colour, float angle, bool flipX, bool flipY) {
    const float left = x - 0.5f, top = y - 0.5f;
    const QuadCorners q = Corners(left, top, left + static_cast<float>(source.right - source.left),
                                  top + static_cast<float>(source.bottom - source.top), source, textureWidth,
                                  textureHeight, z, colour, flipX, flipY);
    WriteQuad(texture, textureWidth, textureHeight, q, angle, true);
}

void DrawTextureStretched(const std::shared_ptr<Texture>& texture, int32_t textureWidth, int32_t textureHeight,
                          const ImageRect& source, const FloatRect& d, float z, uint32_t colour, float angle,
                          bool flipX, bool flipY) {
    const QuadCorners q = Corners(d.left - 0.5f, d.top - 0.5f, d.right - 0.5f, d.bottom - 0.5f, source, textureWidth,
                                  textureHeight, z, colour, flipX, flipY);
    WriteQuad(texture, textureWidth, textureHeight, q, angle, true);
}

void DrawImageAt(const ImageRecord& image, float x, float y, float z, uint32_t colour, float angle, bool flipX,
                 bool flipY) {
    const TexturePart* part = FirstPart(image.texture);
    if (!part) return;
    DrawTextureAt(part->texture, part->textureWidth, part->textureHeight, x, y, image.source, z, colour, angle, flipX,
                  flipY);
}

void DrawImageStretched(const ImageRecord& image, const FloatRect& destination, float z, uint32_t colour,
                        float angle, bool flipX, bool flipY) {
    const TexturePart* part = FirstPart(image.texture);
    if (!part) return;
    DrawTextureStretched(part->texture, part->textureWidth, part->textureHeight, image.source, destination, z, colour,
                         angle, flipX, flipY);
}

void DrawImagePartsAt(int32_t count, const TexturePart* parts, float x, float y, float z, uint32_t colour,
                      float angle, bool flipX, bool flipY) {
    for (int32_t i = 0; i < count; ++i) {
        const TexturePart& part = parts[i];
        // Parts without a texture are left out, which is why WriteQuad is told not to set states
        // for that case.
        if (!part.texture) continue;
        const ImageRect source = PartSource(part);
        const float left = x + static_cast<float>(part.offsetX) - 0.5f, top = y + static_cast<float>(part.offsetY) - 0.5f;
        const QuadCorners q = Corners(left, top, left + static_cast<float>(source.right - source.left),
                                      top + static_cast<float>(source.bottom - source.top), source,
                                      part.textureWidth, part.textureHeight, z, colour, flipX, flipY);
        WriteQuad(part.texture, part.textureWidth, part.textureHeight, q, angle, false);
    }
}

// Stretches a picture cut into cells over d. Parts 512 and 188 wide at offsets 0 and 512 make it
// 700 wide; on a destination from 0 to 350 the scale is 0.5, the first part covers 0 to 256 and
// the second takes the remaining 94.
void DrawImagePartsStretched(int32_t count, const TexturePart* parts, const FloatRect& d, float z, uint32_t colour,
                             float angle, bool flipX, bool flipY) {
    // The picture reaches to the furthest right and bottom edges of its parts. Parts without a
    // texture count here although they are not drawn, so a missing one does not change the scale.
    int32_t pictureWidth = 0, pictureHeight = 0;
    for (int32_t i = 0; i < count; ++i) {
        pictureWidth = std::max(pictureWidth, parts[i].right - parts[i].left + parts[i].offsetX);
        pictureHeight = std::max(pictureHeight, parts[i].bottom - parts[i].top + parts[i].offsetY);
    }
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    const float scaleX = (d.right - d.left) / static_cast<float>(pictureWidth);
    const float scaleY = (d.bottom - d.top) / static_cast<float>(pictureHeight);
    for (int32_t i = 0; i < count; ++i) {
        const TexturePart& part = parts[i];
        if (!part.texture) continue;
        const int32_t column = part.offsetX / static_cast<int32_t>(kCellSide);
        const int32_t row = part.offsetY / static_cast<int32_t>(kCellSide);
        const auto left = static_cast<int32_t>(d.left + static_cast<float>(column * kCellSide) * scaleX);
        const auto top = static_cast<int32_t>(d.top + static_cast<float>(row * kCellSide) * scaleY);
        const int32_t sourceWidth = part.right - part.left, sourceHeight = part.bottom - part.top;
        // A part narrower than a cell is taken as the last of its row and runs to the right edge
        // of d, so that losses from cutting to whole pixels do not add up there. The height works
        // alike.
        const auto width = static_cast<int32_t>(sourceWidth >= static_cast<int32_t>(kCellSide)
                                                     ? static_cast<float>(sourceWidth) * scaleX
                                                     : d.right - static_cast<float>(left));
        const auto height = static_cast<int32_t>(sourceHeight >= static_cast<int32_t>(kCellSide)
                                                      ? static_cast<float>(sourceHeight) * scaleY
                                                      : d.bottom - static_cast<float>(top));
        const FloatRect cell{static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + width),
                             static_cast<float>(top + height)};
        const QuadCorners q = Corners(cell.left - 0.5f, cell.top - 0.5f, cell.right - 0.5f, cell.bottom - 0.5f,
                                      PartSource(part), part.textureWidth, part.textureHeight, z, colour, flipX, flipY);
        WriteQuad(part.texture, part.textureWidth, part.textureHeight, q, angle, false);
    }
}

// False leaves *quad as it was; number -1 stands for no image. No reference is taken on the file
// here, so it has to outlive the quad.
bool PrepareImageQuad(int32_t number, PreparedImageQuad* quad, const FloatRect& d, float z, uint32_t colour,
                      bool flipX, bool flipY) {
    ImageRecord record;
    if (number == -1 || GetImageRecord(number, &record) == 0 || !record.texture) return false;
    if (const TexturePart* part = FirstPart(record.texture)) {
        quad->file = record.texture;
        quad->textureWidth = part->textureWidth;
        quad->textureHeight = part->textureHeight;
    }
    const QuadCorners q = Corners(d.left - 0.5f, d.top - 0.5f, d.right - 0.5f, d.bottom - 0.5f, record.source,
                                  quad->textureWidth, quad->textureHeight, z, colour, flipX, flipY);
    const ImageVertex& tl = q.topLeft;
    const ImageVertex& br = q.bottomRight;
    // Clockwise from the top left. DrawImageQuad rebuilds the quad from 0 and 2, so those two must
    // stay opposite corners.
    quad->vertices[0] = tl;
    quad->vertices[1] = ImageVertex{br.x, tl.y, z, 1.0f, colour, br.u, tl.v};
    quad->vertices[2] = br;
    quad->vertices[3] = ImageVertex{tl.x, br.y, z, 1.0f, colour, tl.u, br.v};
    return true;
}

// Looks the part up anew, so the file's present texture is drawn. Returns 1 when a quad was
// written, 0 when the file has no part.
int32_t DrawImageQuad(const PreparedImageQuad& quad, float angle) {
    const TexturePart* part = FirstPart(quad.file);
    if (!part) return 0;
    WriteQuad(part->texture, part->textureWidth, part->textureHeight, QuadCorners{quad.vertices[0], quad.vertices[2]},
              angle, true);
    return 1;
}

void SetImageProvider(ImageProvider provider) { g_provider = provider; }
ImageProvider GetImageProvider() { return g_provider; }

int32_t GetImageRecord(int32_t number, ImageRecord* record) {
    const ImageProvider provider = g_provider;
    return provider ? provider(number, record) : 0;
}

// ---- the tween image ----

float CTweenImage::Track::Progress(int32_t t) const {
    // Share of the track done at t milliseconds: 0 up to start, then rising to 1 and held there.
    // From 200 to 600, t = 300 gives 0.25 and t = 900 gives 1.
    float d = std::trunc(static_cast<float>(t) - start);
    if (d <= 0) return 0;
    d = std::min(d, end - start);
    // An end of 0 marks a track at rest: it gives 0, so Advance uses the from value.
    return end > 0 ? d / (end - start) : 0;
}

// Device objects go first, as the file must not be touched after Release. A file that is not owned
// is just forgotten.
void CTweenImage::DropFile() {
    if (file_ && owned_) {
        file_->DeleteDeviceObjects();
        file_->Release();
    }
    file_ = nullptr;
    owned_ = false;
}

void CTweenImage::Reset() {
    DropFile();
    scaleFrom_ = scaleTo_ = rotationFrom_ = rotationTo_ = 0;
    colourFrom_[0] = colourTo_[0] = 255;
    colourFrom_[1] = colourFrom_[2] = colourFrom_[3] = colourTo_[1] = colourTo_[2] = colourTo_[3] = 0;
    fromX_ = fromY_ = toX_ = toY_ = 0;
    move_ = colour_ = scale_ = rotation_ = Track{};
    duration_ = elapsed_ = 0;
    imageWidth = imageHeight = 0;
    baseX = baseY = 0;
}

// The file is kept even when opening fails and goes with the next Load or Reset. Tracks and clock
// stay as they are, and so do imageWidth and imageHeight, by which Advance sizes the picture.
bool CTweenImage::Load(int32_t archive, const char* name) {
    DropFile();
    auto* file = new CTextureFile();
    file_ = file;
    owned_ = true;
    const bool opened = file->OpenFromPack(archive, name ? name : "");
    file->SetColorKey(0xFFFF00FF);
    return opened;
}

// Restarts the clock on which the tracks' start and end times count. A track set without a
// duration is drawn once at its start and then jumps to its end values, because Advance takes a
// duration of 0 as over.
void CTweenImage::SetDuration(int32_t milliseconds) {
    duration_ = static_cast<float>(milliseconds);
    elapsed_ = 0;
}

void CTweenImage::SetMove(float fromX, float fromY, float toX, float toY, float start, float end) {
    fromX_ = fromX;
    fromY_ = fromY;
    toX_ = toX;
    toY_ = toY;
    move_ = Track{start, end};
}

void CTweenImage::SetScale(float from, float to, float start, float end) {
    scaleFrom_ = from;
    scaleTo_ = to;
    scale_ = Track{start, end};
}

void CTweenImage::SetRotation(float from, float to, float start, float end) {
    rotationFrom_ = from;
    rotationTo_ = to;
    rotation_ = Track{start, end};
}

// Channels count from 0 to 255 and are kept as red, green, blue, alpha, the order in which Advance
// builds the colour word.
void CTweenImage::SetColor(float fromR, float fromG, float fromB, float fromA, float toR, float toG, float toB,
                           float toA, float start, float end) {
    const float from[4] = {fromR, fromG, fromB, fromA}, to[4] = {toR, toG, toB, toA};
    std::copy(from, from + 4, colourFrom_);
    std::copy(to, to + 4, colourTo_);
    colour_ = Track{start, end};
}

void CTweenImage::Update() { Advance(GetFrameDeltaTime()); }

void CTweenImage::Advance(float seconds) {
    // A hidden or missing file stops the clock as well, so the animation goes on from the same
    // point once shown.
    if (!file_ || file_->shown == 0) return;
    elapsed_ = std::min(elapsed_ + seconds * 1000.0f, duration_);
    const auto t = static_cast<int32_t>(elapsed_);
    const float move = move_.Progress(t), colour = colour_.Progress(t), scale = scale_.Progress(t),
                rotation = rotation_.Progress(t);
    const float x = fromX_ + (toX_ - fromX_) * move + baseX;
    const float y = fromY_ + (toY_ - fromY_) * move + baseY;
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = colourFrom_[i] + (colourTo_[i] - colourFrom_[i]) * colour;
    const float angle = (rotationFrom_ + (rotationTo_ - rotationFrom_) * rotation) * 0.0055555557f * 3.1415927f;
    // Half the scale, because the rectangle spreads to both sides of (x, y): 100 wide at scale 1
    // with x = 200 covers 150 to 250.
    const float half = (scaleFrom_ + (scaleTo_ - scaleFrom_) * scale) * 0.5f;
    const FloatRect d{std::trunc(x - static_cast<float>(imageWidth) * half),
                      std::trunc(y - static_cast<float>(imageHeight) * half),
                      std::trunc(x + static_cast<float>(imageWidth) * half),
                      std::trunc(y + static_cast<float>(imageHeight) * half)};
    const uint32_t word = static_cast<uint32_t>(static_cast<int32_t>(c[3])) << 24 |
                          (static_cast<uint32_t>(static_cast<int32_t>(c[0])) & 0xFF) << 16 |
                          (static_cast<uint32_t>(static_cast<int32_t>(c[1])) & 0xFF) << 8 |
                          (static_cast<uint32_t>(static_cast<int32_t>(c[2])) & 0xFF);
    DrawImagePartsStretched(file_->PartCount(), file_->Parts().data(), d, 1.0f, word, angle, false, false);
    // Comes after the draw, so the last frame still uses the tracks. The end values then become
    // the start values and the tracks come to rest, which keeps the picture where it ended; later
    // calls repeat this without effect until a setter is called.
    if (elapsed_ >= duration_) {
        fromX_ = toX_;
        fromY_ = toY_;
        rotationFrom_ = rotationTo_;
        std::copy(colourTo_, colourTo_ + 4, colourFrom_);
        scaleFrom_ = scaleTo_;
        move_ = colour_ = scale_ = rotation_ = Track{};
        duration_ = elapsed_ = 0;
    }
}
