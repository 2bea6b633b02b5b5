#pragma once
// Drawing a whole texture file (a picture read from a pack) into the 2D draw
// list.
#include "ui/toolkit/ctrl_base.h"

class CTextureFile;

namespace vanta {

// The whole picture of a texture file stretched over the rectangle; nothing
// while the file is absent or not loaded.
void DrawTextureFileStretched(const CTextureFile* texture, const Rect& r, float factor);

}  // namespace vanta
