/*
 * Shows both sides of a trade and turns the user's clicks, drops and typed money into changes of
 * the own offer and messages to the server. The offer itself lives in CTradeMng; the window keeps
 * icons, scroll positions and the pending partner question, and Refresh rebuilds the icons from
 * the manager. Lock sends a changed offer and then the confirmation, Trade sends the next step,
 * and CancelButton goes one step back. ApplyStates sets the buttons from the states stored in the
 * manager. CloseTradeWnd must return the offer and send the cancel before it resets the manager,
 * because the reset forgets both the offer and the open trade.
 */
#include "windows/trade/trade_window.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/quantity_dialog.h"
#include "windows/minigame/another_order_list.h"
#include "windows/trade/trade_manager.h"

using vanta::Rect;

namespace {

constexpr const char* kTradeSection = "TradeWnd";
constexpr int32_t kIconSize = 36;
constexpr int32_t kColumns = 5;
constexpr uint32_t kNameColour = 0xFF5A280F;
constexpr uint32_t kTradeStyle =
    vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon | vanta::kStylePassThroughIcon;
constexpr uint32_t kMarkFlag = 0x2;
constexpr int32_t kTradeDividerSprite = 1079;
constexpr int32_t kTradeStripSprite = 1078;
constexpr int32_t kTradeStripTop = 226;
constexpr int32_t kTradeStripWidth = 429;

// One placement lives for the whole run, made at the first call, so opening, closing and
// forgetting the place work on the same object.
WindowPlacement& Remembered() {
    static WindowPlacement place(kTradeSection);
    return place;
}

// The image order in the array matters: the first three go to SetImages, the fourth is the focus
// image and the fifth the disabled one.
void Buttons(vanta::CButton& b, vanta::CCtrlBase* parent, int32_t id, Rect rect, std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible, rect, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

}  // namespace

namespace trade_window {

// The division drops the remainder: 20 entries give 0, 21 give 21 / 5 + 1 = 5, and 25 give 6.
int32_t ScrollTop(int32_t entries) { return entries <= kTradeIcons ? 0 : entries / kColumns + 1; }

}  // namespace trade_window

// ---- icons ----

int32_t CTradeIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage) return CItemIcon::OnMessage(message, wParam, lParam, result);
    CTradeMng& trade = CTradeMng::Instance();
    // The low 16 bits of wParam carry the id of the icon the drag came from, and lParam the item's
    // serial. Drops on the partner's grid, or from anything but the inventory, are swallowed
    // without effect.
    if (id != kTradeOwnIconId || static_cast<int32_t>(wParam & 0xFFFF) != kInventoryIconId) return 0;
    // Once the first own state is set the offer is frozen, so nothing more is added from the bag.
    if (trade.OwnStates()[0] != 0) return 0;
    trade.AddFromBag(static_cast<uint32_t>(lParam));
    return 0;
}

void CTradeIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {
    if (id != kTradeOwnIconId || serial == 0) return;
    // Dragging an own icon away takes the item back while the trade window is the active one; the
    // drop target and the position play no part.
    if (vanta::CCtrlBase::GetActiveWindow() != &CTradeWnd::Instance()) return;
    if (CTradeMng::Instance().OwnStates()[0] != 0) return;
    CTradeWnd::Instance().TakeBack(static_cast<uint32_t>(serial));
}

void CTradeIcon::Use() {
    if (id == kTradeOwnIconId && serial != 0) CTradeWnd::Instance().TakeBack(static_cast<uint32_t>(serial));
}

// ---- the window ----

CTradeWnd& CTradeWnd::Instance() {
    static CTradeWnd window;
    return window;
}

int32_t CTradeWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    Buttons(lock_, this, kTradeLockButton, Rect{106, 235, 162, 251}, {857, 859, 858, 860, 861});
    Buttons(trade_, this, kTradeTradeButton, Rect{187, 235, 243, 251}, {912, 914, 913, 915, 916});
    Buttons(cancel_, this, kTradeCancelButton, Rect{268, 235, 324, 251}, {862, 864, 863, 865, 866});
    money_.CreateDefault(Rect{83, 202, 208, 218}, this, kTradeMoneyEdit);
    money_.SetValue(0);
    ownBar_.Create(vanta::kStyleVisible, Rect{191, 51, 207, 193}, this, 635);
    partnerBar_.Create(vanta::kStyleVisible, Rect{406, 51, 422, 193}, this, 634);
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kTradePartnerItemAnswer);
    // The window is a single static object that is created again for a later trade, so question
    // state left from an earlier one is cleared here.
    question_ = nullptr;
    pendingSerial_ = -1;
    secondQuestion_ = false;
    for (vanta::CScrollBar* bar : {&ownBar_, &partnerBar_}) {
        // Four rows are visible at a time: 20 icons in rows of five.
        bar->page = 4;
        bar->SetRange(0, 0);
    }
    for (int32_t i = 0; i < kTradeIcons; ++i) {
        // Icons run left to right, then down. For i = 7 the row is 1 and the column 2, so the own
        // icon spans 81 to 117 across and 86 to 122 down, and the partner's starts at 296.
        const int32_t r = i / kColumns, c = i % kColumns;
        CTradeIcon& own = own_[static_cast<size_t>(i)];
        own.Create(vanta::kStyleVisible, Rect{9 + kIconSize * c, 50 + kIconSize * r, 45 + kIconSize * c, 86 + kIconSize * r},
                   this, kTradeOwnIconId);
        own.SetSkin(1084);
        own.RegisterToolTip();
        CTradeIcon& other = partner_[static_cast<size_t>(i)];
        other.Create(vanta::kStyleVisible,
                     Rect{224 + kIconSize * c, 50 + kIconSize * r, 260 + kIconSize * c, 86 + kIconSize * r}, this,
                     kTradePartnerIconId);
        other.SetSkin(1085);
        other.mouseFlags |= 0x10u;
        other.RegisterToolTip();
    }
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CTradeWnd::Refresh() {
    if (!IsCreated()) return;
    CTradeMng& trade = CTradeMng::Instance();
    const auto& offer = trade.OwnItems();
    // The sort works on a copy, so the manager's list keeps its own order. Sorting by serial gives
    // the grid the same order in which Lock sends the entries.
    std::vector<TradeOfferLine> sorted(offer.begin(), offer.end());
    std::sort(sorted.begin(), sorted.end(), [](const TradeOfferLine& a, const TradeOfferLine& b) { return a.serial < b.serial; });
    ownBar_.SetRange(0, trade_window::ScrollTop(static_cast<int32_t>(sorted.size())));
    partnerBar_.SetRange(0, trade_window::ScrollTop(static_cast<int32_t>(trade.PartnerItems().size())));
    // The grids are emptied first because the loops below fill just as many slots as there are
    // entries to show; without this, returned items would stay visible.
    for (CTradeIcon& icon : own_) {
        icon.SetItem(0, nullptr, 0);
        icon.badgeValue = 0;
    }
    for (CTradeIcon& icon : partner_) {
        icon.SetItem(0, nullptr, 0);
        icon.badgeValue = 0;
    }
    CItemManager& items = CItemManager::Instance();
    size_t slot = 0;
    // The scroll position counts rows, so position 2 starts at entry 10. A negative position is
    // treated as 0.
    for (size_t at = static_cast<size_t>(std::max(ownBar_.position, 0) * kColumns); at < sorted.size() && slot < own_.size(); ++at) {
        const TradeOfferLine& line = sorted[at];
        const ItemRecord* r = items.FindItem(static_cast<int32_t>(line.serial));
        // An entry whose item can't be found takes no slot, so the following ones move up and
        // leave no gap.
        if (r == nullptr) continue;
        CTradeIcon& icon = own_[slot++];
        icon.SetItem(static_cast<int32_t>(line.serial), r->Master, static_cast<int32_t>(r->Value1));
        const bool stackable = r->Master != nullptr && (r->Master->itemFlags & kItemFlagStackable);
        // A stack shows the offered pieces, not the item's full count; anything else shows 1.
        icon.badgeValue = stackable ? line.count : 1;
    }
    slot = 0;
    const auto& partnerItems = trade.PartnerItems();
    for (size_t at = static_cast<size_t>(std::max(partnerBar_.position, 0) * kColumns);
         at < partnerItems.size() && slot < partner_.size(); ++at) {
        const ItemRecord& r = partnerItems[at];
        if (r.Master == nullptr) continue;
        CTradeIcon& icon = partner_[slot++];
        icon.SetItem(static_cast<int32_t>(r.Serial), r.Master, static_cast<int32_t>(r.Value1));
        icon.badgeValue = (r.Master->itemFlags & kItemFlagStackable) ? r.Count : 1;
        icon.halfTint = (r.ItemFlags & kMarkFlag) ? 1 : 0;
    }
    // Update compares these values with the current ones to decide whether the grids must be
    // rebuilt.
    shownOwnEntries_ = offer.size();
    shownOwnScroll_ = ownBar_.position;
    shownPartnerScroll_ = partnerBar_.position;
}

void CTradeWnd::ApplyStates() {
    if (!IsCreated()) return;
    CTradeMng& trade = CTradeMng::Instance();
    const bool unlocked = trade.OwnStates()[0] == 0;
    lock_.EnableWindow(unlocked ? 1 : 0);
    // The money entry needs both an unlocked own offer and a trade that is not special; a special
    // trade keeps it disabled throughout.
    money_.EnableWindow(unlocked && !trade.Special() ? 1 : 0);
    trade_.EnableWindow(trade.PartnerStates()[0] == 0 ? 1 : 0);
    // CancelButton disables this button after withdrawing a lock; the next call here makes it
    // usable again.
    cancel_.EnableWindow(1);
}

void CTradeWnd::ShowNoMoneyOffered() { money_.SetValue(0); }

void CTradeWnd::SetMoneyText(const std::u16string& digits) {
    money_.SetDigits(digits.c_str());
    const int64_t amount = ParseMoneyText(digits.c_str());
    CTradeMng& trade = CTradeMng::Instance();
    // The offer is marked changed just when the amount differs, so typing the same amount again
    // does not make Lock resend the items. A negative amount becomes a huge unsigned number here,
    // counts as different and is stored as 0.
    if (static_cast<uint64_t>(amount) != trade.OwnMoney()) {
        trade.SetOwnOffer(trade.OwnItems(), static_cast<uint64_t>(std::max<int64_t>(amount, 0)));
        trade.SetOfferChanged(true);
    }
}

void CTradeWnd::Lock() {
    CTradeMng& trade = CTradeMng::Instance();
    if (!trade.WindowOpen()) return;
    std::vector<TradeOfferLine> offer(trade.OwnItems().begin(), trade.OwnItems().end());
    std::sort(offer.begin(), offer.end(), [](const TradeOfferLine& a, const TradeOfferLine& b) { return a.serial < b.serial; });
    // The whole offer is checked before anything is sent. The first failing entry in serial order
    // decides which line the log shows, and an entry of exactly 999 pieces still passes.
    for (const TradeOfferLine& line : offer) {
        if (StoryUnitState::ContainsUnit(static_cast<int32_t>(line.serial))) return AddTradeLogLine("GAME_TRADE_ERROR_UNIT");
        if (line.count > 999) return AddTradeLogLine("GAME_SMSG_TRANSPORT_ERR3");
    }
    if (trade.OfferChanged()) {
        // The gold held may have changed since the amount was typed, so it is read again right
        // before the comparison.
        trade.TakeOwnGold();
        if (trade.OwnMoney() > trade.OwnMoneyHeld()) return AddTradeLogLine("GAME_SMSG_TRANSPORT_ERR3");
        std::vector<uint32_t> serials;
        std::vector<uint16_t> counts;
        for (const TradeOfferLine& line : offer) {
            serials.push_back(line.serial);
            counts.push_back(line.count);
        }
        // On a failed send the changed mark stays set, so the next press sends the offer again.
        if (SendTradeItems(serials.data(), static_cast<int32_t>(serials.size()), counts.data(),
                           static_cast<int32_t>(counts.size()), trade.OwnMoney()) < 0) {
            return;  // nothing is shown as locked that was not sent
        }
        trade.SetOfferChanged(false);
    }
    // If just this send fails, the items have already gone out and the mark is cleared; pressing
    // again then sends the confirmation alone.
    if (SendTradeConfirm(1) < 0) return;
    lock_.EnableWindow(0);
    money_.EnableWindow(0);
}

void CTradeWnd::Trade() {
    CTradeMng& trade = CTradeMng::Instance();
    if (!trade.WindowOpen()) return;
    if (IsAnotherOrderListWndOpen()) {
        // The order list may have taken an offered partner since the offer was made.
        for (const TradeOfferLine& line : trade.OwnItems()) {
            if (!StoryUnitState::ContainsUnit(static_cast<int32_t>(line.serial))) continue;
            AddTradeLogLine("GAME_TRADE_ERROR_UNIT");
            // CancelButton can empty the list this loop is walking, so the function must return
            // right after it.
            CancelButton();
            return;
        }
    }
    if (SendTradeLock(1) < 0) return;
    trade_.EnableWindow(0);
    money_.EnableWindow(0);
}

void CTradeWnd::CancelButton() {
    CTradeMng& trade = CTradeMng::Instance();
    if (!trade.WindowOpen()) return;
    // One press undoes one step: a locked offer asks the server to unlock, an unlocked one with
    // items is emptied, and one without items cancels the trade. An offer of money alone has no
    // items, so it goes straight to the cancel.
    if (trade.OwnStates()[0] != 0) {
        if (SendTradeConfirm(0) >= 0) cancel_.EnableWindow(0);
    } else if (!trade.OwnItems().empty()) {
        trade.ResetOwnOffer([] { return SendTradeItems(nullptr, 0, nullptr, 0, 0); });
    } else {
        SendTradeCancel();
    }
    if (!trade.Special()) money_.EnableWindow(1);
}

void CTradeWnd::TakeBack(uint32_t serial) {
    CTradeMng& trade = CTradeMng::Instance();
    trade.SetOfferChanged(true);
    if (trade.OwnStates()[0] != 0) return;
    for (const TradeOfferLine& line : trade.OwnItems()) {
        if (line.serial != serial) continue;
        const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        const bool stackable = r != nullptr && r->Master != nullptr && (r->Master->itemFlags & kItemFlagStackable);
        // A stack of several offered pieces asks how many to return, and quantity dialog mode 7
        // finishes the job. A single piece, an unstackable item or one no longer found goes back
        // at once.
        if (stackable && line.count > 1) {
            OpenMoveItem(serial, r->Master, line.count, 7, 0, static_cast<int32_t>(r->Value1));
        } else {
            trade.ReturnPieces(serial, 1);
        }
        // Leaving here also matters for the loop, since ReturnPieces may have changed the list
        // being walked.
        return;
    }
}

int32_t CTradeWnd::OnCommand(int32_t command) {
    switch (command) {
        case kTradeLockButton: Lock(); return 1;
        case kTradeTradeButton: Trade(); return 1;
        case kTradeCancelButton: CancelButton(); return 1;
        default: return 0;
    }
}

bool CTradeWnd::ShowPartnerQuestion(const char* key) {
    // The name comes from pendingName_, which must be set before this call; the second question
    // uses it again.
    const std::u16string text = FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(pendingName_.c_str())});
    question_ = ShowMsgBox2(nullptr, u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kTradePartnerItemAnswer);
    return question_ != nullptr;
}

void CTradeWnd::DropPartnerQuestion() {
    CMsgBox2* box = question_;
    question_ = nullptr;
    // The pending serial is cleared before the box closes, so an answer arriving because of the
    // closing finds nothing to offer.
    pendingSerial_ = -1;
    secondQuestion_ = false;
    if (box != nullptr && IsMsgBoxOpen(box)) CloseMsgBox(box);
}

bool CTradeWnd::AskPartnerItem(uint32_t serial, const std::u16string& itemName) {
    // A pending serial marks a question as open. It is held in 64 bits, so the full range of
    // 32-bit serials stays apart from the -1 for none.
    if (pendingSerial_ >= 0 || !IsCreated()) return false;
    pendingSerial_ = serial;
    secondQuestion_ = false;
    pendingName_ = itemName;
    if (ShowPartnerQuestion("GAME_PARTNER_DROP_CONFIRMMSGBOX0")) return true;
    // Without this step back, a box that failed to open would block every later question.
    pendingSerial_ = -1;
    return false;
}

void CTradeWnd::AnswerPartnerQuestion(bool ok) {
    question_ = nullptr;  // the box is gone once its answer arrives
    if (pendingSerial_ < 0) return;
    // The first OK just leads to the second question and keeps the serial pending; the piece is
    // offered after the second OK.
    if (ok && !secondQuestion_) {
        secondQuestion_ = true;
        if (ShowPartnerQuestion("GAME_PARTNER_DROP_CONFIRMMSGBOX1")) return;
        ok = false;  // the second question could not be asked: nothing is offered
    }
    const auto serial = static_cast<uint32_t>(pendingSerial_);
    pendingSerial_ = -1;
    secondQuestion_ = false;
    if (ok) CTradeMng::Instance().AddPieces(serial, 1);
}

int32_t CTradeWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The relay reports OK with the question's own id in wParam; any other value counts as a
    // refusal.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        AnswerPartnerQuestion(static_cast<int32_t>(wParam) == kTradePartnerItemAnswer);
        return 1;
    }
    // The money entry reports a change by using its control id as the message number.
    if (message == static_cast<uint32_t>(kTradeMoneyEdit)) {
        SetMoneyText(money_.Digits());
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CTradeWnd::Update() {
    if (IsVisible()) {
        // This notices a changed number of own entries or a moved scroll bar. A new count within
        // an entry, or a new partner item, needs its own call to Refresh.
        if (CTradeMng::Instance().OwnItems().size() != shownOwnEntries_ || ownBar_.position != shownOwnScroll_ ||
            partnerBar_.position != shownPartnerScroll_) {
            Refresh();
        }
    }
    return CCtrlDialog::Update();
}

void CTradeWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    CTradeMng& trade = CTradeMng::Instance();
    vanta::ImageRecord coin{};
    if (vanta::GetImage(640, &coin) && coin.texture != nullptr) {
        vanta::DrawImageAt(coin, abs.left + 53, abs.top + 205, 0.9f, 0xFFFFFFFF);
        vanta::DrawImageAt(coin, abs.left + 268, abs.top + 205, 0.9f, 0xFFFFFFFF);
    }
    // The divider between the halves and the strip above the buttons.
    vanta::ImageRecord divider{}, strip{};
    if (vanta::LookupUiSpriteImage(kTradeDividerSprite, &divider) && divider.texture != nullptr) {
        vanta::DrawImageStretched(divider, abs.left + 215, abs.top + 16, abs.left + 215 + divider.width,
                                  abs.top + kTradeStripTop, 1.0f, 0xFFFFFFFF);
    }
    if (vanta::LookupUiSpriteImage(kTradeStripSprite, &strip) && strip.texture != nullptr) {
        vanta::DrawImageStretched(strip, abs.left, abs.top + kTradeStripTop, abs.left + kTradeStripWidth,
                                  abs.top + kTradeStripTop + strip.height, 1.0f, 0xFFFFFFFF);
    }
    CdxTexFont* font = vanta::GetTexFont(1);
    // The coins, divider and strip are already drawn; names and money need the font and are left
    // out without it.
    if (font == nullptr) return;
    const Rect frames[2] = {{abs.left + 9, abs.top + 24, abs.left + 206, abs.top + 40},
                            {abs.left + 224, abs.top + 24, abs.left + 421, abs.top + 40}};
    const std::u16string* names[2] = {&trade.OwnName(), &trade.PartnerName()};
    for (int i = 0; i < 2; ++i) {
        vanta::FillRect(frames[i], 1.0f, 0x60000000);
        const Rect inside{frames[i].left, frames[i].top + 2, frames[i].right, frames[i].bottom - 2};
        font->DrawTextRect(&inside, 1.0f, kNameColour, names[i]->c_str(), vanta::kTextCentred);
    }
    vanta::FillRect(Rect{abs.left + 298, abs.top + 202, abs.left + 423, abs.top + 218}, 1.0f, 0x60000000);
    DrawMoneyText(*font, abs.left + 420, abs.top + 203, 1.0f, 0xFFFFFFFF, static_cast<int64_t>(trade.PartnerMoney()), 0, 1);
}

void CTradeWnd::OnCancel() { CloseTradeWnd(); }

// The caption's close icon closes the way the closer does: the offer goes
// back to the bag, a running trade is cancelled at the server and the
// manager forgets it.
int32_t CTradeWnd::OnButtonIcon(int32_t type) {
    if (type != vanta::kIconTypeClose) return CCtrlDialog::OnButtonIcon(type);
    CloseTradeWnd();
    return 1;
}

void OpenTradeWnd() {
    CTradeWnd& w = CTradeWnd::Instance();
    if (w.IsCreated()) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_TRADE"), u"BASE");
    WindowPlacement& p = Remembered();
    // A layout without a usable size falls back to 431 by 262.
    const int32_t width = base.cx > 0 ? base.cx : 431, height = base.cy > 0 ? base.cy : 262;
    if (!w.Create(LookupTextF("%s", "GAME_TRADE_TITLE").c_str(), kTradeStyle, p.OpenRect(base.px, base.py, width, height),
                  desktop, kTradeWindowId)) {
        return;
    }
    p.Track(&w);
    // Refresh and ApplyStates do nothing before the window is created, so they have to follow
    // Create.
    w.Refresh();
    w.ApplyStates();
}

void CloseTradeWnd() {
    CTradeWnd& w = CTradeWnd::Instance();
    CTradeMng& trade = CTradeMng::Instance();
    if (w.IsCreated()) {
        // The position is saved and the open question dropped while the window still exists,
        // before Destroy.
        Remembered().Remember(w.rect.left, w.rect.top);
        w.DropPartnerQuestion();
        w.Destroy();
    }
    trade.ReturnAll();
    if (trade.WindowOpen()) SendTradeCancel();
    trade.Reset();
}

bool IsTradeWndOpen() { return CTradeWnd::Instance().IsCreated(); }

void ResetTradeWndPlace() { Remembered().Forget(); }
