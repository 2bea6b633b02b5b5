/*
 * Loads and draws the pictures of the login scenes and reads boxes and numbers from named window
 * layouts. An empty image pointer means that nothing is loaded.
 */
#include "windows/login/scene_images.h"

#include "engine3d/image_draw.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"

bool LoadSceneImage(SceneImage& image, const char* name) {
    // A picture already held is kept and the name ignored, so callers may repeat the call freely.
    if (image) return true;
    // Opened through a local pointer, so a failed load leaves the image empty.
    auto file = std::make_unique<CTextureFile>();
    if (!file->OpenFromPack(kBackgroundArchive, name)) return false;
    image = std::move(file);
    return true;
}

void DrawSceneImage(const SceneImage& image, float x, float y) {
    if (!image || image->PartCount() == 0) return;
    DrawImagePartsAt(image->PartCount(), image->Parts().data(), x, y, 0.0f, 0xFFFFFFFF, 0.0f, false, false);
}

vanta::CCtrlDesktop* GetLoginDesktop() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr && desktop->IsCreated() ? desktop : nullptr;
}

platform::Rect LoginLayoutRect(const char16_t* window, const char16_t* part) {
    platform::Rect r{};
    GetLayoutRect(&r, WindowParamDoc::FindWindowId(window), part);
    return r;
}

int32_t LoginLayoutInt(const char16_t* window, const char16_t* path) {
    // The preset zero is what the caller gets when the lookup writes nothing.
    int32_t value = 0;
    GetWindowParamInt(&value, WindowParamDoc::FindWindowId(window), path);
    return value;
}
