// The map environment file (".ese") over arbitrary bytes: the chunk list,
// then the reading of every chunk the record applies (ambient sounds, fog,
// scene-script and weather names, sky flag and sky record).
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/map_env_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are copied so that a read past their end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    EseChunkList list;
    list.Parse(bytes);
    const MapEnvContent content = ReadMapEnvContent(list);
    volatile size_t n = content.ambient.size() + content.sceneScripts.size() + content.weather.size() +
                        content.sky.dome.size() + content.glareTable.size();
    (void)n;
    return 0;
}
