// The own player's carry limits: four storages, each with its payload,
// capacity use and their limits, all in tenths, in the holdings block.
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"

namespace {

constexpr int32_t kStorages = 4;
constexpr int32_t kPayloadWord = 0;
constexpr int32_t kCapacityWord = 4;
constexpr int32_t kPayloadLimitWord = 8;
constexpr int32_t kCapacityLimitWord = 12;

// A limit counts in whole units: 1,009 tenths against 1,000 is not over.
bool Over(int64_t tenths, int64_t limitTenths) { return tenths / 10 > limitTenths / 10; }

bool CapacityOver(const HoldingsBlock& h) {
    for (int32_t s = 0; s < kStorages; ++s) {
        if (Over(h.Word(kCapacityWord + s), h.Word(kCapacityLimitWord + s))) return true;
    }
    return false;
}

bool PayloadOver(const HoldingsBlock& h) {
    const int64_t load = h.Sum(kPayloadWord, kPayloadWord + kStorages - 1);
    return Over(load, h.Sum(kPayloadLimitWord, kPayloadLimitWord + kStorages - 1));
}

// Shows the message once until its flag is cleared again.
void ShowOnce(bool quiet, bool& shown, const char* key) {
    if (quiet || shown) return;
    AddLogMessage(-1, LookupTextF("%s", key).c_str());
    shown = true;
}

}  // namespace

bool CCharaMngForCli::IsLoadOver(bool quiet) {
    if (myPlayer_ == nullptr) return false;
    const HoldingsBlock& h = myPlayer_->GetHoldings();
    if (CapacityOver(h)) {
        ShowOnce(quiet, capacityShown_, "GAME_CAPACITY_OVER");
        return true;
    }
    capacityShown_ = false;
    if (PayloadOver(h)) {
        ShowOnce(quiet, payloadShown_, "GAME_PAYLOAD_OVER");
        return true;
    }
    payloadShown_ = false;
    return false;
}
