#pragma once
// An image file held as a texture. This is the engine's file-backed texture as
// far as the interface pages need it: the path, the texture format choice,
// the colour key and whether the file could be read. Decoding the image into
// a device texture is left to the engine's own texture code.
#include <cstdint>
#include <string>
#include <string_view>

class CTextureFile {
public:
    // Texture format choices: the format of the device texture the file is
    // loaded into.
    static constexpr int32_t kFormatA8R8G8B8 = 0;
    static constexpr int32_t kFormatA4R4G4B4 = 1;
    static constexpr int32_t kFormatA1R5G5B5 = 2;

    CTextureFile() = default;
    CTextureFile(const CTextureFile&) = delete;
    CTextureFile& operator=(const CTextureFile&) = delete;
    virtual ~CTextureFile() = default;

    // Sets the path and loads the file; non-zero on success.
    int32_t Open(std::string_view path);
    // Sets the path and rebuilds the texture from the file; 1 on success.
    int32_t Reopen(std::string_view path);
    // Every texel of this ARGB colour becomes fully transparent.
    void SetColorKey(uint32_t argb) { colorKey_ = argb; hasColorKey_ = true; }

    int32_t formatChoice = kFormatA8R8G8B8;

    const std::string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    bool HasColorKey() const { return hasColorKey_; }
    uint32_t ColorKey() const { return colorKey_; }

private:
    bool Load();

    std::string path_;
    bool loaded_ = false;
    bool hasColorKey_ = false;
    uint32_t colorKey_ = 0;
};
