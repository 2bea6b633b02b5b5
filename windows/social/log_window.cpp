/*
 * Shows the general chat log on the shared log base, with its own filter layout, row forms and
 * scrolling. Draw rebuilds the rows and paints them from the top; the mouse wheel and a key hook
 * set at registration both move the same scroll state and then the bar. A new font size recomputes
 * the page and the text width and rebuilds the rows. Opening, closing and resetting the position
 * share one stored placement.
 */
#include "windows/social/log_window.h"

#include <algorithm>
#include <array>

#include "core/fs/settings_store.h"
#include "core/thread/lock_manager.h"
#include "game/game_input_task.h"
#include "game/partner_protect.h"
#include "platform/window/messages.h"
#include "services/desktop_view.h"
#include "services/ingame_utils.h"
#include "services/settings/client_settings.h"
#include "services/shell_requests.h"
#include "services/window_registry.h"
#include "ui/toolkit/tex_font.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "services/log/chat_log_changes.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kLogWinLayout = 63;  // UI_LOG
constexpr const char* kLogWinSection = "LogWin";
constexpr uint32_t kLogWinStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleSizable |
                            vanta::kStylePassThroughIcon;
constexpr int32_t kLogWinMinWidth = 378;
// Filter buttons: bits 0, 1, 2, 5, 6, 7, 8 at places 0..6.
constexpr std::array<int32_t, 9> kFilterPosition = {0, 1, 2, -1, -1, 3, 6, 4, 5};

ChatLogPlace& LogWinPlace() {
    static ChatLogPlace place{kLogWinSection};
    return place;
}

// Kinds whose rows without a speaker use the whole width from the left edge.
bool TextOnlyKind(int32_t kind) {
    switch (kind) {
        case 0: case -1: case -2: case -8: case -12: case -14: return true;
        default: return false;
    }
}

}  // namespace

CLogWin::CLogWin() : CChatLogWndBase(Style{kScrollBarId, kFirstFilterId, kLogWinMinWidth, true, true}) {}

CLogWin& CLogWin::Instance() {
    static CLogWin window;
    return window;
}

const LogLineList& CLogWin::StoredLines() const { return GetChatLogLines(); }
// Refers to the setting itself, so filter changes made through it need no copying back.
uint32_t& CLogWin::FilterWord() const { return GetClientSettings().block.LogWinType; }
// The range test guards the array index. Bits 3 and 4 have no button and give -1, like a bit out
// of range; the order isn't that of the bits either, as bit 6 sits at place 6 behind bits 7 and 8
// at 4 and 5.
int32_t CLogWin::FilterPosition(int32_t bit) const { return bit >= 0 && bit < 9 ? kFilterPosition[static_cast<size_t>(bit)] : -1; }

// Pictures go by the bit, not by the button's place, in steps of three: bit 0 is 1676 when on and
// 1675 when off, bit 8 is 1700 and 1699.
void CLogWin::FilterImages(int32_t bit, bool on, int32_t* shown, int32_t* pressed) const {
    *shown = on ? 1676 + 3 * bit : 1675 + 3 * bit;
    *pressed = 1676 + 3 * bit;
}

bool CLogWin::TakeChanged() {
    return TakeChatLogChanged();
}

void CLogWin::Draw() {
    CCtrlDialog::Draw();
    DrawWell();
    Rebuild(false);
    // The font can be null, and the line height and text calls below are of no use without one.
    if (!bodyFont) return;
    vanta::Rect screen{};
    screen = GetAbsRect();
    const int32_t lh = LineHeight();
    const auto x0 = static_cast<float>(screen.left + 8);
    // Token and text start 13 and 14 line heights after the left margin. With a left edge of 0 and
    // a line height of 14, that is x 190 and 204, while a text-only row starts at 8.
    const auto tokenX = static_cast<float>(screen.left + 8 + 13 * lh);
    const auto textX = static_cast<float>(screen.left + 8 + 14 * lh);
    int32_t y = screen.top + 24;
    const std::u16string token = social::Text("GAME_JOBCHAT_LOG_TOK");
    for (const ChatLogRow* row : ShownRows()) {
        // Kind -11 rows are highlighted; others take the flags of their colour
        // (a shadow for colours outside the standard text colours and for red).
        const auto flags = [row](uint32_t colour) {
            return row->kind == -11 ? vanta::kTextHighlight : static_cast<uint32_t>(TextFlagsForRed(colour));
        };
        const auto fy = static_cast<float>(y);
        // The label is tested before the kind, so a text-only kind that does have a speaker is
        // still painted in columns.
        if (!row->label.empty()) {
            platform::Rect labelBox{screen.left + 8, y, screen.left + 8 + 13 * lh, y + lh};
            bodyFont->DrawTextRect(&labelBox, 1.0f, row->labelColour, row->label.c_str(), flags(row->labelColour));
            bodyFont->DrawText(tokenX, fy, 1.0f, row->labelColour, token.c_str(), flags(row->labelColour));
            bodyFont->DrawText(textX, fy, 1.0f, row->textColour, row->text.c_str(), flags(row->textColour));
        } else if (TextOnlyKind(row->kind)) {
            bodyFont->DrawText(x0, fy, 1.0f, row->textColour, row->text.c_str(), flags(row->textColour));
        } else {
            // Other kinds without a speaker keep the token, and their text lines up with the
            // labelled rows.
            bodyFont->DrawText(tokenX, fy, 1.0f, row->labelColour, token.c_str(), flags(row->labelColour));
            bodyFont->DrawText(textX, fy, 1.0f, row->textColour, row->text.c_str(), flags(row->textColour));
        }
        y += lh;
    }
}

int32_t CLogWin::Update() {
    // During the partner protect stage a hidden log is shown again at the next update. The two
    // screenshot tests hold that back, or the window would reappear while a screenshot is under
    // way.
    if (!IsVisible() && IsPartnerProtectStageRunning() && ScreenshotMode == 0 && !IsPostScreenshotRunning()) {
        ShowWindow(1);
    }
    return CChatLogWndBase::Update();
}

int32_t CLogWin::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // The position arrives in client coordinates, but WindowFromPoint needs screen ones. The log
    // scrolls only when it is active and is the window under the pointer, so one lying over it
    // blocks the wheel. The result is 1 either way.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{x, y});
    if (GetActiveWindow() != this || vanta::WindowFromPoint(screen.x, screen.y, 0) != this) return 1;
    scroll_.Wheel(delta);
    // The bar doesn't follow the scroll state by itself, so each change of position is copied to
    // it.
    bar_.SetPos(scroll_.position);
    return 1;
}

bool CLogWin::ScrollByKey(int32_t key) {
    // When all lines fit on one page there is nothing to scroll, and the key is reported as not
    // used.
    if (!IsCreated() || scroll_.max <= scroll_.page) return false;
    // A key press counts as one wheel notch of 120, up positive and down negative. Other keys move
    // by 0 but still return true.
    scroll_.Wheel(key == platform::VK_UP ? 120 : key == platform::VK_DOWN ? -120 : 0);
    bar_.SetPos(scroll_.position);
    return true;
}

void CLogWin::SetFontSize(int32_t size) {
    const int32_t slot = LogFontSlot(size);
    // A negative slot means that the size has no log font; the current one then stays.
    if (slot < 0 || !IsCreated()) return;
    CdxTexFont* font = vanta::GetTexFont(slot);
    // The same font would give the same rows, so the rebuild is spared.
    if (font == bodyFont) return;
    // The new font has to be in place before the page and the rows are worked out, as rows wrapped
    // for the old one no longer fit. The rebuild passes true because no line has changed, only the
    // font.
    bodyFont = font;
    scroll_.SetPage(PageFor(Height()));
    textWidth_ = Width() - 28;
    Rebuild(true);
}

// Does nothing while the log is closed, because SetFontSize returns early then.
void RefreshLogFontSize() { CLogWin::Instance().SetFontSize(GetClientSettings().block.LogFontSize); }

void OpenChatLogWnd() {
    CLogWin& window = CLogWin::Instance();
    if (!window.IsCreated()) {
        ChatLogPlace& place = LogWinPlace();
        const LayoutBox base = GetLayoutBox(kLogWinLayout, u"BASE");
        int32_t fromBottom = 0;
        GetWindowParamInt(&fromBottom, kLogWinLayout, u"BASE/CODE[@KEY='winbottomfromscrbottom']");
        place.ReadOnce(base.px, social::DesktopBottom() - fromBottom, base.cx, base.cy);
        window.Create(social::Text("GAME_LOG_TITLE").c_str(), kLogWinStyle, place.Rect(kLogWinMinWidth),
                      vanta::CCtrlBase::GetDesktop(), CLogWin::kControlId);
        window.SetPassThrough(place.mousePass);
        place.Track(window);
    }
    // Also reached when the window was open already, so calling this on an open log marks its
    // lines as changed without moving it.
    MarkChatLogChanged();
}

void CloseChatLogWnd() {
    CLogWin& window = CLogWin::Instance();
    if (!window.IsCreated()) return;
    // Must run before Destroy, while the window still has a place to keep.
    LogWinPlace().Keep(window);
    window.Destroy();
}

bool IsChatLogWndOpen() { return CLogWin::Instance().IsCreated(); }

void ResetLogWinPosition() {
    CLogWin& window = CLogWin::Instance();
    const LayoutBox base = GetLayoutBox(kLogWinLayout, u"BASE");
    if (!window.IsCreated()) {
        // A closed window has no height to work with, so only the stored x is reset and y stays as
        // it was.
        LogWinPlace().place.x = base.px;
        return;
    }
    // The window ends 28 pixels above the desktop's bottom, or 42 when bit 4 of MainWinType is
    // set. With a bottom of 768 and a height of 150, y is 590 or 576.
    int32_t y = social::DesktopBottom() - window.Height() - 28;
    if (GetClientSettings().block.MainWinType & 4) y -= 14;
    social::MoveWindowTo(window, base.px, y);
}

void RegisterChatLogWindow() {
    GameWindowEntry entry;
    entry.name = "LogWin";
    entry.close = CloseChatLogWnd;
    entry.isOpen = IsChatLogWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderLog;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenChatLogWnd", OpenChatLogWnd);
    RegisterWindowAction("RefreshLogFontSize", RefreshLogFontSize);
    RegisterWindowAction("ResetLogWinPosition", ResetLogWinPosition);
    // The hook looks the window up on each call and captures nothing, so it can stay set while the
    // log is closed; ScrollByKey's result is dropped.
    GetInputOptions().scrollChatLog = [](int32_t key) { CLogWin::Instance().ScrollByKey(key); };
}
