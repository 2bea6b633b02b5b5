// A monster note file over arbitrary bytes: the text read from it, and the
// bytes it would be saved as read back to the same text.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social> $<TARGET_NAME_IF_EXISTS:windows_guide>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "windows/guide/monster_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are copied so that a read past their end is caught.
    const std::vector<char> bytes(data, data + size);
    const std::u16string text = ParseMonsterNote(std::string_view(bytes.data(), bytes.size()));
    if (text.size() > kMonsterNoteChars) std::abort();
    if (ParseMonsterNote(MonsterNoteBytes(text)) != text) std::abort();
    return 0;
}
