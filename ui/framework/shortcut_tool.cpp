#include "ui/framework/shortcut_tool.h"

#include <memory>

namespace {
int32_t g_notices[ShortcutToolNotice::kCount] = {};
std::unique_ptr<ShortcutToolBar> g_toolBar;
}  // namespace

void ShortcutToolNotice::Set(int32_t index, int32_t value) {
    if (index >= 0 && index < kCount) g_notices[index] = value;
}
int32_t ShortcutToolNotice::Get(int32_t index) { return index >= 0 && index < kCount ? g_notices[index] : 0; }

ShortcutToolBar* ShortcutToolBar::GetInstance() { return g_toolBar.get(); }
void ShortcutToolBar::Create() {
    if (!g_toolBar) g_toolBar = std::make_unique<ShortcutToolBar>();
}
void ShortcutToolBar::Destroy() { g_toolBar.reset(); }
