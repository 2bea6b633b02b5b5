#pragma once
// Pictures drawn as textured quads into the global 2D draw list while it
// records: a texture with a source rectangle at a point or stretched into a
// rectangle (rotated about its centre, tinted, mirrored), an image record
// (the first part of a texture file), all parts of a texture file, prepared
// image quads, and the tween image. Nothing is written while the list does
// not record. Main thread only.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine3d/texture_file.h"
#include "platform/gfx/direct3d.h"
#include "platform/window/geometry.h"

// A rectangle of texels or pixels: left, top, right, bottom.
using ImageRect = platform::Rect;

struct FloatRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// What the image provider gives for an image number: the unit of every
// interface picture (skins, frames, icons, sprites).
struct ImageRecord {
    CTextureFile* texture = nullptr;  // not owned
    ImageRect source;                 // texels of the file's first part
    int32_t width = 0, height = 0;
};

struct ImageVertex {
    float x = 0, y = 0, z = 0, rhw = 1.0f;
    uint32_t colour = 0;
    float u = 0, v = 0;
};

// A quad computed once and drawn every frame: top-left, top-right,
// bottom-right, bottom-left.
struct PreparedImageQuad {
    CTextureFile* file = nullptr;
    ImageVertex vertices[4];
    int32_t textureWidth = 0, textureHeight = 0;
};

void DrawTextureAt(const std::shared_ptr<platform::gfx::Texture>& texture, int32_t textureWidth,
                   int32_t textureHeight, float x, float y, const ImageRect& source, float z, uint32_t colour,
                   float angle, bool flipX, bool flipY);
void DrawTextureStretched(const std::shared_ptr<platform::gfx::Texture>& texture, int32_t textureWidth,
                          int32_t textureHeight, const ImageRect& source, const FloatRect& destination, float z,
                          uint32_t colour, float angle, bool flipX, bool flipY);
void DrawImageAt(const ImageRecord& image, float x, float y, float z, uint32_t colour, float angle, bool flipX,
                 bool flipY);
void DrawImageStretched(const ImageRecord& image, const FloatRect& destination, float z, uint32_t colour,
                        float angle, bool flipX, bool flipY);
void DrawImagePartsAt(int32_t count, const TexturePart* parts, float x, float y, float z, uint32_t colour,
                      float angle, bool flipX, bool flipY);
// Parts laid out on 512-texel cells, scaled into the destination.
void DrawImagePartsStretched(int32_t count, const TexturePart* parts, const FloatRect& destination, float z,
                             uint32_t colour, float angle, bool flipX, bool flipY);
// False for number -1, without a provider, for an unknown number or one
// without a file (the quad is then left as it was).
bool PrepareImageQuad(int32_t number, PreparedImageQuad* quad, const FloatRect& destination, float z,
                      uint32_t colour, bool flipX, bool flipY);
// 0 when the quad has no file or its file no part, else 1.
int32_t DrawImageQuad(const PreparedImageQuad& quad, float angle);

// The image provider: image number -> record; nonzero when known.
using ImageProvider = int32_t (*)(int32_t number, ImageRecord* record);
void SetImageProvider(ImageProvider provider);
ImageProvider GetImageProvider();
// The provider's answer, or 0 without a provider.
int32_t GetImageRecord(int32_t number, ImageRecord* record);

// A texture file animated in position, colour, rotation and size.
class CTweenImage {
public:
    CTweenImage() { Reset(); }
    ~CTweenImage() { DropFile(); }
    CTweenImage(const CTweenImage&) = delete;
    CTweenImage& operator=(const CTweenImage&) = delete;

    void Reset();
    // Opens the archive file as the picture, colour-keyed with magenta.
    bool Load(int32_t archive, const char* name);
    void SetDuration(int32_t milliseconds);
    void SetMove(float fromX, float fromY, float toX, float toY, float start, float end);
    void SetScale(float from, float to, float start, float end);
    void SetRotation(float from, float to, float start, float end);
    void SetColor(float fromR, float fromG, float fromB, float fromA, float toR, float toG, float toB, float toA,
                  float start, float end);
    // Advances by the frame's time and draws.
    void Update();
    void Advance(float seconds);

    // Uses a file the caller keeps (the tween does not release it).
    void SetFile(CTextureFile* file) { DropFile(); file_ = file; owned_ = false; }
    CTextureFile* File() const { return file_; }
    float Elapsed() const { return elapsed_; }
    float Duration() const { return duration_; }

    int32_t imageWidth = 0, imageHeight = 0;
    float baseX = 0, baseY = 0;

private:
    struct Track {
        float start = 0, end = 0;
        float Progress(int32_t t) const;
    };
    void DropFile();

    CTextureFile* file_ = nullptr;
    bool owned_ = false;
    float scaleFrom_ = 0, scaleTo_ = 0, rotationFrom_ = 0, rotationTo_ = 0;
    float colourFrom_[4] = {}, colourTo_[4] = {};
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
    Track move_, colour_, scale_, rotation_;
    float duration_ = 0, elapsed_ = 0;
};
