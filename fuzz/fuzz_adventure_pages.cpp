// The adventure talk pages over arbitrary talk lines as the server sends
// them: the first two bytes are the width limit, the rest UTF-16 text cut
// into records at each 0xFFFF unit (the first starts the talk, the others
// append). Pages and lines stay within their sizes.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social windows_guide windows_war windows_status chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_talk_records.h"
#include "windows/minigame/adventure_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t widthLimit = static_cast<int16_t>(data[0] | (data[1] << 8));
    const AdventurePages::Measure measure = [](std::u16string_view text) { return static_cast<int32_t>(text.size()) * 6; };
    AdventurePages pages;
    AdventureTalk record;
    pages.Start(record);
    ForEachTalkRecord(data, size, [&](const std::u16string& text) {
        record.text = text;
        pages.Append(record, widthLimit, measure);
        record.mode = 1;
    });
    if (pages.PageCount() > kAdventurePagesMax) std::abort();
    for (int32_t p = 0; p < pages.PageCount(); ++p) {
        for (const std::u16string& line : pages.Page(p).lines) {
            if (line.size() > kAdventureLineUnits) std::abort();
        }
    }
    while (pages.Advance()) {
        if (pages.Current() < 0 || pages.Current() >= pages.PageCount()) std::abort();
    }
    return 0;
}
