// The detail-level table ("lod.csv") over arbitrary bytes: only levels 1
// and 2 take a distance, and the text is read no further than its end.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "chara/chara_load_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> text(data, data + size);  // exact size: overreads are caught
    CCharaLoadParser::LodDistance(1) = 5000.0f;
    CCharaLoadParser::LodDistance(2) = 10000.0f;
    CCharaLoadParser::ParseLodTable(std::string_view(text.data(), text.size()));
    return 0;
}
