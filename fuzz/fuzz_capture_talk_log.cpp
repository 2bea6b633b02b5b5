// The capture talk log reader over arbitrary bytes: a file that decodes gives
// ids that encode and decode back to themselves.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows/minigame/capture_talk_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto ids = DecodeCaptureTalkLog(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!ids) return 0;
    const auto again = DecodeCaptureTalkLog(EncodeCaptureTalkLog(*ids));
    if (!again || *again != *ids) std::abort();
    return 0;
}
