#pragma once
// The player-to-player trade: the trade manager with the state its window
// and request box show: the offers, the states, the names and the one open
// request box. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/util/item_record.h"

class CTradeMsgBox;

// The text of `key` as a log line without a speaker name.
void AddTradeLogLine(const char* key);

// Trade partner items are shown with this added to their serial.
constexpr uint32_t kTradeSerialOffset = 400000000;

struct TradeOfferLine {
    uint32_t serial = 0;
    uint16_t count = 0;
    uint16_t held = 0;   // the item's count when the entry was made
    bool whole = false;  // the whole item sits in the trade store
};

class CTradeMng {
public:
    static CTradeMng& Instance();
    // Everything back to no trade; an open request box is no longer known
    // (it still answers and closes by itself).
    void Reset() { *this = CTradeMng(); }

    // The request box (answered 0 after 30 s) asking whether to trade with
    // the requester; an open one closes first, unanswered.
    void ShowRequestBox(const std::u16string& text);
    // Closes the open box without an answer (the trade ended).
    void CloseRequestBox();
    bool RequestBoxShown() const { return requestBox_ != nullptr; }
    const std::u16string& RequestBoxText() const { return requestBoxText_; }
    // The box is going away (its destructor).
    void ForgetRequestBox(const CTradeMsgBox* box) {
        if (requestBox_ == box) requestBox_ = nullptr;
    }

    // The trade window, opened hidden until the deferred show event.
    void OpenWindow(const std::u16string& partner, const std::u16string& own, bool asked);
    void ShowWindow();
    // The server ended the trade: the window closes the way its close button
    // closes it, without the cancel (2582); the manager is reset.
    void CloseWindow();
    bool WindowOpen() const { return windowOpen_; }
    bool WindowShown() const { return windowShown_; }
    const std::u16string& PartnerName() const { return partnerName_; }
    const std::u16string& OwnName() const { return ownName_; }
    bool Asked() const { return asked_; }
    uint64_t OwnMoneyHeld() const { return ownMoneyHeld_; }
    // The own gold as the holdings block has it now.
    void TakeOwnGold();

    void AddPartnerItem(const ItemRecord& record) { partnerItems_.push_back(record); }
    const std::vector<ItemRecord>& PartnerItems() const { return partnerItems_; }
    void SetPartnerMoney(uint64_t money) { partnerMoney_ = money; }
    uint64_t PartnerMoney() const { return partnerMoney_; }
    // Brings the shown copies up to date and empties the partner's list.
    void ResetPartnerItems();

    // An inventory item offered by a double click or a drop: refused for an
    // item in use or fixed in place; a stack asks its count (quantity
    // dialog mode 6), anything else adds one piece. Marks the offer changed.
    void AddFromBag(uint32_t serial);
    // n pieces into the own offer (quantity dialog mode 6); refusals are
    // chat-log lines. False when refused.
    bool AddPieces(uint32_t serial, int32_t n);
    // n pieces of an offer entry back to the bag (quantity dialog mode 7).
    void ReturnPieces(uint32_t serial, int32_t n);
    bool OfferChanged() const { return offerChanged_; }
    void SetOfferChanged(bool changed) { offerChanged_ = changed; }
    bool Special() const { return special_; }
    void SetSpecial(bool special) { special_ = special; }

    void SetOwnOffer(std::vector<TradeOfferLine> lines, uint64_t money);
    const std::vector<TradeOfferLine>& OwnItems() const { return ownItems_; }
    uint64_t OwnMoney() const { return ownMoney_; }
    // Every offered item back to the bag, money 0 (the window's entry too),
    // the changed mark cleared.
    void ClearOwnOffer();
    // The own offer back to nothing and the server told so: the offer is
    // cleared, the empty offer (2587 without items and money) goes out
    // through the sender given, and the window is refreshed.
    void ResetOwnOffer(const std::function<int32_t()>& sendEmptyOffer);
    void ReturnAll();

    // The two state pairs; the buttons follow them.
    void SetStates(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner);
    bool ConfirmEnabled() const { return confirmEnabled_; }
    bool DecideEnabled() const { return decideEnabled_; }
    const std::array<uint8_t, 2>& OwnStates() const { return ownStates_; }
    const std::array<uint8_t, 2>& PartnerStates() const { return partnerStates_; }

    void Refresh();
    int32_t Refreshes() const { return refreshes_; }

    // The trade-request flag: set while a request box is shown (it holds the
    // own player still), cleared by its answer, the server's answers and the
    // trade window's showing. The own player's trade flag follows it.
    void SetBusy(bool busy);
    bool Busy() const { return busy_; }

private:
    CTradeMsgBox* requestBox_ = nullptr;
    std::u16string requestBoxText_;
    bool windowOpen_ = false;
    bool windowShown_ = false;
    std::u16string partnerName_;
    std::u16string ownName_;
    bool asked_ = false;
    uint64_t ownMoneyHeld_ = 0;
    std::vector<ItemRecord> partnerItems_;
    std::vector<ItemRecord> shownPartnerItems_;
    uint64_t partnerMoney_ = 0;
    std::vector<TradeOfferLine> ownItems_;
    uint64_t ownMoney_ = 0;
    std::array<uint8_t, 2> ownStates_{};
    std::array<uint8_t, 2> partnerStates_{};
    bool confirmEnabled_ = true;
    bool decideEnabled_ = true;
    int32_t refreshes_ = 0;
    bool busy_ = false;
    bool offerChanged_ = false;
    bool special_ = false;
};
