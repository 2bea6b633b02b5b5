#pragma once
// The realm's iris card slots: the player carries a sword with seven card
// slots (Morning star and Ember fox set) and a few iris cards. The item
// details window's card button (7600) opens the replacement window (7601,
// then the slot state 7621 of contexts 0-2); insert (7606), remove (7611),
// swap (7616), clear (7613), lock (7625) and unlock (7627) are granted, and
// so are the multi system's ability (7630) and combination (7632) settings
// when the carried cards allow them. Each change sends the item's slots
// (2517) and the slot state again. Serials 1133, 1134 and from 1136.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kCardSwordSerial = 1133;

class CardReplaceSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    CardReplaceSession();
    // The sword and the cards (whole item records).
    Records OpeningRecords() const;
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // The cards in the sword's slots, in slot order.
    std::vector<uint32_t> SlotCards() const;
    bool Locked() const { return locked_; }
    int32_t Closes() const { return closes_; }
    const std::vector<RealmItem>& Items() const { return items_; }

private:
    RealmItem* Sword();
    RealmItem* FindSerial(uint32_t serial);
    RealmItem* FindCard(uint32_t cardId);
    // One carried card of the id taken (count or delete record), false when none.
    bool TakeCard(uint32_t cardId, Records& out);
    void GiveCard(uint32_t cardId, Records& out);
    void Changed(Records& out) const;
    std::vector<uint8_t> SlotState(uint8_t context) const;

    std::vector<RealmItem> items_;
    bool locked_ = false;
    uint32_t nextSerial_ = 1136;
    int32_t closes_ = 0;
};

}  // namespace realm
