/*
 * Keeps the own player's extras and a separate flag in function-local statics, built on first use.
 * SetOwnBonus holds the list to one entry per id.
 */
#include "chara/own_player_extras.h"

#include <algorithm>

namespace {

uint8_t& ManagerFlag() {
    static uint8_t flag = 0;
    return flag;
}

}  // namespace

OwnPlayerExtras& GetOwnPlayerExtras() {
    static OwnPlayerExtras extras;
    return extras;
}

void SetOwnBonus(const OwnBonus& bonus) {
    auto& list = GetOwnPlayerExtras().bonuses;
    auto same = std::find_if(list.begin(), list.end(), [&](const OwnBonus& b) { return b.id == bonus.id; });
    // A known id is overwritten in place, so the list order stays.
    if (same != list.end()) {
        *same = bonus;
    } else {
        list.push_back(bonus);
    }
}

void RemoveOwnBonus(uint32_t id) {
    std::erase_if(GetOwnPlayerExtras().bonuses, [id](const OwnBonus& b) { return b.id == id; });
}

void SetCharaManagerFlag(uint8_t flag) { ManagerFlag() = flag; }
uint8_t GetCharaManagerFlag() { return ManagerFlag(); }
