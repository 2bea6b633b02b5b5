#pragma once
// The cash shop: its manager (the catalogue and cart it shares with the
// point shop, the cash balance, the gift flag and the purchase), its window
// (layout "ChargeShopWin"), the gift window ("ChargeShopGiftWin") in which
// the player picks a friend and writes a message, and the friend picker
// under the receiver's name. The server opens the shop (1600), streams each
// category's entries (1615-1617) and answers a purchase with the balance
// (1621) or a gift with its result (1676). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_edit.h"
#include "windows/charge_shop/catalogue_shop_window.h"

class CChargeShopManager;

class CChargeShopItemIcon : public CCatalogueShopItemIcon {};

class CChargeShopWindow : public CCatalogueShopWindow {
public:
    static constexpr int32_t kHelp = 3492, kGift = 3493, kRentalAnswer = 3496, kConfirmAnswer = 1;
    explicit CChargeShopWindow(CChargeShopManager& manager);
    void ShowMoney() override;
    // The confirmation text of the cart (at most 511 characters).
    std::u16string ConfirmationText() const;
    // The help page's address key for the edition (empty: no page).
    static std::string HelpPageKey(int32_t country, bool partnerPortal, int32_t channelType);

protected:
    int32_t NeedPointImage() const override;
    void Buy() override;
    void OnBoxAnswer(int32_t answer) override;
    bool OnShopCommand(int32_t command) override;
    void CreateShopControls() override;
    void SendCategoryRequest(int32_t id) override;
    void SendClose() override;
    bool OtherShopOpen() const override;
    void OnShopClosed() override;
    const char* BackgroundFile() const override { return "data/sprite/interface/UI/world00.png"; }

private:
    void ConfirmPurchase();
    CChargeShopManager& manager_;
    vanta::CButton gift_, help_;
};

// The friend picker: the friends' names under the gift window's receiver.
class CGiftSysFriendWindow : public CCtrlDialog {
public:
    static constexpr int32_t kNameList = 5203, kScrollBar = 593, kPage = 20;
    // The picker's height for n friends whose font is h pixels high.
    static int32_t HeightFor(int32_t friends, int32_t fontHeight);
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t Update() override;
    void DrawAlt() override;
    vanta::CListBox& Names() { return names_; }
    // Chooses the friend of that row as the receiver.
    void Choose(int32_t row);

private:
    vanta::CListBox names_;
    vanta::CScrollBar bar_;
};

class CChargeShopGiftWindow : public CCtrlDialog {
public:
    static constexpr int32_t kOk = 5101, kCancel = 5102, kMessage = 5103, kName = 5105, kFriendMenu = 5106;
    static constexpr int32_t kMessageChars = 90;
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void DrawAlt() override;
    void OnClose() override;
    // The receiver (empty until a friend is picked) and the message.
    std::u16string Receiver() const;
    std::u16string Message() const;
    void SetReceiver(const std::u16string& name);
    vanta::CEdit& MessageEdit() { return message_; }
    // The confirmation text for the sender and the receiver (at most 511).
    std::u16string ConfirmationText(const std::u16string& sender) const;
    void Confirm();

private:
    vanta::CButton ok_, cancel_, friendMenu_;
    vanta::CEdit message_;
    vanta::CStatic messageFrame_, name_, transmitLabel_, messageLabel_;
    CMsgBoxAnswerRelay relay_;
    bool hasReceiver_ = false;
};

class CChargeShopManager : public ShopCatalogueCart {
public:
    static constexpr int32_t kLineLimit = 99;
    static constexpr size_t kGiftNameChars = 18, kGiftMessageChars = 180;
    static constexpr size_t kGiftNameBytes = 48, kGiftMessageBytes = 512;
    static CChargeShopManager& Instance();
    // Closes the windows and forgets everything (tests and the leave of the game).
    void Reset();

    void SetBalance(int32_t balance);
    void SetRemainder(int64_t remainder);
    void SetSpecialPoints(int32_t points);
    int32_t Balance() const { return balance_; }
    int32_t SpecialPoints() const { return specialPoints_; }
    bool GiftFlag() const { return gift_; }
    void SetGiftFlag(bool on) { gift_ = on; }
    // Checks and sends the purchase (1620, or 1675 as a gift) and closes the
    // window; true when the request went out (the window stays open otherwise).
    bool Purchase();

    CChargeShopWindow& Window() { return window_; }
    CChargeShopGiftWindow& GiftWindow() { return giftWindow_; }
    CGiftSysFriendWindow& FriendWindow() { return friendWindow_; }

    int32_t LineLimit() const override { return kLineLimit; }
    const char* ManagerName() const override { return "CChargeShopManager"; }

protected:
    int64_t PayingBalance() const override { return balance_; }

private:
    CChargeShopManager();
    CGiftSysFriendWindow friendWindow_;
    CChargeShopWindow window_;
    CChargeShopGiftWindow giftWindow_;
    int32_t balance_ = 0;
    int32_t specialPoints_ = 0;
    bool gift_ = false;
};

// The openers and closers of the shop's windows.
void OpenChargeShopWin();
void CloseChargeShopWindow();
bool IsChargeShopOpen();
void OpenChargeShopGiftWin();
void CloseChargeShopGiftWindow();
void OpenGiftSysFriendWin();
// The desktop's test: a button pressed over any other window closes the picker.
bool IsGiftSysFriendWindow(const vanta::CCtrlBase* control);
bool IsChargeShopOrGiftWindow(const vanta::CCtrlBase* control);
// Closes the picker when the control is neither of the two windows.
void CloseGiftPickerUnlessOver(const vanta::CCtrlBase* control);
// The answers: 1621's balance and 1676's gift result.
void OnChargeShopBalance(int32_t balance);
void OnChargeShopGiftResult(int32_t result, int32_t balance);
