// The war windows' real conversion over arbitrary UTF-16 text: the first
// eight bytes are the value (any double, NaN and infinities too), the rest
// the text; the result is never longer than asked.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social windows_guide windows_war windows_status chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "windows/war/war_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double)) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    std::u16string text;
    for (size_t i = sizeof value; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    for (const size_t chars : {size_t{3}, size_t{255}}) {
        if (FillRealArgument(text, value, chars).size() > chars) std::abort();
    }
    return 0;
}
