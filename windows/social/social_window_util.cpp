/*
 * Gives the social windows shared helpers for moving controls, fetching texts, writing system
 * lines and loading frame images. Most are thin wrappers that fix the flags or arguments, so
 * callers behave alike. CEnterReportEdit instead redirects Enter to its parent window as a command
 * message.
 */
#include "windows/social/social_window_util.h"

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_window.h"

namespace social {

namespace {
}

int32_t CEnterReportEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key != platform::VK_RETURN || parent == nullptr) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    int64_t result = 0;
    // The id is joined to the flag, so an edit with id 5 sends 0x1000005. The base edit does not
    // see this Enter.
    parent->OnMessage(platform::WM_COMMAND, kEditKeyFlag | static_cast<uint32_t>(id), key, &result);
    return 1;
}

void MoveCtrl(vanta::CCtrlBase& ctrl, const vanta::Rect& rect) {
    ctrl.SetWindowPos(0, rect.left, rect.top, rect.Width(), rect.Height(), vanta::kPlaceOnly);
}

void MoveWindowTo(vanta::CCtrlBase& window, int32_t x, int32_t y) {
    window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void PlaceEditBar(vanta::CEdit& edit, const vanta::Rect& rect) {
    constexpr int32_t kEditBarSkin = 97;
    vanta::CScrollBar* bar = edit.GetScrollBar();
    if (!bar) return;
    MoveCtrl(*bar, rect);
    bar->SetImages(kEditBarSkin);
    bar->SetPos(0);
}

vanta::FrameImageSet* LineAreaFrameSet() {
    // One set shared by all callers and refilled on each call; the pointer stays valid, but its
    // contents are rewritten.
    static vanta::FrameImageSet set;
    for (int32_t i = 0; i < 9; ++i) {
        // Cleared first, so no image from an earlier call lingers.
        set.images[i] = vanta::ImageRecord{};
        vanta::GetImage(76 + i, &set.images[i]);
    }
    return &set;
}

int32_t DesktopBottom() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop ? desktop->rect.bottom : 768;
}

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

void SystemLine(const std::u16string& text) { AddLogMessage(0, text.c_str()); }

void SystemLineKey(const char* key) { SystemLine(Text(key)); }

}  // namespace social
