#pragma once
// The chat input line (CLineChat): the one-line bar at the bottom of the game
// screen with eight chat-mode buttons, the emotion button, the job-channel
// button and label, and the edit (CLineEdit) that keeps 20 lines of history.
// Enter sends the line on the effective chat mode's channel, or runs a slash
// command. Also: where typed characters go while no edit has the focus (the
// chat room's edit, a whisper window's edit, the chat line), the SNS posting
// window's open state and the chat shortcuts that Ctrl+C and Ctrl+X run when
// copying is off.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/social/chat_line_model.h"

namespace vanta {
class CCtrlEdit;
}
struct PopupMenuItem;

// The chat line's edit: Enter guards against repeats and submits, Up and
// Down recall the history.
class CLineEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    // True when the edit exists and no input-method composition runs.
    bool CanRecallHistory() const;
    void RecallHistory(uint32_t key);
    void CompleteWord(const std::u16string& word);

    ChatLineHistory history;
};

class CLineChat : public CCtrlDialog {
public:
    static constexpr int32_t kControlId = 32;
    static constexpr int32_t kFirstModeButtonId = 33;
    static constexpr int32_t kEditId = 41;
    static constexpr int32_t kEmotionButtonId = 115;
    static constexpr int32_t kJobChannelButtonId = 3451;
    static constexpr int32_t kJobChannelLabelId = 5801;
    static constexpr int32_t kJobChannelAnswer = 10;

    static CLineChat& Instance();

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;

    // A mode button: selects the mode and opens the mode's window.
    void SelectMode(int32_t mode);
    void RefreshModeButtons();
    void ToggleJobChannelMenu();
    // The effective mode with the keys held now.
    void UpdateEffectiveMode(bool ctrl, bool alt);

    int32_t EffectiveMode() const { return effectiveMode_; }
    int32_t ShownJobChannel() const { return shownJobChannel_; }
    const vanta::CButton& ModeButton(int32_t mode) const { return modeButtons_[static_cast<size_t>(mode)]; }
    const vanta::CStatic& JobChannelLabel() const { return jobLabel_; }
    bool JobChannelMenuOpen() const { return jobMenuOpen_; }

    static bool IsInputEnabled();

    CLineEdit edit;

private:
    std::array<vanta::CButton, chat_mode::kCount> modeButtons_;
    vanta::CButton emotionButton_;
    vanta::CButton jobButton_;
    vanta::CStatic jobLabel_;
    int32_t effectiveMode_ = 0;
    int32_t shownJobChannel_ = 255;
    bool jobMenuOpen_ = false;
    std::vector<PopupMenuItem> jobMenuItems_;
};

// Opened by the game start ("OpenChatLineWnd"), closed at logout.
void OpenLineChat();
// Enables or disables the bar's edit: the tutorial guide turns the input off
// while it waits for keys and on again when it closes.
void SetChatInputEnabled(int32_t enable);
void CloseLineChat();
void ResetLineChatPosition();
// Registers the chat line with the window registry and its routines by name.
void RegisterChatLineWindow();

// The chat line's services: the session's senders and the world's state.
ChatLineServices& GetChatLineServices();
ChatLineServices DefaultChatLineServices();

// The job channels 0..5 ("GAME_JOBCHAT_POPUPMENU_%d") and their colours;
// channel 5 exists only while the world's knight-war flag is set.
uint32_t JobChannelColour(int32_t channel);
int32_t JobChannelColourId(int32_t channel);
void SetWorldKnightWarFlag(int32_t flag);
int32_t GetWorldKnightWarFlag();

// The chat line window: shown or not, and its edit.
bool IsChatLineShown();
void SetChatLineShown(bool shown);
vanta::CCtrlEdit* GetChatLineEdit();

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

// Runs the macro of Ctrl and a letter key; the last key run (0 when none).
void RunChatShortcut(char16_t key);
char16_t GetLastChatShortcut();
