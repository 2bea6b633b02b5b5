#include "effect/base_efi.h"

#include <algorithm>

// The effect file reader is not built: a definition keeps its name and has
// no frames until it is.
bool CBaseEFI::Load(const char* name) {
    name_ = name != nullptr ? name : "";
    return false;
}

void CBaseEFI::Release() { frames_.clear(); }
bool CBaseEFI::LoadTextures() {
    texturesLoaded_ = true;
    return true;
}

void CBaseEFI::ReleaseTextures() { texturesLoaded_ = false; }

int32_t CBaseEFI::GetTotalTicks() const {
    int32_t total = 0;
    for (const Frame& f : frames_) total += f.ticks;
    return total;
}

int32_t CBaseEFI::GetFrameAtTick(int32_t tick) const {
    if (frames_.empty()) return -1;
    int32_t end = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        end += frames_[i].ticks;
        if (tick < end) return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(frames_.size()) - 1;
}

std::shared_ptr<platform::gfx::Texture> CBaseEFI::GetFrameTexture(int32_t frame) const {
    if (!texturesLoaded_ || frame < 0 || frame >= static_cast<int32_t>(frames_.size())) return nullptr;
    return frames_[static_cast<size_t>(frame)].texture;
}

void CBaseEFI::GetFirstTextureSize(int32_t* width, int32_t* height) const {
    *width = *height = 0;
    if (frames_.empty() || !frames_[0].texture) return;
    platform::gfx::SurfaceDesc desc;
    if (frames_[0].texture->GetLevelDesc(0, &desc) != platform::gfx::D3D_OK) return;
    *width = static_cast<int32_t>(desc.width);
    *height = static_cast<int32_t>(desc.height);
}

void CBaseEFI::AddFrame(std::shared_ptr<platform::gfx::Texture> texture, int32_t ticks) {
    frames_.push_back({std::move(texture), std::max(ticks, 1)});
    texturesLoaded_ = true;  // a frame comes with its texture
}
