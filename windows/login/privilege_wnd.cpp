/*
 * Keeps a single static notice window that is created on demand and destroyed on close. Whether it
 * is open is read from IsCreated and stored nowhere else, so the same object serves the next
 * opening.
 */
#include "windows/login/privilege_wnd.h"

#include "core/text/text_table.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint32_t kPrivilegeWndWindowStyle = 0x12C00000;
constexpr uint32_t kTextStyle = 0x10000000;
constexpr int32_t kWindowId = 16;
constexpr int32_t kTextId = 16;
constexpr int32_t kPrivilegeWndCaptionHeight = 16;
constexpr int32_t kMargin = 5;
constexpr int32_t kPrivilegeWndTextFont = 2;

}  // namespace

CPrivilegeWnd& CPrivilegeWnd::Instance() {
    static CPrivilegeWnd window;
    return window;
}

int32_t CPrivilegeWnd::OnCreate() {
    // The text fills the window below the caption with a margin on each side: for a width of 280
    // and a height of 120 it spans (5, 21) to (275, 115).
    const vanta::Rect r{kMargin, kPrivilegeWndCaptionHeight + kMargin, Width() - kMargin, Height() - kMargin};
    text.Create(kTextStyle, LookupTextF("GAME_PRIVILEGEWND_OTP").c_str(), r, this, kTextId);
    if (CdxTexFont* font = vanta::GetTexFont(kPrivilegeWndTextFont)) text.SetFont(font);
    return CCtrlDialog::OnCreate();
}

void OpenPrivilegeWnd() {
    CPrivilegeWnd& window = CPrivilegeWnd::Instance();
    if (!window.IsCreated()) {
        const std::u16string title = LookupTextF("GAME_PRIVILEGEWND_TITLE");
        window.Create(title.c_str(), kPrivilegeWndWindowStyle, vanta::Rect{0, 0, 280, 120}, vanta::CCtrlBase::GetDesktop(),
                      kWindowId);
    }
    // Asked again because the creation above may have failed.
    if (window.IsCreated()) window.CenterWindow();
}

void ClosePrivilegeWnd() {
    if (IsPrivilegeWndOpen()) CPrivilegeWnd::Instance().Destroy();
}

bool IsPrivilegeWndOpen() { return CPrivilegeWnd::Instance().IsCreated(); }
