#pragma once
// The card picture and frame of every Iris card window: "%diris_s.png" or
// "%diris_l.png" of the picture number from data archive 8 (the blank card
// "10000000iris_?.png" when missing), the frame named by the text of the
// card kind's frame key formatted with (frame number, v). Main thread only.
#include <cstdint>
#include <memory>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_slider.h"

struct IrisCardRecord;

struct IrisCardImages {
    std::unique_ptr<CTextureFile> picture;
    std::unique_ptr<CTextureFile> frame;
};

// Small pictures are 68 x 95, large ones 210 x 294.
inline constexpr int32_t kIrisSmallWidth = 68, kIrisSmallHeight = 95;
inline constexpr int32_t kIrisLargeWidth = 210, kIrisLargeHeight = 294;

void LoadIrisCardImages(const IrisCardRecord& card, bool large, int32_t v, IrisCardImages* out);
// Gives tab i of the control the sprites first + 2i (normal) and first + 2i + 1
// (selected and disabled), and no page picture under the row.
void SetIrisCardTabSprites(vanta::CTabCtrl& tabs, int32_t first);
// Draws w x h texels of the texture's top-left at (x, y); nothing without one.
void DrawIrisCardTexture(const CTextureFile* texture, int32_t x, int32_t y, int32_t w, int32_t h);
