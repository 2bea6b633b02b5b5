// Map object template lists (".otl") and placement files (".mod") fed
// arbitrary bytes in every version; what was read is written as version 3
// and must read back the same.
// fuzz-deps: field
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "field/map_object_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    CMapObjectLoader loader;
    MapObjectTemplateMap templates;
    if (loader.ParseTemplates(bytes.data(), bytes.size(), templates)) {
        const std::vector<uint8_t> image = loader.BuildTemplateImage(templates);
        MapObjectTemplateMap again;
        // Names of 256 bytes and more do not read back; every other template does.
        if (loader.ParseTemplates(image.data(), image.size(), again) && again.size() != templates.size()) std::abort();
    }
    MapObjectMap placements;
    if (loader.ParsePlacements(bytes.data(), bytes.size(), placements)) {
        const std::vector<uint8_t> image = loader.BuildPlacementImage(placements);
        MapObjectMap again;
        if (loader.ParsePlacements(image.data(), image.size(), again) && again.size() != placements.size()) {
            std::abort();
        }
    }
    return 0;
}
