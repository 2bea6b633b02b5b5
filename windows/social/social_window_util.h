#pragma once
// Small helpers the social windows share: moving a control or a window
// without activating it, the desktop's bottom edge, texts of the text table
// and refusal lines in the chat log.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/frame.h"

namespace social {

// The social windows' places in the close-all order (after the item and
// status windows): the macros are saved first, the chat line and log last.
constexpr int32_t kCloseOrderMacros = 200;
constexpr int32_t kCloseOrderWhisper = 210;
constexpr int32_t kCloseOrderJobLog = 280;
constexpr int32_t kCloseOrderLine = 290;
constexpr int32_t kCloseOrderLog = 291;

// The field behind the edits that type in black.
constexpr uint32_t kLightEditBack = 0xFFE8E2D0;

// The key picture of a chat room that asks for a password.
constexpr int32_t kRoomKeyImage = 153;

// The flag of an edit's key told to its window: message 273 with the flag
// and the edit's id in wParam and the key in lParam.
constexpr uint64_t kEditKeyFlag = 0x1000000;

// A one-line edit whose Enter goes to its window as a told key (above) in
// place of the dialog's OK command, which would end the window.
class CEnterReportEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// Places a child control (no activation, no z-order change).
void MoveCtrl(vanta::CCtrlBase& ctrl, const vanta::Rect& rect);
// Moves a window to (x, y) keeping its size, z-order and activation.
void MoveWindowTo(vanta::CCtrlBase& window, int32_t x, int32_t y);
// Places a multi-line edit's own scroll bar (a child of the edit's window)
// at the rectangle, with the bar pictures of skin 97, at its top.
void PlaceEditBar(vanta::CEdit& edit, const vanta::Rect& rect);
// The frame images 76..84 behind the chat log's and the whisper lines (loaded
// again on each call, so a later image provider is seen).
vanta::FrameImageSet* LineAreaFrameSet();
// The desktop's bottom edge (768 without a desktop).
int32_t DesktopBottom();
// The text of a text-table key.
std::u16string Text(const char* key);
// A line without a speaker in the chat log (speaker 0).
void SystemLine(const std::u16string& text);
void SystemLineKey(const char* key);

}  // namespace social
