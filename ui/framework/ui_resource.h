#pragma once
// The client's image ids over the resource-driven UI: every part of the
// parts manager gets an image id from 4035 up (nine more for the slices of a
// part with a border), its image loaded as a texture from the interface art
// folders. ProvideUiImage, the toolkit's image provider, answers ids below
// 4035 from the UI sprite table and the others from the registered parts.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "ui/framework/pic_box9.h"
#include "ui/toolkit/ui_state.h"

class CTextureFile;

constexpr int32_t kFirstPartImageId = 4035;

class UIFactoryForCli {
public:
    struct ImageEntry {
        std::string part;
        int32_t image = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    static UIFactoryForCli& Instance();

    // The part's id (registering it on first use); -1 for an unknown part or
    // one whose rectangle is all zero.
    int32_t GetImageId(const char* part);
    // The part's slices; a shared empty list for a part without a border.
    const ImageList9& GetImageList9(const char* part);
    // Loads the image's textures (interface folder first for the base one, UI
    // folder first for the drawn one); false when either cannot be opened.
    bool EnsureTexture(int32_t imageIndex);
    bool LookupImage(int32_t id, vanta::ImageRecord* out) const;
    // Reopens every texture (after a skin change); the first image that cannot
    // be reopened ends the reload.
    void ReloadTextures();

    const ImageEntry* FindImage(int32_t id) const;
    // The file of an image in a folder ("<folder>\<name>").
    static std::string ImagePath(const char* folder, const char* name);

    static constexpr const char* kInterfaceFolder = "data\\sprite\\interface";
    static constexpr const char* kUiFolder = "data\\sprite\\interface\\UI";

private:
    // Texture objects live until the process ends (the draw-object list deletes them).
    std::map<uint32_t, CTextureFile*> baseTextures_;
    std::map<uint32_t, CTextureFile*> drawnTextures_;
    std::map<std::string, int32_t> ids_;
    std::map<int32_t, ImageEntry> images_;
    std::map<std::string, ImageList9> lists_;
};

// The toolkit's image provider: non-zero when the id names an image.
int32_t ProvideUiImage(int32_t imageId, vanta::ImageRecord* out);
