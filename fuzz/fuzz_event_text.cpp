// The event windows' texts of the text table over arbitrary UTF-16 text:
// their number conversions are filled, anything else stays text, and the
// result is never longer than asked.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social windows_guide windows_war windows_status chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "windows/minigame/event_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string format;
    for (size_t i = 0; i + 1 < size; i += 2) format.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    for (const size_t chars : {size_t{0}, size_t{5}, size_t{255}}) {
        if (FormatEventText(format, chars, 7, 42).size() > chars) std::abort();
    }
    return 0;
}
