#include "effect/base_efi.h"

// The definitions are read by the effect files' loader, which is not part
// of this build: the textures' life follows the device events alone.
bool CBaseEFI::LoadTextures() {
    texturesLoaded_ = true;
    ++textureLoads_;
    return true;
}

void CBaseEFI::ReleaseTextures() {
    if (!texturesLoaded_) return;
    texturesLoaded_ = false;
    ++textureReleases_;
}

void CBaseEFI::Release() { ReleaseTextures(); }
