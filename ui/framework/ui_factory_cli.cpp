/*
 * Gives UI parts numeric image ids and turns those ids back into a texture and a source rectangle.
 * GetImageId asks the parts manager for a part, records its rectangle and any border slices, and
 * has the picture file loaded; ProvideUiImage and LookupImage then need the id alone. The maps for
 * ids, entries, slice lists and textures refer to each other and must be emptied together, which
 * Clear does. The parts manager has to be set before a name can be registered.
 */
#include "ui/framework/ui_factory_cli.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ui_manager_globals.h"

namespace {

// Part rectangles are held within this many pixels either way, so that the
// slice sums below stay far from the limits of int32.
constexpr float kPixelLimit = 268435456.0f;  // 2^28
// Ids stay below this so that a part and its nine slices always fit in int32.
constexpr size_t kMaxImageEntries = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - kFirstPartImageId - 16;

// A rectangle value truncated toward zero; NaN gives 0.
int32_t TruncatePixels(float value) {
    // This test comes first because NaN fails both comparisons below, and casting it to an integer
    // is undefined, as it is for values outside int32.
    if (std::isnan(value)) return 0;
    if (value > kPixelLimit) value = kPixelLimit;
    if (value < -kPixelLimit) value = -kPixelLimit;
    return static_cast<int32_t>(value);
}

std::string ArtPath(const char* folder, const char* file) { return std::string(folder) + "\\" + file; }

using Folders = std::initializer_list<const char*>;

// A texture of the file from the first folder it opens from, with the colour
// key set; null when it opens from none.
std::unique_ptr<CTextureFile> OpenFromFirst(Folders folders, const char* file) {
    auto texture = std::make_unique<CTextureFile>();
    texture->SetOwned(false);  // the registry owns it
    for (const char* folder : folders) {
        if (texture->Open(ArtPath(folder, file))) {
            texture->SetColorKey(kPartColorKey);
            return texture;
        }
    }
    return nullptr;
}

// The path of the first folder whose file opens as a texture; empty when none.
std::string FirstOpenablePath(Folders folders, const char* file) {
    for (const char* folder : folders) {
        // A fresh probe for each folder keeps failed attempts away from the textures in use;
        // ReloadMap reopens those once a path is known to open.
        CTextureFile probe;
        probe.SetOwned(false);
        std::string path = ArtPath(folder, file);
        if (probe.Open(path)) return path;
    }
    return {};
}

const ImageList9& EmptyImageList() {
    static const ImageList9 empty;  // no image in any slice, no border, no tiling
    return empty;
}

}  // namespace

UIFactoryForCli& GetUIFactoryForCli() {
    static UIFactoryForCli factory;
    return factory;
}

int32_t UIFactoryForCli::GetImageId(const char* name) {
    if (name == nullptr) return -1;
    // A known name is answered here without asking the parts manager, so a part keeps the id and
    // rectangle of its first registration until Clear.
    if (auto known = ids_.find(name); known != ids_.end()) return known->second;
    const vanta::vntUIPartsManager* manager = vanta::GetUIPartsManager();
    if (manager == nullptr) return -1;
    const vanta::vntUIPartsManager::PartsData parts = manager->GetParts(name);
    if (parts.IsEmpty() || images_.size() > kMaxImageEntries) return -1;

    // The entry count gives the next free id, which works because entries are added without gaps
    // and not removed singly. A plain first part gets 4035; a bordered second one gets 4036 with
    // slices 4037 to 4045, and the next part gets 4046.
    const int32_t id = kFirstPartImageId + static_cast<int32_t>(images_.size());
    const ImageEntry whole{name,
                           parts.image,
                           TruncatePixels(parts.rect[0]),
                           TruncatePixels(parts.rect[1]),
                           TruncatePixels(parts.rect[2]),
                           TruncatePixels(parts.rect[3])};
    ids_[name] = id;
    images_[id] = whole;
    if (parts.hasBorder) RegisterSlices(name, id, whole, parts.border, parts.tiling);
    // Parts on the same image share its textures. The id is returned even if loading fails;
    // LookupImage then reports false for it.
    if (drawnTextures_.find(static_cast<uint32_t>(parts.image)) == drawnTextures_.end()) EnsureTexture(parts.image);
    return id;
}

void UIFactoryForCli::RegisterSlices(const std::string& name, int32_t id, const ImageEntry& whole,
                                     const int16_t border[4], const uint8_t tiling[2]) {
    // The border order is left, top, right, bottom, and each value is read as unsigned, so -1
    // counts as 65535 pixels.
    const int32_t b[4] = {static_cast<uint16_t>(border[0]), static_cast<uint16_t>(border[1]),
                          static_cast<uint16_t>(border[2]), static_cast<uint16_t>(border[3])};
    // Starts and sizes of the three columns, then of the three rows. With x 100, width 50 and side
    // borders of 10 and 8, the columns start at 100, 110 and 142 and are 10, 32 and 8 wide.
    const int32_t xs[3] = {whole.x, whole.x + b[0], whole.x + whole.width - b[2]};
    const int32_t ws[3] = {b[0], whole.width - b[0] - b[2], b[2]};
    const int32_t ys[3] = {whole.y, whole.y + b[1], whole.y + whole.height - b[3]};
    const int32_t hs[3] = {b[1], whole.height - b[1] - b[3], b[3]};
    ImageList9 list;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            // Slices count row by row from the top left, so the middle one is slice 4 and has id +
            // 5.
            const int32_t slice = 3 * row + column;
            images_[id + 1 + slice] = ImageEntry{name, whole.image, xs[column], ys[row], ws[column], hs[row]};
            list.imageIds[static_cast<size_t>(slice)] = id + 1 + slice;
        }
    }
    for (size_t i = 0; i < 4; ++i) list.border[i] = static_cast<uint16_t>(b[i]);
    list.tiling = {tiling[0], tiling[1]};
    lists_[name] = list;
}

const ImageList9& UIFactoryForCli::GetImageList9(const char* name) {
    // Registers the part if needed, which fills lists_, and turns away a null name before it
    // reaches the map lookup.
    if (GetImageId(name) < 0) return EmptyImageList();
    auto list = lists_.find(name);
    return list != lists_.end() ? list->second : EmptyImageList();
}

bool UIFactoryForCli::EnsureTexture(int32_t image) {
    const vanta::vntUIPartsManager* manager = vanta::GetUIPartsManager();
    const char* file = manager != nullptr ? manager->GetImageName(image) : nullptr;
    if (file == nullptr) return false;
    const auto key = static_cast<uint32_t>(image);
    if (baseTextures_.find(key) != baseTextures_.end()) return true;
    std::unique_ptr<CTextureFile> base = OpenFromFirst({kInterfaceArtFolder, kUiArtFolder}, file);
    std::unique_ptr<CTextureFile> drawn = OpenFromFirst({kUiArtFolder, kInterfaceArtFolder}, file);
    // Both textures are stored or neither, so finding the base one above is enough to know that
    // both exist.
    if (!base || !drawn) return false;
    baseTextures_[key] = std::move(base);
    drawnTextures_[key] = std::move(drawn);
    return true;
}

// Writes through out before any check, so out must not be null.
bool UIFactoryForCli::LookupImage(int32_t id, vanta::ImageRecord* out) const {
    *out = vanta::ImageRecord{};
    const ImageEntry* entry = FindEntry(id);
    CTextureFile* texture = entry != nullptr ? DrawnTexture(entry->image) : nullptr;
    if (texture == nullptr) return false;
    *out = vanta::ImageRecord{texture,
                              vanta::Rect{entry->x, entry->y, entry->x + entry->width, entry->y + entry->height},
                              entry->width, entry->height};
    return true;
}

bool UIFactoryForCli::ReloadMap(TextureMap& textures) {
    const vanta::vntUIPartsManager* manager = vanta::GetUIPartsManager();
    for (auto& [image, texture] : textures) {
        const char* file = manager != nullptr ? manager->GetImageName(static_cast<int32_t>(image)) : nullptr;
        if (file == nullptr) return false;
        const std::string path = FirstOpenablePath({kUiArtFolder, kInterfaceArtFolder}, file);
        // Reopen works on the existing object, so texture pointers already handed out by
        // LookupImage still point at it.
        if (path.empty() || !texture->Reopen(path)) return false;
        texture->SetColorKey(kPartColorKey);
    }
    return true;
}

void UIFactoryForCli::ReloadTextures() {
    if (ReloadMap(baseTextures_)) ReloadMap(drawnTextures_);
}

// Texture and entry pointers handed out earlier dangle after this, and numbering starts again at
// 4035.
void UIFactoryForCli::Clear() {
    ids_.clear();
    images_.clear();
    lists_.clear();
    drawnTextures_.clear();
    baseTextures_.clear();
}

const UIFactoryForCli::ImageEntry* UIFactoryForCli::FindEntry(int32_t id) const {
    auto entry = images_.find(id);
    return entry != images_.end() ? &entry->second : nullptr;
}

CTextureFile* UIFactoryForCli::BaseTexture(int32_t image) const {
    auto texture = baseTextures_.find(static_cast<uint32_t>(image));
    return texture != baseTextures_.end() ? texture->second.get() : nullptr;
}

CTextureFile* UIFactoryForCli::DrawnTexture(int32_t image) const {
    auto texture = drawnTextures_.find(static_cast<uint32_t>(image));
    return texture != drawnTextures_.end() ? texture->second.get() : nullptr;
}

int32_t ProvideUiImage(int32_t imageId, vanta::ImageRecord* out) {
    if (imageId < kFirstPartImageId) return vanta::LookupUiSpriteImage(imageId, out);
    return GetUIFactoryForCli().LookupImage(imageId, out) ? 1 : 0;
}
