// A saved title favourite file over arbitrary bytes: at most 1000 words a
// line, and what was read writes back to a file that reads the same.
// fuzz-deps: -Wl,--start-group windows_status session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/status/chara_title_favorites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<TitleBits> sets = ParseTitleFavorites(bytes, 3);
    if (sets.size() != 3) std::abort();
    for (const TitleBits& set : sets) {
        if (set.size() > static_cast<size_t>(kTitleMaxWordIndex) + 1) std::abort();
    }
    if (ParseTitleFavorites(FormatTitleFavorites(sets), 3) != sets) std::abort();
    return 0;
}
