#pragma once
// The banner that announces newly obtained titles ("UI_CHARATITLENOTIFY_WND"):
// each title's line goes to the chat log at once and its notice waits in a
// queue; a notice shows 3 seconds, then the banner hides for 1 second
// before the next. Titles obtained before the game entry are shown then,
// several as one summary notice. One global window; main thread only.
#include <cstdint>
#include <deque>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CCharaTitleNotifyWnd : public CCtrlDialog {
public:
    static CCharaTitleNotifyWnd& Instance();
    ~CCharaTitleNotifyWnd() override;
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t Update() override;

    void Push(int32_t id);
    void ShowFront();
    void ShowPending();
    // Runs the timer by the given seconds (Update uses the frame time).
    void Advance(float seconds);

    // Forgets the notices waiting (the window closed or never shown).
    void ClearQueue() { queue_.clear(); }
    const std::deque<int32_t>& Queue() const { return queue_; }
    int32_t Phase() const { return phase_; }
    float Timer() const { return timer_; }
    const vanta::CStatic& Text() const { return text_; }
    const vanta::CPicBox& Icon() const { return icon_; }

private:
    void Fit();
    vanta::CPicBox icon_;
    vanta::CStatic text_;
    float timer_ = 0.0f;
    int32_t phase_ = 0;
    std::deque<int32_t> queue_;
};

// Logs and queues a newly obtained title; -1 opens the window for the
// notices queued before the game entry.
void ShowCharaTitleNotify(int32_t id);
// At the game entry: the queued notices are shown.
void ShowPendingCharaTitleNotify();
void CloseCharaTitleNotifyWnd();
void RegisterCharaTitleNotifyWnd();
