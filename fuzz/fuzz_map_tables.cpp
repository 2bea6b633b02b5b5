// The per-map tables ("aftermapambient.csv", "it_maptype.csv",
// "usescrbump.csv") over arbitrary bytes, each read from the same text, then
// their lookups.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/map_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text is copied so that a read past its end is caught.
    const std::vector<char> text(data, data + size);
    CMapTables tables;
    tables.LoadAfterMapAmbient(text.data(), text.size());
    tables.LoadMapTypes(text.data(), text.size());
    tables.LoadScreenBumpTable(text.data(), text.size());
    ScreenBumpRow row;
    for (int32_t id : {0, 10010000, 60010005, -1, 2147483647}) {
        for (int8_t index : {0, 5, 7, 8, 100, -1}) {
            volatile size_t n = tables.FindMapTypePicture(id, index).value_or(std::string()).size();
            (void)n;
        }
        volatile bool found = tables.FindScreenBumpRow(id, &row);
        (void)found;
    }
    return 0;
}
