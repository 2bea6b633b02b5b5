#pragma once
// The gift list: gifts the lobby hands over, each with the items it carries.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Gift {
    uint32_t giftId = 0;
    std::u16string sender;
    std::u16string text;
    // (item id, count) of every place whose item id is not 0.
    std::vector<std::pair<uint32_t, uint16_t>> items;
    uint32_t value = 0;
};

class GiftList {
public:
    static constexpr size_t kPlaces = 10;
    static GiftList& GetInstance();
    // Takes, of the first kPlaces places, those with an item id, paired
    // with the count at the same place (0 where the counts end). False,
    // and nothing kept, when the gift id is held already.
    bool AddGift(uint32_t gift_id, const std::u16string& sender, const std::u16string& text, const uint32_t* item_ids,
                 size_t id_count, const uint16_t* counts, size_t count_count, uint32_t value);
    const std::vector<Gift>& Gifts() const { return gifts_; }
    const Gift* Find(uint32_t gift_id) const;
    void Clear() { gifts_.clear(); }

private:
    std::vector<Gift> gifts_;
};
