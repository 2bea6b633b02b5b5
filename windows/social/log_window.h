#pragma once
// The chat log window (CLogWin): the scrolling chat and system log at the
// bottom left of the game screen. It wraps the chat log's stored lines to its
// width, filters them by line kind with seven filter buttons, scrolls with its
// bar and the wheel, and draws each row with its speaker label and colours.
// Opened at game entry ("OpenChatLogWnd"), closed by the close-all routine;
// its place, size, pass-through state and filter word are kept in the
// settings.
#include <cstdint>

#include "windows/social/chat_log_base.h"

class CLogWin : public CChatLogWndBase {
public:
    static constexpr int32_t kControlId = 119;
    static constexpr int32_t kScrollBarId = 120;
    static constexpr int32_t kFirstFilterId = 121;  // + bit 0..8 (3 and 4 have no button)

    static CLogWin& Instance();

    void Draw() override;
    // On a partner-protect stage a hidden log comes back, unless the whole
    // interface is hidden for a screenshot or a posting capture runs.
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    // Alt with Up (older rows) or Down (newer rows) while the desktop has the
    // keyboard: one row; false when the log cannot scroll.
    bool ScrollByKey(int32_t key);
    // The body font of a log font size (0..2); other sizes change nothing.
    void SetFontSize(int32_t size);

protected:
    const LogLineList& StoredLines() const override;
    uint32_t& FilterWord() const override;
    bool KindShown(uint32_t filter, int32_t kind) const override { return ChatLogKindShown(filter, kind); }
    int32_t FilterPosition(int32_t bit) const override;
    void FilterImages(int32_t bit, bool on, int32_t* shown, int32_t* pressed) const override;
    bool TakeChanged() override;

private:
    CLogWin();
};

void OpenChatLogWnd();
void CloseChatLogWnd();
bool IsChatLogWndOpen();
void ResetLogWinPosition();
// The options changed the log font size: the open window takes it.
void RefreshLogFontSize();
// Registers the window with the window registry and its routines by name.
void RegisterChatLogWindow();
