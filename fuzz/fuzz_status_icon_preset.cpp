// A status-icon preset file over arbitrary bytes: a refused file leaves the
// table as it was; a read one holds only priorities 0..100.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/login/status_icon_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<StatusIconEntry> table = BuildStatusIconTable();
    for (StatusIconEntry& e : table) e.priority = -7;
    if (DecodeStatusIconPreset(bytes, table)) {
        for (const StatusIconEntry& e : table) {
            if (e.priority < 0 || e.priority > kStatusIconMaxPriority) std::abort();
        }
    } else {
        for (const StatusIconEntry& e : table) {
            if (e.priority != -7) std::abort();
        }
    }
    std::u16string name;
    if (DecodeStatusIconPresetName(bytes, name) && name.size() > kStatusIconPresetNameMax + 1) std::abort();
    return 0;
}
