#pragma once
// Pictures of the opening and startup scenes, loaded from the background
// archive and drawn at a point in white at scale 1.
#include <cstdint>
#include <memory>

#include "engine3d/texture_file.h"

#include "platform/window/geometry.h"

namespace vanta {
class CCtrlDesktop;
}

constexpr int32_t kBackgroundArchive = 6;

using SceneImage = std::unique_ptr<CTextureFile>;

// Loads the file into the image when it is empty; an image that cannot be
// loaded stays empty. True when the image holds a picture afterwards.
bool LoadSceneImage(SceneImage& image, const char* name);
// Draws the image with its top-left corner at (x, y); nothing for an empty one.
void DrawSceneImage(const SceneImage& image, float x, float y);

// The toolkit desktop the login screens open their windows on: null while
// there is none or it is not created.
vanta::CCtrlDesktop* GetLoginDesktop();

// The box of a part of a named layout as a rectangle; empty when missing.
platform::Rect LoginLayoutRect(const char16_t* window, const char16_t* part);
// An integer of a named layout ("PART/CODE[@KEY='name']"); 0 when missing.
int32_t LoginLayoutInt(const char16_t* window, const char16_t* path);
