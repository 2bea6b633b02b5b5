// Characters already in the world changing their look: the whole appearance
// record, the equipment change, a new face and a motion the server plays.
// Each rewrites the character's values, rebuilds its parts and reloads the
// model (the load fills the staging set, which the frame commits), creates
// or drops its ride pet and restores a motion that fits its state.
#include "chara/chara_figure.h"

#include <algorithm>
#include <cstdlib>

#include "chara/chara_detail.h"
#include "chara/chara_info_hook.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/chara_table_lookup.h"
#include "chara/my_player.h"
#include "chara/partner_info_windows.h"
#include "chara/partner_tables.h"
#include "chara/pet_rows.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "effect/effect_manager.h"
#include "services/util/item_record.h"
#include "game/item_manager.h"

namespace {

// Puts a new look onto a character that is already in the world, in a fixed order: base values and
// hands, then parts and equipment, the ride pet, the model reload and last the motion.
// ApplyCharaFigure runs that whole chain and calls ApplyFigureBase as its first step, while
// ApplyEquipTo changes equipment and ride and ChangeFace the face alone. Both ride paths compare
// with rideItemId in the character's CharaFigureState, so a repeated record leaves a ride pet that
// still exists alone. Changes to the own player also reach its windows through
// RefreshOwnLookWindows.
enum FigureKind : int32_t { kFigurePlayer = 0, kFigurePet = 1, kFigureMonster = 2, kFigurePartner = 3, kFigureCombatNpc = 4 };

constexpr int32_t kRideGoneEffect = 8014;
constexpr int32_t kFormChangeEffect = 8015;
constexpr uint8_t kNoForm = 0xFF;
constexpr uint32_t kStatusWeaponDeath = 0x100000;  // status word 5
constexpr int32_t kCharaFigureDeadMotion = 33;
constexpr int32_t kLockMotion = 3;
constexpr int32_t kWalkMotion = 6;
constexpr int32_t kRunMotion = 7;
constexpr int32_t kCharaFigureSitMotion = 34;
constexpr int32_t kPartnerPetKind = 23;
constexpr int32_t kRidingPetKind = 10;
constexpr int32_t kRidingPetAction = 188;
constexpr int32_t kFishingRodSlot = 14;
constexpr uint8_t kFlagEffect4146 = 0x10;
constexpr uint8_t kFlagKnightWarEffect = 0x20;
constexpr uint8_t kKnightWarGroupBits = 0x0F;
// The server hidden flag while the base values change (the look refresh
// then wants the substitute) and while the rest of the record is applied.
constexpr uint32_t kHiddenBaseValues = 1;
constexpr uint32_t kHiddenApplying = 2;

// The item's own row (not the shared row of unknown items).
const ItemMasterRecord* KnownItem(uint32_t id) {
    const ItemMasterRecord* row = CharaItemTable().Find(static_cast<int32_t>(id));
    // Find can answer with the shared row, whose id differs from the one asked for, so the ids are
    // compared. Id 0 is refused as well, which makes an empty slot read as no item.
    return row != nullptr && row->id == static_cast<int32_t>(id) && id != 0 ? row : nullptr;
}

// Ride items of kinds 122..125 never make a ride pet.
bool MakesRidePet(uint32_t rideItem) {
    const ItemMasterRecord* row = KnownItem(rideItem);
    // An unknown item makes no ride pet either. Kinds 121 and 126 do, 122 and 125 do not.
    return row != nullptr && (row->kind < 122 || row->kind > 125);
}

void PlayAtChara(int32_t effect, const CClientBaseChara& chara) {
    const int32_t id = chara.GetObjectIdSigned();
    CEffectManager::Instance().PlayEffectWithTarget(effect, chara.GetPosition(), id, id, 1, -1.0f, true, nullptr);
}

// The weapon state of both hands and the riding tables.
void ApplyHands(CClientBaseChara& c, const CharaHandRecord& left, const CharaHandRecord& right,
                const std::array<int16_t, 2>& riding) {
    // Index 0 of a hand takes the normal table and index 1 the costume table. All values are
    // written even when 0, so nothing of the previous weapon stays behind.
    c.SetLeftWeaponType(left.weaponType);
    c.SetLeftWeaponMotionTable(0, left.normalTable);
    c.SetLeftWeaponMotionTable(1, left.costumeTable);
    c.SetRightWeaponType(right.weaponType);
    c.SetRightWeaponMotionTable(0, right.normalTable);
    c.SetRightWeaponMotionTable(1, right.costumeTable);
    c.SetRidingMotionTable(0, riding[0]);
    c.SetRidingMotionTable(1, riding[1]);
}

// The ride item's four seat action tables (all 0 for an unknown item).
void ApplySeatTables(CClientBaseChara& c, uint32_t rideItem) {
    const ItemMasterRecord* row = KnownItem(rideItem);
    // Seats 0..3 read displayNo[2] to displayNo[5]. The zeros for an unknown item matter, since
    // they clear the tables of the ride before it.
    for (size_t i = 0; i < 4; ++i)
        c.Figure().seatMotion[i] = row != nullptr ? static_cast<uint32_t>(row->displayNo[i + 2]) : 0;
}

// The right-hand weapon table of a pet (its pet row, else the monster row
// of the same id) or a partner (the weapon item's action table, else the
// partner row, else as a pet).
int32_t PetWeaponTable(const CharaFigureRecord& r, int32_t kind) {
    // A partner with neither a known weapon nor a partner row goes straight to the monster row;
    // the pet row is asked only for the other kinds.
    if (kind == kFigurePartner) {
        if (const ItemMasterRecord* weapon = KnownItem(r.equipment[8])) return weapon->displayNo[0];
        if (const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(static_cast<int32_t>(r.equipment[0])))
            return row->rightMotionTable;
    } else {
        PetRowLook pet;
        // A pet row that is found decides, even when its table is 0; the monster row serves only
        // ids without a pet row.
        if (FindPetRowLook(static_cast<int32_t>(r.equipment[0]), &pet)) return pet.motionTable;
    }
    const MonsterMasterRecord* monster = CharaMonsterTable().Find(static_cast<int32_t>(r.equipment[0]));
    return monster != nullptr ? monster->value9 : 0;
}

}  // namespace

CharaFigureRecord FigureOfDetail(const CharaDetailRecord& d, const CClientBaseChara& chara) {
    CharaFigureRecord r;
    r.objectId = d.objectId;
    r.charaId = d.charaId;
    r.name = d.name;
    r.race = d.looks123[0];
    r.form = d.looks123[1];
    r.sex = d.looks123[2];
    r.hairStyle = d.look4;
    r.hairColour = d.look5;
    r.secondHairStyle = d.look6;
    r.secondHairColour = d.look7;
    r.face = d.look8;
    r.valueG = static_cast<int8_t>(d.look9);
    r.privileges = {d.aura, d.look11, d.look12};
    // The whole array is copied and equipCount keeps its default of 14, so the two agree.
    r.equipment = d.equipment;
    r.left = {static_cast<int16_t>(d.leftWeapon[0]), static_cast<int16_t>(d.leftWeapon[1]),
              static_cast<int16_t>(d.leftWeapon[2])};
    r.right = {static_cast<int16_t>(d.rightWeapon[0]), static_cast<int16_t>(d.rightWeapon[1]),
               static_cast<int16_t>(d.rightWeapon[2])};
    r.ridingTables = {static_cast<int16_t>(d.extraGraphics[0]), static_cast<int16_t>(d.extraGraphics[1])};
    r.rideItemId = d.ridePetItem;
    r.rideColour = d.ridePetValue;
    r.soulItemId = d.playerValue;
    r.motionModeFlag = d.displayByte;
    r.partyName = d.textA;
    r.ringName = d.textB;
    r.signBoardText = d.signText;
    r.stallText = d.secondSignText;
    r.stallFlag = d.secondSignFlag;
    r.scale = static_cast<int32_t>(d.scale);
    r.motion = d.poseAction;
    r.valueC = d.valuesCDE[0];
    r.valueD = d.valuesCDE[1];
    r.ridingState = d.valuesCDE[2];
    r.flags = d.stateBits;
    r.sitState = d.posture;
    r.extraJobId = d.extraJobId;
    // These values are read back from the character so that ApplyFigureBase and ApplyCharaFigure,
    // which write every field of the record, do not reset them to the record's defaults.
    const CharaFigureState& kept = chara.Figure();
    r.valueE = kept.valueE;
    r.valueF = kept.valueF;
    r.tableValue = static_cast<uint8_t>(kept.tableValues[0]);
    // Anything that is not a CPlayer keeps the record's zeros here, which does no harm because
    // these four fields are only applied to players.
    if (const auto* player = dynamic_cast<const CPlayer*>(&chara)) {
        r.ringId = static_cast<uint32_t>(player->GetRingId());
        r.rank = static_cast<uint32_t>(player->GetRank());
        r.pvpLevel = player->GetPvpLevel();
        r.rankValue = player->GetPlateRankValue();
    }
    return r;
}

// Serves every kind of character; the part after the FindPlayer test is for players alone. On
// return the hidden flag still holds kHiddenBaseValues, so the caller has to move it on, as
// ApplyCharaFigure does with kHiddenApplying and finally 0.
void CCharaMngForCli::ApplyFigureBase(const CharaFigureRecord& r) {
    auto* c = dynamic_cast<CClientBaseChara*>(FindChara(static_cast<int32_t>(r.objectId)));
    if (c == nullptr) return;
    c->SetServerHidden(kHiddenBaseValues);
    c->SetName(r.name);
    CharaBaseInfo& info = c->GetBaseInfo();
    info.name = r.name;
    info.race = r.race;
    // Has to come before info.form is overwritten, as it compares old with new. A change from form
    // 2 to 3 plays the effect; a character whose form is still 0xFF takes its first one silently.
    if (r.form != info.form && info.form != kNoForm) PlayAtChara(kFormChangeEffect, *c);
    info.form = r.form;
    info.sex = r.sex;
    info.face = static_cast<int16_t>(r.face);
    info.lateLook = r.valueG;
    for (size_t i = 0; i < 3; ++i) info.privileges[i] = r.privileges[i];
    info.hairStyle = static_cast<int16_t>(r.hairStyle);
    info.hairColour = static_cast<int8_t>(r.hairColour);
    info.secondHairStyle = static_cast<int16_t>(r.secondHairStyle);
    info.secondHairColour = r.secondHairColour;
    info.ridingState = r.ridingState;
    // Only the low four bits are the group: flags 0x35 give group 5, and the bits 0x10 and 0x20
    // are left for ApplyFigureTexts.
    info.knightWarGroup = r.flags & kKnightWarGroupBits;
    CharaFigureState& figure = c->Figure();
    figure.valueC = r.valueC;
    figure.valueD = r.valueD;
    figure.valueE = r.valueE;
    figure.valueF = r.valueF;
    // The record counts in thousandths, so 1500 becomes 1.5. The cast comes before the division to
    // keep the fraction.
    c->StartScaleChange(static_cast<float>(r.scale) / 1000.0f, 0);
    c->SetMotionModeFlag(r.motionModeFlag);
    ApplyHands(*c, r.left, r.right, r.ridingTables);
    CPlayer* player = FindPlayer(static_cast<int32_t>(r.objectId));
    if (player == nullptr) return;
    player->SetExtraJobId(static_cast<int32_t>(r.extraJobId));
    player->SetPlateRankValue(r.rankValue);
    player->SetPvpLevel(r.pvpLevel);
    // The own player's rank is not taken from the record, unlike its job, plate value and PvP
    // level.
    if (player != myPlayer_) player->SetRank(static_cast<int32_t>(r.rank));
}

void CCharaMngForCli::ApplyCharaFigure(const CharaFigureRecord* record) {
    if (record == nullptr) return;
    const CharaFigureRecord& r = *record;
    const auto id = static_cast<int32_t>(r.objectId);
    // The first matching flag decides both where the character is looked up and its kind. Partners
    // are found through FindPet like pets but keep a kind of their own, because PetWeaponTable and
    // RestoreStateMotion treat them differently.
    const uint32_t kindFlags = GetObjectKindFlags(id);
    CClientBaseChara* c = nullptr;
    int32_t kind = -1;
    if ((kindFlags & kKindPlayers) != 0) {
        c = FindPlayer(id);
        kind = kFigurePlayer;
    } else if ((kindFlags & kKindPets) != 0) {
        c = FindPet(id);
        kind = kFigurePet;
    } else if ((kindFlags & kKindMonsters) != 0) {
        c = FindMonster(id);
        kind = kFigureMonster;
    } else if ((kindFlags & kKindPartnerPets) != 0) {
        c = FindPet(id);
        kind = kFigurePartner;
    } else if ((kindFlags & kKindCombatNpcs) != 0) {
        c = FindCombatNpc(id);
        kind = kFigureCombatNpc;
    }
    if (c == nullptr) return;
    ApplyFigureBase(r);
    c->SetServerHidden(kHiddenApplying);
    const std::string& idleOverride = c->GetIdleOverride();
    // Override number and loop bit are read before anything is rebuilt, since the motion restored
    // below may change the flags. Text that does not start with a number gives 0, which counts as
    // no override.
    const int32_t idleNumber = idleOverride.empty() ? 0 : static_cast<int32_t>(std::strtol(idleOverride.c_str(), nullptr, 10));
    const bool loop = (c->GetAnimFlags() & 0x2) != 0;
    if (kind == kFigurePet || kind == kFigurePartner) {
        // ApplyFigureBase has just written the record's right-hand table, and for pets and
        // partners the table rows replace it. Moved ahead of that call, this value would be lost.
        c->SetRightWeaponMotionTable(0, PetWeaponTable(r, kind));
        if (CharaInfoRefreshHook()) CharaInfoRefreshHook()(id, nullptr);
    }
    ApplySeatTables(*c, r.rideItemId);
    c->SetTableValue(0, r.tableValue);
    c->SetTableValue(1, r.tableValue);
    if (c == myPlayer_) {
        // Only an empty hand is set, to range 1; a hand with a weapon keeps the range it has.
        if (r.left.weaponType == 0) myPlayer_->SetAttackRange(0, 1);
        if (r.right.weaponType == 0) myPlayer_->SetAttackRange(1, 1);
    }
    c->RebuildParts();
    // The limit is taken while the count is still unsigned: 20 becomes 14, and so does 0xFFFFFFFF,
    // which as a signed number would have slipped through as -1. Parts are rebuilt before the
    // equipment goes on and the model is reloaded after it; ChangeFace keeps the same order.
    c->ApplyEquipment(r.equipment.data(), static_cast<int32_t>(std::min<uint32_t>(r.equipCount, 14)), false, true, 0,
                      false);
    c->RefreshPictEffect(true);
    // The ride pet is settled before the motion is restored, because RestoreStateMotion may start
    // an action together with the ride.
    ChangeFigureRidePet(*c, r.rideItemId, r.rideColour);
    auto* player = dynamic_cast<CPlayer*>(c);
    if (kind == kFigurePlayer && player != nullptr) player->SetSoulItem(static_cast<int32_t>(r.soulItemId));
    c->ReloadModel(0xFFFFFFFFu);
    c->Figure().sitValue = static_cast<int8_t>(r.sitState);
    RestoreStateMotion(*c, r.motion, r.sitState, kind);
    // Pets and partners that are CPlayer objects get the texts too; monsters and combat NPCs are
    // left out whatever their class.
    if (player != nullptr && kind != kFigureMonster && kind != kFigureCombatNpc) ApplyFigureTexts(*player, r);
    // Played after RestoreStateMotion on purpose, so that a numeric idle override wins over the
    // motion chosen from the state.
    if (idleNumber > 0) c->PlayAction(idleNumber, 1, loop, false, false);
    // Nothing returns between ApplyFigureBase and this line. An early return added there would
    // have to clear the flag as well, or the character would keep the value 2.
    c->SetServerHidden(0);
    if (c == myPlayer_) RefreshOwnLookWindows();
}

void CCharaMngForCli::ApplyFigureTexts(CPlayer& player, const CharaFigureRecord& r) {
    // The own player's party name is left as it is; the record's name is used for other characters
    // only.
    if (&player != myPlayer_) player.SetPartyName(&r.partyName);
    player.SetRingId(static_cast<int32_t>(r.ringId));
    player.SetCharaId(static_cast<int32_t>(r.charaId));
    player.SetRingName(&r.ringName);
    player.SetSignBoardText(r.signBoardText);
    // A closed stall gets an empty text even if the record carries one, so no old advertisement
    // remains.
    player.SetStallText(r.stallFlag != 0 ? r.stallText : std::u16string());
    player.SetStallOpen(r.stallFlag);
    player.SetBoardToggle(r.signBoardText.empty() ? 0 : 1);
    player.SetEffect4146((r.flags & kFlagEffect4146) != 0);
    player.RefreshRankEffect();
    player.SetKnightWarEffect((r.flags & kFlagKnightWarEffect) != 0);
    // The aura needs both race 0 and a nonzero first privilege; in every other case the call
    // receives false.
    player.RefreshAuraEffect(r.race == 0 && r.privileges[0] != 0);
}

// The appearance record's ride: a carrier keeps its ride item and shows the
// characters on its seat bones; anyone else drops its ride pet and mounts
// the new one when the ride item changed or the ride pet is gone.
void CCharaMngForCli::ChangeFigureRidePet(CClientBaseChara& c, uint32_t rideItem, uint8_t colour) {
    CharaFigureState& figure = c.Figure();
    // A missing ride pet counts as a change even when the item is the same, so a repeated record
    // brings back a ride that was lost. With item 0 and no pet the steps below run too, but find
    // nothing to delete or create.
    const bool changed = rideItem != figure.rideItemId || c.GetRidePetId() == 0;
    if (c.IsCarrierForm() || c.HostIsCarrier()) {
        if (changed && c.IsCarrierForm()) {
            DropRidePet(c);
            // A carrier gets no ride pet here. Its riders are shown again instead, skipping empty
            // seats and characters that are not on a seat bone.
            if (rideItem > 0)
                for (int32_t i = 0; i < 4; ++i)
                    if (CClientBaseChara* seated = FindClientChara(c.GetCarriedId(i)); seated && seated->OnHostSeatBone())
                        ShowCharaAgain(seated);
            figure.carrierRideItemId = rideItem;
        }
        // Runs whether or not the ride item changed, because here the character itself is the one
        // sitting on a carrier.
        if (c.HostIsCarrier() && c.OnHostSeatBone()) ShowCharaAgain(&c);
        return;
    }
    if (!changed) return;
    DropRidePet(c);
    // An item of kinds 122..125 still drops the old ride pet and is remembered below, but nothing
    // new is mounted.
    if (rideItem > 0 && MakesRidePet(rideItem))
        c.SetRidePetId(CreateRidePet(static_cast<int32_t>(rideItem), colour, c.GetObjectIdSigned(), c.GetPosition(),
                                     c.GetDirection()));
    figure.rideItemId = rideItem;
}

void CCharaMngForCli::DropRidePet(CClientBaseChara& c) {
    if (c.GetRidePetId() > 0) DeleteRidePetData(c.GetRidePetId());
    // Clearing the id makes a second call harmless and lets the callers' test for 0 see that no
    // ride pet is left.
    c.SetRidePetId(0);
}

int32_t CCharaMngForCli::GetWeaponMotionNumber(const CClientBaseChara& c, int32_t motionId) const {
    const int32_t left = c.GetLeftWeaponType();
    // Left type 10 wins whatever the right hand holds; any other left weapon counts only while the
    // right hand is empty. Left 4 with right 2 uses the right hand, left 4 with right 0 the left,
    // left 10 with right 2 the left. With both hands empty the right-hand table is used.
    const bool useLeft = left == 10 || (left != 0 && c.GetRightWeaponType() == 0);
    int32_t row = useLeft ? c.GetLeftWeaponGraphic(0) : c.GetRightWeaponGraphic(0);
    // The substitute look uses row 0, whatever weapons are held.
    if (c.ShowsSubstituteLook()) row = 0;
    const std::string* token = mngTables_.GetActionTableEntry(row, motionId, 0);
    // The table holds the number as text; a missing entry gives 0.
    return token != nullptr ? static_cast<int32_t>(std::strtol(token->c_str(), nullptr, 10)) : 0;
}

// The first state that applies wins, and the record's own motion is asked nearly last. A running
// character whose record says motion 50 and sit state 1 therefore plays the run motion. The order
// of the tests is the priority, so a new state must be placed with that in mind.
void CCharaMngForCli::RestoreStateMotion(CClientBaseChara& c, uint16_t motion, uint8_t sitState, int32_t kind) {
    if (c.IsDead()) {
        c.PlayMotion(kCharaFigureDeadMotion, true, 0, false, false, false);
    } else if ((c.GetStatusWord(5) & kStatusWeaponDeath) != 0) {
        // This death state plays the death motion belonging to the weapon held, so the number
        // comes from the action table and not from the constant itself.
        c.PlayAction(GetWeaponMotionNumber(c, kCharaFigureDeadMotion), 1, true, false, false);
    } else if ((c.GetStatusWord(0) & CClientBaseChara::kStatusMotionLock) != 0) {
        c.PlayMotion(kLockMotion, true, 0, false, false, false);
    } else if (c.GetMoveMode() == CClientBaseChara::kWalking) {
        c.PlayMotion(kWalkMotion, true, 0, true, true, false);
    } else if (c.GetMoveMode() == CClientBaseChara::kRunning) {
        c.PlayMotion(kRunMotion, true, 0, true, true, false);
    } else if (sitState == 1 || sitState == 2) {
        // The only motion of this chain started without looping.
        c.PlayMotion(kCharaFigureSitMotion, false, 0, false, false, false);
    } else if ((motion & 0xFFFF) != 0) {
        c.PlayAction(motion, 1, true, false, false);
    } else {
        c.PlayMotion(1, true, 0, false, false, false);
    }
    // Comes after the chain, so for a riding pet the action with its ride replaces whichever
    // motion was started above. Partners are not included.
    if (kind == kFigurePet)
        if (auto* pet = dynamic_cast<CPet*>(&c); pet != nullptr && pet->GetPetKind() == kRidingPetKind)
            pet->PlayActionWithRide(kRidingPetAction, 1, true, false);
}

void CCharaMngForCli::ApplyCharaEquip(const CharaEquipChange& e) {
    CClientBaseChara* c = FindPlayer(e.objectId);
    if (c == nullptr) c = FindPet(e.objectId);
    if (c != nullptr) ApplyEquipTo(*c, e);
    // An id that is neither a player nor a pet still refreshes the own windows; for a character
    // that was found, only the own player does.
    if (c == nullptr || c == myPlayer_) RefreshOwnLookWindows();
}

void CCharaMngForCli::ApplyEquipTo(CClientBaseChara& c, const CharaEquipChange& e) {
    ApplyHands(c, e.left, e.right, e.ridingTables);
    ApplySeatTables(c, e.rideItemId);
    // Follows ApplyHands so that the partner's weapon overrides the table of the message. An
    // unknown weapon keeps the value ApplyHands wrote, without the fallbacks of PetWeaponTable.
    if (auto* pet = dynamic_cast<CPet*>(&c); pet != nullptr && pet->GetPetKind() == kPartnerPetKind)
        if (const ItemMasterRecord* weapon = KnownItem(e.equipment[8])) c.SetRightWeaponMotionTable(0, weapon->displayNo[0]);
    c.SetTableValue(0, e.tableValue);
    c.SetTableValue(1, e.tableValue);
    const bool own = &c == myPlayer_;
    c.ApplyEquipment(e.equipment.data(), std::min(e.equipCount, CharaFigureRecord::kEquipCount), true, true, 0, false);
    c.RefreshPictEffect(true);
    bool rideChanged = false;
    CharaFigureState& figure = c.Figure();
    if (c.IsCarrierForm()) {
        figure.carrierRideItemId = e.rideItemId;
    } else if (e.rideItemId != figure.rideItemId || c.GetRidePetId() == 0) {
        // Kept because DropRidePet sets the id to 0, and the branch below needs to know whether
        // there was a ride to lose.
        const int32_t previous = c.GetRidePetId();
        DropRidePet(c);
        if (e.rideItemId > 0 && MakesRidePet(e.rideItemId)) {
            c.SetRidePetId(CreateRidePet(static_cast<int32_t>(e.rideItemId), e.rideColour, c.GetObjectIdSigned(),
                                         c.GetPosition(), c.GetDirection()));
            if (GetCurrentPartner().Active()) RefreshPartnerInfoWindows();
        } else if (previous > 0 && !c.IsHiddenByState() && !c.IsSeatedOnCharacter() &&
                   c.GetBaseInfo().ridingState != 3) {
            PlayAtChara(kRideGoneEffect, c);
            if (!c.RidePetHidesRider()) ShowCharaAgain(&c);
        }
        figure.rideItemId = e.rideItemId;
        rideChanged = true;
    }
    c.RestartMotionForLook(false);
    if (rideChanged) {
        // The same motion number is requested again although the ride under the character has
        // changed, so the force flag is set first. The loop bit is carried over from the running
        // motion.
        c.SetForceMotion(true);
        c.PlayMotion(c.GetMotion(), (c.GetAnimFlags() & 0x2) != 0, 0, false, false, false);
    }
    if (own) FollowFishingRod();
}

void CCharaMngForCli::ChangeFace(int32_t id, int16_t face) {
    CPlayer* player = FindPlayer(id);
    if (player == nullptr) return;
    player->GetBaseInfo().face = face;
    // A copy taken before RebuildParts, so the rebuild cannot alter what is put back on
    // afterwards.
    const std::array<uint32_t, kEquipSlots> equipment = player->GetCurrentEquipment();
    player->RebuildParts();
    player->ApplyEquipment(equipment.data(), kEquipSlots, false, false, 0, false);
    player->ReloadModel(0xFFFFFFFFu);
    if (player == myPlayer_) RefreshOwnLookWindows();
}

void CCharaMngForCli::PlayCharaMotion(int32_t id, int32_t motion, int32_t loopWord, int32_t speedTenths) {
    auto* c = dynamic_cast<CClientBaseChara*>(FindChara(id));
    if (c == nullptr) return;
    // Only the low byte of the word decides: 0x101 loops, 0x100 does not. The speed below is in
    // tenths, so 15 plays at 1.5.
    c->PlayAction(motion, 1, (loopWord & 0xFF) != 0, false, false);
    c->SetMotionSpeed(static_cast<float>(speedTenths) * 0.1f);
}

void CCharaMngForCli::RefreshOwnLookWindows() {
    // Counts every request, even when no window has set its hook.
    ++ownLookRefreshes_;
    OwnLookWindowHooks& hooks = OwnLookWindows();
    if (hooks.refreshEquipWindow) hooks.refreshEquipWindow();
    if (hooks.refreshLookChangePreview) hooks.refreshLookChangePreview();
}

void CCharaMngForCli::FollowFishingRod() {
    const ItemRecord* rod = CItemManager::Instance().GetEquipSlot(kFishingRodSlot);
    // With an empty rod slot the hook is not called at all. Otherwise it receives true or false,
    // depending on whether the item in the slot is listed as a rod.
    if (rod == nullptr || OwnLookWindows().baitEquipWindow == nullptr) return;
    OwnLookWindows().baitEquipWindow(CFishRodContainer::Instance().Contains(static_cast<int32_t>(rod->ItemId)));
}
