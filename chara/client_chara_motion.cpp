// Motions and actions of a client character: the refusals and
// substitutions on the way from a motion id or an action number to a
// motion file, what follows a finished one-shot motion, cancelling and
// ending actions, the weapon parts and the timed facial expression.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_motion_rules.h"
#include "chara/chara_world.h"
#include "chara/client_chara.h"
#include "chara/stage_combat_npc.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "game/ground_items.h"
#include "data/item_container.h"
#include "data/picture_table.h"

namespace {

// Turns a motion id or an action number into the name of the motion file the body plays.
// PlayMotion looks the name up by hand, costume, ride and seat, while PlayAction starts from a
// number and writes it with three digits. Both test the refusals first, hand the request on to
// ride and passengers, store id, loop, name and mode, and normally finish in OnMotionStarted,
// which updates the weapon parts from the new name. When a one-shot motion has ended,
// OnMotionFinished picks the successor and goes back through the same two methods.
constexpr float kMotionBlendMs = 150.0f;
constexpr uint32_t kWeaponRuleFlag = 0x1000000;

constexpr int32_t kBareCostumeTable = 98;
// Effect kinds: a skill's cast effects (4 and 8) and its result's (8).
constexpr int32_t kCastEffectKinds = 12;
constexpr int32_t kResultEffectKind = 8;

bool IsPetId(int32_t id) { return id >= 20000 && id <= 29999; }

bool ActionTableLoaded() {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && manager->MngTables().ActionGrid().IsLoaded();
}

const std::string* ActionTableEntry(int32_t table, int32_t id, int32_t variant) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->MngTables().GetActionTableEntry(table, id, variant) : nullptr;
}

// A pet whose owner lies dead waits with motion 42 and answers only 43.
bool PetRefuses(const CClientBaseChara& chara, int32_t id, bool action) {
    if (!IsPetId(chara.GetObjectIdSigned())) return false;
    const CClientBaseChara* owner = FindClientChara(chara.GetPetId());
    if (owner == nullptr || !owner->IsDead()) return false;
    // Motion 42 blocks both paths except for id 43, and 43 in turn blocks actions but not plain
    // motions. OnMotionFinished leads from 42 to 43 through PlayMotion, which is why 43 has to
    // pass here.
    if (action && chara.GetMotion() == 43) return true;
    return chara.GetMotion() == 42 && id != 43;
}

// A change of motion while the body's motion still plays (and is not
// forced) needs the motion priority table's consent.
bool MotionChangeAllowed(const CClientBaseChara& chara, int32_t id) {
    const dxMotionChannel& channel = chara.GetModel()->channels[0];
    // Forced, ended and empty channels need no consent. The force flag lifts just this test:
    // MustWaitForMotion and PetRefuses can still turn the request down.
    if (chara.IsForceMotion() || channel.ended || !channel.HasMotion()) return true;
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager == nullptr || manager->MngTables().IsMotionPriorityAtLeast(chara.GetMotion(), id);
}

// The motion hand's table: normal or costume (index 1), 0 under a
// substitute look.
int32_t HandTable(const CClientBaseChara& chara, int32_t index) {
    if (chara.ShowsSubstituteLook()) return 0;
    return chara.UsesRightWeapon() ? chara.GetRightWeaponGraphic(index) : chara.GetLeftWeaponGraphic(index);
}

// The hand's table (its costume table while the form costume is worn), and
// table 98 for the costume without a right-hand weapon. Without an action
// table at all, the default standing, walking and running files.
std::string HandMotionName(const CClientBaseChara& chara, int32_t id, int32_t variant) {
    if (!ActionTableLoaded()) return CClientBaseChara::MotionNameOf(id);
    const bool costume = chara.WearsFormCostume();
    const std::string* name = ActionTableEntry(HandTable(chara, costume ? 1 : 0), id, variant);
    if (costume && chara.GetCurrentEquipment()[8] == 0)
        if (const std::string* bare = ActionTableEntry(kBareCostumeTable, id, variant)) name = bare;
    return name != nullptr ? *name : std::string();
}

// A passenger on a host's seat takes the name the host's seat table gives.
const std::string* HostSeatMotionName(const CClientBaseChara& chara, int32_t id, int32_t variant) {
    const int32_t seat = chara.GetSeatIndex();
    if (!chara.IsSeatedOnCharacter() || seat < 0 || seat > 3) return nullptr;
    const CClientBaseChara* host = FindClientChara(chara.GetSeatHostId());
    if (host == nullptr) return nullptr;
    return ActionTableEntry(static_cast<int32_t>(host->Figure().seatMotion[static_cast<size_t>(seat)]), id, variant);
}

// The passengers on the host's seats (its ride pet's or its own) play what
// the host's seat table gives for the motion, else the host's file.
void PlayPassengerActions(CClientBaseChara& host, const std::string& name, int32_t id, bool loop) {
    const bool rideSeats = host.RidePetHasSeats();
    if ((!rideSeats && !host.IsCarrierForm()) || name == "362" || name == "363") return;
    for (int32_t i = 0; i < 4; ++i) {
        CClientBaseChara* passenger = FindClientChara(host.GetCarriedId(i));
        // Skipping the host itself matters: PlayAction comes back to this function for the
        // passenger's own seats, and a host listed as its own passenger would recurse without end.
        // The host id test drops entries whose character names another host.
        if (passenger == nullptr || passenger == &host || passenger->GetSeatHostId() != host.GetObjectIdSigned())
            continue;
        if (rideSeats ? !passenger->OnHostRidePetSeat() : !passenger->OnHostSeatBone()) continue;
        const std::string* seat =
            ActionTableEntry(static_cast<int32_t>(host.Figure().seatMotion[static_cast<size_t>(i)]), id, 0);
        // Without the force flag the priority table could refuse the passenger while its last
        // motion still plays, leaving it out of step with the host. UpdatePosition clears the flag
        // at the end of its run.
        passenger->SetForceMotion(true);
        passenger->PlayAction(std::atoi((seat != nullptr ? *seat : name).c_str()), id, loop, false, false);
    }
}

// Club and staff kinds of the right-hand item play the hand's table entry
// of the action's column.
int32_t ItemHandActionNumber(const CClientBaseChara& chara, int32_t n) {
    const uint32_t item = chara.GetCurrentEquipment()[8];
    if (item == 0) return n;
    const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(item));
    if (master == nullptr || (master->kind != 116 && master->kind != 117)) return n;
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    const int32_t column = manager != nullptr ? manager->MngTables().FindActionTableColumn(n) : -1;
    if (column <= 0) return n;
    const std::string* name = ActionTableEntry(HandTable(chara, 0), column, 0);
    return name != nullptr ? std::atoi(name->c_str()) : n;
}

// On the left the plain action number, on the right the one played in the form costume. 362 and
// 363 both lead to 941, so a costume number does not always tell which action was asked for.
constexpr std::pair<int32_t, int32_t> kCostumeActions[] = {
    {111, 900}, {113, 935}, {121, 902}, {122, 903}, {135, 933}, {137, 936}, {142, 934}, {331, 901}, {332, 904},
    {333, 907}, {341, 916}, {344, 918}, {346, 921}, {348, 919}, {350, 920}, {354, 910}, {361, 940}, {362, 941},
    {363, 941}, {364, 942}, {367, 909}, {369, 937}, {370, 939}, {383, 938}, {389, 925}, {419, 922}, {426, 923},
    {427, 924}, {452, 917}, {484, 926}, {485, 929}, {486, 930}, {487, 931}, {488, 932}, {489, 905}, {490, 906},
    {491, 908}, {492, 911}, {493, 912}, {494, 913}, {495, 914}, {496, 915}, {497, 927}, {498, 928}};

}  // namespace

int32_t CostumeActionNumber(int32_t number) {
    for (const auto& [from, to] : kCostumeActions)
        if (from == number) return to;
    return number;
}

bool CClientBaseChara::IsCarrierForm() const {
    if (baseInfo_.race != 3 || baseInfo_.form != 1) return false;
    const std::string& body = GetModelName(1);
    // An underscore among the first three characters rules the body out: "abc_01" passes, "ab_01"
    // does not. The emptiness test is needed because an empty name has no underscore either and
    // would pass.
    return !body.empty() && body.substr(0, 3).find('_') == std::string::npos;
}

bool CClientBaseChara::WearsFormCostume() const {
    if (baseInfo_.form != 1 || currentEquip_[6] == 0) return false;
    const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
    const CharaPartsDesc* desc = table != nullptr ? table->Find(currentEquip_[6]) : nullptr;
    return desc != nullptr && !desc->partNames[26].empty();
}

// Whether a new motion must wait: while attacking or waiting for a skill
// result, until the body's motion has ended.
bool CClientBaseChara::MustWaitForMotion() const {
    if (IsDead()) return false;
    if (!IsAttacking() && GetActionState() != 5) return false;
    return !GetModel()->channels[0].ended && GetModel()->channels[0].HasMotion();
}

// Returns 1 once the motion is set and 0 when it is refused. Standing that turns into action 445
// also gives 0, because PlayAction returns 0 on every path. allowSame permits a repeat of ids 6 to
// 9.
int32_t CClientBaseChara::PlayMotion(int32_t id, bool loop, int32_t variant, bool allowSame, bool noBlend,
                                     bool preview) {
    SetMotionSpeed(1.0f);
    // The speed, the remembered idle name and the preview flag change before the refusals, so they
    // take effect even when the motion itself is turned down.
    if (id != 1) idleOverride_.clear();
    costumePreview_ = preview;
    if (MustWaitForMotion() || PetRefuses(*this, id, false)) return 0;
    // The first match wins: a character with value 4 in status word 5 and 0x80000 in word 1 stands
    // with motion 47, not 4.
    if (id == 1) {
        if (GetStatusWord(5) & 4) id = 47;
        else if (GetStatusWord(8) & 0x8000) id = 64;
        else if (GetStatusWord(1) & 0x80000) id = 4;
        else if (GetStatusWord(5) & 8) return PlayAction(445, 4, loop, false, false);
        else if (motionModeFlag_ == 1) id = 4;
    }
    // 7 survives only with the settings flag on and neither the mode flag nor the status bit set;
    // otherwise 9 is played. The tests below see the replaced id, so a second request for 7 while
    // 9 runs counts as a repeat.
    if (id == 7 && (motionModeFlag_ == 1 || (GetStatusWord(1) & 0x80000) ||
                    (CharaModes().settingsFlags & kWeaponRuleFlag) == 0))
        id = 9;
    if (!allowSame && id >= 6 && id <= 9 && id == GetMotion() && GetMotionName() != "111") return 0;
    // This test stands ahead of the ride and passenger calls, so a refused rider does not leave
    // the others playing a different motion.
    if (!MotionChangeAllowed(*this, id)) return 0;
    std::string name = HandMotionName(*this, id, variant);
    if (CClientBaseChara* ride = IsRiding() && !IsSeated() ? FindClientChara(ridePetId_) : nullptr) {
        ride->SetForceMotion(true);
        ride->PlayMotion(id, loop, variant, allowSame, false, false);
        if (const std::string* riding = ActionTableEntry(figure_.ridingMotion[0], id, variant)) name = *riding;
    }
    if (OnHostRidePetSeat() || HostIsCarrier())
        if (const std::string* seat = HostSeatMotionName(*this, id, variant)) name = *seat;
    PlayPassengerActions(*this, name, id, loop);
    MotionId() = id;
    MotionLoops() = loop;
    const float blend =
        noBlend || name == GetMotionName() ? 0.0f : GetMotionBlendTime(GetMotionName().c_str(), name.c_str());
    SetMotionName(name, blend);
    // Mode 1 marks a one-shot motion: UpdatePosition and UpdatePositionLight wait for mode 1 and
    // an ended body channel before they call OnMotionFinished. With mode 3 the motion loops and
    // that call is not made.
    SetMotionMode(loop ? 3 : 1);
    OnMotionStarted();
    return 1;
}

// number chooses the file and id is the motion it counts as, so action 216 with id 7 still gets
// the running factor in AnimationStep. keepSame lifts the guard against repeating ids 6 to 9.
// reuseSame leaves a file that already plays in place and updates id, loop and mode around it.
int32_t CClientBaseChara::PlayAction(int32_t number, int32_t id, bool loop, bool keepSame, bool reuseSame) {
    SetMotionSpeed(1.0f);
    if (MustWaitForMotion() || PetRefuses(*this, id, true)) return 0;
    if (!keepSame && id >= 6 && id <= 9 && id == GetMotion() && GetMotionName() != "111") return 0;
    if (!MotionChangeAllowed(*this, id)) return 0;
    int32_t n = number;
    if (CClientBaseChara* ride = IsRiding() && !IsSeated() ? FindClientChara(ridePetId_) : nullptr) {
        ride->SetForceMotion(true);
        if (auto* pet = dynamic_cast<CPlayer*>(ride)) pet->PlayActionWithRide(number, id, loop, keepSame);
        else ride->PlayAction(number, id, loop, keepSame, reuseSame);
        if (const std::string* riding = ActionTableEntry(figure_.ridingMotion[0], id, 0))
            n = std::atoi(riding->c_str());
    }
    if (OnHostRidePetSeat() || OnHostSeatBone())
        if (const std::string* seat = HostSeatMotionName(*this, id, 0)) n = std::atoi(seat->c_str());
    // The substitutions build on one another: riding, seat, costume, then the right-hand item. If
    // the seat gives 111, the costume turns it into 900, and the item's column is looked up for
    // 900.
    if (baseInfo_.form == 1 && WearsFormCostume()) n = CostumeActionNumber(n);
    n = ItemHandActionNumber(*this, n);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    const std::string name = text;
    PlayPassengerActions(*this, name, id, loop);
    MotionId() = id;
    MotionLoops() = loop;
    if (id == 1 && loop) idleOverride_ = name;
    else idleOverride_.clear();
    // This exit skips OnMotionStarted, so action state 5 and a pending result stay as they are.
    if (reuseSame && GetMotionName() == name) {
        SetMotionMode(loop ? 3 : 1);
        return 0;
    }
    SetMotionName(name, GetMotionBlendTime(GetMotionName().c_str(), name.c_str()));
    SetMotionMode(loop ? 3 : 1);
    OnMotionStarted();
    return 0;
}

void CClientBaseChara::PlayRunMotion(bool allowSame) {
    static const char* const kWings[] = {"18_73_01", "18_74_01", "18_75_01", "18_73_51", "18_74_51", "18_75_51"};
    bool wings = false;
    for (const char* w : kWings) wings = wings || GetPartName(14) == w;
    if (GetStatusWord(0) & 0x800000) PlayAction(593, 7, true, allowSame, false);
    else if (GetStatusWord(1) & 0x40000000) PlayAction(216, 7, true, allowSame, false);
    else if (GetStatusWord(5) & 0x200000) PlayAction(218, 7, true, allowSame, false);
    else if (GetStatusWord(6) & 0x2000) PlayAction(228, 7, true, allowSame, false);
    else if ((GetStatusWord(8) & 8) || wings) PlayAction(227, 7, true, allowSame, false);
    else {
        const int32_t kind = GetCharaWorld().GetMapKind();
        PlayMotion(kind == 9 || kind == 10 ? 6 : 7, true, 0, allowSame, false, false);
    }
}

void CClientBaseChara::CancelAction() {
    actionSkill_ = -1;
    actionSkillLevel_ = 1;
    SetCurrentSkill(-1, 1);
    // State 5 waits for a skill result and is left to OnMotionStarted, which resets it when the
    // next motion begins. Until the body's motion has ended, MustWaitForMotion therefore refuses
    // the PlayMotion below, force flag or not.
    if (GetActionState() != 5) SetActionState(0);
    CEffectManager::Instance().RemoveEffectsOfOwner(GetObjectIdSigned(), kCastEffectKinds);
    if (!IsDead()) {
        forceMotion_ = true;
        PlayMotion(1, true);
    }
}

void CClientBaseChara::EndAction() {
    SetActionState(0);
    itemUseState_ = 0;
    resultPending_ = false;
    CEffectManager::Instance().RemoveEffectsOfOwner(GetObjectIdSigned(), kResultEffectKind);
    if (IsRiding()) {
        CClientBaseChara* ride = FindClientChara(ridePetId_);
        if (ride != nullptr && !IsHiddenByState() && !IsSeatedOnCharacter() && baseInfo_.ridingState != 3) {
            const int32_t self = GetObjectIdSigned();
            CEffectManager::Instance().PlayEffectWithTarget(8014, GetPosition(), self, self, 1, -1.0f, true, nullptr);
        }
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->RemoveChara(ridePetId_, kKindRidePets);
        forceMotion_ = true;
        // The id is the one already set, so allowSame is needed to get past the guard for ids 6 to
        // 9, and the loop setting is read back from animation flag 2. The call follows the ride's
        // removal because PlayMotion prefers the riding file while it finds a ride.
        PlayMotion(GetMotion(), (GetAnimFlags() & 2) != 0, 0, true, false, false);
    }
    if (auto* npc = dynamic_cast<CCombatNPC*>(this)) EndStageCombatNpcAction(*npc);
}

void CClientBaseChara::OnMotionStarted() {
    if (GetActionState() == 5) SetActionState(0);
    // The first pending hit becomes current as the motion starts, since AnimationStep takes the
    // pace of an attack from the current hit's delay. A dead character drops the flag without
    // taking a hit over.
    if (resultPending_) {
        resultPending_ = false;
        if (!IsDead() && !pendingHits_.empty()) currentHit_ = pendingHits_.front();
    }
    UpdateWeaponParts();
}

void CClientBaseChara::OnMotionFinished() {
    const int32_t state = GetActionState();
    if (state == 3 || state == 4) {
        // The skill's record may name the action that follows its cast.
        SkillEffectRecord record;
        const bool found = GetSkillEffectRecord(static_cast<int16_t>(currentSkillId_),
                                                static_cast<uint8_t>(currentSkillLevel_), &record);
        // Either way motion 38 loops, so it does not end by itself and come back here; something
        // else must start the next motion. A record with motionId 0 counts like a missing one.
        if (found && record.motionId != 0) PlayAction(record.motionId, 38, true, false, false);
        else PlayMotion(38, true);
        return;
    }
    switch (GetMotion()) {
        // These six are the ids AnimationStep paces as attacks. They lead into motion 4 rather
        // than 1, and the drops are revealed now that the attack has played out.
        case 26:
        case 27:
        case 28:
        case 44:
        case 45:
        case 46:
            PlayMotion(4, true);
            RevealDropsOf(GetObjectIdSigned());
            break;
        case 29: PlayMotion(38, true); break;
        case 32:
            PlayMotion(33, true);
            SetStatusBit(0, 4 | 0x200000, false);
            RevealDropsOf(GetObjectIdSigned());
            SignalPet();
            break;
        case 36: PlayMotion(37, true); break;
        case 40: PlayMotion(41, true); break;
        case 42: PlayMotion(43, true); break;
        default: PlayMotion(1, true); break;
    }
}

void CClientBaseChara::SignalPet() {
    if (CClientBaseChara* pet = FindClientChara(petId_)) pet->PlayMotion(42, true);
}

// Weapon parts 24, 12, 13 and 22: hidden while the character is not shown,
// else by the weapon display mode of its weapon and motion.
void CClientBaseChara::UpdateWeaponParts() {
    static constexpr int32_t kSlots[4] = {24, 12, 13, 22};
    // One row per display mode, one column per slot in the order of kSlots: mode 1 shows part 12
    // alone, mode 5 shows 13 and 22, mode 3 hides all four.
    static constexpr bool kShown[6][4] = {{true, true, true, true},   {false, true, false, false},
                                          {true, false, false, false}, {false, false, false, false},
                                          {true, false, true, true},   {false, false, true, true}};
    int32_t mode = 3;
    if (IsDrawReady() && !IsHiddenByState() && IsSeatSelectable()) {
        if (seated_) {
            if (IsOwnSeatHost() && CCharaMngForCli::GetMyPlayer() == this) return;  // unchanged
        } else if (!RidePetHidesRider()) {
            mode = GetWeaponDisplayMode(GetWeaponType(), GetMotionName().c_str());
            if (mode < 0 || mode > 5) mode = 0;
        }
    }
    dxModelEffects* effects = GetEffectManager();
    for (int32_t i = 0; i < 4; ++i) {
        CToonModel* part = GetPartModel(kSlots[i]);
        const bool shown = kShown[mode][i];
        if (shown) part->flags &= ~dxModel::kHidden;
        else part->flags |= dxModel::kHidden;
        // The weapon's own effect goes with it (not while the character is
        // wholly transparent).
        if (effects != nullptr && part->effectInstanceId >= 0)
            effects->SetInstanceVisible(part->effectInstanceId, shown && GetAlpha() != 0.0f);
    }
}

void CClientBaseChara::StartTimedExpression(int32_t seconds) {
    exprElapsed_ = 0;
    // With exprLoop_ at -1 the duration is stored as -1, a nonzero unsigned value, so
    // RunTimedExpression does not take it for an idle timer and reaches its own test for -1.
    exprDuration_ = static_cast<uint32_t>(exprLoop_ == -1 ? -1 : seconds);
}

bool CClientBaseChara::RunTimedExpression(float seconds) {
    if (exprDuration_ == 0) return false;
    if (exprLoop_ == -1) {
        exprDuration_ = 0;
        return false;
    }
    exprElapsed_ += seconds;
    // The comparison is strict: with 3 seconds the expression still holds at exactly 3.0 and ends
    // on the first frame past it. The cast through int32_t turns a stored 0xFFFFFFFF back into -1.
    if (exprElapsed_ <= static_cast<float>(static_cast<int32_t>(exprDuration_))) return false;
    exprDuration_ = 0;
    return true;
}

void CClientBaseChara::UpdateTimedExpression(float seconds) {
    if (!RunTimedExpression(seconds)) return;
    baseInfo_.expression = 0;
    RebuildParts();
    ApplyEquipment(currentEquip_.data(), kEquipSlots, true, false, 0, true);
}

float CClientBaseChara::GetHeadHeight(float offset) const {
    const CToonModel* body = GetModel();
    if (body->CollisionBoxCount() == 0) return 160.0f + offset;
    const dxOrientedBox& box = body->collisionBoxes[0].box;
    const float sitting = IsSeated() || IsRiding() || IsSeatedOnCharacter() ? 0.3f : 1.0f;
    // Seated and riding characters use 0.3 of the half height. With centre 100, height 80 and
    // scale 1, standing gives 100 + 40 = 140 and sitting 100 + 12 = 112, before the offset.
    return box.centre.y + box.size.y * 0.5f * GetCurrentScale() * sitting + offset;
}

void CClientBaseChara::RestartMotionForLook(bool preview) {
    // The checks go from the strongest state down: death, the motion lock, movement, then whatever
    // loops at the moment. A dead character that has not reached motion 33 starts over with 32.
    if (IsDead() && GetMotion() != 33) {
        PlayMotion(32, false, 0, false, false, preview);
        return;
    }
    if (IsDead()) {
        PlayMotion(33, true, 0, false, false, preview);
        return;
    }
    if (GetStatusWord(0) & kStatusMotionLock) {
        PlayMotion(3, true, 0, false, false, preview);
        return;
    }
    if (moveMode_ == kWalking) {
        PlayMotion(6, true, 0, true, false, preview);
        return;
    }
    if (moveMode_ == kRunning) {
        PlayMotion(7, true, 0, true, false, preview);
        return;
    }
    // Motion 1 is left alone unless its file is "111", and a motion without the loop flag is left
    // to finish.
    if (GetMotion() == 1 && GetMotionName() != "111") return;
    if ((GetAnimFlags() & 2) == 0) return;
    if (GetMotion() == 7 && !preview) PlayRunMotion(true);
    else PlayMotion(GetMotion(), true, 0, true, false, preview);
}

int32_t CClientBaseChara::PlayPartMotion(int32_t slot, int32_t number, int32_t, bool loop) {
    CToonModel* part = GetPartModel(slot);
    if (part == nullptr) return 0;
    uint32_t& flags = part->channels[0].flags;
    flags = (flags & ~3u) | (loop ? 3u : 1u);
    ApplyPartMotion(slot, std::to_string(number), kMotionBlendMs, part);
    return 0;
}

void CClientBaseChara::ReplayEndedPartMotions() {
    // The body's file name supplies the number, so ended parts fall back in with what the body
    // plays. Parts still playing, or without a motion, are left alone.
    const int32_t number = std::atoi(GetMotionName().c_str());
    for (int32_t slot = 0; slot < kCharaPartCount; ++slot) {
        const CToonModel* part = GetPartModel(slot);
        if (part != nullptr && part->channels[0].ended && part->channels[0].HasMotion())
            PlayPartMotion(slot, number, GetMotion(), true);
    }
}
