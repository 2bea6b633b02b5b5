#pragma once
// What the item improvement windows (potential force, re-fortify, fusion
// release) share: the remembered place with the opener that uses it, and
// the confirmation before the work. OK asks in a modal box while the
// window hides; the box's OK starts the casting effect (5147) at the own
// player, and once the effect has ended or 5 s have passed the window sends
// its request. `CImproveCastWnd` is the window part of it: the box's answers
// and the cast's end. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"

// Where an improvement window stood when it last closed, for this run (not
// placed yet: it opens centred): WindowPlacement::SessionOnly(true).

// Creates the window on the desktop with the size of the layout's "BASE"
// box (cx, cy when missing): centred while place is unplaced, else at it.
// false without a desktop or when the window cannot be created.
bool CreateImproveWindow(CCtrlDialog& window, const char16_t* layout, const char* titleKey, int32_t id,
                         WindowPlacement& place, int32_t cx, int32_t cy);

class CItemChoiceListWnd;

// Opens an improvement window over its list: the list hides (forced); an
// open window is activated, else it is created at its place; then refresh.
void OpenImproveWindow(CCtrlDialog& window, CItemChoiceListWnd& list, const char16_t* layout, const char* titleKey,
                       int32_t id, WindowPlacement& place, int32_t cx, int32_t cy,
                       const std::function<void()>& refresh);

class ImproveCastSteps {
public:
    static constexpr int32_t kCastEffect = 5147;
    static constexpr uint32_t kCastLimitMs = 5000;

    // The question: nothing while one is open; else the box (answer id for
    // its OK, sent to relay) opens and the window hides (forced).
    void Ask(CCtrlDialog& window, CMsgBoxAnswerRelay& relay, const std::u16string& text, int32_t answerId);
    // A window message: true when it is the box's answer (consumed). OK
    // starts the cast (nothing without an own player: the window stays
    // hidden until it closes); Cancel shows the window again.
    bool OnAnswer(CCtrlDialog& window, uint32_t message, uint64_t wParam, int64_t lParam, int32_t answerId);
    // Per frame: true once, when a running cast has ended and the request
    // is due.
    bool CastDone();
    // The window closes: the open question closes and the cast stops.
    void Stop();
    // The forced-hidden window comes back, active.
    static void ShowAgain(CCtrlDialog& window);
    // The window closes: the question and the cast end, its place is kept
    // and the list comes back when it is open (true); false when the list is
    // closed (the window's session ends: the caller sends its end).
    bool Closing(CCtrlDialog& window, CItemChoiceListWnd& list, WindowPlacement& place);

    bool QuestionOpen() const;
    int32_t Effect() const { return effect_; }
    uint32_t Start() const { return start_; }

private:
    CMsgBox* box_ = nullptr;
    int32_t effect_ = -1;
    uint32_t start_ = 0;
};

// An improvement window with the question and the cast: the box's answer
// (its answer id, through the relay) starts the cast or shows the window
// again, and the frame after the cast has ended sends the request
// (FinishCast).
class CImproveCastWnd : public CCtrlDialog {
public:
    bool IsOpen() const { return IsCreated(); }

    // The cast's end, then the dialog's frame.
    int32_t Update() override;
    // The box's answer, else the dialog's message.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    // What a test reads.
    int32_t CastEffect() const { return cast_.Effect(); }
    uint32_t CastStart() const { return cast_.Start(); }
    bool QuestionOpen() const { return cast_.QuestionOpen(); }

protected:
    explicit CImproveCastWnd(int32_t answerId) : answerId_(answerId) {}
    // The question before the work (nothing while one is open).
    void AskBeforeCast(const std::u16string& text) { cast_.Ask(*this, relay_, text, answerId_); }
    // The cast has ended: the window sends its request.
    virtual void FinishCast() = 0;

    CMsgBoxAnswerRelay relay_;
    ImproveCastSteps cast_;

private:
    int32_t answerId_;
};
