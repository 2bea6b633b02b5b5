// The look rules of other players: the substitute costume and the status
// effects keyed by the player's server value.
#include <cstdlib>
#include <string>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/player.h"

namespace {

constexpr uint32_t kSubstituteCostume = 90000110;
constexpr int kOptionSimpleModel = 34;

bool SubstituteWanted(const CPlayer& player, bool force) {
    if (force || player.GetServerHidden() == 1) return true;
    return GetClientSettings().block.OptionValues[kOptionSimpleModel] == 0 && player.GetCharaId() > 0;
}

}  // namespace

bool CPlayer::RefreshLook(bool force) {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (me == nullptr || me->GetObjectId() == GetObjectId() || !IsLive() || !HasAppearance()) return true;
    const bool wanted = SubstituteWanted(*this, force);
    if (wanted == ShowsSubstituteLook()) return true;
    // The saved list is the player's own equipment; the substitute does not
    // replace it.
    const auto saved = GetSavedEquipment();
    SetSubstituteLook(wanted);
    RebuildParts();
    if (wanted) {
        ApplyEquipment(&kSubstituteCostume, 1, true, false, 0, false);
    } else {
        ApplyEquipment(saved.data(), static_cast<int32_t>(saved.size()), false, false, 0, false);
    }
    RefreshPictEffect(!wanted);
    const std::string& idle = GetIdleOverride();
    if (GetMotion() == 1 && !idle.empty()) {
        PlayActionWithRide(std::atoi(idle.c_str()), 1, true, false);
    } else {
        PlayMotion(GetMotion(), (GetAnimFlags() & 0x2) != 0, 0, true, false, false);
    }
    return true;
}

int32_t CPlayer::PlayStatusEffect(int32_t word, uint32_t bit, bool variant) {
    return PlayStateEffect(word, bit, variant, GetServerValue());
}
