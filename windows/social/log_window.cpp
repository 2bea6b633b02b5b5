#include "windows/social/log_window.h"

#include <algorithm>

#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "core/thread/lock_manager.h"
#include "ui/toolkit/tex_font.h"
#include "ui/framework/window_actions.h"
#include "windows/social/chat_log_window.h"

namespace {

constexpr int32_t kLogWinId = 2050;
constexpr uint32_t kWindowStyle = vanta::kStyleVisible;
constexpr int32_t kLeft = 8;
constexpr int32_t kWidth = 460;
constexpr int32_t kHeight = 104;
constexpr int32_t kBottomMargin = 120;
constexpr int32_t kMargin = 6;
constexpr int32_t kDefaultFontSlot = 1;

}  // namespace

CLogWin& CLogWin::Instance() {
    static CLogWin window;
    return window;
}

std::u16string ChatLogWindowText(const LogLineList& log, size_t count) {
    std::u16string text;
    const size_t first = log.size() > count ? log.size() - count : 0;
    for (size_t i = first; i < log.size(); ++i) {
        const LogWindowLine& line = *log[i];
        if (!text.empty()) text += u'\n';
        if (line.speaker[0] != u'\0') text += std::u16string(line.speaker) + u": ";
        text += line.text;
    }
    return text;
}

int32_t CLogWin::OnCreate() {
    lines.Create(vanta::kStyleVisible, u"", vanta::Rect{kMargin, kMargin, Width() - kMargin, Height() - kMargin}, this,
                 1);
    lines.textFormat = 0;  // left and top, line by line
    const int32_t slot = LogFontSlot(GetClientSettings().block.LogFontSize);
    lines.SetFont(vanta::GetTexFont(slot >= 0 ? slot : kDefaultFontSlot));
    Refresh();
    return CCtrlDialog::OnCreate();
}

int32_t CLogWin::Update() {
    if (IsChatLogChanged()) Refresh();
    return CCtrlDialog::Update();
}

void CLogWin::Refresh() {
    std::u16string text;
    {
        LockKeeper_Container lock;
        text = ChatLogWindowText(GetChatLogLines(), kChatLogWindowLines);
    }
    ClearChatLogChanged();
    if (lines.IsCreated()) lines.SetText(text.c_str());
}

int32_t LogFontSlot(int32_t size) {
    switch (size) {
        case 0: return 1;
        case 1: return 2;
        case 2: return 0;
        default: return -1;
    }
}

void CLogWin::SetFontSize(int32_t size) {
    const int32_t slot = LogFontSlot(size);
    if (slot < 0 || !lines.IsCreated()) return;
    CdxTexFont* font = vanta::GetTexFont(slot);
    if (font == lines.font) return;
    lines.SetFont(font);
    Refresh();
}

void RefreshLogFontSize() {
    CLogWin& window = CLogWin::Instance();
    if (window.IsCreated()) window.SetFontSize(GetClientSettings().block.LogFontSize);
}

void OpenChatLogWnd() {
    CLogWin& window = CLogWin::Instance();
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t bottom = desktop ? desktop->GetAbsRect().bottom : 768;
    const int32_t top = std::max(0, bottom - kBottomMargin - kHeight);
    window.Create(u"", kWindowStyle, vanta::Rect{kLeft, top, kLeft + kWidth, top + kHeight}, desktop, kLogWinId);
}

void CloseChatLogWnd() {
    if (CLogWin::Instance().IsCreated()) CLogWin::Instance().Destroy();
}

bool IsChatLogWndOpen() { return CLogWin::Instance().IsCreated(); }

void RegisterChatLogWindow() {
    GameWindowEntry entry;
    entry.name = "LogWin";
    entry.close = CloseChatLogWnd;
    entry.isOpen = IsChatLogWndOpen;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenChatLogWnd", OpenChatLogWnd);
    RegisterWindowAction("RefreshLogFontSize", RefreshLogFontSize);
}
