/*
 * Finds the own player's partner and the character that shows it, then uses them to play effects,
 * refresh views and feed the partner. The current partner record is shared state: callers get a
 * pointer into it, and the refresh reads it again, so a change has to be stored before the views
 * are refreshed. Feeding asks the meal list for a food serial and either reports why there is none
 * or sends the meal.
 */
#include "protocol/partner_shared.h"

#include "services/util/item_record.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/effect_manager.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "protocol/reply_sends.h"
#include "protocol/system_line.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_meal_list.h"

namespace {

constexpr uint8_t kCombatPartnerKind = 23;

}  // namespace

// Returns the address of the shared record itself, so writes through the pointer change the
// current partner.
CurrentPartnerRecord* ActivePartner() {
    CurrentPartnerRecord& record = GetCurrentPartner();
    return record.Active() ? &record : nullptr;
}

CClientBaseChara* ShownPartnerChara() {
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr;
    if (!me) return nullptr;
    // The object id is tried before the character id, so a pet registered under either id of the
    // player is found.
    CPet* pet = charas->FindPetOfOwner(me->GetObjectIdSigned(), kCombatPartnerKind);
    if (!pet) pet = charas->FindPetOfOwner(me->GetCharaId(), kCombatPartnerKind);
    if (pet) return pet;
    // A partner the player rides shows as the ride pet.
    return me->IsRiding() ? FindClientChara(me->GetRidePetId()) : nullptr;
}

void PlayPartnerEffect(int32_t effectId) {
    CClientBaseChara* chara = ShownPartnerChara();
    if (!chara) return;
    const int32_t id = chara->GetObjectIdSigned();
    // The partner's id is passed twice, and its present position is given as well.
    CEffectManager::Instance().PlayEffectWithTarget(effectId, chara->GetPosition(), id, id, 1, -1.0f, true, nullptr);
}

void RefreshPartnerViews() {
    CPartnerDetailWnd& detail = CPartnerDetailWnd::Instance();
    // A closed window is skipped; the member list below is updated either way.
    if (detail.IsOpen()) detail.UpdateParams();
    CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas ? charas->GetMyPlayerChara() : nullptr;
    if (!me) return;
    const ItemRecord* worn = CItemManager::Instance().GetEquipSlot(kPartnerPlace);
    const int32_t wornId = worn ? static_cast<int32_t>(worn->ItemId) : 0;
    // Without a worn partner item both id and kind are 0. An item whose Master is null keeps its
    // id but reports kind 0.
    const int32_t wornKind = worn && worn->Master ? worn->Master->kind : 0;
    const PartnerParams& params = GetCurrentPartner().info.Params();
    PartnerValues values;
    // The narrowing keeps values up to 127; a level of 128 would arrive as -128.
    values.level = static_cast<int8_t>(params.level);
    values.transformed = GetCurrentPartner().info.IsTransformed() ? 1 : 0;
    values.partnerByte = static_cast<int8_t>(GetCurrentPartner().info.BalloonColour());
    values.equipLevel = static_cast<int8_t>(params.equipLevel);
    CPPMemberMng::GetInstance().UpdateMyPartner(me->GetCharaId(), wornId, wornKind, values);
}

int32_t NextAutoFoodSerial() { return PartnerMealList::Instance().FindAutoMealFood(); }

void FeedAutomatically(int32_t partnerSerial) {
    const int32_t food = NextAutoFoodSerial();
    // The two special serials are ruled out first, since anything else is sent as a real food.
    if (food == -1) {
        LogSystemLine(LookupTextF("GAME_PARTNER_MEAL_NOUSE"));
    } else if (food == 0) {
        LogSystemLine(LookupTextF("GAME_PARTNER_MEAL_NOSET"));
    } else {
        LogSystemLine(LookupTextF("GAME_PARTNER_MEAL_AUTO"));
        const ReplySends& sends = GetReplySends();
        // The send hook may be unset; then the line is still logged but no meal goes out.
        if (sends.partnerMeal) sends.partnerMeal(partnerSerial, food);
    }
}
