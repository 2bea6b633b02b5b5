// The realm's golem search: the golems that keep shops (6370 each, then the
// window's opening 6372), item searches (6380, answered by the golems that
// deal in the item, 6381 each, and the end 6382) and the window's close.
#include <algorithm>
#include <string>

#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"

namespace realm {

namespace {

uint32_t SearchKeeperBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

}  // namespace

std::vector<RealmSearchGolem> RealmSearchGolems() {
    return {{kRealmGolemId, "Brandt's golem", kRealmGolemComment, 0, 1, {5002, 5001}},
            {kRealmHockGolemId, "Wren's golem", "Buying potions and food", 3, 2, {5001, 100, 5107}},
            {30000003, "Ilse's golem", "Cards and charms", 7, 1, {5303}},
            {30000004, "Marla's golem", "Cheap potions, fair prices", 3, 4, {5001}}};
}

std::vector<std::vector<uint8_t>> GolemSearchOpeningRecords(const std::vector<RealmSearchGolem>& golems) {
    std::vector<std::vector<uint8_t>> records;
    for (const RealmSearchGolem& g : golems) {
        GameRecordWriter w(6370);
        w.U32(g.id).Text(g.name).Text(g.comment).U32(0).U8(g.category).U32(g.typeMask);
        records.push_back(w.Record());
    }
    GameRecordWriter open(6372);
    open.U32(kRealmGolemSearchMask);
    records.push_back(open.Record());
    return records;
}

bool ItemSession::AnswerGolemSearch(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    if (id == 6380) {
        if (r.size() < 6) return true;
        const uint32_t itemId = SearchKeeperBe32(r, 2);
        for (const RealmSearchGolem& g : RealmSearchGolems()) {
            if (std::find(g.items.begin(), g.items.end(), itemId) == g.items.end()) continue;
            GameRecordWriter hit(6381);
            hit.U32(g.id);
            out.push_back(hit.Record());
        }
        GameRecordWriter end(6382);
        out.push_back(end.Record());
        return true;
    }
    if (id == 6373) {  // in the golem scene the own golem's warehouse is ordered once the search closes
        if (golemScene_ && !warehouseOrdered_) {
            warehouseOrdered_ = true;
            out.push_back(GolemOrderRecord(2));
        }
        return true;
    }
    return false;
}

}  // namespace realm
