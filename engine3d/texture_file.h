#pragma once
// Texture files: a picture cut into parts of at most 512 x 512 texels, each
// an own device texture, loaded from a loose file (texture atlas, DDS or TGA
// read as atlases, 24-bit BMP, PNG) or from an archive (always an atlas), and
// loaded again whenever the device objects are restored.
//
// Texture-atlas layout (little-endian): u16 format index (0 A1R5G5B5,
// 1 A4R4G4B4, 2 A8R8G8B8, 3 embedded DDS), u16 unused, u16 width, u16 height,
// u16 part count n, u16 unused, n entries of {u16 x, u16 y, u16 width,
// u16 height, u32 data bytes}, then the parts' texel rows in entry order (or
// one DDS file).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine3d/draw_object.h"
#include "platform/gfx/direct3d.h"

struct TexturePart {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // texels of the part's texture
    int32_t offsetX = 0, offsetY = 0;                   // place in the whole picture
    int32_t textureWidth = 0, textureHeight = 0;        // size of the created texture
    std::shared_ptr<platform::gfx::Texture> texture;    // null when it was not created
};

inline constexpr size_t kAtlasHeaderSize = 12;
inline constexpr size_t kAtlasEntrySize = 12;
inline constexpr uint32_t kAtlasPartSide = 512;

// A checked atlas entry and its texel bytes.
struct AtlasEntry {
    uint16_t x = 0, y = 0, width = 0, height = 0;
    std::span<const uint8_t> data;
};

struct AtlasFile {
    uint16_t formatIndex = 0;
    uint16_t width = 0, height = 0;
    std::vector<AtlasEntry> entries;
    std::span<const uint8_t> dds;  // format index 3: the embedded DDS file
};

// Reads the header and entries; false when the file is shorter than they
// say, has no part, a part over 512 texels or of zero size, a data size that
// is not whole rows of at least the part's width, or an unknown format.
bool ParseTextureAtlas(std::span<const uint8_t> file, AtlasFile* atlas);

// Decodes an atlas into parts (each part's texture created on the device).
// Parts whose texture cannot be created keep a null texture. The picture
// size and the header's format go to size and format when given.
bool DecodeTextureAtlas(std::span<const uint8_t> file, std::vector<TexturePart>* parts,
                        std::pair<int32_t, int32_t>* size, platform::gfx::Format* format);

// While on, part textures get a full mip chain.
void SetAtlasMipmaps(bool on);
bool AtlasMipmaps();

// Creates a part's texture by the texture size rule; the format used (the
// device may only take A4R4G4B4 for A8R8G8B8), or D3DFMT_UNKNOWN.
platform::gfx::Format CreatePartTexture(platform::gfx::Format format, TexturePart& part, uint32_t width,
                                        uint32_t height);

// A 24-bit BMP: size and the offset of its bottom-up rows, checked against
// the file.
struct BmpImage {
    uint32_t width = 0, height = 0;
    uint32_t rowBytes = 0;
    std::span<const uint8_t> rows;  // height rows of rowBytes, bottom row first
};
bool ParseBmp24(std::span<const uint8_t> file, BmpImage* image);
// Decodes a 24-bit BMP into one part of format choice 0 (A8R8G8B8), 1
// (A4R4G4B4) or 2 (A1R5G5B5); the format used goes to format.
bool DecodeBmp24(std::span<const uint8_t> file, int32_t formatChoice, std::vector<TexturePart>* parts,
                 std::pair<int32_t, int32_t>* size, platform::gfx::Format* format);

class CTextureFile : public CDrawObject {
public:
    // BMP format choices.
    static constexpr int32_t kFormatA8R8G8B8 = 0;
    static constexpr int32_t kFormatA4R4G4B4 = 1;
    static constexpr int32_t kFormatA1R5G5B5 = 2;

    CTextureFile() = default;
    ~CTextureFile() override;

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override { return Load(); }
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }

    // A loose file (path below the base directory), loaded now.
    bool Open(std::string_view path);
    // A file of an archive, loaded now.
    bool OpenFromPack(int32_t archive, std::string_view name);
    // A picture file below the base directory (PNG, JPEG, BMP or TGA, told
    // by its content, whatever its name) made into one texture, as the
    // device makes a texture from a file; Open's list of loose-file kinds
    // does not apply. Restored from the file after a device loss.
    bool OpenPicture(std::string_view path);
    // Frees the parts and loads from the path (takes no reference).
    bool Reopen(std::string_view path);
    // Stores the key and clears matching texels of every part.
    bool SetColorKey(uint32_t key);
    virtual bool Load();

    const std::string& Path() const { return path_; }
    int32_t Archive() const { return archive_; }
    uint32_t ColorKey() const { return colorKey_; }
    bool HasColorKey() const { return colorKey_ != 0; }
    bool IsLoaded() const { return !parts_.empty(); }
    const std::vector<TexturePart>& Parts() const { return parts_; }
    int32_t PartCount() const { return static_cast<int32_t>(parts_.size()); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    platform::gfx::Format TextureFormat() const { return format_; }

    int32_t shown = 1;
    int32_t formatChoice = kFormatA8R8G8B8;

private:
    bool LoadLoose();
    bool LoadAtlas(std::span<const uint8_t> file);
    bool LoadPicture();
    bool LoadPictureBytes(std::span<const uint8_t> file);
    void ApplyColorKey();

    std::string path_;
    int32_t archive_ = -1;
    bool pictureFile_ = false;  // opened by OpenPicture
    uint32_t colorKey_ = 0;
    std::vector<TexturePart> parts_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    platform::gfx::Format format_ = platform::gfx::D3DFMT_UNKNOWN;
};
