/*
 * Keeps what the buyer's side knows about a browsed stall in process-wide objects. Items sit in
 * five groups that lookups walk in index order, comparing serials. The window object beside them
 * tracks flags, a comment and a refresh count, and draws nothing.
 */
#include "windows/shop/stall_data.h"

#include <algorithm>

CStallData& CStallData::Instance() {
    static CStallData data;
    return data;
}

void CStallData::Reset() { *this = CStallData(); }

// A listed item is overwritten in place but keeps its old Master, which the copy would otherwise
// replace; a new item goes in with whatever Master it carries.
void CStallData::PutItem(const ItemRecord& record) {
    for (auto& group : groups_) {
        for (ItemRecord& listed : group) {
            if (listed.Serial != record.Serial) continue;
            const ItemMasterRecord* master = listed.Master;
            listed = record;
            listed.Master = master;
            return;
        }
    }
    groups_[1].push_back(record);
}

bool CStallData::SetItemCount(uint32_t serial, int16_t count) {
    for (auto& group : groups_) {
        for (ItemRecord& listed : group) {
            if (listed.Serial != serial) continue;
            listed.Count = count;
            return true;
        }
    }
    return false;
}

bool CStallData::RemoveItem(uint32_t serial) {
    bool removed = false;
    for (auto& group : groups_) {
        const auto end = std::remove_if(group.begin(), group.end(),
                                        [serial](const ItemRecord& r) { return r.Serial == serial; });
        removed = removed || end != group.end();
        group.erase(end, group.end());
    }
    return removed;
}

const ItemRecord* CStallData::FindItem(uint32_t serial) const {
    for (const auto& group : groups_) {
        for (const ItemRecord& listed : group) {
            if (listed.Serial == serial) return &listed;
        }
    }
    return nullptr;
}

CStallSellWnd& CStallSellWnd::Instance() {
    static CStallSellWnd window;
    return window;
}

// Ends open but hidden and without a comment, so Show has to follow.
void CStallSellWnd::Reopen() {
    if (open_) Close();
    open_ = true;
    shown_ = false;
    comment_.clear();
}

void CStallSellWnd::Close() {
    if (open_) positionSaved_ = true;
    open_ = false;
    shown_ = false;
}

StallSetupState& GetStallSetupState() {
    static StallSetupState state;
    return state;
}
