// Environment-effect files (".eef") fed arbitrary bytes: the placements are
// parsed and the placed list built from them.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/env_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are copied so that a read past their end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    CEnvEffectManager manager;
    manager.Parse(bytes.data(), bytes.size());
    manager.BuildPlacedList();
    volatile size_t sum = 0;
    for (const PlacedEnvEffect& placed : manager.Placed()) sum = sum + placed.record.name.size() + placed.record.column;
    return 0;
}
