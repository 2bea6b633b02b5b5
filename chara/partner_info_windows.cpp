/*
 * Ends the partner's kept effect, then asks the refresh hook to set up at most one window. Without
 * a manager or an own player nothing happens.
 */
#include "chara/partner_info_windows.h"

#include "chara/chara_info_hook.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "effect/effect_manager.h"
#include "game/member_manager.h"

void RefreshPartnerInfoWindows() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    CurrentPartnerRecord& partner = GetCurrentPartner();
    // This comes before the hook check, so the effect ends even with no hook set; -1 keeps the
    // next call from stopping it again.
    if (partner.care.keptEffect > 0) {
        CEffectManager::Instance().StopEffect(partner.care.keptEffect);
        partner.care.keptEffect = -1;
    }
    const auto& refresh = CharaInfoRefreshHook();
    if (!refresh) return;
    // A ride pet that is found wins over the pet branch.
    if (me->GetRidePetId() > 0 && manager->FindRidePet(me->GetRidePetId()) != nullptr) {
        const MemberEntry* entry = CPartyMng::GetInstance().FindMember(me->GetCharaId());
        if (entry != nullptr) refresh(-1, entry);
        else refresh(me->GetObjectIdSigned(), nullptr);
    } else if (manager->FindPet(me->GetPetId()) != nullptr && partner.info.TimerBValue() > 0) {
        refresh(me->GetPetId(), nullptr);
    }
}
