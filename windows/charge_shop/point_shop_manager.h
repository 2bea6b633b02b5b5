#pragma once
// The point shop: sells for a point currency or, with the currency kind 0,
// for gold, which may also be paid from the bank for a fee of ten per cent.
// The manager keeps the shop's data and the purchase; the window (layout
// "PointShopWin") is built like the cash shop's, with the bank check box
// and the layouts of both currencies. The server opens it with 1580 and
// answers a purchase with 1587; 2542 keeps the points current. Main thread only.
#include <cstdint>

#include "windows/charge_shop/catalogue_shop_window.h"

class CPointShopManager;

class CPointShopItemIcon : public CCatalogueShopItemIcon {};

class CPointShopWindow : public CCatalogueShopWindow {
public:
    static constexpr int32_t kBankCheck = 13497, kRentalAnswer = 13496, kConfirmAnswer = 1;
    explicit CPointShopWindow(CPointShopManager& manager);
    void ShowMoney() override;
    // Shows the currency's pictures, places and limits; clears the bank choice.
    void ApplyCurrencyMode();
    std::u16string ConfirmationText() const;
    vanta::CButton& BankCheck() { return bankCheck_; }
    bool BankTicked() const { return bankTicked_; }
    bool QuantityTakesThreeDigits() const;

protected:
    std::u16string MoneyText(int64_t value) const override;
    int32_t NeedPointImage() const override;
    void PlaceRowPrice(Row& row, int32_t r) override;
    void Buy() override;
    void OnBoxAnswer(int32_t answer) override;
    bool OnShopCommand(int32_t command) override;
    void CreateShopControls() override;
    void SendCategoryRequest(int32_t id) override;
    void SendClose() override;
    bool OtherShopOpen() const override;
    const char* BackgroundFile() const override;

private:
    void ConfirmPurchase();
    void ShowBankChoice(bool fromBank);
    CPointShopManager& manager_;
    vanta::CButton bankCheck_;
    bool bankTicked_ = false;
};

class CPointShopManager : public ShopCatalogueCart {
public:
    static constexpr uint8_t kGold = 0, kPointsOfUpdate = 4;
    static constexpr int32_t kBankItem = 10037800;
    static CPointShopManager& Instance();
    void Reset();

    void SetBalance(int64_t balance);
    void SetRemainder(int64_t remainder) { SetRemainderValue(remainder); }
    void SetBankBalance(int64_t balance);
    void SetCurrencyKind(uint8_t kind) { currency_ = kind; }
    void SetOpeningValue(uint32_t value) { openingValue_ = value; }
    void SetPayFromBank(bool on);
    void SetBankItem(bool on) { bankItem_ = on; }
    int64_t Balance() const { return balance_; }
    int64_t BankBalance() const { return bankBalance_; }
    uint8_t CurrencyKind() const { return currency_; }
    bool Gold() const { return currency_ == kGold; }
    bool PayFromBank() const { return payFromBank_; }
    bool BankItem() const { return bankItem_; }
    // The own bags hold the bank item.
    static bool HoldsBankItem();
    // Checks and sends the purchase (1586) and closes the window; true when sent.
    bool Purchase();

    CPointShopWindow& Window() { return window_; }
    int32_t LineLimit() const override { return Gold() ? 999 : 99; }
    const char* ManagerName() const override { return "CPointShopManager"; }

protected:
    int64_t PayingBalance() const override { return payFromBank_ ? bankBalance_ : balance_; }
    int64_t WithFee(int64_t total) const override { return payFromBank_ ? total * 110 / 100 : total; }

private:
    CPointShopManager();
    CPointShopWindow window_;
    bool bankItem_ = false;
    int64_t balance_ = 0;
    int64_t bankBalance_ = 0;
    uint32_t openingValue_ = 0;
    uint8_t currency_ = kPointsOfUpdate;
    bool payFromBank_ = false;
};

void OpenPointShopWin();
void ClosePointShopWindow();
bool IsPointShopOpen();
// 1587: the purchase's result code; 2542: the points of the point update.
void OnPointShopBuyResultCode(int32_t result);
void OnPointShopPointUpdate(int32_t points);
