#pragma once
// The chat log window (least version): a window at the bottom left of the
// screen that shows the last lines of the chat log, each as "speaker: text"
// (the text alone for lines without a speaker), and reads the lines again
// whenever the log has changed. Opened at game entry ("OpenChatLogWnd").
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/log/log_lines.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr size_t kChatLogWindowLines = 6;

class CLogWin : public CCtrlDialog {
public:
    static CLogWin& Instance();
    int32_t OnCreate() override;
    int32_t Update() override;
    // Reads the log's last lines into the window.
    void Refresh();
    // The log font size of the options (0..2) selects the body font; any
    // other size changes nothing.
    void SetFontSize(int32_t size);
    vanta::CStatic lines;
};

// The font slot of a log font size: 0 slot 1, 1 slot 2, 2 slot 0; -1 for any
// other size.
int32_t LogFontSlot(int32_t size);

// The shown text: the last `count` lines, oldest first, one a line.
std::u16string ChatLogWindowText(const LogLineList& log, size_t count);

void OpenChatLogWnd();
void CloseChatLogWnd();
bool IsChatLogWndOpen();
// The options changed the log font size: the open window takes it.
void RefreshLogFontSize();
// Registers the window with the window registry and its routines by name.
void RegisterChatLogWindow();
