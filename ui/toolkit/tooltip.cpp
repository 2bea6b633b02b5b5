#include "ui/toolkit/tooltip.h"

#include <map>

namespace {
ToolTipTextCallback g_textCallback = nullptr;
std::map<int32_t, vanta::ToolRect> g_toolRects;
CCtrl_SndSE* g_soundControl = nullptr;
}  // namespace

void SetToolTipTextCallback(ToolTipTextCallback callback) { g_textCallback = callback; }
ToolTipTextCallback GetToolTipTextCallback() { return g_textCallback; }

namespace vanta {

void CToolTip::SetToolRect(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_toolRects[id] = ToolRect{left, top, right, bottom};
}

ToolRect CToolTip::GetToolRect(int32_t id) {
    auto it = g_toolRects.find(id);
    return it == g_toolRects.end() ? ToolRect{} : it->second;
}

}  // namespace vanta

void SetToolkitSoundControl(CCtrl_SndSE* control) { g_soundControl = control; }
CCtrl_SndSE* GetToolkitSoundControl() { return g_soundControl; }
