// The map name table ("mapname.csv") over arbitrary bytes: names and rows
// read into the field map, then every lookup of the ids that could be in it,
// and the map windows' two flags read from the same text.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/field_map.h"
#include "windows/guide/mini_map_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text is copied so that a read past its end is caught.
    std::vector<char> text(data, data + size);
    CFieldMap& map = CFieldMap::Instance();
    map.ClearMapTables();
    map.LoadMapNames(text.data(), text.size());
    map.LoadMapNameRows(text.data(), text.size());
    for (int32_t id : {0, 10020000, 10020003, -1, 2147483647}) {
        volatile size_t n = map.GetMapName(id).size();
        (void)n;
        // Summed in 64 bits: the ids are whatever the table holds.
        volatile int64_t v = int64_t{map.GetFileAliasId(id)} + map.GetParentMapId(id) + map.FileIdOf(id);
        (void)v;
        for (int32_t column : {4, 10, 1000}) {
            volatile int32_t flag = FindMapNameFlag(text.data(), text.size(), id, column);
            (void)flag;
        }
    }
    return 0;
}
