/*
 * Turns a button press or a timeout into one answer to the server, with Answer as the common path,
 * and makes the box as a self-owned heap object.
 */
#include "windows/trade/trade_msg_box.h"

#include <new>

#include "platform/os/clock.h"
#include "session/game_send.h"
#include "windows/trade/trade_manager.h"

CTradeMsgBox::~CTradeMsgBox() { CTradeMng::Instance().ForgetRequestBox(this); }

void CTradeMsgBox::Answer(int32_t accept) {
    // The first answer is final: a later call neither clears the busy flag nor sends again.
    if (answered_) return;
    answered_ = true;
    CTradeMng::Instance().SetBusy(false);
    SendTradeAnswer(accept);
}

void CTradeMsgBox::OnOK() {
    Answer(1);
    CMsgBox::OnOK();
}

void CTradeMsgBox::OnCancel() {
    Answer(0);
    CMsgBox::OnCancel();
}

int32_t CTradeMsgBox::Update() {
    // Unanswered in time: a refusal, then the base closes the box.
    if (autoCloseMs != 0 && platform::TimeGetTime() - createdTick >= autoCloseMs) Answer(0);
    return CMsgBox::Update();
}

CTradeMsgBox* ShowTradeMsgBox(const std::u16string& text) {
    auto* box = new (std::nothrow) CTradeMsgBox;
    if (box == nullptr) return nullptr;
    const std::u16string shown = text.substr(0, kTradeRequestTextChars);
    if (!box->Show(nullptr, shown.c_str(), false, kMsgBoxOkCancel, kTradeRequestBoxMs, 0, 0, nullptr, 1)) {
        // A box that failed to show is discarded here, so the caller gets null and owns nothing.
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    return box;
}
