#pragma once
// An effect definition as the mouse cursor uses it: a sequence of frames,
// each shown for a number of 1/30-second ticks, with its texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/direct3d.h"

class CBaseEFI {
public:
    virtual ~CBaseEFI() = default;

    // Reads an effect definition file; false when it cannot be read.
    virtual bool Load(const char* name);
    // Drops the frames and their textures.
    void Release();
    // Textures around device resets.
    // true once the textures are there.
    bool LoadTextures();
    void ReleaseTextures();
    bool TexturesLoaded() const { return texturesLoaded_; }

    // The sprite's whole duration in ticks.
    int32_t GetTotalTicks() const;
    // The frame shown at the tick (-1 without frames).
    int32_t GetFrameAtTick(int32_t tick) const;
    // The frame's texture, or null.
    std::shared_ptr<platform::gfx::Texture> GetFrameTexture(int32_t frame) const;
    // The size of the first frame's texture (0 x 0 without one).
    void GetFirstTextureSize(int32_t* width, int32_t* height) const;

    // A frame of the definition (the file reader fills them).
    void AddFrame(std::shared_ptr<platform::gfx::Texture> texture, int32_t ticks);
    const std::string& GetName() const { return name_; }

private:
    struct Frame {
        std::shared_ptr<platform::gfx::Texture> texture;
        int32_t ticks = 1;
    };
    std::string name_;
    std::vector<Frame> frames_;
    bool texturesLoaded_ = false;
};
