#include "windows/social/chat_input.h"

#include "ui/toolkit/imm_wnd.h"

namespace {
bool g_chatLineShown = true;
bool g_chatLineInput = true;
bool g_chatRoomActive = false;
bool g_whisperActive = false;
bool g_postWinOpen = false;
char16_t g_lastShortcut = 0;

vanta::CCtrlEdit& ChatLineEdit() {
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
}  // namespace

bool IsChatLineShown() { return g_chatLineShown; }
void SetChatLineShown(bool shown) { g_chatLineShown = shown; }
vanta::CCtrlEdit* GetChatLineEdit() { return &ChatLineEdit(); }

void CLineChat::EnableInput(int32_t enable) { g_chatLineInput = enable != 0; }
bool CLineChat::IsInputEnabled() { return g_chatLineInput; }

vanta::CCtrlEdit* GetActiveChatRoomEdit() { return g_chatRoomActive ? &ChatRoomEdit() : nullptr; }
void SetChatRoomActive(bool active) { g_chatRoomActive = active; }

vanta::CCtrlEdit* GetActiveWhisperEdit() { return g_whisperActive ? &WhisperEdit() : nullptr; }
void SetWhisperActive(bool active) { g_whisperActive = active; }
void BringWhisperForward() {}

bool IsPostWinOpen() { return g_postWinOpen; }
void SetPostWinOpen(bool open) { g_postWinOpen = open; }

void RunChatShortcut(char16_t key) { g_lastShortcut = key; }
char16_t GetLastChatShortcut() { return g_lastShortcut; }
