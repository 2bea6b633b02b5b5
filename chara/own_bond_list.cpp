/*
 * Keeps one bond list for the whole program and updates it by position or character id. Resetting
 * assigns a fresh list to the same object, so references to it stay valid.
 */
#include "chara/own_bond_list.h"

#include <utility>

void OwnBondList::Remove(uint32_t charaId, uint32_t ownCharaId) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].charaId != charaId) continue;
        if (charaId == ownCharaId) {
            if (!entries.empty()) entries.front() = BondEntry{};
        } else if (i + 1 == entries.size()) {
            entries.pop_back();
        } else {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void OwnBondList::Store(int32_t position, BondEntry entry, uint32_t ownCharaId) {
    if (position < 0 || position > kMaxPosition) return;
    const auto at = static_cast<size_t>(position);
    // Gaps are filled with blank entries: position 3 in an empty list makes four entries.
    if (entries.size() <= at) entries.resize(at + 1);
    const bool own = entry.charaId == ownCharaId;
    entries[at] = std::move(entry);
    if (own) ownPosition = position + 1;
    // The count only grows here; positions end at 127, so the cast fits.
    if (ownPosition > 1 && count < position) count = static_cast<int8_t>(position);
}

OwnBondList& GetOwnBondList() {
    static OwnBondList list;
    return list;
}

void ResetOwnBondList() { GetOwnBondList() = OwnBondList{}; }
