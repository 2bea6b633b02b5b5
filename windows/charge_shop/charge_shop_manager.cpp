// The cash shop's manager and window.
#include "windows/charge_shop/charge_shop_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "services/local_switches.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/web_links.h"
#include "services/window_registry.h"
#include "session/account_session.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/shop/try_on_windows.h"

namespace {

constexpr uint32_t kChargeShopStyle = 0x12C00000;
constexpr int32_t kChargeShopCloseOrder = 150;
// Counted in UTF-16 units without a terminating NUL; ConfirmationText cuts its result to this
// length.
constexpr size_t kChargeConfirmChars = 511;

ShopButtonImages ChargeImages(int32_t n, int32_t p, int32_t h, int32_t f, int32_t d) { return {n, p, h, f, d}; }

// Built once, on the first call, which comes from the window's constructor. The base window keeps
// only a reference to the style, so the object has to be static to outlive this call.
const CatalogueShopStyle& ChargeShopStyle() {
    static const CatalogueShopStyle style = [] {
        CatalogueShopStyle s;
        s.paramId = 53;
        s.section = "ChargeShopWin";
        s.familyName = "CChargeShopWindow";
        s.idOffset = 0;
        s.tryAsker = 3;
        s.numImage = 2057;
        s.up = ChargeImages(1993, 1996, 1994, 1995, 1997);
        s.down = ChargeImages(1998, 2001, 1999, 2000, 2002);
        s.tryEquip = ChargeImages(2065, 2068, 2066, 2067, 2069);
        s.tryOther = ChargeImages(2070, 2073, 2071, 2072, 2074);
        s.left = ChargeImages(2023, 2025, 2024, 2023, 2023);
        s.right = ChargeImages(2028, 2030, 2029, 2028, 2028);
        s.buy = ChargeImages(2008, 2011, 2009, 2010, 2012);
        s.cancel = ChargeImages(2018, 2021, 2019, 2020, 2022);
        s.menu = ChargeImages(2003, 2006, 2004, 2005, -1);
        s.canEquip = 2063;
        s.cannotEquip = 2064;
        s.scrollImages = 1985;
        s.cartSkin = 1984;
        s.nameFrameFirst = 1957;
        s.valueFrameFirst = 1975;
        const int32_t kph = GetClientSettings().block.KphUser;
        // The four money figures take consecutive pictures: a KphUser of 2 gives 2044 + 4 * 1 =
        // 2048, so figures 3 to 6 show 2048 to 2051. A value outside 1 to 3 starts at 2036. The
        // setting is read only when the style is built, so a later change does not reach these
        // pictures.
        const int32_t money = kph >= 1 && kph <= 3 ? 2044 + 4 * (kph - 1) : 2036;
        s.figureImages = {2033, 2034, 2035, money, money + 1, money + 2, money + 3};
        return s;
    }();
    return style;
}



// The key goes in as an argument rather than as the format, so a percent sign in it is not
// interpreted.
std::u16string ChargeText(const char* key) { return LookupTextF("%s", key); }

void ChargeBox(const std::u16string& text, bool modal, MsgBoxType type, vanta::CCtrl* owner, int32_t answer) {
    ShowMsgBox(u"", text.c_str(), modal, type, 0, 0, 0, owner, answer);
}

// The UTF-8 bytes of the text with its terminating NUL.
std::vector<uint8_t> ChargeUtf8(const std::u16string& text) {
    // Three bytes per UTF-16 unit are enough: a single unit needs at most three, and a surrogate
    // pair needs four for its two units. The extra byte holds the NUL.
    std::vector<char> buffer(text.size() * 3 + 1, '\0');
    WideToUtf8(text.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    const size_t length = std::char_traits<char>::length(buffer.data());
    // The length stops at the first NUL and one byte is added for it, so an empty text gives a
    // vector of size 1, not 0.
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length) + 1);
}

// Runs at every opening of the shop; the static flag keeps the window family from being registered
// twice.
void RegisterChargeShopFamily() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    GameWindowEntry entry;
    entry.name = "CChargeShopWindow";
    entry.close = CloseChargeShopWindow;
    entry.isOpen = IsChargeShopOpen;
    entry.closeOrder = kChargeShopCloseOrder;
    RegisterGameWindow(std::move(entry));
}

}  // namespace

// ---- the manager ----

CChargeShopManager::CChargeShopManager() : window_(*this) {}

CChargeShopManager& CChargeShopManager::Instance() {
    static CChargeShopManager manager;
    return manager;
}

// The windows go first, while the cart model and balances they display are still intact. The
// fields are then set directly, without the setters that refresh the window.
void CChargeShopManager::Reset() {
    if (friendWindow_.IsCreated()) friendWindow_.Destroy();
    if (giftWindow_.IsCreated()) giftWindow_.Destroy();
    if (window_.IsCreated()) window_.Destroy();
    ResetModel();
    balance_ = specialPoints_ = 0;
    gift_ = false;
}

// The balance is stored before the refresh because ShowMoney reads it back through Balance().
void CChargeShopManager::SetBalance(int32_t balance) {
    balance_ = balance;
    window_.ShowMoney();
}

void CChargeShopManager::SetRemainder(int64_t remainder) {
    SetRemainderValue(remainder);
    window_.ShowTotals();
}

// Unlike the two setters above, this one does not refresh the window; the caller has to call
// ShowMoney afterwards.
void CChargeShopManager::SetSpecialPoints(int32_t points) { specialPoints_ = points; }

// Reached straight from ConfirmPurchase or from the answer to its question box. The cart is
// compacted and its totals are recomputed first, so the checks below work on current figures. The
// gift flag must already be set or cleared, since it selects the request.
bool CChargeShopManager::Purchase() {
    CompactCart();
    UpdatePriceTotals();
    UpdateLoadTotals();
    if (CountCartLines() == 0) return false;
    // A total equal to the balance passes: with a balance of 500, a cart of 500 is sent and one of
    // 501 is refused.
    if (Total() > static_cast<int64_t>(balance_)) {
        ChargeBox(ChargeText("GAME_CHGSHOP_NOTENOUGH_POINT"), true, kMsgBoxOk, nullptr, 1);
        return false;
    }
    std::vector<uint32_t> ids, counts, prices;
    CollectCart(ids, counts, prices);
    // This one count is passed as the length of all three arrays, so CollectCart must fill them in
    // parallel.
    const auto n = static_cast<int32_t>(ids.size());
    int32_t sent = 0;
    if (gift_) {
        const std::u16string name = giftWindow_.Receiver();
        const std::u16string message = giftWindow_.Message();
        // The byte sizes include the NUL and are checked besides the character counts. Sixteen
        // characters of three bytes each pass the limit of 18 characters, but make 49 bytes and
        // are refused.
        const std::vector<uint8_t> nameBytes = ChargeUtf8(name);
        const std::vector<uint8_t> messageBytes = ChargeUtf8(message);
        // The record takes 48 bytes of name and 512 of message with their
        // NULs: a longer text is refused here, before anything closes.
        if (name.size() > kGiftNameChars || message.size() > kGiftMessageChars ||
            nameBytes.size() > kGiftNameBytes || messageBytes.size() > kGiftMessageBytes) {
            ChargeBox(ChargeText("GAME_GIFT_STR_TOO_LONG"), true, kMsgBoxOk, nullptr, 1);
            return false;
        }
        sent = SendGiftSendWithMessage(ids.data(), n, counts.data(), n, prices.data(), n, balance_, nameBytes.data(),
                                       static_cast<int32_t>(nameBytes.size()), messageBytes.data(),
                                       static_cast<int32_t>(messageBytes.size()));
    } else {
        sent = SendGiftSend(ids.data(), n, counts.data(), n, prices.data(), n, balance_);
    }
    // A request that could not go out leaves the shop open with its cart.
    if (sent < 0) return false;
    // Closing comes only after the send, and also closes the gift window through OnShopClosed.
    window_.CloseShop();
    return true;
}

// ---- the window ----

CChargeShopWindow::CChargeShopWindow(CChargeShopManager& manager)
    : CCatalogueShopWindow(manager, ChargeShopStyle()), manager_(manager) {}

// Reads the setting at every call, unlike the figure pictures, which are fixed when the style is
// built.
int32_t CChargeShopWindow::NeedPointImage() const {
    const int32_t kph = GetClientSettings().block.KphUser;
    return kph == 1 ? 2060 : kph == 2 ? 2061 : kph == 3 ? 2062 : 2058;
}

void CChargeShopWindow::CreateShopControls() {
    MakeButton(gift_, u"GIFTBTN", kGift, ChargeImages(2013, 2016, 2014, 2015, 2017));
    MakeButton(help_, u"OPENHELPPAGEBTN", kHelp, ChargeImages(2084, 2087, 2085, 2086, 2088));
}

void CChargeShopWindow::ShowMoney() {
    if (!IsCreated()) return;
    // Figure 3 is the cash balance and figure 6 the special points, matching the order of the
    // style's figureImages.
    figures_[3].SetText(MoneyText(manager_.Balance()).c_str());
    figures_[6].SetText(MoneyText(manager_.SpecialPoints()).c_str());
    ShowTotals();
}

// Cart lines whose item has no master record are left out of the list. The question and the
// caution follow the lines, and the cut keeps the start of the text.
std::u16string CChargeShopWindow::ConfirmationText() const {
    std::u16string text;
    const std::u16string piece = ChargeText("GAME_CHGSHOP_STR_A_PIECE");
    for (const ShopCartLine& l : manager_.CartLines()) {
        const ItemMasterRecord* r = ShopItemRecord(l.itemId);
        if (r != nullptr) text += ShopCartLineText(u"", r->name, l.count, piece);
    }
    text += u"\n" + ChargeText("GAME_CHGSHOP_STR_CONFIRM") + u"\n\n" + ChargeText("GAME_CHGSHOP_STR_CAUTION");
    if (text.size() > kChargeConfirmChars) text.resize(kChargeConfirmChars);
    return text;
}

void CChargeShopWindow::ConfirmPurchase() {
    if (manager_.CountCartLines() == 0) return;
    // Clears the flag an earlier gift may have left on, so that Purchase sends the plain request.
    manager_.SetGiftFlag(false);
    // A text table value of exactly "1" skips the question and buys at once.
    if (ChargeText("LOCAL_SYSTEM_CHARGESHOPCONFIRMWND") == u"1") {
        manager_.Purchase();
        return;
    }
    ChargeBox(ConfirmationText(), true, kMsgBoxOkCancel, &relay_, kConfirmAnswer);
}

// A cart with rental items takes two steps: the OK of this warning comes back to OnBoxAnswer as
// kRentalAnswer, which goes on to ConfirmPurchase and its own question.
void CChargeShopWindow::Buy() {
    if (manager_.HasRentalItemInCart()) {
        ChargeBox(ChargeText("GAME_CHGSHOP_WARNING_RENTALITEM_STR"), true, kMsgBoxOkCancel, &relay_, kRentalAnswer);
        return;
    }
    ConfirmPurchase();
}

// Receives the answers of the boxes opened with relay_ as owner; an answer other than these two
// does nothing.
void CChargeShopWindow::OnBoxAnswer(int32_t answer) {
    if (answer == kConfirmAnswer) {
        manager_.Purchase();
    } else if (answer == kRentalAnswer) {
        ConfirmPurchase();
    }
}

// For country 0 the partner portal wins over the channel type, so channel type 3 counts only
// without the portal. Countries 1 and 2 share one key, and any other country gets an empty one,
// for which OnShopCommand opens nothing.
std::string CChargeShopWindow::HelpPageKey(int32_t country, bool partnerPortal, int32_t channelType) {
    if (country == 0) {
        if (partnerPortal) return "GAME_CHGSHOP_OPENHELPPAGEBTN_URL_KESTRIL_JPN";
        if (channelType == 3) return "GAME_CHGSHOP_OPENHELPPAGEBTN_URL_WARRENDY_JPN";
        return "GAME_CHGSHOP_OPENHELPPAGEBTN_URL_HALVEX_JPN";
    }
    if (country == 1 || country == 2) return "GAME_CHGSHOP_OPENHELPPAGEBTN_URL";
    return {};
}

// Returns true for the shop's own commands even when nothing happens, as for a gift with an empty
// cart. Rental items are tested first and rule out a gift altogether, whereas Buy only warns about
// them.
bool CChargeShopWindow::OnShopCommand(int32_t command) {
    if (command == kGift) {
        if (manager_.HasRentalItemInCart()) {
            ChargeBox(ChargeText("GAME_CHGSHOP_WARNING_RENTALITEM_STR2"), false, kMsgBoxOk, nullptr, 1);
        } else if (manager_.CountCartLines() > 0) {
            // Set before the gift window opens, so that a Purchase following from it takes the
            // receiver and message from there.
            manager_.SetGiftFlag(true);
            OpenChargeShopGiftWin();
        }
        return true;
    }
    if (command == kHelp) {
        const LocalSystemSwitches& sw = GetLocalSystemSwitches();
        const std::string key = HelpPageKey(sw.country, sw.kphLogin, GetAccountChannelType());
        // Only a plain http or https address of the text table opens.
        if (!key.empty()) OpenWebAddress(ChargeText(key.c_str()));
        return true;
    }
    return false;
}

void CChargeShopWindow::SendCategoryRequest(int32_t id) { SendChargeShopOpen(id); }

void CChargeShopWindow::SendClose() { SendChargeShopClose(); }

bool CChargeShopWindow::OtherShopOpen() const { return OtherTryOnShopOpen(try_on_opener::kChargeShop); }

void CChargeShopWindow::OnShopClosed() { CloseChargeShopGiftWindow(); }

// ---- openers and answers ----

void OpenChargeShopWin() {
    // Registered before opening, so the registry can already close the window and ask whether it
    // is open.
    RegisterChargeShopFamily();
    CChargeShopManager::Instance().Window().OpenShop(u"", kChargeShopStyle);
}

void CloseChargeShopWindow() { CChargeShopManager::Instance().Window().CloseShop(); }

bool IsChargeShopOpen() { return CChargeShopManager::Instance().Window().IsCreated(); }

// The remainder is set to the full balance and the special points to zero. The final ShowMoney is
// needed because SetSpecialPoints leaves the display alone.
void OnChargeShopBalance(int32_t balance) {
    CChargeShopManager& m = CChargeShopManager::Instance();
    m.SetBalance(balance);
    m.SetRemainder(balance);
    m.SetSpecialPoints(0);
    m.Window().ShowMoney();
}

void OnChargeShopGiftResult(int32_t result, int32_t balance) {
    if (result == 0) OnChargeShopBalance(balance);
    // Results of zero or below map to text keys by their magnitude: -3 looks up the keys ending in
    // 3, and 0 those ending in 0. Widening before the negation keeps the lowest 32-bit value from
    // overflowing.
    const long long key = -static_cast<long long>(result);
    AddLogMessage(0, LookupTextF("GAME_SMSG_GIFT_SYSTEM_RESULT%lld", key).c_str());
    ChargeBox(LookupTextF("GAME_SMSG_GIFT_SYSTEM_MESSAGE%lld", key), true, kMsgBoxOk, nullptr, 1);
}
