/*
 * Shows the stored job chat lines and supplies the shared log base with their line store, filter
 * word and button pictures. Each Draw rebuilds the rows, updates the knight-war button and then
 * paints from the top down. The open, toggle, close and save functions all work on one static
 * window, and registration makes it reachable by name through the window registry and the window
 * actions.
 */
#include "windows/social/job_chat_log_window.h"

#include <algorithm>

#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/social/chat_input.h"
#include "services/log/chat_log_changes.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr WindowParamId kJobChatLogLayout = 124;  // UI_JOBCHATLOG
constexpr const char* kJobChatLogSection = "JobChatLogWin";
constexpr uint32_t kJobChatLogStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleSizable |
                            vanta::kStyleCloseIcon | vanta::kStylePassThroughIcon;
constexpr int32_t kJobChatLogMinWidth = 328;
constexpr int32_t kKnightWarChannel = 5;

ChatLogPlace& JobChatLogPlace() {
    static ChatLogPlace place{kJobChatLogSection};
    return place;
}

// Both parts can change while the window is open, so Draw asks again each time through
// RefreshKnightWarButton.
bool KnightWarChannelShown() { return GetWorldKnightWarFlag() == 1 && CCharaMngForCli::GetMyPlayer() != nullptr; }

}  // namespace

CJobChatLogWin::CJobChatLogWin() : CChatLogWndBase(Style{kScrollBarId, kFirstFilterId, kJobChatLogMinWidth, false, false}) {}

CJobChatLogWin& CJobChatLogWin::Instance() {
    static CJobChatLogWin window;
    return window;
}

const LogLineList& CJobChatLogWin::StoredLines() const { return GetJobChatLogLines(); }
// This is a reference into the client settings, so a filter bit changed through it changes the
// setting directly, with no copy to write back.
uint32_t& CJobChatLogWin::FilterWord() const { return GetClientSettings().block.JobLogChatWinType; }

// Pictures come in on/off pairs: channel 0 uses 1702 and 1703, channel 4 uses 1710 and 1711.
// Channel 5 would get 1712 by that rule, but its pair lies apart at 1720 and 1721. The pressed
// picture is the "on" one in either state.
void CJobChatLogWin::FilterImages(int32_t bit, bool on, int32_t* shown, int32_t* pressed) const {
    if (bit == kKnightWarChannel) {
        *shown = on ? 1720 : 1721;
        *pressed = 1720;
        return;
    }
    *shown = on ? 1702 + 2 * bit : 1703 + 2 * bit;
    *pressed = 1702 + 2 * bit;
}

bool CJobChatLogWin::TakeChanged() { return TakeJobChatLogChanged(); }

void CJobChatLogWin::RefreshKnightWarButton() {
    vanta::CButton* button = filters_[kKnightWarChannel].get();
    // The filter buttons are held by pointer and this one may not exist, while Draw calls here
    // regardless.
    if (!button) return;
    RefreshFilterButton(kKnightWarChannel);
    // Only the button is hidden; the channel's bit in the filter word stays as the player left it.
    button->ShowWindow(KnightWarChannelShown() ? 1 : 0);
}

void CJobChatLogWin::Draw() {
    CCtrlDialog::Draw();
    DrawWell();
    // Comes before ShownRows, so that the rows painted below include the lines that have arrived
    // since the last Draw.
    Rebuild(false);
    RefreshKnightWarButton();
    if (!bodyFont) return;
    vanta::Rect screen{};
    screen = GetAbsRect();
    const int32_t lh = LineHeight();
    // Columns are measured in line heights: 13 for the label, one for the token, then the text.
    // With a left edge of 100 and a line height of 12, they start at x 108, 264 and 276.
    const int32_t x0 = screen.left + 8;
    int32_t y = screen.top + 24;
    const std::u16string labelToken = social::Text("GAME_LOG_TOK");
    const std::u16string rowToken = social::Text("GAME_JOBCHAT_LOG_TOK");
    // Nothing here checks the bottom edge; how many rows are painted depends on ShownRows alone.
    for (const ChatLogRow* row : ShownRows()) {
        const auto fy = static_cast<float>(y);
        if (!row->label.empty()) {
            platform::Rect labelBox{x0, y, x0 + 13 * lh, y + lh};
            bodyFont->DrawTextRect(&labelBox, 1.0f, row->labelColour, row->label.c_str(), vanta::kTextHalfShadow);
            bodyFont->DrawText(static_cast<float>(x0 + 13 * lh), fy, 1.0f, row->labelColour, labelToken.c_str(),
                               vanta::kTextHalfShadow);
        } else {
            // A row without a label keeps its token and text in the same columns, so the text
            // stays aligned with labelled rows.
            bodyFont->DrawText(static_cast<float>(x0 + 13 * lh), fy, 1.0f, row->labelColour, rowToken.c_str(),
                               vanta::kTextHalfShadow);
        }
        bodyFont->DrawText(static_cast<float>(x0 + 14 * lh), fy, 1.0f, row->textColour, row->text.c_str(),
                           vanta::kTextHalfShadow);
        y += lh;
    }
}

void CJobChatLogWin::OnClose() {
    // The place is taken before the base class closes the window, while its rectangle still
    // stands.
    JobChatLogPlace().Keep(*this);
    CChatLogWndBase::OnClose();
}

void OpenJobChatLogWin() {
    CJobChatLogWin& window = CJobChatLogWin::Instance();
    if (window.IsCreated()) return;
    ChatLogPlace& place = JobChatLogPlace();
    const LayoutBox base = GetLayoutBox(kJobChatLogLayout, u"BASE");
    int32_t fromBottom = 0;
    GetWindowParamInt(&fromBottom, kJobChatLogLayout, u"BASE/CODE[@KEY='winbottomfromscrbottom']");
    // The default top edge counts up from the desktop's bottom: with a bottom of 768, a height of
    // 200 and an offset of 100 it is 468. The offset starts at 0, so a lookup that writes nothing
    // puts the window on the bottom edge.
    place.ReadOnce(base.px, social::DesktopBottom() - base.cy - fromBottom, base.cx, base.cy);
    window.Create(social::Text("GAME_JOBCHAT_LOG_TITLE").c_str(), kJobChatLogStyle, place.Rect(kJobChatLogMinWidth),
                  vanta::CCtrlBase::GetDesktop(), CJobChatLogWin::kControlId);
    window.SetPassThrough(place.mousePass);
    place.Track(window);
}

void ToggleJobChatLogWin() {
    if (CJobChatLogWin::Instance().IsCreated()) {
        CloseJobChatLogWin();
    } else {
        OpenJobChatLogWin();
    }
}

void CloseJobChatLogWin() {
    CJobChatLogWin& window = CJobChatLogWin::Instance();
    if (window.IsCreated()) window.Destroy();
}

void SaveJobChatLogVisible() { WriteSettingInt(kJobChatLogSection, "visible", CJobChatLogWin::Instance().IsCreated() ? 1 : 0); }

void RegisterJobChatLogWindow() {
    GameWindowEntry entry;
    entry.name = "JobChatLogWin";
    // Kept only while open: a later close-all must not undo what the
    // logout kept.
    entry.close = [] {
        if (!CJobChatLogWin::Instance().IsCreated()) return;
        // Saving must come before closing: it stores whether the window exists, so in the other
        // order it would write 0 each time.
        SaveJobChatLogVisible();
        CloseJobChatLogWin();
    };
    entry.isOpen = [] { return CJobChatLogWin::Instance().IsCreated(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderJobLog;
    RegisterGameWindow(std::move(entry));
    // These strings are what callers use to reach the functions. The toggle's name ends in Wnd
    // although its function ends in Win, so renaming the function must not change the string.
    RegisterWindowAction("OpenJobChatLogWin", OpenJobChatLogWin);
    RegisterWindowAction("ToggleJobChatLogWnd", ToggleJobChatLogWin);
    RegisterWindowAction("SaveJobChatLogVisible", SaveJobChatLogVisible);
}
