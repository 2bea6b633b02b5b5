// Macro set files over arbitrary bytes: a document that reads is written
// again and reads back to the same lines, shortcuts and name; lines are
// never longer than 48 characters. A named set is then listed from its file
// and selected, which applies it: the macro lines and the shortcut slots are
// those its texts stand for.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input_file.h"
#include "fuzz/fuzz_shortcut_names.h"
#include "ui/framework/shortcut_slots.h"
#include "windows/social/macro_mng.h"

namespace {

// Lists the set from its file, selects it and checks what was applied.
void ApplySet(const uint8_t* data, size_t size, const MacroDocument& document) {
    static fuzz_files::Folder folder("macro_file");
    CMacroMng& macros = CMacroMng::Instance();
    macros.Clear();
    macros.configFolder = folder.path.string();
    fuzz_files::WriteInput(folder.path / "MACRO00.xml", data, size);
    if (!macros.ScanMacroFiles()) {
        if (!document.name.empty()) std::abort();
        return;
    }
    if (!macros.SelectSet(0)) std::abort();
    for (int32_t i = 0; i < MacroDocument::kLines; ++i) {
        if (macros.Line(i) != document.lines[static_cast<size_t>(i)]) std::abort();
    }
    const ShortcutSlotData& slots = ShortcutSlotData::Instance();
    for (int32_t i = 0; i < MacroDocument::kShortcuts; ++i) {
        ShortcutEntry entry;
        slots.GetOnPage(i / 12, i % 12, true, &entry);
        const std::u16string& text = document.shortcuts[static_cast<size_t>(i)];
        const ShortcutEntry expected = text.empty() ? ShortcutEntry{} : ParseShortcutCommandText(text);
        if (!(entry == expected)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_shortcuts::LoadNames(), true);
    (void)ready;
    MacroDocument document;
    if (!ReadMacroDocument(std::string_view(reinterpret_cast<const char*>(data), size), &document)) return 0;
    for (const std::u16string& line : document.lines) {
        if (line.size() > 48) std::abort();
    }
    MacroDocument again;
    if (!ReadMacroDocument(WriteMacroDocument(document), &again)) std::abort();
    if (again.lines != document.lines || again.shortcuts != document.shortcuts) std::abort();
    ApplySet(data, size, document);
    return 0;
}
