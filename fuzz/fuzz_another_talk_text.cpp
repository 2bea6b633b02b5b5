// The another-world talk window's layout of a talk line's text (markup "$R"
// and "$" colour codes) over arbitrary UTF-16 text: at most four rows of at
// most 35 code units, one colour byte a unit.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "windows/minigame/another_talk_wnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int32_t limit = data[0];
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const AnotherTalkRows rows = WrapAnotherTalkText(
        text, limit, [](std::u16string_view row) { return static_cast<int32_t>(row.size()) * 7; });
    for (const std::u16string& row : rows.text) {
        if (row.size() > static_cast<size_t>(kAnotherTalkRowUnits - 1)) std::abort();
    }
    (void)FillAnotherTalkName(text, u"<name>");
    return 0;
}
