// The shortcut menu table over arbitrary bytes: loading never reads past the
// input, no sub-menu reference is left that names nothing or loops back, and
// marking every action keeps the masks within their rows.
// fuzz-deps: ui_framework
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/framework/shortcut_menu_data.h"

namespace {

// Depth-first walk of the sub-menu references; a revisit on the path is a loop.
bool Loops(const ShortcutMenuData& data, int32_t index, std::vector<int32_t>& path) {
    for (int32_t on : path) {
        if (on == index) return true;
    }
    const std::vector<ShortcutMenuEntry>* entries = data.SubMenu(index);
    if (!entries) std::abort();  // every kept reference names a sub-menu
    path.push_back(index);
    for (const ShortcutMenuEntry& e : *entries) {
        if (e.isSub && Loops(data, e.id, path)) return true;
    }
    path.pop_back();
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);  // exact size: overreads are caught
    ShortcutMenuData& menu = ShortcutMenuData::Instance();
    menu.Reset();
    menu.Load(text.data(), text.size());
    for (const auto& row : menu.Rows()) {
        for (const ShortcutMenuEntry& e : row) {
            std::vector<int32_t> path;
            if (e.isSub && Loops(menu, e.id, path)) std::abort();
        }
    }
    for (int32_t a = 0; a < ShortcutMenuData::kActionCount; ++a) menu.SetMark(a, 0);
    const size_t rows = menu.Rows().size();
    if (rows < 32 && (menu.rowMask >> rows) != 0) std::abort();
    for (int32_t a = 0; a < ShortcutMenuData::kActionCount; ++a) menu.SetMark(a, -1);
    if (menu.rowMask != 0 || menu.actionMask != 0) std::abort();
    menu.Reset();
    return 0;
}
