/*
 * Decides what a mannequin may wear and works out the outfit that results from a change. The free
 * functions test one item against the mannequin rules and against a sex and race. Outfit builds
 * its candidate list with them and runs changes of look and new items through Resolve, which works
 * on local copies and writes the members back as its last step. A caller loads serials and
 * candidates first, then edits, and finally asks ChangeValues for the difference from the store.
 */
#include "windows/appearance/mannequin_outfit.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/try_on.h"
#include "services/log/log_lines.h"

namespace mannequin {

namespace {

constexpr uint32_t kTableFlagEvent = 0x1;
constexpr uint32_t kTableFlagRental = 0x100;
constexpr uint32_t kTableFlagNoMannequinLook = 0x200;
constexpr uint32_t kStatusIdentified = 0x1;
constexpr uint32_t kStatusBroken = 0x2;
constexpr uint32_t kStatusHidden = 0x40 | 0x80;

void LogOutfitKey(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

// Kinds 65, 66, 84 to 92 and 118 to 129 fall into the gaps between the ranges and are refused, as
// is anything below 54 or above 130.
bool DressableKind(int32_t kind) {
    return (kind >= 54 && kind <= 64) || (kind >= 67 && kind <= 83) || (kind >= 93 && kind <= 117) || kind == 130;
}

const ItemRecord* OutfitItem(int32_t serial) { return MannequinStore::Instance().FindItemBySerial(serial); }

bool OverlapsAny(const LookSet& a, const LookSet& b) {
    for (size_t q = 0; q < a.size(); ++q) {
        if (a[q].itemId != 0 && b[q].itemId != 0) return true;
    }
    return false;
}

}  // namespace

// The order decides which text is logged: an unidentified rental item reports the rental text. An
// item unknown to the table passes the table checks with flags 0 and is refused at the last line.
// The hidden status, the look item's flag and the kind test refuse without a text even when report
// is set.
bool CanDressItem(const ItemRecord& item, bool report) {
    const ItemMasterRecord* table = FindKnownItem(static_cast<int32_t>(item.ItemId));
    const uint32_t tableFlags = table != nullptr ? table->itemFlags : 0;
    const auto refuse = [report](const char* key) {
        if (report && key != nullptr) LogOutfitKey(key);
        return false;
    };
    if ((tableFlags & kTableFlagRental) != 0 || item.RemainSeconds > 0) return refuse("GAME_MANNEQUIN_CANT_EQUIP_RENTAL");
    if ((tableFlags & kTableFlagEvent) != 0) return refuse("GAME_MANNEQUIN_CANT_EQUIP_EVENT");
    if ((item.ItemFlags & kStatusHidden) != 0) return false;
    const ItemMasterRecord* look = LookItemOf(item) > 0 ? FindKnownItem(LookItemOf(item)) : nullptr;
    if (look != nullptr && (look->itemFlags & kTableFlagNoMannequinLook) != 0) return false;
    if ((item.ItemFlags & kStatusIdentified) == 0) return refuse("GAME_SMSG_ITEM_EQUIPERR9");
    if ((item.ItemFlags & kStatusBroken) != 0) return refuse("GAME_SMSG_ITEM_EQUIPERR12");
    return table != nullptr && DressableKind(table->kind);
}

// A negative sex or race is turned away before the shifts, which are undefined for a negative
// count. The masks hold one bit per value: sex 1 and race 2 need 0x2 in sexMask and 0x4 in
// raceMask. A look item the table doesn't know is no obstacle.
bool FitsLook(int32_t itemId, int32_t lookItemId, const MannequinLook& look) {
    const ItemMasterRecord* item = FindKnownItem(itemId);
    if (item == nullptr || look.sex < 0 || look.race < 0) return false;
    const uint32_t sexBit = 1u << look.sex;
    const uint32_t raceBit = 1u << look.race;
    const auto suits = [&](const ItemMasterRecord& r) { return (r.sexMask & sexBit) != 0 && (r.raceMask & raceBit) != 0; };
    if (!suits(*item)) return false;
    const ItemMasterRecord* lookItem = lookItemId > 0 ? FindKnownItem(lookItemId) : nullptr;
    return lookItem == nullptr || suits(*lookItem);
}

int32_t LookItemOf(const ItemRecord& item) { return static_cast<int32_t>(item.Value0); }

void Outfit::LoadFromStore(const MannequinStore& store, int32_t slot) {
    for (int32_t i = 0; i < kPlaces; ++i) serials_[static_cast<size_t>(i)] = static_cast<int32_t>(store.Item(slot, i).Serial);
}

// Items that fail the rules are counted, since they still take room under the limit: 30 bag items
// of which 12 pass, with 8 worn, give 12 candidates and 26 others, 38 in total.
void Outfit::BuildCandidates(const ItemStore* bag, int32_t wornCount) {
    candidates_.clear();
    otherItems_ = 0;
    if (bag != nullptr) {
        for (const ItemRecord& r : *bag) {
            if (FindKnownItem(static_cast<int32_t>(r.ItemId)) != nullptr && CanDressItem(r, false))
                candidates_.push_back(static_cast<int32_t>(r.Serial));
            else
                ++otherItems_;
        }
    }
    otherItems_ += wornCount;
}

int32_t Outfit::Serial(int32_t place) const {
    const int32_t i = place - kFirstPlace;
    return i >= 0 && i < kPlaces ? serials_[static_cast<size_t>(i)] : 0;
}

void Outfit::SetSerial(int32_t place, int32_t serial) {
    const int32_t i = place - kFirstPlace;
    if (i >= 0 && i < kPlaces) serials_[static_cast<size_t>(i)] = serial;
}

void Outfit::RemoveCandidate(int32_t serial) {
    candidates_.erase(std::remove(candidates_.begin(), candidates_.end(), serial), candidates_.end());
}

// Works in steps: copy the worn records, drop those that no longer suit, check the limit, fit in
// the new item, return what came off to the candidates, and commit when out is null. The refusals
// all come before the commit, so the members stay as they were. The records in out are written
// from the start, so after a refusal they hold the places kept in the first step.
bool Outfit::Resolve(const MannequinLook& look, Records* out, const ItemRecord* newItem) {
    Records local{};
    Records& records = out != nullptr ? *out : local;
    for (int32_t i = 0; i < kPlaces; ++i) {
        const ItemRecord* r = OutfitItem(serials_[static_cast<size_t>(i)]);
        records[static_cast<size_t>(i)] = r != nullptr ? *r : ItemRecord{};
    }
    std::set<int32_t> takenOff;
    LookSet pairs{};
    for (size_t i = 0; i < records.size(); ++i) {
        const int32_t serial = serials_[i];
        const ItemRecord* r = OutfitItem(serial);
        const auto itemId = r != nullptr ? static_cast<int32_t>(r->ItemId) : 0;
        if (r != nullptr && FindKnownItem(itemId) != nullptr && FitsLook(itemId, LookItemOf(*r), look)) {
            pairs[i] = LookPlace{itemId, itemId};
            continue;
        }
        // A serial whose item can't be found counts toward the total here, but is not added to the
        // candidates later.
        if (serial > 0) takenOff.insert(serial);
        records[i] = ItemRecord{};
    }
    const auto total = [&] { return static_cast<int32_t>(candidates_.size() + takenOff.size()) + otherItems_; };
    if (total() > kItemLimit) {
        LogOutfitKey("GAME_CONTINUE_ERR_MAXITEM");
        return false;
    }
    std::vector<int32_t> candidates = candidates_;
    if (newItem != nullptr) {
        const auto newId = static_cast<int32_t>(newItem->ItemId);
        if (!FitsLook(newId, LookItemOf(*newItem), look)) return false;
        LookSet blocked{};
        // blocked receives the places the new item claims. A worn item whose covered places touch
        // one of them comes off, even when its own place i is not among them.
        ApplyItemToOutfit(newId, newId, pairs, blocked, true);
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].itemId == 0) continue;
            LookSet covered{};
            ApplyItemToLookSet(pairs[i].itemId, pairs[i].lookId, covered);
            if (!OverlapsAny(covered, blocked)) continue;
            if (records[i].Serial > 0) takenOff.insert(static_cast<int32_t>(records[i].Serial));
            pairs[i] = LookPlace{};
        }
        // One over the limit passes because the new item, when it is a candidate, is still counted
        // and leaves the list below. With 100 items in total, a candidate that displaces one worn
        // item gives 101 here and 100 afterwards.
        if (total() > kItemLimit + 1) {
            LogOutfitKey("GAME_CONTINUE_ERR_MAXITEM");
            return false;
        }
        const LookSet before = pairs;
        ApplyItemToOutfit(newId, newId, before, pairs, false);
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].itemId == newId) records[i] = *newItem;
        }
        // Putting on an item that is already worn can displace that same item; without this erase
        // it would also return as a candidate.
        takenOff.erase(static_cast<int32_t>(newItem->Serial));
        candidates.erase(std::remove(candidates.begin(), candidates.end(), static_cast<int32_t>(newItem->Serial)),
                         candidates.end());
    }
    for (const int32_t serial : takenOff) {
        if (OutfitItem(serial) == nullptr) continue;
        if (std::find(candidates.begin(), candidates.end(), serial) != candidates.end()) continue;
        if (static_cast<int32_t>(candidates.size()) + otherItems_ < kItemLimit)
            candidates.push_back(serial);
        else
            LogOutfitKey("GAME_CONTINUE_ERR_MAXITEM");
    }
    // A displaced place still carries its old record; its cleared pair no longer matches, so the
    // record is blanked here.
    for (size_t i = 0; i < records.size(); ++i) {
        const auto id = static_cast<int32_t>(records[i].ItemId);
        if (id != 0 && pairs[i].itemId == id) {
            for (size_t j = i + 1; j < records.size(); ++j) {
                if (pairs[j].itemId == id) records[j] = records[i];
            }
        } else {
            records[i] = ItemRecord{};
        }
    }
    if (out == nullptr) {
        candidates_ = std::move(candidates);
        for (size_t i = 0; i < records.size(); ++i) serials_[i] = static_cast<int32_t>(records[i].Serial);
    }
    return true;
}

bool Outfit::PutOn(int32_t serial, const MannequinLook& look) {
    const ItemRecord* item = OutfitItem(serial);
    if (item == nullptr || FindKnownItem(static_cast<int32_t>(item->ItemId)) == nullptr || !CanDressItem(*item, true))
        return false;
    if (!FitsLook(static_cast<int32_t>(item->ItemId), LookItemOf(*item), look)) {
        LogOutfitKey("GAME_MANNEQUIN_CANT_EQUIP");
        return false;
    }
    const ItemRecord copy = *item;
    return Resolve(look, nullptr, &copy);
}

// index runs from 0 to 13 and is not checked here; TakeOff does that. A serial without an item
// behind it, or one already among the candidates, is cleared without adding anything, so the limit
// matters just for an item that really comes back.
bool Outfit::ReturnToCandidates(int32_t index) {
    const int32_t serial = serials_[static_cast<size_t>(index)];
    if (serial == 0) return true;
    if (OutfitItem(serial) != nullptr && std::find(candidates_.begin(), candidates_.end(), serial) == candidates_.end()) {
        if (Total() >= kItemLimit) {
            LogOutfitKey("GAME_CONTINUE_ERR_MAXITEM");
            return false;
        }
        candidates_.push_back(serial);
    }
    // An item worn over several places leaves all of them.
    for (int32_t& s : serials_) {
        if (s == serial) s = 0;
    }
    return true;
}

void Outfit::TakeOff(int32_t place) {
    const int32_t i = place - kFirstPlace;
    if (i < 0 || i >= kPlaces) return;
    // Each call stands alone: at the limit one place can come off while its partner stays. If
    // places 6 and 7 share a serial, the first call empties both and the second finds 0.
    ReturnToCandidates(i);
    if (place == 6) ReturnToCandidates(1);
    if (place == 8) ReturnToCandidates(3);
}

// For a stored serial of 500, a working 500 gives 0, a working 700 gives 700 and a working 0 gives
// -1.
std::array<int32_t, kPlaces> Outfit::ChangeValues(const MannequinStore& store, int32_t slot) const {
    std::array<int32_t, kPlaces> values{};
    for (int32_t i = 0; i < kPlaces; ++i) {
        const int32_t working = serials_[static_cast<size_t>(i)];
        const auto stored = static_cast<int32_t>(store.Item(slot, i).Serial);
        if (working != 0 && working != stored)
            values[static_cast<size_t>(i)] = working;
        else if (working == 0 && stored > 0)
            values[static_cast<size_t>(i)] = -1;
    }
    return values;
}

}  // namespace mannequin
