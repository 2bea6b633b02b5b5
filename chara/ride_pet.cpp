// Ride pets: their model follows the rider's state, and every model swap
// puts the rider back on.
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/thread/lock_manager.h"

namespace {

constexpr int32_t kRidingSettled = 3;
constexpr float kRiderFadeSeconds = 0.7f;

CClientBaseChara* RiderOf(const CPet& pet) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindChara(pet.GetOwnerId())) : nullptr;
}

// Hidden with a rider hidden by state; seated (and hidden unless the own
// player sits on itself) under a rider seated on another character.
void FollowRiderVisibility(CRidePet& pet, const CClientBaseChara& rider) {
    if (rider.IsHiddenByState() || !rider.IsSeatSelectable()) {
        pet.SetStatusBit(1, CClientBaseChara::kStatusHidden, true);
        HideChara(&pet);
        return;
    }
    if (!rider.IsSeatedOnCharacter()) return;
    pet.SetSeatedFlag(true);
    const CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    const bool keep = me == nullptr || (&rider == me && me->IsOwnSeatHost());
    if (!keep) HideChara(&pet);
}

}  // namespace

bool CRidePet::LoadPlaceholderModel(uint32_t mask) {
    const CClientBaseChara* rider = RiderOf(*this);
    if (rider != nullptr && rider->IsHiddenByState()) return true;
    return CClientBaseChara::LoadPlaceholderModel(mask);
}

bool CRidePet::CommitLoadedModel() {
    LockKeeper_Draw lock;
    if (!CClientBaseChara::CommitLoadedModel()) return false;
    CClientBaseChara* rider = RiderOf(*this);
    if (rider == nullptr) return true;
    FollowRiderVisibility(*this, *rider);
    rider->UpdatePosition(0);
    if (rider->GetRidePetId() > 0 && rider->GetBaseInfo().ridingState != kRidingSettled) {
        rider->StartFade(1, kRiderFadeSeconds);
    }
    if (rider->RidePetHidesRider()) {
        HideChara(rider);
    } else {
        ShowCharaAgain(rider);
    }
    rider->SetForceMotion(true);
    rider->PlayMotion(rider->GetMotion(), (rider->GetAnimFlags() & 0x2) != 0, 0, false, false, false);
    return true;
}
