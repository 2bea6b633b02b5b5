/*
 * Carries an improvement window from question to request with three fields: box_ for the open
 * question, effect_ for the running effect and start_ for its time. A start_ of 0 means no cast
 * and an effect_ of -1 no effect. Messages reach OnAnswer first, which may set a cast going;
 * Update polls CastDone and calls FinishCast when it reports the end. Closing has to go through
 * Stop, so that neither box nor effect outlasts the window.
 */
#include "windows/item/improve_cast_steps.h"

#include <algorithm>

#include "chara/own_player.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/toolkit/frame.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/item_choice_list.h"

using vanta::Rect;

namespace {
constexpr uint32_t kImproveCentredStyle =
    vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon | vanta::kStyleCentred;
constexpr uint32_t kImprovePlacedStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
}  // namespace

bool CreateImproveWindow(CCtrlDialog& window, const char16_t* layout, const char* titleKey, int32_t id,
                         WindowPlacement& place, int32_t cx, int32_t cy) {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    const Rect base = ItemLayoutBox(layout, u"BASE", Rect{0, 0, cx, cy});
    // Read once, so that style, box and the later centring agree on the same answer.
    const bool centred = place.Centred();
    const Rect placed = place.OpenRect(0, 0, base.Width(), base.Height());
    if (!window.Create(LookupTextF("%s", titleKey).c_str(), centred ? kImproveCentredStyle : kImprovePlacedStyle,
                       centred ? Rect{0, 0, base.Width(), base.Height()} : placed, desktop, id)) {
        return false;
    }
    if (centred) window.CenterWindow();
    return true;
}

void OpenImproveWindow(CCtrlDialog& window, CItemChoiceListWnd& list, const char16_t* layout, const char* titleKey,
                       int32_t id, WindowPlacement& place, int32_t cx, int32_t cy,
                       const std::function<void()>& refresh) {
    list.HideForFeature();
    if (window.IsCreated()) {
        window.Activate();
    } else if (!CreateImproveWindow(window, layout, titleKey, id, place, cx, cy)) {
        // Without a window there is nothing to fill, so refresh is skipped.
        return;
    }
    refresh();
}

bool ImproveCastSteps::Closing(CCtrlDialog& window, CItemChoiceListWnd& list, WindowPlacement& place) {
    Stop();
    // A window closed during its question or cast still carries this flag; left set, it would stay
    // on the object for its next opening.
    window.forceHidden = 0;
    // Comes before the list test, so the place is remembered whether or not the list is open.
    place.Keep(window.rect.left, window.rect.top);
    if (!list.IsCreated()) return false;
    list.ShowAfterFeature();
    return true;
}

bool ImproveCastSteps::QuestionOpen() const { return box_ != nullptr && IsMsgBoxOpen(box_); }

void ImproveCastSteps::Ask(CCtrlDialog& window, CMsgBoxAnswerRelay& relay, const std::u16string& text,
                           int32_t answerId) {
    if (QuestionOpen()) return;
    box_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay, answerId);
    window.forceHidden = 1;
    window.ShowWindow(0);
}

bool ImproveCastSteps::OnAnswer(CCtrlDialog& window, uint32_t message, uint64_t wParam, int64_t lParam,
                                int32_t answerId) {
    if (message != platform::WM_COMMAND || lParam != kMsgBoxCtrlId || !window.IsCreated()) return false;
    // Cleared before either branch, so the question no longer counts as open and a new one can be
    // asked.
    box_ = nullptr;
    if (static_cast<int32_t>(wParam) != answerId) {
        ShowAgain(window);
        return true;
    }
    CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return true;
    const int32_t self = own->GetObjectIdSigned();
    effect_ = CEffectManager::Instance().PlayEffectWithTarget(kCastEffect, own->GetPosition(), self, self, 0, -1.0f,
                                                              true, nullptr);
    // The clock may read 0, which here means no cast; raised to 1, the cast is still noticed by
    // CastDone.
    start_ = std::max<uint32_t>(platform::TimeGetTime(), 1);
    return true;
}

bool ImproveCastSteps::CastDone() {
    if (start_ == 0) return false;
    const bool ended = CEffectManager::Instance().FindEffect(effect_) == nullptr;
    // The unsigned difference holds across a clock wrap: from 0xFFFFFF00 to 0x100 is 512 ms. At
    // exactly 5000 ms a live effect is still waited for, at 5001 no longer.
    if (!ended && platform::TimeGetTime() - start_ <= kCastLimitMs) return false;
    effect_ = -1;
    // With start_ back at 0 the next frame returns false, so one cast leads to one FinishCast.
    start_ = 0;
    return true;
}

void ImproveCastSteps::Stop() {
    // box_ may still point to a box that is no longer open, hence the test before closing it.
    if (QuestionOpen()) CloseMsgBox(box_);
    box_ = nullptr;
    if (effect_ >= 0) CEffectManager::Instance().StopEffect(effect_);
    effect_ = -1;
    start_ = 0;
}

void ImproveCastSteps::ShowAgain(CCtrlDialog& window) {
    if (!window.IsCreated()) return;
    window.forceHidden = 0;
    window.ShowWindow(1);
    window.Activate();
}

int32_t CImproveCastWnd::Update() {
    // Polled ahead of the dialog's own frame work.
    if (cast_.CastDone()) FinishCast();
    return CCtrlDialog::Update();
}

int32_t CImproveCastWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (cast_.OnAnswer(*this, message, wParam, lParam, answerId_)) return 1;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}
