/*
 * Hands out image ids for named UI parts and answers the toolkit's lookups of those ids.
 * GetImageId registers a part on first use: it stores the rectangle, cuts nine slices when there
 * is a border and has EnsureTexture load the image. LookupImage then goes from id to rectangle and
 * from there to the texture, while ProvideUiImage sends lower ids to the sprite table. Lookups
 * read what registration stored, so a part has to pass through GetImageId or GetImageList9 before
 * its id can be drawn.
 */
#include "ui/framework/ui_resource.h"

#include "core/ui/ui_sprite.h"
#include "engine3d/texture_file.h"
#include "ui/framework/ui_managers.h"

namespace {

constexpr uint32_t kMagentaKey = 0xFFFF00FF;

const char* ImageNameOf(int32_t index) {
    const UIPartsManagerForCli* parts = UIPartsManagerForCli::GetInstance();
    return parts ? parts->GetImageName(index) : nullptr;
}

// Opens the file from the first folder, else from the second.
bool OpenFromEither(CTextureFile& texture, const char* name, const char* first, const char* second) {
    return texture.Open(UIFactoryForCli::ImagePath(first, name)) ||
           texture.Open(UIFactoryForCli::ImagePath(second, name));
}

bool ReopenFromEither(CTextureFile& texture, const char* name) {
    return texture.Reopen(UIFactoryForCli::ImagePath(UIFactoryForCli::kUiFolder, name)) ||
           texture.Reopen(UIFactoryForCli::ImagePath(UIFactoryForCli::kInterfaceFolder, name));
}

}  // namespace

UIFactoryForCli& UIFactoryForCli::Instance() {
    static UIFactoryForCli* factory = new UIFactoryForCli;  // its textures outlive every window
    return *factory;
}

std::string UIFactoryForCli::ImagePath(const char* folder, const char* name) {
    return std::string(folder) + "\\" + name;
}

int32_t UIFactoryForCli::GetImageId(const char* part) {
    if (!part) return -1;
    if (auto it = ids_.find(part); it != ids_.end()) return it->second;
    const UIPartsManagerForCli* manager = UIPartsManagerForCli::GetInstance();
    if (!manager) return -1;
    const vanta::vntUIPartsManager::PartsData parts = manager->GetParts(part);
    if (parts.IsEmpty()) return -1;
    // Slices are entries of images_ too, so the size gives the next free id: a first part with a
    // border takes 4035 and its slices 4036 to 4044, and the next part gets 4045.
    const int32_t id = kFirstPartImageId + static_cast<int32_t>(images_.size());
    const auto x = static_cast<int32_t>(parts.rect[0]), y = static_cast<int32_t>(parts.rect[1]);
    const auto w = static_cast<int32_t>(parts.rect[2]), h = static_cast<int32_t>(parts.rect[3]);
    ids_[part] = id;
    images_[id] = ImageEntry{part, parts.image, x, y, w, h};
    if (parts.hasBorder) {
        const auto b0 = static_cast<uint16_t>(parts.border[0]), b1 = static_cast<uint16_t>(parts.border[1]);
        const auto b2 = static_cast<uint16_t>(parts.border[2]), b3 = static_cast<uint16_t>(parts.border[3]);
        // Borders run left, top, right, bottom. With x 10, w 100, b0 8 and b2 12 the columns start
        // at 10, 18 and 98 and are 8, 80 and 12 wide.
        const int32_t xs[3] = {x, x + b0, x + w - b2}, ws[3] = {b0, w - b0 - b2, b2};
        const int32_t ys[3] = {y, y + b1, y + h - b3}, hs[3] = {b1, h - b1 - b3, b3};
        ImageList9 list;
        for (int32_t r = 0; r < 3; ++r) {
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t slice = id + 1 + 3 * r + c;
                images_[slice] = ImageEntry{part, parts.image, xs[c], ys[r], ws[c], hs[r]};
                list.imageIds[static_cast<size_t>(3 * r + c)] = slice;
            }
        }
        list.border = {b0, b1, b2, b3};
        list.tiling = {parts.tiling[0], parts.tiling[1]};
        lists_[part] = list;
    }
    // A failed load leaves the part registered, and later calls return its id from ids_ without
    // trying again; LookupImage answers false while the texture is absent.
    if (!drawnTextures_.count(static_cast<uint32_t>(parts.image))) EnsureTexture(parts.image);
    return id;
}

const ImageList9& UIFactoryForCli::GetImageList9(const char* part) {
    static const ImageList9 kEmpty = [] {
        ImageList9 list;
        list.imageIds.fill(0);
        return list;
    }();
    // This call comes first because it fills lists_ for a new part and turns a null name away
    // before find would build a string from it.
    if (GetImageId(part) < 0) return kEmpty;
    auto it = lists_.find(part);
    return it == lists_.end() ? kEmpty : it->second;
}

bool UIFactoryForCli::EnsureTexture(int32_t index) {
    const char* file = ImageNameOf(index);
    if (!file) return false;
    const auto key = static_cast<uint32_t>(index);
    if (baseTextures_.count(key)) return true;
    auto* base = new CTextureFile;
    auto* drawn = new CTextureFile;
    // Both must open, or both objects are released and neither map gets an entry; that is why
    // checking baseTextures_ alone is enough above.
    if (!OpenFromEither(*base, file, kInterfaceFolder, kUiFolder) || !OpenFromEither(*drawn, file, kUiFolder, kInterfaceFolder)) {
        base->Release();
        drawn->Release();
        return false;
    }
    base->SetColorKey(kMagentaKey);
    drawn->SetColorKey(kMagentaKey);
    baseTextures_[key] = base;
    drawnTextures_[key] = drawn;
    return true;
}

const UIFactoryForCli::ImageEntry* UIFactoryForCli::FindImage(int32_t id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

bool UIFactoryForCli::LookupImage(int32_t id, vanta::ImageRecord* out) const {
    if (!out) return false;
    const ImageEntry* entry = FindImage(id);
    // The drawn map's end stands for an unknown id as well as for an image without a texture, so
    // one test covers both.
    auto texture = entry ? drawnTextures_.find(static_cast<uint32_t>(entry->image)) : drawnTextures_.end();
    if (texture == drawnTextures_.end()) {
        out->texture = nullptr;
        return false;
    }
    out->texture = texture->second;
    out->source = platform::Rect{entry->x, entry->y, entry->x + entry->width, entry->y + entry->height};
    out->width = entry->width;
    out->height = entry->height;
    return true;
}

void UIFactoryForCli::ReloadTextures() {
    for (auto* textures : {&baseTextures_, &drawnTextures_}) {
        for (auto& [index, texture] : *textures) {
            const char* file = ImageNameOf(static_cast<int32_t>(index));
            // The return leaves both loops, so a failure among the base textures leaves the drawn
            // ones as they were.
            if (!file || !ReopenFromEither(*texture, file)) return;
            texture->SetColorKey(kMagentaKey);
        }
    }
}

int32_t ProvideUiImage(int32_t imageId, vanta::ImageRecord* out) {
    if (!out) return 0;
    if (imageId < kFirstPartImageId) {
        UiSprite sprite{};
        const int32_t found = LookupUiSprite(imageId, sprite);
        out->texture = sprite.texture;
        out->source = platform::Rect{sprite.source.left, sprite.source.top, sprite.source.right, sprite.source.bottom};
        out->width = sprite.width;
        out->height = sprite.height;
        // The record is filled whatever the lookup answered; success needs both a table hit and a
        // texture.
        return found && sprite.texture ? 1 : 0;
    }
    return UIFactoryForCli::Instance().LookupImage(imageId, out) ? 1 : 0;
}
