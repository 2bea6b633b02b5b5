#pragma once
// What a mannequin wears while the dress-up window edits it: the serial of
// the item at each equipment place 6..19, the player's items that may be put
// on (candidates, with the items taken off during the edit), and the items
// that count against the player's item limit without being candidates. The
// rules of putting on and taking off keep the player's total (candidates
// plus other items) within the limit; a refused change leaves the outfit as
// it was. Items are found through the mannequin store (its stored items,
// then the player's own). Main thread only.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "game/item_manager.h"
#include "game/mannequin_store.h"

namespace mannequin {

inline constexpr int32_t kItemLimit = 100;
inline constexpr int32_t kPlaces = MannequinStore::kPlaces;
inline constexpr int32_t kFirstPlace = MannequinStore::kFirstPlace;

// The dressing rules in their order; with report the refusal's text goes to
// the log. True when the item may be worn by a mannequin at all.
bool CanDressItem(const ItemRecord& item, bool report);
// Whether the item (and its look item, when the table has one) suits the
// look's sex and race.
bool FitsLook(int32_t itemId, int32_t lookItemId, const MannequinLook& look);
// The look item of a record (0 without one).
int32_t LookItemOf(const ItemRecord& item);

class Outfit {
public:
    using Records = std::array<ItemRecord, kPlaces>;

    // The working serials from the store's items of the slot.
    void LoadFromStore(const MannequinStore& store, int32_t slot);
    // The candidates from the player's bag (store kind 2): items that pass
    // the dressing rules silently, in store order; every other item and the
    // occupied places of the player's own equipment count as other items.
    void BuildCandidates(const ItemStore* bag, int32_t wornCount);

    // Keeps the places whose items still suit the look, takes off the rest
    // and, with a new item, puts it on (taking off what it displaces). With
    // out the records are written there and the working serials stay;
    // without, the serials are updated. False (nothing changed) when the
    // item total would pass the limit or the new item does not suit.
    bool Resolve(const MannequinLook& look, Records* out, const ItemRecord* newItem);
    // The item of the serial put on (refusals logged); true when worn.
    bool PutOn(int32_t serial, const MannequinLook& look);
    // Place 6..19 taken off back to the candidates (6 also takes off 7, 8
    // also 9); other places do nothing.
    void TakeOff(int32_t place);

    // The change value of each place for the send: the new serial, 0 for
    // no change, -1 for a place emptied that the store holds an item at.
    std::array<int32_t, kPlaces> ChangeValues(const MannequinStore& store, int32_t slot) const;

    int32_t Serial(int32_t place) const;
    const std::array<int32_t, kPlaces>& Serials() const { return serials_; }
    const std::vector<int32_t>& Candidates() const { return candidates_; }
    int32_t OtherItems() const { return otherItems_; }
    // Candidates plus other items: the player's total after the edit.
    int32_t Total() const { return static_cast<int32_t>(candidates_.size()) + otherItems_; }

    // For tests and the window: set up directly.
    void SetSerial(int32_t place, int32_t serial);
    void SetCandidates(std::vector<int32_t> candidates, int32_t otherItems) {
        candidates_ = std::move(candidates);
        otherItems_ = otherItems;
    }

private:
    // Back to the candidates under the limit; false (logged) at the limit.
    bool ReturnToCandidates(int32_t index);
    void RemoveCandidate(int32_t serial);

    std::array<int32_t, kPlaces> serials_{};
    std::vector<int32_t> candidates_;
    int32_t otherItems_ = 0;
};

}  // namespace mannequin
