#include "chara/chara_mng_services.h"

#include "app/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"

namespace {
CCtrl_SndSE* g_seControl = nullptr;
uint32_t g_motionFlags[3] = {0, 0, 0};
}  // namespace

CCtrl_SndSE* GetCharaMngSEControl() { return g_seControl; }
void SetCharaMngSEControl(CCtrl_SndSE* control) { g_seControl = control; }

void SetPlayerMotionFlags(uint32_t a, uint32_t b, uint32_t c) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->SetPlayerMotionFlags(a);
    g_motionFlags[0] = a;
    g_motionFlags[1] = b;
    g_motionFlags[2] = c;
}

uint32_t GetPlayerMotionFlags(int32_t index) { return index >= 0 && index < 3 ? g_motionFlags[index] : 0; }

void ChangePlayerMotionFlags(int32_t mode, uint32_t bits) {
    const uint32_t now = g_motionFlags[0];
    switch (mode) {
        case 0: SetPlayerMotionFlags(0, g_motionFlags[1], g_motionFlags[2]); break;
        case 1: SetPlayerMotionFlags(now & ~bits, g_motionFlags[1], g_motionFlags[2]); break;
        case 2: SetPlayerMotionFlags(now | bits, g_motionFlags[1], g_motionFlags[2]); break;
        default: break;
    }
}

namespace {

constexpr int32_t kStorages = 4;
constexpr int32_t kPayloadWord = 0;
constexpr int32_t kCapacityWord = 4;
constexpr int32_t kPayloadLimitWord = 8;
constexpr int32_t kCapacityLimitWord = 12;

// Shows the message once: flag remembers it until the load is fine again.
void ShowOnce(bool quiet, bool& shown, const char* key) {
    if (quiet || shown) return;
    AddLogMessage(-1, LookupTextF("%s", key).c_str());
    shown = true;
}

}  // namespace

bool CCharaMngForCli::IsLoadOver(bool quiet) {
    if (myPlayer_ == nullptr) return false;
    const HoldingsBlock& h = myPlayer_->GetHoldings();
    for (int32_t s = 0; s < kStorages; ++s) {
        if (h.Word(kCapacityWord + s) / 10 > h.Word(kCapacityLimitWord + s) / 10) {
            ShowOnce(quiet, capacityShown_, "GAME_CAPACITY_OVER");
            return true;
        }
    }
    capacityShown_ = false;
    const int64_t payload = h.Sum(kPayloadWord, kPayloadWord + kStorages - 1);
    const int64_t limit = h.Sum(kPayloadLimitWord, kPayloadLimitWord + kStorages - 1);
    if (payload / 10 > limit / 10) {
        ShowOnce(quiet, payloadShown_, "GAME_PAYLOAD_OVER");
        return true;
    }
    payloadShown_ = false;
    return false;
}
