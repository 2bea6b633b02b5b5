// Ring emblem files over arbitrary bytes: the header check reads within the
// bytes it is given, and a file it accepts as an emblem starts with the PNG
// signature and names a 24 x 24 picture.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "windows/social/ring_emblem_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EmblemHeader header;
    const bool parsed = ParseEmblemHeader({data, size}, &header);
    if (!IsEmblemFile({data, size})) return 0;
    if (!parsed || header.width != 24 || header.height != 24 || size < 24) std::abort();
    if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) std::abort();
    return 0;
}
