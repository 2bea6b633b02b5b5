// A remembered emotion order key of the settings file over arbitrary bytes:
// only whole numbers are taken, never more ids than pieces.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social windows_guide windows_war windows_status chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows/status/emotion_wnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const size_t pieces = static_cast<size_t>(std::count(value.begin(), value.end(), ',')) + 1;
    if (ParseEmotionOrderIds(value).size() > pieces) std::abort();
    return 0;
}
