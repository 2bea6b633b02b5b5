/*
 * Queues textured quads on the toolkit's shared command list instead of drawing at once, so the
 * order of the calls is the order of the pictures. Where a quad is added directly, its texture
 * goes into the list just before it. The sprite functions look the image up first and queue
 * nothing when it or its texture is absent.
 */
#include "windows/guide/map_draw.h"

#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"

void DrawMapTexture(const dxTexture& texture, const ImageRect& source, const platform::Rect& destination,
                    uint32_t colour) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTexture(vanta::UiTexture{nullptr, nullptr, &texture});
    list.AddQuad(vanta::DrawQuad2D{static_cast<float>(destination.left), static_cast<float>(destination.top),
                                   static_cast<float>(destination.Width()), static_cast<float>(destination.Height()),
                                   1.0f, static_cast<float>(source.left), static_cast<float>(source.top),
                                   static_cast<float>(source.Width()), static_cast<float>(source.Height()), colour,
                                   0.0f});
}

bool DrawMapSprite(int32_t sprite, int32_t x, int32_t y, uint32_t colour, float angle) {
    vanta::ImageRecord image{};
    if (!vanta::GetImage(sprite, &image) || image.texture == nullptr) return false;
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.AddTexture(vanta::UiTexture{nullptr, image.texture});
    const float w = static_cast<float>(image.source.Width()), h = static_cast<float>(image.source.Height());
    // The corner is the centre less half the size: a 32 by 20 sprite at (100, 50) starts at (84,
    // 40). Dividing as floats keeps the half pixel of odd sizes.
    list.AddQuad(vanta::DrawQuad2D{static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, w, h, 1.0f,
                                   static_cast<float>(image.source.left), static_cast<float>(image.source.top), w, h,
                                   colour, angle});
    return true;
}

bool DrawMapSpriteIn(int32_t sprite, const platform::Rect& box, uint32_t colour) {
    vanta::ImageRecord image{};
    if (!vanta::GetImage(sprite, &image) || image.texture == nullptr) return false;
    vanta::DrawImageStretched(image, box.left, box.top, box.right, box.bottom, 1.0f, colour);
    return true;
}
