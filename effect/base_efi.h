#pragma once
// An effect definition file as its owners hold it: the definition and the
// textures it draws with, which follow the device's loss and restore.
#include <cstdint>

class CBaseEFI {
public:
    CBaseEFI() = default;
    ~CBaseEFI() { Release(); }
    CBaseEFI(const CBaseEFI&) = delete;
    CBaseEFI& operator=(const CBaseEFI&) = delete;

    // Creates the definition's textures again (after a device restore).
    bool LoadTextures();
    // Lets the textures go (device loss); the definition stays.
    void ReleaseTextures();
    // Lets the definition and its textures go.
    void Release();

    bool TexturesLoaded() const { return texturesLoaded_; }
    // How often the textures were created and let go (device events).
    int32_t TextureLoads() const { return textureLoads_; }
    int32_t TextureReleases() const { return textureReleases_; }

private:
    bool texturesLoaded_ = false;
    int32_t textureLoads_ = 0;
    int32_t textureReleases_ = 0;
};
