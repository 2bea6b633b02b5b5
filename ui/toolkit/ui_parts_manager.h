#pragma once
// vanta::vntUIPartsManager: the interface art's image list and its named
// parts. A parts document lists the images ("image_list"), then names
// rectangles on them ("parts_list"), each optionally with a nine-slice
// border and tiling flags. Texture loading is its users' business.
#include <cstdint>

#include "core/memory/array.h"
#include "core/memory/map.h"
#include "core/memory/tstring.h"
#include "core/vra/vra_node.h"

namespace vanta {

// Text the manager puts after each image name and a dot; nothing sets it, so
// every stored name ends in ".".
inline constexpr char kUIImageNameSuffix[] = "";

class vntUIPartsManager {
public:
    struct PartsData {
        int32_t image = 0;
        float rect[4] = {};     // x, y, width, height in image pixels
        int16_t border[4] = {};  // left, top, right, bottom
        uint8_t tiling[2] = {};  // horizontal edges, vertical edges
        uint8_t hasBorder = 0;

        // A part whose rectangle is all zero stands for no part.
        bool IsEmpty() const { return rect[0] == 0.0f && rect[1] == 0.0f && rect[2] == 0.0f && rect[3] == 0.0f; }
    };

    vntUIPartsManager() = default;
    vntUIPartsManager(const vntUIPartsManager&) = delete;
    vntUIPartsManager& operator=(const vntUIPartsManager&) = delete;
    virtual ~vntUIPartsManager() = default;

    // Reads a parts document through the file loader (text form for ".vra",
    // else binary) and parses it.
    virtual bool LoadFile(const char* path);
    // Replaces the content with the document under root. The manager is
    // emptied first, so a document refused half-way leaves what was stored
    // before the fault.
    virtual bool Parse(vntVRANode* root);
    virtual void Clear();
    // The image's index (an existing name keeps its index); -1 for a null
    // name or when the list cannot grow.
    virtual int32_t AddImage(const char* name);
    virtual uint32_t GetImageCount() const;
    virtual int32_t FindImage(const char* name) const;
    // Null for an index outside the list.
    virtual const char* GetImageName(int32_t index) const;
    virtual uint32_t GetPartsCount() const;
    // A copy of the part; all zero for a null or unknown name.
    virtual PartsData GetParts(const char* name) const;
    // Stores or overwrites the part; false for a null or empty name or when
    // memory runs out.
    virtual bool SetParts(const char* name, const PartsData& data);

private:
    bool ParseImages(const vntVRANode* list);
    bool ParseParts(const vntVRANode* list);

    vntTArray<vntString> images_;
    vntTMap<vntString, PartsData> parts_;
};

}  // namespace vanta
