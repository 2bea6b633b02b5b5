/*
 * Wraps a loaded texture in a temporary image record whose source spans the whole picture, then
 * passes it to DrawImageStretched.
 */
#include "ui/toolkit/texture_draw.h"

#include "engine3d/texture_file.h"
#include "ui/toolkit/frame.h"

namespace vanta {

void DrawTextureFileStretched(const CTextureFile* texture, const Rect& r, float factor) {
    if (texture == nullptr || !texture->IsLoaded()) return;
    ImageRecord img{};
    // The record's texture field is non-const, so the qualifier is cast away.
    img.texture = const_cast<CTextureFile*>(texture);
    img.width = r.Width();
    img.height = r.Height();
    img.source = ImageRect{0, 0, texture->Width(), texture->Height()};
    DrawImageStretched(img, r.left, r.top, r.right, r.bottom, factor, 0xFFFFFFFF);
}

}  // namespace vanta
