#pragma once
// The player-to-player trade: the trade manager with the state its window
// and request box show. Least version: it keeps the offers, the states and
// what the window and the box were told; drawing and the player's commands
// come with the trade window. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

// Trade partner items are shown with this added to their serial.
constexpr uint32_t kTradeSerialOffset = 400000000;

struct TradeOfferLine {
    uint32_t serial = 0;
    uint16_t count = 0;
};

class CTradeMng {
public:
    static CTradeMng& Instance();
    void Reset() { *this = CTradeMng(); }

    // The request box (30 s auto-close) asking whether to trade with name.
    void ShowRequestBox(const std::u16string& text);
    void CloseRequestBox() { requestBoxShown_ = false; }
    bool RequestBoxShown() const { return requestBoxShown_; }
    const std::u16string& RequestBoxText() const { return requestBoxText_; }

    // The trade window, opened hidden until the deferred show event.
    void OpenWindow(const std::u16string& partner, const std::u16string& own, bool asked, uint64_t money);
    void ShowWindow() { windowShown_ = windowOpen_; }
    void CloseWindow();
    bool WindowOpen() const { return windowOpen_; }
    bool WindowShown() const { return windowShown_; }
    const std::u16string& PartnerName() const { return partnerName_; }
    const std::u16string& OwnName() const { return ownName_; }
    bool Asked() const { return asked_; }
    uint64_t OwnMoneyHeld() const { return ownMoneyHeld_; }

    void AddPartnerItem(const ItemRecord& record) { partnerItems_.push_back(record); }
    const std::vector<ItemRecord>& PartnerItems() const { return partnerItems_; }
    void SetPartnerMoney(uint64_t money) { partnerMoney_ = money; }
    uint64_t PartnerMoney() const { return partnerMoney_; }
    // Brings the shown copies up to date and empties the partner's list.
    void ResetPartnerItems();

    void SetOwnOffer(std::vector<TradeOfferLine> lines, uint64_t money);
    const std::vector<TradeOfferLine>& OwnItems() const { return ownItems_; }
    uint64_t OwnMoney() const { return ownMoney_; }
    void ClearOwnOffer();

    // The two state pairs; the buttons follow them.
    void SetStates(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner);
    bool ConfirmEnabled() const { return confirmEnabled_; }
    bool DecideEnabled() const { return decideEnabled_; }
    const std::array<uint8_t, 2>& OwnStates() const { return ownStates_; }
    const std::array<uint8_t, 2>& PartnerStates() const { return partnerStates_; }

    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

    // The own player's trade-busy flag: set while a request box is shown.
    void SetBusy(bool busy) { busy_ = busy; }
    bool Busy() const { return busy_; }

private:
    bool requestBoxShown_ = false;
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
};
