#pragma once
// The social windows that take typed characters, the SNS posting window and
// the chat shortcuts that Ctrl+C and Ctrl+X run when copying is off.
#include <cstdint>

namespace vanta {
class CCtrlEdit;
}

// The chat line window: shown or not, and its edit.
bool IsChatLineShown();
void SetChatLineShown(bool shown);
vanta::CCtrlEdit* GetChatLineEdit();

// The chat line's input: the tutorial guide turns it off while it waits for
// keys, so that they reach the game. Least version: the state the chat line
// window reads when it is built.
class CLineChat {
public:
    static void EnableInput(int32_t enable);
    static bool IsInputEnabled();
};

// The chat room window's line edit while the chat room is the active window, else null.
vanta::CCtrlEdit* GetActiveChatRoomEdit();
void SetChatRoomActive(bool active);

// The active whisper window's edit, else null; BringWhisperForward raises that window.
vanta::CCtrlEdit* GetActiveWhisperEdit();
void SetWhisperActive(bool active);
void BringWhisperForward();

// The SNS posting window (CPostWin).
bool IsPostWinOpen();
void SetPostWinOpen(bool open);

// Runs the chat shortcut bound to a letter key; the last key run (0 when none).
void RunChatShortcut(char16_t key);
char16_t GetLastChatShortcut();
