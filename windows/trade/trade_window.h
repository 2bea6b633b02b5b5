#pragma once
// The trade window: the own offer (left) and the partner's (right) as two
// grids of 5 x 4 item icons with their scroll bars, both names, the money
// entry and the partner's money, and the lock, trade and cancel buttons that
// step the trade through the server. "TradeWnd" settings. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kTradeWindowId = 630;
constexpr int32_t kTradeLockButton = 631;
constexpr int32_t kTradeTradeButton = 632;
constexpr int32_t kTradeCancelButton = 633;
constexpr int32_t kTradePartnerIconId = 636;
constexpr int32_t kTradeOwnIconId = 637;
constexpr int32_t kTradeMoneyEdit = 638;
constexpr int32_t kTradeIcons = 20;
constexpr int32_t kTradePartnerItemAnswer = 639;

namespace trade_window {
// The scroll range's top for n entries in rows of five: 0 up to 20 entries,
// else n / 5 + 1.
int32_t ScrollTop(int32_t entries);
}  // namespace trade_window

class CTradeIcon : public CItemIcon {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
};

class CTradeWnd : public CCtrlDialog {
public:
    static CTradeWnd& Instance();

    void Refresh();
    void Lock();
    void Trade();
    void CancelButton();
    // The states of message 2585 on the buttons.
    void ApplyStates();
    void SetMoneyText(const std::u16string& digits);
    // The money entry back to 0 (the own offer was reset).
    void ShowNoMoneyOffered();
    std::u16string MoneyText() const { return money_.Digits(); }
    const CMoneyEdit& MoneyEntry() const { return money_; }
    // Offered pieces of an entry back to the bag (a stack asks how many).
    void TakeBack(uint32_t serial);
    // A partner item is asked about twice ("GAME_PARTNER_DROP_CONFIRMMSGBOX0"
    // and "...1" with its name) before one piece is offered; Cancel forgets
    // it. One question at a time: false while another one is open.
    bool AskPartnerItem(uint32_t serial, const std::u16string& itemName);
    // The serial waiting for the answers, -1 for none; whether the second
    // question is the open one.
    int64_t PendingPartnerSerial() const { return pendingSerial_; }
    bool SecondPartnerQuestion() const { return secondQuestion_; }
    // Closes an open partner-item question unanswered (the window closes).
    void DropPartnerQuestion();

    const CTradeIcon& OwnIcon(int32_t i) const { return own_[static_cast<size_t>(i)]; }
    CTradeIcon& OwnIcon(int32_t i) { return own_[static_cast<size_t>(i)]; }
    const CTradeIcon& PartnerIcon(int32_t i) const { return partner_[static_cast<size_t>(i)]; }
    bool LockEnabled() const { return lock_.IsEnabled(); }
    bool TradeEnabled() const { return trade_.IsEnabled(); }
    int32_t OwnScrollTop() const { return ownBar_.max; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnCancel() override;
    int32_t OnButtonIcon(int32_t type) override;

private:
    std::array<CTradeIcon, kTradeIcons> own_;
    std::array<CTradeIcon, kTradeIcons> partner_;
    vanta::CButton lock_, trade_, cancel_;
    CMoneyEdit money_;
    vanta::CScrollBar ownBar_, partnerBar_;
    // Passes the partner-item questions' answers to this window.
    CMsgBoxAnswerRelay relay_;
    CMsgBox2* question_ = nullptr;
    int64_t pendingSerial_ = -1;
    bool secondQuestion_ = false;
    std::u16string pendingName_;
    void AnswerPartnerQuestion(bool ok);
    bool ShowPartnerQuestion(const char* key);
    size_t shownOwnEntries_ = 0;
    int32_t shownOwnScroll_ = -1, shownPartnerScroll_ = -1;
};

void OpenTradeWnd();
// Gives the offered items back, cancels a running trade (2582), resets the manager.
void CloseTradeWnd();
bool IsTradeWndOpen();
// Back to the unread place: the next opening reads the settings again.
void ResetTradeWndPlace();
