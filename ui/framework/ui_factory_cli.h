#pragma once
// The client's registry of part images. Every part of the parts manager that
// is asked for gets an image id from 4035 up (ten ids when it has a
// nine-slice border: its own and one per slice), and the picture file of its
// image is loaded as two textures, one preferring the interface folder and
// one preferring the UI folder; the second is the one drawn. Ids below 4035
// are UI sprites. ProvideUiImage, the toolkit's image provider, resolves both
// kinds.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/framework/pic_box9.h"
#include "ui/toolkit/ui_state.h"

class CTextureFile;

// The first image id of the part registry; smaller ids are UI sprites.
inline constexpr int32_t kFirstPartImageId = 4035;
// Colour made transparent in every part texture (opaque magenta).
inline constexpr uint32_t kPartColorKey = 0xFFFF00FF;
inline constexpr char kInterfaceArtFolder[] = "data\\sprite\\interface";
inline constexpr char kUiArtFolder[] = "data\\sprite\\interface\\UI";

class UIFactoryForCli {
public:
    // One registered id: the part, its image and the source rectangle on it.
    struct ImageEntry {
        std::string name;
        int32_t image = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    UIFactoryForCli() = default;
    UIFactoryForCli(const UIFactoryForCli&) = delete;
    UIFactoryForCli& operator=(const UIFactoryForCli&) = delete;

    // The part's image id, registering it (and its slices) on first request;
    // -1 for a null or unknown name or a part whose rectangle is all zero
    // (nothing is recorded then, so a later call tries again).
    int32_t GetImageId(const char* name);
    // The nine slices of a part with a border; a shared all-zero list for
    // any other name.
    const ImageList9& GetImageList9(const char* name);
    // Loads the image's two textures unless they exist; false when the parts
    // manager has no such image or its file opens from neither folder.
    bool EnsureTexture(int32_t image);
    // The drawn texture and source rectangle of a registered id; false (and a
    // null texture) when the id is unknown or its image has no texture.
    bool LookupImage(int32_t id, vanta::ImageRecord* out) const;
    // Opens every texture again (after a skin change): base textures first,
    // then drawn ones, by ascending image; stops at the first image that is
    // unknown or opens from neither folder, leaving it and the later ones as
    // they were.
    void ReloadTextures();
    // Forgets every id, slice list and texture: the registry read them from
    // a parts manager that is gone, whose image numbers a new one reuses.
    void Clear();

    const ImageEntry* FindEntry(int32_t id) const;
    CTextureFile* BaseTexture(int32_t image) const;
    CTextureFile* DrawnTexture(int32_t image) const;
    size_t ImageCount() const { return images_.size(); }

private:
    using TextureMap = std::map<uint32_t, std::unique_ptr<CTextureFile>>;

    void RegisterSlices(const std::string& name, int32_t id, const ImageEntry& whole, const int16_t border[4],
                        const uint8_t tiling[2]);
    static bool ReloadMap(TextureMap& textures);

    TextureMap baseTextures_;
    TextureMap drawnTextures_;
    std::map<std::string, int32_t> ids_;
    std::map<int32_t, ImageEntry> images_;
    std::map<std::string, ImageList9> lists_;
};

// The client's one registry.
UIFactoryForCli& GetUIFactoryForCli();

// The toolkit's image provider: ids below 4035 from the UI sprite table,
// others from the part registry. Nonzero when found.
int32_t ProvideUiImage(int32_t imageId, vanta::ImageRecord* out);
