#pragma once
// The job chat log window (CJobChatLogWin): the lines of the six job chat
// channels from their own store, wrapped, scrolled and filtered by one
// button per channel; the sixth (the knight-war channel) exists only while
// the world's knight-war flag is set and the own player exists. Opened from
// the chat line's job chat mode button and from the default windows at game
// start ("visible" of "JobChatLogWin"); closed with the other windows.
#include <cstdint>

#include "windows/social/chat_log_base.h"

class CJobChatLogWin : public CChatLogWndBase {
public:
    static constexpr int32_t kControlId = 9100;
    static constexpr int32_t kScrollBarId = 9101;
    static constexpr int32_t kFirstFilterId = 9102;  // + channel 0..5

    static CJobChatLogWin& Instance();

    void Draw() override;
    void OnClose() override;
    // The sixth button's pictures and presence follow the knight-war rule.
    void RefreshKnightWarButton();

protected:
    const LogLineList& StoredLines() const override;
    uint32_t& FilterWord() const override;
    bool KindShown(uint32_t filter, int32_t kind) const override { return JobChatKindShown(filter, kind); }
    int32_t FilterPosition(int32_t bit) const override { return bit >= 0 && bit < 6 ? bit : -1; }
    void FilterImages(int32_t bit, bool on, int32_t* shown, int32_t* pressed) const override;
    bool TakeChanged() override;

private:
    CJobChatLogWin();
};

void OpenJobChatLogWin();
void ToggleJobChatLogWin();
void CloseJobChatLogWin();
// Writes "visible" (1 open, 0 closed) under "JobChatLogWin".
void SaveJobChatLogVisible();
void RegisterJobChatLogWindow();
