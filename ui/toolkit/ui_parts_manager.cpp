/*
 * Loads a parts document into an image list and a map of named parts, and answers lookups on both.
 * LoadFile decodes the file and hands its root to Parse, which clears the old content, checks the
 * header and then reads the images before the parts. Images are known by their position in the
 * list, parts by their name.
 */
#include "ui/toolkit/ui_parts_manager.h"

#include "core/memory/byte_buffer.h"
#include "core/vra/vra.h"
#include "ui/toolkit/vra_read.h"

namespace vanta {
namespace {

// The root's child of the name when it is a document node.
const vntVRANode* Section(const vntVRANode* root, const char* name) { return AsVRANode(root->FindChild(name)); }

}  // namespace

bool vntUIPartsManager::LoadFile(const char* path) {
    vntBuffer file;
    if (!LoadVraFile(path, file)) return false;
    vntVRA document;
    if (!document.ReadVraDocument(path, file.Storage(), file.Size())) return false;
    return Parse(AsVRANode(document.Root()));
}

bool vntUIPartsManager::Parse(vntVRANode* root) {
    Clear();
    if (root == nullptr) return false;
    const vntVRANode* header = Section(root, "header");
    const vntVRAValue* version = header != nullptr ? header->FindValue("version", kVraInt16) : nullptr;
    // The version only has to be present with at least two values; the numbers themselves are not
    // compared with anything.
    if (version == nullptr || version->Count() < 2) return false;
    const vntVRANode* images = Section(root, "image_list");
    if (images == nullptr || !ParseImages(images)) return false;
    const vntVRANode* parts = Section(root, "parts_list");
    return parts != nullptr && ParseParts(parts);
}

bool vntUIPartsManager::ParseImages(const vntVRANode* list) {
    return ForEachVraChild(*list, "image", [this](const vntVRANode& item) {
        const char* name = VraNodeName(item);
        // An unnamed image is skipped without failing the document and takes no index, so the next
        // named one gets the number it would have had.
        if (name == nullptr) return true;
        vntString stored(name);
        // The stored name is the document's name, a dot and the suffix, and FindImage has to be
        // asked for that full form.
        return stored.Append(".") && stored.Append(kUIImageNameSuffix) && AddImage(stored.Text()) != -1;
    });
}

bool vntUIPartsManager::ParseParts(const vntVRANode* list) {
    return ForEachVraChild(*list, "parts", [this](const vntVRANode& item) {
        const char* name = VraNodeName(item);
        PartsData data;
        int16_t rect[4];
        // A part without a name could never be asked for.
        if (name == nullptr || name[0] == 0 || !ReadVraElements(item, "image", kVraInt32, &data.image, 1) ||
            !ReadVraElements(item, "rect", kVraInt16, rect, 4))
            return true;
        // A float holds any 16-bit integer exactly, so the conversion loses nothing.
        for (int i = 0; i < 4; ++i) data.rect[i] = static_cast<float>(rect[i]);
        // Border and tiling are optional: when a read fails the part is still stored, and
        // hasBorder stays 0 unless the border read succeeds.
        if (ReadVraElements(item, "border", kVraInt16, data.border, 4)) data.hasBorder = 1;
        int8_t tiling[2];
        if (ReadVraElements(item, "tiling", kVraInt8, tiling, 2)) {
            // The cast keeps the bits of a negative value, so -1 is stored as 255.
            data.tiling[0] = static_cast<uint8_t>(tiling[0]);
            data.tiling[1] = static_cast<uint8_t>(tiling[1]);
        }
        return SetParts(name, data);
    });
}

void vntUIPartsManager::Clear() {
    images_.Reserve(0);
    parts_.RemoveAll();
}

int32_t vntUIPartsManager::AddImage(const char* name) {
    if (name == nullptr) return -1;
    const int32_t found = FindImage(name);
    // A repeated name gets its first index back, so the list holds no duplicates and indices
    // handed out earlier stay valid as it grows.
    if (found >= 0) return found;
    if (!images_.Append(vntString(name))) return -1;
    // The new entry is the last one: the third distinct name brings the count to 3 and gets index
    // 2.
    return static_cast<int32_t>(images_.Count() - 1);
}

uint32_t vntUIPartsManager::GetImageCount() const { return images_.Count(); }

int32_t vntUIPartsManager::FindImage(const char* name) const {
    if (name == nullptr) return -1;
    for (uint32_t i = 0; i < images_.Count(); ++i)
        if (NameEquals(images_[i], name)) return static_cast<int32_t>(i);
    return -1;
}

const char* vntUIPartsManager::GetImageName(int32_t index) const {
    // The sign is tested first, so the cast to unsigned only sees values from 0 up.
    if (index < 0 || static_cast<uint32_t>(index) >= images_.Count()) return nullptr;
    return images_[static_cast<uint32_t>(index)].Text();
}

uint32_t vntUIPartsManager::GetPartsCount() const { return parts_.Count(); }

vntUIPartsManager::PartsData vntUIPartsManager::GetParts(const char* name) const {
    const auto entry = parts_.Find(name);
    // A miss gives the all-zero part, for which IsEmpty() is true; a stored part with an all-zero
    // rectangle looks the same to that test.
    return entry ? entry.node->value : PartsData{};
}

bool vntUIPartsManager::SetParts(const char* name, const PartsData& data) {
    if (name == nullptr) return false;
    return static_cast<bool>(parts_.Insert(name, data));
}

}  // namespace vanta
