// The monster stamp book's table ("stamp.csv") over arbitrary bytes: every
// value the book looks up read from it, then a card built from it.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "windows/guide/collect_stamp_wnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text is copied so that a read past its end is caught.
    std::vector<char> text(data, data + size);
    const StampCsv table = StampCsv::Parse(std::string_view(text.data(), text.size()));
    for (int32_t card : {0, 1, -1}) {
        for (int32_t key : {0, 9, 109, 1000, 1010, 3000, -5}) {
            volatile int64_t v = int64_t{table.Value(card, key, 2)} + table.Value(card, key, 3);
            (void)v;
        }
    }
    MonsterStampCards cards;
    const uint16_t masks[11] = {0xFF, 0x3FF, 0x1, 0, 0xFFFF, 0x3FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF};
    cards.SetCardData(0, masks, 11, table);
    volatile int32_t added = cards.AddStamp(0, 2, 1, table).rowDone ? 1 : 0;
    (void)added;
    return 0;
}
