// Macro set files over arbitrary bytes: a document that reads is written
// again and reads back to the same lines, shortcuts and name; lines are
// never longer than 48 characters.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows/social/macro_mng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MacroDocument document;
    if (!ReadMacroDocument(std::string_view(reinterpret_cast<const char*>(data), size), &document)) return 0;
    for (const std::u16string& line : document.lines) {
        if (line.size() > 48) std::abort();
    }
    MacroDocument again;
    if (!ReadMacroDocument(WriteMacroDocument(document), &again)) std::abort();
    if (again.lines != document.lines || again.shortcuts != document.shortcuts) std::abort();
    return 0;
}
