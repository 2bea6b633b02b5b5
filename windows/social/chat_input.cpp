/*
 * Turns typed keys into sent chat lines. Enter in the edit screens out repeats, then the toolkit's
 * OK command reaches CLineChat::OnOK, which hands the text, the effective mode and the job channel
 * to SubmitChatLine together with a table of service callbacks. Update polls the modifier keys and
 * the settings block, and redraws the buttons or the job label only when one of them changed. The
 * bar is one static object whose window is created and destroyed around it, so flags set while no
 * window exists are kept at file level and applied in OnCreate. The last part picks the edit that
 * receives characters typed elsewhere, with plain buffers standing in when no window's edit is
 * there.
 */
#include "windows/social/chat_input.h"

#include <algorithm>

#include "services/shell_requests.h"
#include "services/log/log_lines.h"
#include "services/desktop_view.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/game_input_task.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/slash_commands.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "protocol/lobby_social.h"
#include "session/game_send.h"
#include "session/lobby_room_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/social/room_windows.h"
#include "windows/social/social_window_util.h"
#include "windows/social/whisper_windows.h"

namespace {

constexpr WindowParamId kLineChatLayout = 64;  // UI_LINECHAT
constexpr const char* kLineChatSection = "LineChat";
constexpr int32_t kLineChatWidth = 550, kHeight = 20;
constexpr uint32_t kLineChatStyle = vanta::kStyleVisible;
// First image of each mode's button, indexed by mode. Four consecutive images belong to a mode:
// mode 1 uses 415 to 418, and the last of them (base + 3) marks the mode as selected or in effect.
constexpr std::array<int32_t, chat_mode::kCount> kModeImageBase = {407, 415, 411, 419, 423, 427, 431, 435};
constexpr int32_t kSmallFontSlot = 1;
constexpr int32_t kLabelLayoutFlag = 32;
constexpr int32_t kJobChannels = 6;
// Runs parallel to kJobColours, so both need a new entry when a channel is added. The last entry
// also answers for channels out of range.
constexpr std::array<int32_t, kJobChannels> kJobColourIds = {77, 78, 79, 80, 81, 76};
constexpr std::array<uint32_t, kJobChannels> kJobColours = {0xFFFFFF00, 0xFFFF9933, 0xFFEE82EE,
                                                             0xFF63FF63, 0xFF7FAFFF, 0xFF00FFFF};
constexpr int32_t kHitCaption = 2;  // HTCAPTION
constexpr int32_t kHitNowhere = 0;

// Kept outside the bar because the input can be switched off before the window exists; OnCreate
// applies the value then.
bool g_inputEnabled = true;
bool g_chatRoomActive = false;
bool g_whisperActive = false;
bool g_postWinOpen = false;
char16_t g_lastShortcut = 0;
int32_t g_knightWar = 0;
WindowPlacement g_lineChatPlace(kLineChatSection);

SettingsBlock& Block() { return GetClientSettings().block; }

// Typed characters collect here while the bar does not exist (before the game).
vanta::CCtrlEdit& UnboundChatEdit() {
    static vanta::CCtrlEdit edit;
    return edit;
}
vanta::CCtrlEdit& ChatRoomEdit() {
    static vanta::CCtrlEdit edit;
    return edit;
}
vanta::CCtrlEdit& WhisperEdit() {
    static vanta::CCtrlEdit edit;
    return edit;
}

// The top bit of the key state means "held", which makes the signed value negative. The toggle bit
// in the low end does not count.
bool KeyDown(uint32_t key) { return platform::GetWindowSystem().GetKeyState(key) < 0; }

// The stored setting is clamped because the result indexes the button and image arrays: with eight
// modes a stored 9 reads as 7 and a -1 as 0. The setting itself is not rewritten.
int32_t SelectedMode() { return std::clamp(Block().ChatMode, 0, chat_mode::kCount - 1); }

// Clears the record before the lookup, since Draw reuses one record for all its images and must
// not carry over a previous image's width.
void LoadImage(int32_t id, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{};
    vanta::GetImage(id, out);
}

int32_t LayoutDefaultX() { return GetLayoutBox(kLineChatLayout, u"BASE").px; }
// The layout gives the distance from the bottom edge, so the bar follows the desktop height: a
// bottom of 768 and a distance of 20 give y = 748.
int32_t LayoutDefaultY() {
    int32_t fromBottom = 0;
    GetWindowParamInt(&fromBottom, kLineChatLayout, u"BASE/CODE[@KEY='winbottomfromscrbottom']");
    return social::DesktopBottom() - fromBottom;
}

}  // namespace

// ---- the edit ----

bool CLineEdit::CanRecallHistory() const {
    // While an input method composes or lists candidates, the arrow keys belong to it, so history
    // must stay out of the way.
    return IsCreated() && !vanta::CIMMWnd::IsComposing() && !vanta::CIMMWnd::HasCandidates();
}

// With nothing to recall the typed text stays as it is. The focus is taken at the end because the
// desktop's Up and Down also arrive here through the hook set in RegisterChatLineWindow, when the
// edit does not have the keyboard.
void CLineEdit::RecallHistory(uint32_t key) {
    std::u16string line;
    if (!history.Recall(key, &line)) return;
    SetText(line.c_str());
    MoveCaretToEnd();
    if (GetFocus() != this) SetFocus();
}

void CLineEdit::CompleteWord(const std::u16string& word) {
    const char16_t* text = GetText();
    SetText(CompleteChatWord(text ? text : u"", word).c_str());
    MoveCaretToEnd();
}

// Handles only Up, Down and Enter itself; other keys, and arrows during a composition, go to the
// base edit. The order within Enter matters: copy, repeat check, submit, store, clear.
int32_t CLineEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_UP || key == platform::VK_DOWN) {
        if (!CanRecallHistory()) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
        RecallHistory(key);
        return 1;
    }
    if (key != platform::VK_RETURN) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    const char16_t* current = GetText();
    // A copy of its own, because submitting can change the edit before the line is stored in the
    // history.
    const std::u16string text = current ? current : u"";
    // A refused repeat is dropped without being submitted or added to the history, and the focus
    // stays in the edit so that another line can be typed.
    if (history.CountRepeat(text)) {
        social::SystemLineKey("GAME_CANT_REPEAT_SAME_STR");
        SetText(u"");
        history.StopBrowsing();
        return 1;
    }
    vanta::CEditLine::OnKeyDown(key, repeat, flags);  // the OK command: the bar submits
    history.Add(text);
    // Only after the base handler, since OnOK reads the line from the edit itself.
    SetText(u"");
    history.StopBrowsing();
    // Gives the keyboard back to the desktop, so the next keys are no longer typed into the bar.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->SetFocus();
    return 1;
}

// ---- the bar ----

CLineChat& CLineChat::Instance() {
    // The object outlives its window, so having an instance says nothing about the bar being open;
    // callers test IsCreated first.
    static CLineChat bar;
    return bar;
}

void SetChatInputEnabled(int32_t enable) {
    g_inputEnabled = enable != 0;
    CLineChat& bar = CLineChat::Instance();
    if (bar.edit.IsCreated()) bar.edit.EnableWindow(g_inputEnabled ? 1 : 0);
}

bool CLineChat::IsInputEnabled() { return g_inputEnabled; }

int32_t CLineChat::OnCreate() {
    // The same object is created again after a close, so state left from the last time is reset
    // here. 255 matches no channel from 0 to 5, which makes the first Update fill in the job
    // label.
    effectiveMode_ = 0;
    shownJobChannel_ = 255;
    for (int32_t mode = 0; mode < chat_mode::kCount; ++mode) {
        vanta::CButton& button = modeButtons_[static_cast<size_t>(mode)];
        // Buttons are 18 pixels wide with a gap of 2: mode 0 covers 18 to 36 and mode 7 covers 158
        // to 176, ending just before the joint drawn at 178 and the edit at 181.
        const int32_t x = 18 + 20 * mode;
        button.Create(vanta::kStyleVisible, vanta::Rect{x, 1, x + 18, 19}, this, kFirstModeButtonId + mode);
        button.AddToolTip();  // the tip of the button's id
    }
    emotionButton_.Create(vanta::kStyleVisible, vanta::Rect{528, 1, 546, 19}, this, kEmotionButtonId);
    emotionButton_.SetImages(1913, 1916, 1914);
    emotionButton_.SetFocusAndDisabledImages(1913, 1913);
    emotionButton_.AddToolTip();
    edit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{181, 0, 529, 20}, this,
                kEditId);
    edit.SetLimitText(ChatLineLimit(SelectedMode()));
    edit.textColour = 0xFFFFFFFF;
    edit.EnableWindow(g_inputEnabled ? 1 : 0);
    const platform::Rect jobBox = LayoutBoxRect(GetLayoutBox(kLineChatLayout, u"JOBCHATMENU"));
    // Created without the visible style, like the label below; RefreshModeButtons shows both while
    // job chat is in effect.
    jobButton_.Create(0, vanta::Rect{jobBox.left, jobBox.top, jobBox.right, jobBox.bottom}, this, kJobChannelButtonId);
    jobButton_.SetImages(2003, 2006, 2004);
    jobButton_.SetFocusAndDisabledImages(2005, 2003);
    const platform::Rect labelBox = LayoutBoxRect(GetLayoutBox(kLineChatLayout, u"JOBCHATSTR"));
    jobLabel_.Create(0, u"", vanta::Rect{labelBox.left, labelBox.top, labelBox.right, labelBox.bottom}, this,
                     kJobChannelLabelId);
    jobLabel_.SetFont(vanta::GetTexFont(kSmallFontSlot));
    jobLabel_.textFormat = kLabelLayoutFlag;
    edit.SetFocus();
    // Needs every control above to exist, as it sets their images, moves the edit and shows or
    // hides the job controls.
    RefreshModeButtons();
    return CCtrlDialog::OnCreate();
}

// Shows two modes at once: the effective one in the normal image and the selected one in the focus
// image. With mode 0 selected and mode 1 in effect through a held key, button 1 gets 418 as its
// normal image and button 0 keeps 410 as its focus image.
void CLineChat::RefreshModeButtons() {
    const int32_t selected = SelectedMode();
    for (int32_t mode = 0; mode < chat_mode::kCount; ++mode) {
        vanta::CButton& button = modeButtons_[static_cast<size_t>(mode)];
        const int32_t base = kModeImageBase[static_cast<size_t>(mode)];
        const int32_t normal = effectiveMode_ == mode ? base + 3 : base;
        button.SetImages(normal, base + 2, base + 1);
        button.SetFocusAndDisabledImages(selected == mode ? base + 3 : base, base);
    }
    // The limit follows the selected mode, not the one a held key puts in effect.
    edit.SetLimitText(ChatLineLimit(selected));
    const bool job = effectiveMode_ == chat_mode::kJobChat;
    jobButton_.ShowWindow(job ? 1 : 0);
    jobLabel_.ShowWindow(job ? 1 : 0);
    if (job) {
        // Moves the edit's left side from 181 to 219, which frees 38 pixels for the job button and
        // label; the right side stays at 529.
        social::MoveCtrl(edit, vanta::Rect{219, 0, 529, 20});
        const char16_t* text = edit.GetText();
        edit.SetText(std::u16string(text ? text : u"").substr(0, 255).c_str());
    } else {
        social::MoveCtrl(edit, vanta::Rect{181, 0, 529, 20});
    }
}

// Called on every Update, so it returns early unless the mode changed; otherwise the edit would be
// moved and its text set again each time.
void CLineChat::UpdateEffectiveMode(bool ctrl, bool alt) {
    const int32_t mode = EffectiveChatMode(SelectedMode(), ctrl, alt);
    if (mode == effectiveMode_) return;
    effectiveMode_ = mode;
    RefreshModeButtons();
}

int32_t CLineChat::Update() {
    UpdateEffectiveMode(KeyDown(platform::VK_CONTROL), KeyDown(platform::VK_MENU));
    // A reference into the settings block, so the fallback below changes the stored channel too.
    int32_t& channel = Block().JobChatMode;
    // Leaves channel 5 once the knight-war flag is off. It tests the channel shown, so a stored 5
    // is first shown by one Update and turned into 0 by the next.
    if (shownJobChannel_ == 5 && g_knightWar == 0) channel = 0;
    if (channel != shownJobChannel_) {
        shownJobChannel_ = channel;
        jobLabel_.SetText(LookupTextF("GAME_JOBCHAT_POPUPMENU_%d", channel).c_str());
        jobLabel_.textColour = JobChannelColour(channel);
    }
    // On a partner-protect stage the bar stays up, unless the whole interface
    // is hidden for a screenshot or a posting capture runs.
    if (!IsVisible() && IsPartnerProtectStageRunning() && ScreenshotMode == 0 && !IsPostScreenshotRunning()) {
        ShowWindow(1);
    }
    return CCtrlDialog::Update();
}

// Paints from left to right: left cap, tiled strip behind the mode buttons up to 178, joint,
// stretched field behind the edit, right cap, and one more image over the right end. The widths of
// missing images are replaced by small minimums, so no piece gets an empty span.
void CLineChat::Draw() {
    vanta::Rect screen{};
    screen = GetAbsRect();
    const vanta::UIState& ui = vanta::GetUIState();
    const uint32_t colour = vanta::AlphaColour(active ? ui.windowAlpha.activeWindow : ui.windowAlpha.inactiveWindow);
    vanta::ImageRecord image;
    LoadImage(402, &image);
    vanta::DrawImageAt(image, screen.left, screen.top, 1.0f, colour);
    const int32_t leftCap = image.width > 0 ? image.width : 4;
    LoadImage(403, &image);
    vanta::TileImage(image, screen.left + leftCap, screen.top, screen.left + 178, screen.bottom, colour, 0);
    LoadImage(404, &image);
    vanta::DrawImageStretched(image, screen.left + 178, screen.top, screen.left + 178 + std::max(image.width, 1),
                              screen.bottom, 1.0f, colour);
    // Worked out before the record is loaded with the next image, which overwrites the joint's
    // width.
    const int32_t afterJoint = screen.left + 178 + std::max(image.width, 1);
    LoadImage(406, &image);
    const int32_t rightCap = std::max(image.width, 1);
    vanta::DrawImageAt(image, screen.right - rightCap, screen.top, 1.0f, colour);
    LoadImage(405, &image);
    vanta::DrawImageStretched(image, afterJoint, screen.top, screen.right - rightCap, screen.bottom, 1.0f, colour);
    LoadImage(439, &image);
    vanta::DrawImageStretched(image, screen.right - std::max(image.width, 1), screen.top, screen.right, screen.bottom,
                              1.0f, colour);
}

// Reports the bar's whole area as caption, the Windows answer for a part that drags the window.
// Right and bottom edges are outside: on a bar from x = 0 to 550, 549 hits and 550 does not.
int32_t CLineChat::HitTest(int32_t screenX, int32_t screenY) {
    vanta::Rect screen{};
    GetScreenRect(&screen);
    const bool inside = screenX >= screen.left && screenX < screen.right && screenY >= screen.top &&
                        screenY < screen.bottom;
    return inside ? kHitCaption : kHitNowhere;
}

void CLineChat::SelectMode(int32_t mode) {
    if (mode < 0 || mode >= chat_mode::kCount) return;
    Block().ChatMode = mode;
    // Takes effect at once instead of at the next Update, which works the mode out again from the
    // setting and the held keys.
    effectiveMode_ = mode;
    edit.SetLimitText(62);
    RefreshModeButtons();
    switch (mode) {
        case chat_mode::kWhisper: RunWindowAction("OpenWhisperWnd"); break;
        case chat_mode::kChatroom:
            // A room id above 0 means the player is in a room; without one the recruit window
            // opens instead.
            RunWindowAction(GetChatRoomInfo().roomId > 0 ? "OpenChatroomWin" : "OpenRecruitWinChatroom");
            break;
        case chat_mode::kMiniGameRoom: {
            // Has to follow RefreshModeButtons, which sets a limit of its own. Text typed under a
            // longer limit is then cut to match, so 50 characters keep their first 32.
            edit.SetLimitText(32);
            const char16_t* text = edit.GetText();
            edit.SetText(std::u16string(text ? text : u"").substr(0, 32).c_str());
            if (GetMinigameRoomInfo().roomId > 0) RunWindowAction("OpenMiniGameChatroomWin");
            break;
        }
        case chat_mode::kJobChat: RunWindowAction("OpenJobChatLogWin"); break;
        default: break;
    }
    // Comes last because the windows opened above may have taken the focus.
    edit.SetFocus();
}

int32_t CLineChat::OnCommand(int32_t id) {
    // Button ids run on from 33 in mode order, so id 35 selects mode 2.
    if (id >= kFirstModeButtonId && id < kFirstModeButtonId + chat_mode::kCount) {
        SelectMode(id - kFirstModeButtonId);
        return 1;
    }
    if (id == kEmotionButtonId) {
        RunWindowAction("ToggleEmotionWnd");
        return 1;
    }
    if (id == kJobChannelButtonId) {
        ToggleJobChannelMenu();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

void CLineChat::ToggleJobChannelMenu() {
    // A second press on the button closes the menu. The flag is also cleared in OnMessage when the
    // menu answers, or the next press would only close a menu that is already gone.
    if (jobMenuOpen_) {
        jobMenuOpen_ = false;
        ClosePopupMenus();
        jobMenuItems_.clear();
        return;
    }
    jobMenuOpen_ = true;
    // Static because the menu items hold bare pointers into these strings, which must stay valid
    // after this function returns.
    static std::array<std::u16string, kJobChannels> names;
    // The last channel, 5, is offered only while the knight-war flag is set.
    const int32_t channels = g_knightWar != 0 ? kJobChannels : kJobChannels - 1;
    jobMenuItems_.clear();
    for (int32_t c = 0; c < channels; ++c) {
        names[static_cast<size_t>(c)] = LookupTextF("GAME_JOBCHAT_POPUPMENU_%d", c);
        // The item's value is the channel plus one, which keeps 0 free from meaning a channel;
        // OnMessage subtracts it again.
        jobMenuItems_.push_back(PopupMenuItem{names[static_cast<size_t>(c)].c_str(), JobChannelColourId(c), c + 1});
    }
    // An empty item ends the list, as the menu call receives a pointer and no count.
    jobMenuItems_.push_back(PopupMenuItem{});
    vanta::Rect button{};
    button = jobButton_.GetAbsRect();
    ShowPopupMenuWithTarget(button.left + 8, button.bottom + 8, jobMenuItems_.data(), this, &jobButton_,
                            kJobChannelAnswer, 2);
}

int32_t CLineChat::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The menu's answer is told from other commands by lParam. A value of 3 stores channel 2, and
    // values outside 1 to 6 leave the channel alone but still close the menu. The label follows at
    // the next Update.
    if (message == platform::WM_COMMAND && lParam == kJobChannelAnswer) {
        const auto value = static_cast<int32_t>(wParam);
        if (value >= 1 && value <= kJobChannels) Block().JobChatMode = value - 1;
        jobMenuOpen_ = false;
        ClosePopupMenus();
        jobMenuItems_.clear();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CLineChat::OnOK() {
    // Bit 0 of the game state must be set for a line to go out; CloseLineChat clears it.
    if (!(GameStateFlags & 0x1)) return;
    const char16_t* text = edit.GetText();
    if (!text || !*text) return;
    // Sends on the effective mode, so a modifier key held during Enter counts. Before the first
    // Update the shown channel is still 255, which is passed as 0.
    SubmitChatLine(GetChatLineServices(), effectiveMode_, shownJobChannel_ == 255 ? 0 : shownJobChannel_, text);
}

// ---- openers ----

void OpenLineChat() {
    CLineChat& bar = CLineChat::Instance();
    // Makes a repeated open harmless: the existing bar keeps its place and text.
    if (bar.IsCreated()) return;
    // A character typed before the game made the plain buffer the input
    // target; the bar's own edit takes the typing from now on.
    if (vanta::IMMTargetEdit() == &UnboundChatEdit()) vanta::SetIMMTargetEdit(nullptr);
    if (bar.Create(social::Text("GAME_LOG_LINECHAT_TITLE").c_str(), kLineChatStyle,
                   g_lineChatPlace.OpenRect(LayoutDefaultX(), LayoutDefaultY(), kLineChatWidth, kHeight),
                   vanta::CCtrlBase::GetDesktop(), CLineChat::kControlId)) {
        g_lineChatPlace.Track(&bar);
    }
}

void CloseLineChat() {
    // Cleared even when no bar exists, so it comes before the early return.
    GameStateFlags &= ~0x1u;
    CLineChat& bar = CLineChat::Instance();
    if (!bar.IsCreated()) return;
    // The position must be read before Destroy, while the window still has its rectangle; the next
    // OpenLineChat starts from the remembered place.
    g_lineChatPlace.Remember(bar.rect.left, bar.rect.top);
    bar.Destroy();
}

void ResetLineChatPosition() {
    CLineChat& bar = CLineChat::Instance();
    if (!bar.IsCreated()) {
        // Without a window there is nothing to move, so the default is stored for the next
        // opening.
        g_lineChatPlace.Keep(LayoutDefaultX(), LayoutDefaultY());
        return;
    }
    int32_t y = LayoutDefaultY();
    // With this bit of MainWinType set the bar sits 18 pixels higher: a default y of 748 becomes
    // 730.
    if (Block().MainWinType & 4) y -= 18;
    social::MoveWindowTo(bar, LayoutDefaultX(), y);
}

void RegisterChatLineWindow() {
    GameWindowEntry entry;
    entry.name = "LineChat";
    entry.close = CloseLineChat;
    entry.isOpen = [] { return CLineChat::Instance().IsCreated(); };
    // An open bar does not keep the player from acting, unlike a window that answers true here.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderLine;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenChatLineWnd", OpenLineChat);
    RegisterWindowAction("ResetLineChatPosition", ResetLineChatPosition);
    // Up and Down while the desktop has the keyboard walk the bar's history.
    GetInputOptions().recallChatHistory = [](int32_t key) {
        CLineEdit& edit = CLineChat::Instance().edit;
        if (edit.IsCreated() && edit.CanRecallHistory()) edit.RecallHistory(static_cast<uint32_t>(key));
    };
}

// ---- services ----

ChatLineServices DefaultChatLineServices() {
    // Wraps senders and state queries in callbacks, so SubmitChatLine depends on this table alone.
    // The queries read the live state at each call, not at the time the table is built.
    ChatLineServices s;
    s.runSlash = [](const std::u16string& line) { return DispatchSlashCommand(line); };
    s.sendChat = [](const std::u16string& t) { return SendChat(t.c_str()); };
    s.sendPartyChat = [](const std::u16string& t) { return SendPartyChat(t.c_str()); };
    s.sendRingChat = [](const std::u16string& t) { return SendRingChat(t.c_str()); };
    s.sendWhisper = [](const std::u16string& n, const std::u16string& t) { return SendWhisper(n.c_str(), t.c_str()); };
    s.sendChatroomChat = [](const std::u16string& t) { return SendChatroomMessage(t.c_str()); };
    s.sendMiniGameChat = [](const std::u16string& t) { return SendMiniGameChatroomMessage(t.c_str()); };
    s.sendJobChat = [](int32_t channel, const std::u16string& t) { return SendJobChat(channel, t.c_str()); };
    s.sendProtectRoomChat = [](const std::u16string& t) { return SendPartnerProtectRoomChat(0, t.c_str()); };
    s.hasOwnPlayer = [] { return CCharaMngForCli::GetMyPlayer() != nullptr; };
    s.inParty = [] { return CPartyMng::GetInstance().partyId != 0; };
    s.inChatroom = [] { return GetChatRoomInfo().roomId > 0; };
    s.inMiniGameRoom = [] { return GetMinigameRoomInfo().roomId > 0; };
    s.inProtectRoom = [] { return CPartnerProtectMng::IsInRoom(); };
    s.refuse = [](int32_t mode, const char* key) {
        // A room line outside the room: into the room's window while it is open.
        RoomWindow* room = mode == chat_mode::kChatroom       ? static_cast<RoomWindow*>(&CChatroomWnd::GetInstance())
                           : mode == chat_mode::kMiniGameRoom ? &CMiniGameChatroomWnd::GetInstance()
                                                              : nullptr;
        if (room && room->IsOpen()) {
            room->AddLine(u"", social::Text(key));
        } else {
            social::SystemLineKey(key);
        }
    };
    s.showOwnWhisper = [](const std::u16string& name, const std::u16string& text) {
        const std::u16string label = u"<" + name;
        AppendChatLogLine(-4, label.c_str(), text.c_str());
    };
    return s;
}

ChatLineServices& GetChatLineServices() {
    // Built on first use and returned by reference, so a callback replaced by a caller stays
    // replaced for later lines.
    static ChatLineServices services = DefaultChatLineServices();
    return services;
}

uint32_t JobChannelColour(int32_t channel) {
    // A channel out of range, such as -1 or 255, gets the colour of channel 5.
    return channel >= 0 && channel < kJobChannels ? kJobColours[static_cast<size_t>(channel)] : kJobColours[5];
}
int32_t JobChannelColourId(int32_t channel) {
    return channel >= 0 && channel < kJobChannels ? kJobColourIds[static_cast<size_t>(channel)] : kJobColourIds[5];
}
void SetWorldKnightWarFlag(int32_t flag) { g_knightWar = flag; }
int32_t GetWorldKnightWarFlag() { return g_knightWar; }

// ---- typed-character routing ----

bool IsChatLineShown() {
    const CLineChat& bar = CLineChat::Instance();
    // Before the bar exists it counts as shown, which matches GetChatLineEdit offering its plain
    // buffer at that time.
    return bar.IsCreated() ? bar.IsVisible() != 0 : true;
}

void SetChatLineShown(bool shown) {
    CLineChat& bar = CLineChat::Instance();
    if (bar.IsCreated()) bar.ShowWindow(shown ? 1 : 0);
}

vanta::CCtrlEdit* GetChatLineEdit() {
    // Bound to the bar's edit while it exists; before, typed characters
    // collect in a plain buffer.
    static vanta::CCtrlEdit bound(&CLineChat::Instance().edit);
    // The bar's edit lives in a static object, so the binding survives closing and reopening.
    // Which of the two applies can change between calls, so ask again instead of keeping the
    // pointer.
    return CLineChat::Instance().edit.IsCreated() ? &bound : &UnboundChatEdit();
}

// Prefers a real chat room edit, then the plain buffer if the active flag is set, then null. The
// bound object is shared and rebound at each call, so a pointer kept from earlier follows the
// newest edit.
vanta::CCtrlEdit* GetActiveChatRoomEdit() {
    if (vanta::CEditLine* edit = ActiveChatroomEdit()) {
        static vanta::CCtrlEdit bound;
        bound = vanta::CCtrlEdit(edit);
        return &bound;
    }
    return g_chatRoomActive ? &ChatRoomEdit() : nullptr;
}
void SetChatRoomActive(bool active) { g_chatRoomActive = active; }

// Works like GetActiveChatRoomEdit, with the first whisper window's edit and a buffer and flag of
// its own.
vanta::CCtrlEdit* GetActiveWhisperEdit() {
    if (vanta::CEditLine* edit = FirstWhisperMessageEdit()) {
        static vanta::CCtrlEdit bound;
        bound = vanta::CCtrlEdit(edit);
        return &bound;
    }
    return g_whisperActive ? &WhisperEdit() : nullptr;
}
void SetWhisperActive(bool active) { g_whisperActive = active; }
void BringWhisperForward() {
    CWhisperMng& mng = CWhisperMng::GetInstance();
    // Does nothing when there is no whisper window or its window is not created.
    if (CWhisperWnd* window = mng.Window(mng.FirstOpenWindow()); window && window->IsCreated()) window->Activate();
}

bool IsPostWinOpen() { return g_postWinOpen; }
void SetPostWinOpen(bool open) { g_postWinOpen = open; }

// A key of 0 only resets the remembered shortcut. Any other key than C runs the Ctrl+X macro, so
// callers should pass just C or X.
void RunChatShortcut(char16_t key) {
    g_lastShortcut = key;
    if (key != 0) RunWindowAction(key == u'C' ? "RunMacroCtrlC" : "RunMacroCtrlX");
}
char16_t GetLastChatShortcut() { return g_lastShortcut; }
