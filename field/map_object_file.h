#pragma once
// The map object template list (".otl") and placement file (".mod") in the
// three versions the client reads, and their version 3 writers.
//
// Version 3: {u32 count; u32 3}, fixed records, then a string area that the
// records point into by offsets from the first byte of the file. Version 2
// has the same header and longer records. Version 1 starts with the mark
// "ver1.0" (10 bytes) and a count, then variable records with inline
// strings. A file that breaks its own counts, offsets or limits is refused
// whole: the maps are changed only after every record has been read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "field/map_object.h"

using MapObjectTemplateMap = std::map<std::string, MapObjectTemplate>;
using MapObjectMap = std::map<int32_t, CMapObject>;

class CMapObjectLoader {
public:
    static constexpr int32_t kFirstWrittenId = 50000;

    // Version by the rule of both files: 3 when the u32 at byte 4 is 3, 1 for
    // the "ver1.0" mark, 2 when the u32 at byte 4 is 2, else 3.
    static int32_t DetectVersion(const uint8_t* data, size_t size);

    bool ParseTemplates(const uint8_t* data, size_t size, MapObjectTemplateMap& templates) const;
    bool ParsePlacements(const uint8_t* data, size_t size, MapObjectMap& placements) const;

    bool ReadTemplateFile(const std::u16string& path, MapObjectTemplateMap& templates) const;
    bool ReadPlacementFile(const std::u16string& path, MapObjectMap& placements) const;

    // Version 3 images: templates in map order; placements in id order with
    // the ids renumbered from 50000, each template name stored once.
    std::vector<uint8_t> BuildTemplateImage(const MapObjectTemplateMap& templates) const;
    std::vector<uint8_t> BuildPlacementImage(const MapObjectMap& placements) const;
    bool WriteTemplateFile(const std::u16string& path, const MapObjectTemplateMap& templates) const;
    bool WritePlacementFile(const std::u16string& path, const MapObjectMap& placements) const;
};
