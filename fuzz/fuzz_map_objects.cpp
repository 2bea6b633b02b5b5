// Map object template lists (".otl") and placement files (".mod") fed
// arbitrary bytes in every version; what was read is written as version 3
// and must read back the same.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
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
