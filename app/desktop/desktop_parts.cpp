/*
 * Places the desktop's caption icons and lamp area and answers hits, clicks and tooltip requests
 * on them. LayoutBtnIcons fills the rectangles that IconAt and IsInLampArea test, and registers
 * the matching tooltip regions. A region carries just a key; GetToolTip makes the text when asked,
 * which keeps the guest-id countdown current. Clicks go through OnButtonIcon, which acts on the
 * interface directly or posts a message to the main window.
 */
#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "services/guest_limit.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "media/sound_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/sessions.h"
#include "ui/framework/help_page.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/golem/golem_shop.h"
#include "windows/minigame/adventure_wnd.h"

namespace desktop_parts {

namespace {

constexpr int32_t kIconCount = 4;
constexpr int32_t kSoundClick = 2010;
constexpr uint32_t kCommandQuit = 105;
constexpr uint32_t kCommandHelpQuit = 1002;
constexpr int32_t kLampUp = 2;

// The order is the layout order, from the right edge leftwards. LayoutBtnIcons gives the last
// entry an empty rectangle, so moving an entry to the end hides it.
DesktopIcon g_icons[kIconCount] = {
    {kIconQuit, 133, {}}, {kIconMinimise, 129, {}}, {kIconSystem, 145, {}}, {kIconHelp, 161, {}}};
platform::Rect g_lampArea;


// One logged-in session out of account, lobby and game is enough.
bool AnySessionInState8() {
    const SessionStateBlock& s = GetSessionStateBlock();
    return s.accountState == kSessionLoggedIn || s.lobbyState == kSessionLoggedIn ||
           s.gameState == kSessionLoggedIn;
}

void PostToMainWindow(uint32_t message, uint64_t wParam) {
    platform::GetWindowSystem().PostMessage(GetShellState().mainWindow, message, wParam, 0);
}

// Fills the integer conversions (%d, with an optional 0 flag and width) of a
// text from the text table with the values in order. The text is data, so it
// is never handed to printf: any other conversion stays as it is, and
// conversions beyond the values are left out.
std::u16string FormatIntsInText(const std::u16string& text, std::initializer_list<int64_t> values) {
    std::u16string out;
    auto next = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        // j looks ahead while i stays on the percent sign. i moves on only when a conversion is
        // accepted, so a refused one can still be copied from its start.
        size_t j = i + 1;
        if (j < text.size() && text[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        const bool zeroPad = j < text.size() && text[j] == u'0';
        if (zeroPad) ++j;
        size_t width = 0;
        // The width bound keeps the number from overflowing: 19 may still take a digit and become
        // at most 199, then the loop ends.
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && width < 20) {
            width = width * 10 + (text[j++] - u'0');
        }
        // Just the percent sign is copied; the characters behind it follow as plain text in the
        // next rounds, so "%s" comes out unchanged.
        if (j >= text.size() || text[j] != u'd') {
            out += text[i];
            continue;
        }
        if (next != values.end()) {
            // With the value 5, "%02d" gives "05" and "%2d" gives " 5".
            std::string digits = std::to_string(*next++);
            while (digits.size() < width) digits.insert(digits.begin(), zeroPad ? '0' : ' ');
            out.append(digits.begin(), digits.end());
        }
        // Leaves i on the d, which the loop's increment then steps over, also when no value was
        // left.
        i = j;
    }
    return out;
}

std::u16string GuestIdText() {
    const GuestIdLimit& limit = GetGuestIdLimit();
    // The unsigned difference stays right when the tick counter wraps once between receipt and
    // now.
    const uint32_t passedMs = platform::TimeGetTime() - limit.receivedTick;
    // Signed, so an expired limit goes negative and shows as 0 hours 0 minutes. For example, 7200
    // seconds received 90500 ms ago leave 7110, which is 1 hour 58 minutes.
    const int64_t remaining = static_cast<int64_t>(limit.secondsLeft) - passedMs / 1000;
    const int64_t hours = remaining < 0 ? 0 : remaining / 3600;
    const int64_t minutes = remaining < 0 ? 0 : (remaining % 3600) / 60;
    std::u16string limitText;
    // Year 0 stands for no limit date; the text then starts with the empty first line.
    if (limit.year != 0) {
        limitText = FormatIntsInText(LookupTextF("GAME_GUESTID_LIMIT"), {limit.year, limit.month, limit.day});
    }
    std::u16string remain = FormatIntsInText(LookupTextF("GAME_GUESTID_REMAIN"), {hours, minutes});
    if (remain.size() > 255) remain.resize(255);
    std::u16string text = limitText + u"\n" + remain;
    if (text.size() > 255) text.resize(255);
    return text;
}

// Registers a region of the desktop's tooltip whose text the desktop gives
// on request; nothing while the toolkit desktop is not up.
void AddDesktopTool(int32_t key, const platform::Rect& rect) {
    CDesktop& desktop = GetDesktop();
    if (!desktop.IsCreated() || desktop.ToolTip() == nullptr) return;
    desktop.ToolTip()->AddTool(&desktop, nullptr, &rect, key);
}

void RemoveDesktopTool(int32_t key) {
    CDesktop& desktop = GetDesktop();
    if (desktop.ToolTip() != nullptr) desktop.ToolTip()->DelTool(&desktop, key);
}

}  // namespace

void PlayClickSound() {
    CCtrl_SndSE* player = GetUiSoundControl();
    if (!player) return;
    const int32_t handle = player->Create(kSoundClick, 0, 1.0f);
    if (handle > 0) player->Play(handle, 0);
}

void LayoutBtnIcons(const platform::Rect& desktop, int32_t lampWidth, int32_t lampHeight) {
    // The icons' old regions go first, because the loop below registers the same keys again at
    // their new places.
    for (const DesktopIcon& icon : g_icons) RemoveDesktopTool(TooltipKeyOfIcon(icon.type));
    // Squares of 14 pixels, 16 apart. On a desktop whose right edge is 1024 they span 1006 to
    // 1020, 990 to 1004 and 974 to 988.
    platform::Rect rect{desktop.right - 18, 3, desktop.right - 4, 17};
    for (int32_t i = 0; i < kIconCount; ++i) {
        if (i == kIconCount - 1) {
            g_icons[i].rect = platform::Rect{};
            break;
        }
        g_icons[i].rect = rect;
        AddDesktopTool(TooltipKeyOfIcon(g_icons[i].type), rect);
        rect.left -= 16;
        rect.right -= 16;
    }
    g_lampArea = platform::Rect{desktop.right - lampWidth, desktop.top, desktop.right, desktop.top + lampHeight};
    AddDesktopTool(kLampTipKey, g_lampArea);
    // The guest-id region is never pointed at; it serves explicit requests.
    AddDesktopTool(kGuestIdTipKey, platform::Rect{-1, -1, 0, 0});
}

// Moves the region that LayoutBtnIcons registered outside the desktop, so a layout has to come
// first.
void SetGuestIdTipRect(const platform::Rect& rect) {
    CDesktop& desktop = GetDesktop();
    if (!desktop.IsCreated() || desktop.ToolTip() == nullptr) return;
    desktop.ToolTip()->SetToolRect(&desktop, kGuestIdTipKey, rect.left, rect.top, rect.right, rect.bottom);
}

// The pointer leads to the live table, so a later layout shows through it. count may be null.
const DesktopIcon* GetIcons(int32_t* count) {
    if (count) *count = kIconCount;
    return g_icons;
}

int32_t TooltipKeyOfIcon(int32_t type) {
    switch (type) {
        case kIconMinimise: return 1;
        case kIconSystem: return 2;
        case kIconHelp: return 3;
        default: return 0;
    }
}

// Right and bottom edges are outside, and an icon with an empty rectangle is never hit. A miss
// gives null.
const DesktopIcon* IconAt(platform::Point point) {
    for (const DesktopIcon& icon : g_icons) {
        const platform::Rect& r = icon.rect;
        if (r.right > r.left && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            return &icon;
        }
    }
    return nullptr;
}

bool IsInLampArea(platform::Point point) {
    const platform::Rect& r = g_lampArea;
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

void HelpIconCallback() {
    if (AnySessionInState8()) {
        ShowQuitWin(IsGolemShopOpen());
    } else {
        PostToMainWindow(platform::WM_COMMAND, kCommandHelpQuit);
    }
}

bool IsAdventureBusy() { return CAdventureWnd::IsShown() || CAdventureWnd::IsActive(); }

int32_t IsWindowSnapEnabled() { return (GetClientSettings().block.SettingsFlags & kSettingsWinSnap) != 0 ? 1 : 0; }

// The help icon's key 3 takes text 4; the other keys name their text directly.
std::u16string GetToolTip(int32_t key) {
    if (key == kGuestIdTipKey) return GuestIdText();
    return LookupTextF("GAME_DESKTOP_TIP_%d", key == 3 ? 4 : key);
}

// Returns 1 for a known icon even when the click had no effect, as with the system icon during an
// adventure, and 0 for an unknown type.
int32_t OnButtonIcon(int32_t type) {
    switch (type) {
        case kIconMinimise:
            PlayClickSound();
            PostToMainWindow(platform::WM_SYSCOMMAND, platform::SC_MINIMIZE);
            return 1;
        case kIconSystem:
            // The system options window, whose family registers its toggle.
            if (!IsAdventureBusy()) {
                PlayClickSound();
                RunWindowAction("ToggleSystemWnd");
            }
            return 1;
        case kIconHelp:
            // Never shown, but a click that reaches it opens the help page.
            OpenHelpPage();
            return 1;
        case kIconQuit: {
            PlayClickSound();
            const CDesktop& desktop = GetDesktop();
            // The quit window is asked for only with lamps 0 and 2 both up and a session logged
            // in; otherwise the quit command is posted without a question.
            const bool inGame = desktop.GetConnectionLamp(0) == kLampUp && desktop.GetConnectionLamp(2) == kLampUp;
            if (inGame && AnySessionInState8()) {
                ShowQuitWin(IsGolemShopOpen());
            } else {
                PostToMainWindow(platform::WM_COMMAND, kCommandQuit);
            }
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace desktop_parts
