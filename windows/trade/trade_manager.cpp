/*
 * Keeps the state of a trade between the own player and a partner, and moves offered pieces
 * between the bag and a trade store. AddFromBag filters an item and then adds it directly or hands
 * it on to a question or a quantity dialog; AddPieces books the pieces, and ReturnPieces undoes
 * that. The item records and the own offer list must change together, since an item's total is
 * split between them. Changes to the offer end in Refresh, which rereads the gold and redraws the
 * trade window.
 */
#include "windows/trade/trade_manager.h"

#include <algorithm>

#include "services/log/log_lines.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/own_player_info.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/item_kinds.h"
#include "windows/item/quantity_dialog.h"
#include "windows/trade/trade_msg_box.h"
#include "windows/trade/trade_window.h"

namespace {

// Either bit alone is enough to keep an item out of the offer.
constexpr uint32_t kTradeFixedFlags = 0x40 | 0x80;
constexpr uint32_t kTradePartnerItemFlag = 0x800;
constexpr int32_t kTradeStore = 34;
constexpr int32_t kDemChipKind = 12;
// A text table entry serves as a switch here: any text other than exactly "1" counts as off.
bool ChargeItemIconsShown() { return LookupTextF("%s", "LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE") == u"1"; }

}  // namespace

void AddTradeLogLine(const char* key) {
    constexpr int32_t kNoSpeaker = 0;
    AddLogMessage(kNoSpeaker, LookupTextF("%s", key).c_str());
}

CTradeMng& CTradeMng::Instance() {
    static CTradeMng manager;
    return manager;
}

// An earlier box is closed first, so one request at most waits for an answer. Longer text is cut
// to the limit.
void CTradeMng::ShowRequestBox(const std::u16string& text) {
    CloseRequestBox();
    requestBoxText_ = text.substr(0, kTradeRequestTextChars);
    requestBox_ = ShowTradeMsgBox(requestBoxText_);
}

// The member is cleared before the box closes, so code run by the closing already finds no request
// box. The box may have gone by itself, hence the check that it is still open.
void CTradeMng::CloseRequestBox() {
    CTradeMsgBox* box = requestBox_;
    requestBox_ = nullptr;
    if (box != nullptr && IsMsgBoxOpen(box)) CloseMsgBox(box);
}

void CTradeMng::OpenWindow(const std::u16string& partner, const std::u16string& own, bool asked) {
    OpenTradeWnd();
    if (IsTradeWndOpen()) CTradeWnd::Instance().ShowWindow(0);  // shown by the deferred event
    windowOpen_ = true;
    windowShown_ = false;
    partnerName_ = partner;
    ownName_ = own;
    asked_ = asked;
    TakeOwnGold();
}

// Negative gold counts as 0; cast directly to unsigned, -1 would become a huge amount.
void CTradeMng::TakeOwnGold() { ownMoneyHeld_ = static_cast<uint64_t>(std::max<int64_t>(GetOwnPlayerInfo().holdings.gold, 0)); }

void CTradeMng::SetBusy(bool busy) {
    busy_ = busy;
    if (CCharacter* me = CCharaMngForCli::GetMyPlayer()) me->SetTradeFlag(busy);
}

void CTradeMng::ShowWindow() {
    SetBusy(false);  // the trade has begun: the request no longer holds the player
    // If the trade ended before the deferred event ran, windowOpen_ is false and the window stays
    // hidden.
    windowShown_ = windowOpen_;
    if (windowShown_ && IsTradeWndOpen()) {
        CTradeWnd& w = CTradeWnd::Instance();
        w.ShowWindow(1);
        w.Activate();
        w.Refresh();
    }
}

void CTradeMng::Refresh() {
    ++refreshes_;
    // Gold received since the trade began counts too: starting with 0 and earning 1000 makes the
    // held amount 1000 at the next refresh.
    TakeOwnGold();
    CTradeWnd::Instance().Refresh();
}

void CTradeMng::CloseWindow() {
    // The trade is over: the window closes as its close button closes it
    // (its place kept and written, the offer back in the bag, everything
    // reset), with nothing left to cancel at the server.
    windowOpen_ = false;
    CloseTradeWnd();
}

void CTradeMng::ResetPartnerItems() {
    // The old list is kept for showing before the current one is emptied, so the order matters.
    shownPartnerItems_ = partnerItems_;
    partnerItems_.clear();
    Refresh();
}

// Replaces the list and the money as given; it neither moves items nor redraws the window.
void CTradeMng::SetOwnOffer(std::vector<TradeOfferLine> lines, uint64_t money) {
    ownItems_ = std::move(lines);
    ownMoney_ = money;
}

void CTradeMng::ClearOwnOffer() {
    ReturnAll();
    ownItems_.clear();
    ownMoney_ = 0;
    // Must follow ReturnAll, because each ReturnPieces that gives something back sets this flag
    // again.
    offerChanged_ = false;
    if (IsTradeWndOpen()) CTradeWnd::Instance().ShowNoMoneyOffered();
}

void CTradeMng::ResetOwnOffer(const std::function<int32_t()>& sendEmptyOffer) {
    // Clearing comes first, so the callback already finds an empty offer when it sends. The
    // callback may be unset.
    ClearOwnOffer();
    if (sendEmptyOffer) sendEmptyOffer();
    Refresh();
}

void CTradeMng::ReturnAll() {
    while (!ownItems_.empty()) {
        // A copy, because ReturnPieces erases the entry once its count reaches 0.
        const TradeOfferLine line = ownItems_.front();
        ReturnPieces(line.serial, line.count);
        // ReturnPieces leaves an entry with count 0 untouched; without this erase the loop would
        // never end on it.
        if (!ownItems_.empty() && ownItems_.front().serial == line.serial) ownItems_.erase(ownItems_.begin());
    }
}

void CTradeMng::SetStates(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner) {
    ownStates_ = own;
    partnerStates_ = partner;
    // The first byte of each pair decides: own {1, 0} with partner {0, 0} turns confirming off and
    // leaves deciding on.
    confirmEnabled_ = own[0] == 0;
    decideEnabled_ = partner[0] == 0;
    CTradeWnd::Instance().ApplyStates();
}

void CTradeMng::AddFromBag(uint32_t serial) {
    const auto s = static_cast<int32_t>(serial);
    if (GetItemActionRules().isItemInUse && GetItemActionRules().isItemInUse(s)) {
        WriteClientLog(u"\u73fe\u5728\u3001\u4f7f\u304a\u3046\u3068\u3057\u3066\u3044\u308b\u30a2\u30a4\u30c6\u30e0\u3067\u3059", 1, 0);
        return;
    }
    offerChanged_ = true;
    const ItemRecord* r = CItemManager::Instance().FindItem(s);
    if (r == nullptr || (r->ItemFlags & kTradeFixedFlags) || StoryUnitState::ContainsUnit(s) || IsMyPlayerInUseItem(s)) {
        return;
    }
    // Nothing is added yet; the window asks the player first.
    if (r->ItemFlags & kTradePartnerItemFlag) {
        CTradeWnd::Instance().AskPartnerItem(serial, r->Master != nullptr ? r->Master->name : std::u16string());
        return;
    }
    const bool stackable = r->Master != nullptr && (r->Master->itemFlags & kItemFlagStackable);
    // A stack holding a single piece needs no quantity question and is added directly below.
    if (stackable && r->Count != 1) {
        OpenMoveItem(r->Serial, r->Master, r->Count, 6, 0, static_cast<int32_t>(r->Value1));
        return;
    }
    AddPieces(serial, 1);
}

// Returns false and changes nothing when n is below 1, exceeds the pieces left in the record, or a
// rule on the item's kind refuses it. With special_ set, the kind rules are skipped.
bool CTradeMng::AddPieces(uint32_t serial, int32_t n) {
    CItemManager& items = CItemManager::Instance();
    const ItemRecord* r = items.FindItem(static_cast<int32_t>(serial));
    if (r == nullptr || n <= 0 || n > r->Count) return false;
    const ItemMasterRecord* master = r->Master;
    if (!special_) {
        if (master == nullptr || (master->itemFlags & kItemFlagEvent)) {
            AddTradeLogLine("GAME_TRADE_CANT_EVENT_ITEM");
            return false;
        }
        if (ChargeItemIconsShown() && master->shopIconMark == 1) {
            AddTradeLogLine("LOCAL_TRADE_CANT_CHARGE_ITEM");
            return false;
        }
        const ItemMasterRecord* attached = r->Value1 != 0 ? FindKnownItem(static_cast<int32_t>(r->Value1)) : nullptr;
        if ((master->itemFlags & kItemFlagLocked) || (attached && (attached->itemFlags & kItemFlagFusionTrade))) {
            AddTradeLogLine("LOCAL_TRADE_CANT_LOCK_ITEM");
            return false;
        }
        if (master->kind == kDemChipKind) {
            AddTradeLogLine("LOCAL_TRADE_CANT_DEM_CHIP");
            return false;
        }
    }
    const int32_t before = r->Count;
    auto entry = std::find_if(ownItems_.begin(), ownItems_.end(), [serial](const TradeOfferLine& l) { return l.serial == serial; });
    // Taking what is left moves the record itself to the trade store; otherwise it stays in the
    // bag with a lower count. Of 12 pieces, offering 3 leaves 9 in the bag and an entry of 3;
    // offering the other 9 moves the record and raises that entry to 12. The record still says 9
    // then, so the entry's count is the one to trust.
    if (n == before) {
        items.MoveItem(static_cast<int32_t>(serial), kTradeStore);
        if (entry == ownItems_.end()) {
            ownItems_.push_back(TradeOfferLine{serial, static_cast<uint16_t>(n), static_cast<uint16_t>(n), true});
        } else {
            entry->count = static_cast<uint16_t>(entry->count + n);
            entry->whole = true;
        }
    } else {
        items.SetItemCount(static_cast<int32_t>(serial), static_cast<int16_t>(before - n));
        if (entry == ownItems_.end()) {
            ownItems_.push_back(TradeOfferLine{serial, static_cast<uint16_t>(n), static_cast<uint16_t>(before), false});
        } else {
            entry->count = static_cast<uint16_t>(entry->count + n);
        }
    }
    items.NotifyItemsChanged(1);
    Refresh();
    return true;
}

void CTradeMng::ReturnPieces(uint32_t serial, int32_t n) {
    auto entry = std::find_if(ownItems_.begin(), ownItems_.end(), [serial](const TradeOfferLine& l) { return l.serial == serial; });
    if (entry == ownItems_.end() || n <= 0) return;
    // Asking for more than was offered gives back just what the entry holds.
    n = std::min<int32_t>(n, entry->count);
    CItemManager& items = CItemManager::Instance();
    const auto s = static_cast<int32_t>(serial);
    if (const ItemRecord* r = items.FindItem(s)) {
        // A stack that sat whole in the trade store comes back with the
        // pieces returned; the rest of the entry is then a split stack.
        const int32_t inBag = entry->whole ? 0 : r->Count;
        if (entry->whole) items.MoveItem(s, kStoreBody);
        items.SetItemCount(s, static_cast<int16_t>(inBag + n));
        entry->whole = false;
    }
    entry->count = static_cast<uint16_t>(entry->count - n);
    // The erase invalidates the iterator, so entry must not be used after this.
    if (entry->count == 0) ownItems_.erase(entry);
    offerChanged_ = true;
    items.NotifyItemsChanged(1);
    Refresh();
}
