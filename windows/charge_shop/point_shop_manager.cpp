// The point shop's manager and window.
#include "windows/charge_shop/point_shop_manager.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/shop/try_on_windows.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kPointShopStyle = 0x12C00000;
constexpr int32_t kPointShopCloseOrder = 151;
// Counted in UTF-16 units; ConfirmationText cuts its result to this length.
constexpr size_t kPointConfirmChars = 511;
constexpr uint32_t kPointWhite = 0xFFFFFFFF;
constexpr uint32_t kPointGrey = 0xFF808080;

// Built once on first use and returned by reference, so it outlives the window, which hands it to
// its base class on construction. Its values describe the point currency; ApplyCurrencyMode swaps
// pictures and places for gold.
const CatalogueShopStyle& PointShopStyle() {
    static const CatalogueShopStyle style = [] {
        CatalogueShopStyle s;
        s.paramId = 186;
        s.section = "PointShopWin";
        // The same name that RegisterPointShopFamily registers, so the two have to change
        // together.
        s.familyName = "CPointShopWindow";
        s.idOffset = 10000;
        s.tryAsker = 5;
        s.buyPart = u"BUYBTN2";
        s.cancelPart = u"CANCELBTN2";
        s.seventhFigure = u"BANK";
        s.numImage = 3683;
        s.up = {3614, 3617, 3615, 3616, 3618};
        s.down = {3619, 3622, 3620, 3621, 3623};
        s.tryEquip = {3693, 3696, 3694, 3695, 3697};
        s.tryOther = {3698, 3701, 3699, 3700, 3702};
        s.left = {2023, 2025, 2024, 2023, 2023};
        s.right = {2028, 2030, 2029, 2028, 2028};
        // ApplyCurrencyMode writes these same five images again when it returns from gold to
        // points.
        s.buy = {3629, 3632, 3630, 3631, 3633};
        s.cancel = {3644, 3647, 3645, 3646, 3648};
        s.menu = {3624, 3627, 3625, 3626, -1};
        s.canEquip = 3691;
        s.cannotEquip = 3692;
        s.scrollImages = 3606;
        s.cartSkin = 3605;
        s.nameFrameFirst = 3578;
        s.valueFrameFirst = 3596;
        // One picture per figure, in index order. Entries 3 to 5 are replaced for gold, and entry
        // 6 belongs to the bank figure, which is hidden for points.
        s.figureImages = {3659, 3660, 3661, 3662, 3663, 3664, 3689};
        return s;
    }();
    return style;
}

std::u16string PointText(const char* key) { return LookupTextF("%s", key); }

// The owner and the answer number decide where the reply goes: questions pass the window's relay_
// and end up in OnBoxAnswer, while a plain notice passes no owner.
void PointBox(const std::u16string& text, vanta::CCtrl* owner, MsgBoxType type, int32_t answer) {
    ShowMsgBox(u"", text.c_str(), true, type, 0, 0, 0, owner, answer);
}

void RegisterPointShopFamily() {
    static bool registered = false;
    // OpenPointShopWin comes through here on every call, so the flag keeps the window from being
    // registered twice.
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "CPointShopWindow";
    entry.close = ClosePointShopWindow;
    entry.isOpen = IsPointShopOpen;
    entry.closeOrder = kPointShopCloseOrder;
    RegisterGameWindow(std::move(entry));
}

}  // namespace

// ---- the manager ----

CPointShopManager::CPointShopManager() : window_(*this) {}

CPointShopManager& CPointShopManager::Instance() {
    static CPointShopManager manager;
    return manager;
}

// The window goes first, because it shows values of this manager that are cleared right after. The
// currency returns to the points kind and not to 0, since 0 would mean gold.
void CPointShopManager::Reset() {
    if (window_.IsCreated()) window_.Destroy();
    ResetModel();
    bankItem_ = payFromBank_ = false;
    balance_ = bankBalance_ = 0;
    openingValue_ = 0;
    currency_ = kPointsOfUpdate;
}

// May be called while the shop is closed: the value is kept and ShowMoney does nothing until the
// window exists.
void CPointShopManager::SetBalance(int64_t balance) {
    balance_ = balance;
    window_.ShowMoney();
}

void CPointShopManager::SetBankBalance(int64_t balance) {
    bankBalance_ = balance;
    window_.ShowMoney();
}

// The flag switches both PayingBalance and WithFee, so the totals have to be worked out again.
// Paying from the bank turns 1000 into 1100; the division drops fractions, so 15 becomes 16.
void CPointShopManager::SetPayFromBank(bool on) {
    payFromBank_ = on;
    UpdatePriceTotals();
}

// Looks through the stores of kinds 2 to 5, skips those that do not exist and stops at the first
// match. The answer is a snapshot: the opener stores it with SetBankItem, and the check box
// follows that stored value.
bool CPointShopManager::HoldsBankItem() {
    for (const int32_t bag : {2, 3, 4, 5}) {
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(bag);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) {
            if (r.ItemId == static_cast<uint32_t>(kBankItem)) return true;
        }
    }
    return false;
}

// The cart is compacted and both totals are refreshed before anything is checked, so the checks do
// not rest on old figures. False means that nothing was sent and the shop stays open.
bool CPointShopManager::Purchase() {
    CompactCart();
    UpdatePriceTotals();
    UpdateLoadTotals();
    if (CountCartLines() == 0) return false;
    // Spending the balance exactly is allowed. The comparison uses the account chosen for payment,
    // so ticking the bank box changes which balance counts.
    if (Total() > PayingBalance()) {
        PointBox(PointText(Gold() ? "GAME_POINTSHOP_NOTENOUGH_GOLD" : "GAME_POINTSHOP_NOTENOUGH_POINT"), nullptr,
                 kMsgBoxOk, 1);
        return false;
    }
    std::vector<uint32_t> ids, counts, prices;
    CollectCart(ids, counts, prices);
    const auto n = static_cast<int32_t>(ids.size());
    // A request that could not go out leaves the shop open with its cart.
    if (SendPointShopBuy(ids.data(), n, counts.data(), n, payFromBank_ ? 1 : 0) < 0) return false;
    window_.CloseShop();
    return true;
}

// ---- the window ----

CPointShopWindow::CPointShopWindow(CPointShopManager& manager)
    : CCatalogueShopWindow(manager, PointShopStyle()), manager_(manager) {}

std::u16string CPointShopWindow::MoneyText(int64_t value) const {
    return ShopMoneyText(value, manager_.Gold() ? u" G" : u"");
}

int32_t CPointShopWindow::NeedPointImage() const {
    if (manager_.Gold()) return 610;
    const int32_t kph = GetClientSettings().block.KphUser;
    // The values 1 to 3 of KphUser have pictures of their own; any other value, 0 for instance,
    // takes 3684.
    return kph == 1 ? 3686 : kph == 2 ? 3687 : kph == 3 ? 3688 : 3684;
}

// The layout describes the first row only, and row r is moved down by r times the offset: with an
// offset of 30, row 3 sits 90 pixels lower. Gold reads the parts whose names end in 2.
void CPointShopWindow::PlaceRowPrice(Row& row, int32_t r) {
    int32_t offset = 0;
    GetWindowParamInt(&offset, Style().paramId, u"ETCDATA/CODE[@KEY='listoffset_y']");
    const Rect price = Part(manager_.Gold() ? u"ITEMPRICE2" : u"ITEMPRICE");
    const Rect need = Part(manager_.Gold() ? u"NEEDPOINTIMG2" : u"NEEDPOINTIMG");
    row.price.SetWindowPos(0, price.left, price.top + offset * r, price.Width(), price.Height(), vanta::kPlaceOnly);
    row.needPoint.SetWindowPos(0, need.left, need.top + offset * r, need.Width(), need.Height(), vanta::kPlaceOnly);
}

void CPointShopWindow::CreateShopControls() {
    // Created without the visible style, because only the gold shop uses it; ApplyCurrencyMode
    // shows or hides it.
    bankCheck_.Create(vanta::kStyleTabStop | 0x2, Part(u"BANKCHK"), this, kBankCheck);
    bankCheck_.SetImages(971, 972, 971);
}

const char* CPointShopWindow::BackgroundFile() const {
    return manager_.Gold() ? "data/sprite/interface/UI/world05.png" : "data/sprite/interface/UI/world04.png";
}

// Goes with LineLimit, which is 999 for gold and 99 for points, and with the length limit set on
// the row edits.
bool CPointShopWindow::QuantityTakesThreeDigits() const { return manager_.Gold(); }

// Brings an open window into line with the manager's currency, so the currency and the bank item
// have to be set beforehand. Without a window it does nothing.
void CPointShopWindow::ApplyCurrencyMode() {
    if (!IsCreated()) return;
    LoadBackground();
    figures_[3].textColour = kPointWhite;
    // Each switch starts with payment from the own balance, which is why figure 3 is white and the
    // bank figure below is grey.
    manager_.SetPayFromBank(false);
    const bool gold = manager_.Gold();
    const int32_t images[3] = {gold ? 588 : 3662, gold ? 586 : 3663, gold ? 3690 : 3664};
    const char16_t* names[3] = {u"VCASH", u"BUYPOINT", u"REMAINPOINT"};
    for (int32_t j = 0; j < 3; ++j) {
        const std::u16string suffix = gold ? u"2" : u"";
        // Builds the part names: for gold, j = 0 gives "VCASHIMG2" and "VCASHSTC2", for points the
        // same without the 2. They belong to figure 3 + j.
        const Rect img = Part((std::u16string(names[j]) + u"IMG" + suffix).c_str());
        const Rect stc = Part((std::u16string(names[j]) + u"STC" + suffix).c_str());
        vanta::CPicBox& picture = figureImages_[static_cast<size_t>(3 + j)];
        vanta::CStatic& text = figures_[static_cast<size_t>(3 + j)];
        picture.SetImage(images[j]);
        picture.SetWindowPos(0, img.left, img.top, img.Width(), img.Height(), vanta::kPlaceOnly);
        text.SetWindowPos(0, stc.left, stc.top, stc.Width(), stc.Height(), vanta::kPlaceOnly);
        text.SetFont(vanta::GetTexFont(gold ? 1 : 2));
    }
    caution_.SetImage(gold ? 2056 : 3682);
    if (gold) {
        const Rect bankImg = Part(u"BANKIMG2"), bankStc = Part(u"BANKSTC2");
        figureImages_[6].SetWindowPos(0, bankImg.left, bankImg.top, bankImg.Width(), bankImg.Height(), vanta::kPlaceOnly);
        figures_[6].SetWindowPos(0, bankStc.left, bankStc.top, bankStc.Width(), bankStc.Height(), vanta::kPlaceOnly);
        figures_[6].SetFont(vanta::GetTexFont(1));
        figures_[6].textColour = kPointGrey;
        bankCheck_.ShowWindow(1);
        // Everyone sees the box in the gold shop, but it can be ticked only with the bank item in
        // the bags.
        bankCheck_.EnableWindow(manager_.BankItem() ? 1 : 0);
        bankTicked_ = false;
        bankCheck_.SetImages(971, 972, 971);
        buy_.SetImages(3634, 3637, 3635);
        buy_.SetFocusAndDisabledImages(3636, 3638);
    } else {
        buy_.SetImages(3629, 3632, 3630);
        buy_.SetFocusAndDisabledImages(3631, 3633);
        bankCheck_.ShowWindow(0);
    }
    figures_[6].ShowWindow(gold ? 1 : 0);
    figureImages_[6].ShowWindow(gold ? 1 : 0);
    // Three digits allow 999 and two allow 99, the same bounds as LineLimit.
    for (Row& row : rows_) row.edit.SetLimitText(gold ? 3 : 2);
    // Comes after the currency's pictures and limits are in place, so that the rows, totals and
    // money are shown for the new currency.
    RefreshList();
    manager_.UpdatePriceTotals();
    ShowMoney();
}

void CPointShopWindow::ShowMoney() {
    if (!IsCreated()) return;
    figures_[3].SetText(MoneyText(manager_.Balance()).c_str());
    figures_[6].SetText(MoneyText(manager_.BankBalance()).c_str());
    ShowTotals();
}

void CPointShopWindow::ShowBankChoice(bool fromBank) {
    // White marks the account that pays and grey the other one. The manager is told last and
    // recalculates the totals, with the bank's fee if it applies.
    figures_[3].textColour = fromBank ? kPointGrey : kPointWhite;
    figures_[6].textColour = fromBank ? kPointWhite : kPointGrey;
    manager_.SetPayFromBank(fromBank);
}

// Items without a record are skipped in the text but stay in the cart. The closing sentence
// depends on the currency, the caution after it does not.
std::u16string CPointShopWindow::ConfirmationText() const {
    std::u16string text;
    const std::u16string piece = PointText("GAME_POINTSHOP_STR_A_PIECE");
    for (const ShopCartLine& l : manager_.CartLines()) {
        const ItemMasterRecord* r = ShopItemRecord(l.itemId);
        if (r != nullptr) text += ShopCartLineText(u"", r->name, l.count, piece);
    }
    text += u"\n" + PointText(manager_.Gold() ? "GAME_POINTSHOP_STR_CONFIRM_GOLD" : "GAME_POINTSHOP_STR_CONFIRM") +
            u"\n\n" + PointText("GAME_POINTSHOP_STR_CAUTION");
    if (text.size() > kPointConfirmChars) text.resize(kPointConfirmChars);
    return text;
}

void CPointShopWindow::ConfirmPurchase() {
    if (manager_.CountCartLines() == 0) return;
    // The value "1" in the text table skips the question and buys directly; any other text asks
    // first.
    if (PointText("LOCAL_SYSTEM_POINTSHOPCONFIRMWND") == u"1") {
        manager_.Purchase();
        return;
    }
    PointBox(ConfirmationText(), &relay_, kMsgBoxOkCancel, kConfirmAnswer);
}

void CPointShopWindow::Buy() {
    // The rental warning comes before the normal question. Accepting it leads through OnBoxAnswer
    // to ConfirmPurchase, so such a cart can bring up two boxes in a row.
    if (manager_.HasRentalItemInCart()) {
        PointBox(PointText("GAME_POINTSHOP_WARNING_RENTALITEM_STR"), &relay_, kMsgBoxOkCancel, kRentalAnswer);
        return;
    }
    ConfirmPurchase();
}

void CPointShopWindow::OnBoxAnswer(int32_t answer) {
    if (answer == kConfirmAnswer) {
        manager_.Purchase();
    } else if (answer == kRentalAnswer) {
        ConfirmPurchase();
    }
}

bool CPointShopWindow::OnShopCommand(int32_t command) {
    // Returning false leaves every other command to the caller.
    if (command != kBankCheck) return false;
    bankTicked_ = !bankTicked_;
    const int32_t image = bankTicked_ ? 972 : 971;
    // The first and third images follow the tick, while the second is 972 in both states; a ticked
    // box therefore shows 972 throughout.
    bankCheck_.SetImages(image, 972, image);
    ShowBankChoice(bankTicked_);
    return true;
}

void CPointShopWindow::SendCategoryRequest(int32_t id) { SendPointShopOpen(id); }

void CPointShopWindow::SendClose() { SendPointShopClose(); }

bool CPointShopWindow::OtherShopOpen() const { return OtherTryOnShopOpen(try_on_opener::kPointShop); }

// ---- openers and answers ----

void OpenPointShopWin() {
    RegisterPointShopFamily();
    CPointShopManager& m = CPointShopManager::Instance();
    CPointShopWindow& w = m.Window();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    // Must come before ApplyCurrencyMode, which enables the bank box from this value.
    // ApplyCurrencyMode in turn has to follow OpenShop, as it does nothing without a window.
    m.SetBankItem(CPointShopManager::HoldsBankItem());
    w.OpenShop(u"", kPointShopStyle);
    w.ApplyCurrencyMode();
}

void ClosePointShopWindow() { CPointShopManager::Instance().Window().CloseShop(); }

bool IsPointShopOpen() { return CPointShopManager::Instance().Window().IsCreated(); }

void OnPointShopBuyResultCode(int32_t result) {
    CPointShopManager& m = CPointShopManager::Instance();
    // Zero means success and closes the shop; every other code leaves the window alone and only
    // writes a log line.
    if (result == 0) {
        m.Window().CloseShop();
        return;
    }
    // Refusal 3 of the gold shop has a text of its own (under the key of -3);
    // refusal -3 reads the same in both currencies.
    if (result == 3 && m.Gold()) {
        AddLogMessage(0, PointText("GAME_POINTSHOP_BUY_ERROR-3_1").c_str());
        return;
    }
    // The code becomes part of the key, sign included: -3 looks up "GAME_POINTSHOP_BUY_ERROR-3",
    // and 3 in the point currency "GAME_POINTSHOP_BUY_ERROR3".
    AddLogMessage(0, LookupTextF("GAME_POINTSHOP_BUY_ERROR%d", result).c_str());
}

void OnPointShopPointUpdate(int32_t points) {
    CPointShopManager& m = CPointShopManager::Instance();
    // Updates are dropped while the shop is closed or sells for another currency, so points never
    // overwrite a gold balance.
    if (!m.Window().IsCreated() || m.CurrencyKind() != CPointShopManager::kPointsOfUpdate) return;
    m.SetBalance(points);
    m.UpdatePriceTotals();
}
