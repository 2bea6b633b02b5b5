/*
 * Answers the menu builders' questions from the live game state. InstallRightMenuQueries puts the
 * helpers of the anonymous namespace and some small lambdas into the shared MenuQueries table, and
 * they run later, whenever a builder asks. They look characters up by id again at that moment, so
 * no character pointer outlives a question. A target or own player that is gone gives a neutral
 * answer such as false, 0 or -1, which the builders turn into fewer entries. Slots not assigned
 * here keep what they held.
 */
#include "game/right_menu_queries.h"

#include "services/ingame_utils.h"
#include "services/util/job_tests.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "chara/own_bond_list.h"
#include "chara/own_player.h"
#include "chara/player.h"
#include "data/castle_tables.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "field/castle_lists.h"
#include "field/field_map.h"
#include "game/furniture_placement.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/player_actions.h"
#include "game/right_menus.h"

namespace {

// A mask fits just the word it is tested with: this one is bit 20 of word 0, the next is bit 21 of
// word 11.
constexpr uint32_t kStatusSitting = 0x100000;   // status word 0
constexpr uint32_t kStatusOutOfBody = 0x200000;  // status word 11

constexpr int32_t kPartnerPetKind = 23;
// The room test is a strict less-than, so the block entry is still offered at 19 names and
// disappears at 20.
constexpr int32_t kBlockListSize = 20;

CCharaMngForCli* CharaManager() { return CCharaMngForCli::Get(); }
CCharacter* Find(int32_t id) { return CharaManager() != nullptr ? CharaManager()->FindChara(id) : nullptr; }
// A dynamic_cast of null gives null, so one null test by the caller covers a missing manager, an
// unknown id and a character of another class.
const CClientBaseChara* FindClient(int32_t id) { return dynamic_cast<const CClientBaseChara*>(Find(id)); }
const CPlayer* FindPlayer(int32_t id) { return CharaManager() != nullptr ? CharaManager()->FindPlayer(id) : nullptr; }
const CFurniture* FindFurniture(int32_t id) {
    return CharaManager() != nullptr ? dynamic_cast<const CFurniture*>(CharaManager()->FindFurniture(id)) : nullptr;
}

// Runs f on the own player, or gives none when there is no own player. T cannot be deduced from f,
// so callers name it; the default is then false or 0.
template <class T, class F>
T OwnValue(F f, T none = T()) {
    const CMyPlayerChara* me = OwnPlayerChara();
    return me != nullptr ? f(*me) : none;
}

// The leader is the first entry of the party list. The count is tested first because front() of an
// empty list is undefined.
bool IsPartyLeader(const CPlayer& me) {
    const CPartyMng& party = CPartyMng::GetInstance();
    return party.Count() > 0 && party.Entries().front().charaId == me.GetCharaId();
}

// 0 none, 1 member, 2 leader.
int32_t PartyRole() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || CPartyMng::GetInstance().Count() == 0) return 0;
    return IsPartyLeader(*me) ? 2 : 1;
}

// The list is matched by exact name, not by id, so the target must be found first to learn its
// name; one that is not found counts as not blocked.
bool NameBlocked(int32_t id) {
    const CCharacter* c = Find(id);
    if (c == nullptr) return false;
    for (const MemberEntry& e : CBlockListMng::GetInstance().Entries())
        if (e.name == c->GetName()) return true;
    return false;
}

// The own player's bond entries that name the target.
int32_t BondEntriesNaming(int32_t charaId) {
    // The result can exceed 1, since each matching entry counts. The cast matches the unsigned id
    // of the entries.
    int32_t n = 0;
    for (const BondEntry& e : GetOwnBondList().entries) n += e.charaId == static_cast<uint32_t>(charaId) ? 1 : 0;
    return n;
}

bool HasBond(const CPlayer& p) { return p.GetBondValue() != 0; }

// 1 when one of the two is senior and the other junior and the junior has
// no bond yet.
int32_t BondInvite(int32_t id) {
    const CMyPlayerChara* me = OwnPlayerChara();
    const CPlayer* p = FindPlayer(id);
    if (me == nullptr || p == nullptr) return 0;
    const CharaBaseInfo& a = me->GetBaseInfo();
    const CharaBaseInfo& b = p->GetBaseInfo();
    // Some players are neither: a job below the second tier at level 52 is too high for a junior
    // and too low for a senior, and a second-tier job at level 30 fails both tests as well.
    const bool ownSenior = IsBondSenior(a.jobId, a.level), ownJunior = IsBondJunior(a.jobId, a.level);
    const bool otherSenior = IsBondSenior(b.jobId, b.level), otherJunior = IsBondJunior(b.jobId, b.level);
    // Only the junior's bond matters. An own player of level 60 with a bond may still invite an
    // unbonded junior of level 30, while an own junior must be unbonded itself.
    if (ownSenior && otherJunior && !HasBond(*p)) return 1;
    if (ownJunior && otherSenior && !HasBond(*me)) return 1;
    return 0;
}

// How many leave entries the other player's menu gets. Both sides must have a bond, and the own
// list is searched by the target's character id, not by the object id passed in.
int32_t BondLeaves(int32_t id) {
    const CMyPlayerChara* me = OwnPlayerChara();
    const CPlayer* p = FindPlayer(id);
    if (me == nullptr || p == nullptr || !HasBond(*me) || !HasBond(*p)) return 0;
    return BondEntriesNaming(p->GetCharaId());
}

// A true answer keeps the menu of a monster or combat NPC empty. Targets that are not a
// CTableChara answer false.
bool DataFlag29(int32_t id) {
    const auto* c = dynamic_cast<const CTableChara*>(Find(id));
    return c != nullptr && c->TestDataFlag29();
}

// The owner is compared with the own object id, not the character id. Another player's partner pet
// gives false and gets the plain pet menu.
bool OwnPartnerPet(int32_t id) {
    const auto* pet = dynamic_cast<const CPet*>(Find(id));
    const CMyPlayerChara* me = OwnPlayerChara();
    return pet != nullptr && me != nullptr && pet->GetOwnerId() == me->GetObjectIdSigned() &&
           pet->GetPetKind() == kPartnerPetKind;
}

int32_t PetPlaceKind() {
    const ItemRecord* r = CItemManager::Instance().GetEquipSlot(kEquipPet);
    if (r == nullptr || r->ItemId == 0) return 0;
    // The record's own master pointer is preferred; the container is searched by item id only when
    // that pointer is null. An empty place or an unknown item ends as kind 0.
    const ItemMasterRecord* m = r->Master != nullptr ? r->Master : CItemContainer::Instance().Find(static_cast<int32_t>(r->ItemId));
    return m != nullptr ? m->kind : 0;
}

// -1 not a seat, 0 free, 1 the own player sits here, 2 it sits elsewhere.
int32_t SeatState(int32_t id) {
    const CFurniture* f = FindFurniture(id);
    const CMyPlayerChara* me = OwnPlayerChara();
    if (f == nullptr || me == nullptr) return -1;
    // There are two ways to be a seat: seat source 0 with the item listed in the ride container,
    // or seats of the furniture's own.
    const bool seats = f->GetValues().seatSource == 0 && CFurnitureRideContainer::Instance().Find(f->GetValues().itemId) != nullptr;
    if (!seats && !f->HasOwnSeats()) return -1;
    // This must come before the general seated test, so that the player's own seat gives 1 and the
    // get-off entry; state 2 offers neither sitting down nor getting off.
    if (me->GetFurnitureId() == id) return 1;
    return me->IsSeated() ? 2 : 0;
}

// 3 castle expansion (booth) furniture, 4 attraction, 0 ordinary.
int32_t FurnitureAccessKind(int32_t id) {
    const CFurniture* f = FindFurniture(id);
    // Missing furniture answers 5, for which the builder adds no access entry; 0 would offer the
    // ordinary one.
    if (f == nullptr) return 5;
    if (f->GetValues().boothFlag != 0) return 3;
    if (f->GetValues().attractionFlag != 0) return 4;
    return 0;
}

// Index p is also the entry number in second-level menu 3, so the order must match that table. A
// link id of 0 or less means nothing is linked there.
std::array<bool, 4> OwnPossessionPlacesLinked() {
    std::array<bool, 4> out{};
    if (const CMyPlayerChara* me = OwnPlayerChara())
        for (int32_t p = 0; p < 4; ++p) out[static_cast<size_t>(p)] = me->GetLinkId(p) > 0;
    return out;
}

// The target's equipment places 8, 9, 4 and 5 that hold an item (what the
// character shows of them).
std::array<bool, 4> TargetPlacesFilled(int32_t id) {
    std::array<bool, 4> out{};
    const CClientBaseChara* c = FindClient(id);
    if (c == nullptr) return out;
    // This order fixes the entry numbers of second-level menu 2. With only slot 4 filled the
    // result is false, false, true, false, so entry 2 with command 111 is offered.
    constexpr int32_t kSlots[4] = {8, 9, 4, 5};
    for (size_t i = 0; i < 4; ++i) out[i] = c->GetPartId(kSlots[i]) != 0;
    return out;
}

// Reads the same link ids as the possession places, but only the first three, to match the three
// entries of second-level menu 5.
std::array<bool, 3> OwnRidePlacesLinked() {
    std::array<bool, 3> out{};
    if (const CMyPlayerChara* me = OwnPlayerChara())
        for (int32_t p = 0; p < 3; ++p) out[static_cast<size_t>(p)] = me->GetLinkId(p) > 0;
    return out;
}

// The form of a character is its race with the race's form byte: race 3
// offers the form change, and race 3 in form 1 carries characters on its
// ride places.
const CharaBaseInfo* BaseInfoOf(int32_t id) {
    // The returned pointer leads to the character's own data, so read it at once and do not store
    // it.
    const CClientBaseChara* c = FindClient(id);
    return c != nullptr ? &c->GetBaseInfo() : nullptr;
}

bool CastleRemovalAllowed(int32_t id) {
    const CFurniture* f = FindFurniture(id);
    const CMyPlayerChara* me = OwnPlayerChara();
    if (f == nullptr || me == nullptr) return false;
    // Either condition is enough: the owner may remove the piece, and so may a flagged ring
    // member. The owner value is compared with a character id, not an object id.
    return f->GetValues().ownerValue == me->GetCharaId() || CRingMng::GetInstance().IsFlaggedMember(me->GetCharaId());
}

}  // namespace

// The bound is strict: level 54 is not senior by level, 55 is, and a third-tier job is senior at
// any level.
bool IsBondSenior(int32_t jobId, int32_t level) { return IsThirdTierJob(jobId) || level > 54; }
bool IsBondJunior(int32_t jobId, int32_t level) {
    return !IsSecondTierJob(jobId) && !IsThirdTierJob(jobId) && level <= 49;
}

// Works on the one shared table, so a second call simply assigns the same answers again. Nothing
// stored here captures a local of this function, so the answers stay usable after it returns.
void InstallRightMenuQueries() {
    MenuQueries& q = GetMenuQueries();
    q.ownExists = [] { return OwnPlayerChara() != nullptr; };
    q.targetExists = [](int32_t id) { return Find(id) != nullptr; };
    q.kindFlags = [](int32_t id) { return GetObjectKindFlags(id); };
    q.ownFormState = [] { return OwnValue<int32_t>([](const CMyPlayerChara& me) { return me.GetBaseInfo().race; }); };
    q.ownFormFlag = [] { return OwnValue<int32_t>([](const CMyPlayerChara& me) { return me.GetBaseInfo().form; }); };
    // A missing target gives -1 here and for the form flag, which can match neither race 3 nor
    // form 1 in the builders.
    q.formCode = [](int32_t id) {
        const CharaBaseInfo* b = BaseInfoOf(id);
        return b != nullptr ? static_cast<int32_t>(b->race) : -1;
    };
    q.formFlag = [](int32_t id) {
        const CharaBaseInfo* b = BaseInfoOf(id);
        return b != nullptr ? static_cast<int32_t>(b->form) : -1;
    };
    q.ownInChatRoom = [] { return GetChatRoomInfo().roomId != 0; };
    q.ownRidePlacesLinked = OwnRidePlacesLinked;
    q.ownPossessionFlag = [] { return OwnValue<bool>([](const CMyPlayerChara& me) { return me.IsPossessing(); }); };
    q.ownHasLinks = [] { return OwnValue<bool>([](const CMyPlayerChara& me) { return me.HasLinks(); }); };
    q.partyRole = PartyRole;
    q.ownHasBond = [] { return OwnValue<bool>([](const CMyPlayerChara& me) { return HasBond(me); }); };
    q.ownSitting = [] {
        return OwnValue<bool>([](const CMyPlayerChara& me) { return (me.GetStatusWord(0) & kStatusSitting) != 0; });
    };
    // There is no separate shown flag: a board counts as shown while its text is not empty.
    q.ownSignBoardShown = [] {
        return OwnValue<bool>([](const CMyPlayerChara& me) { return !me.GetSignBoardText().empty(); });
    };
    q.ownJobId = [] { return OwnValue<int32_t>([](const CMyPlayerChara& me) { return me.GetBaseInfo().jobId; }); };
    q.ownOutOfBody = [] {
        return OwnValue<bool>([](const CMyPlayerChara& me) { return (me.GetStatusWord(11) & kStatusOutOfBody) != 0; });
    };
    q.mapKind = [] { return GetCharaWorld().GetMapKind(); };
    q.petPlaceKind = PetPlaceKind;
    q.ownPossessionPlacesLinked = OwnPossessionPlacesLinked;
    q.playerOptionFlags = [] { return GetPlayerOptionFlags(); };
    // Both parts are needed: the host id is compared only while the own player is possessing.
    q.linkedToOwnByPossession = [](int32_t id) {
        return OwnValue<bool>([id](const CMyPlayerChara& me) { return me.IsPossessing() && me.GetPossessionHostId() == id; });
    };
    q.nameBlocked = NameBlocked;
    q.blockListHasRoom = [] { return CBlockListMng::GetInstance().Count() < kBlockListSize; };
    q.stallOpen = [](int32_t id) { return (GetObjectKindFlags(id) & kRelOpenStall) != 0; };
    q.canAccessNpc = [] { return CanMyPlayerAccessNpc(OwnPlayerChara()); };
    // Role 1 is refused, so a player without a party (0) and a leader (2) can invite, but an
    // ordinary member cannot. The target must show no party name.
    q.canInviteParty = [](int32_t id) {
        const CPlayer* p = FindPlayer(id);
        return p != nullptr && !p->HasPartyName() && PartyRole() != 1;
    };
    // The target must be without a ring name, and the own player must lead a ring that still has
    // room.
    q.canInviteRing = [](int32_t id) {
        const CPlayer* p = FindPlayer(id);
        const CMyPlayerChara* me = OwnPlayerChara();
        return p != nullptr && me != nullptr && p->GetRingName().empty() &&
               CRingMng::GetInstance().IsMyPlayerLeader(me->GetObjectIdSigned()) && !CRingMng::GetInstance().IsFull();
    };
    q.bondInvite = BondInvite;
    q.bondLeaves = BondLeaves;
    q.dataFlag29 = DataFlag29;
    q.ownPartnerPet = OwnPartnerPet;
    // The target id is ignored: the answer comes from the item in the own equipment place 18. The
    // builder asks this only for the own partner pet.
    q.partnerHasCustomTalk = [](int32_t) {
        const ItemRecord* partner = CItemManager::Instance().GetEquipSlot(18);
        return partner != nullptr && partner->ItemId != 0 &&
               CPartnerTalkContainer::Instance().FindInfo(static_cast<int32_t>(partner->ItemId)) != nullptr;
    };
    // A target that is no golem gives -1, so neither golem entry, for kinds 0 and 1, is added.
    q.golemKind = [](int32_t id) {
        const auto* g = dynamic_cast<const CGolem*>(Find(id));
        return g != nullptr ? static_cast<int32_t>(g->GetGolemKind()) : -1;
    };
    q.combatNpcRemovable = [](int32_t id) { return CPartnerProtectMng::IsCombatNpcRemovable(id); };
    q.targetPlacesFilled = TargetPlacesFilled;
    // Missing furniture is not live, which leaves its menu empty.
    q.furnitureLive = [](int32_t id) {
        const CFurniture* f = FindFurniture(id);
        return f != nullptr && f->IsLive();
    };
    q.seatState = SeatState;
    q.furnitureAccess = FurnitureAccessKind;
    q.gardenSetting = [] { return IsGardenSettingMode(); };
    q.castleSetting = [] { return IsCastleSettingMode(); };
    q.expansionFlags = [](int32_t id) { return CastleExpansionList::Instance().GetFlags(id); };
    // No entry in the list reads as state 0, which is not the state 2 that the fishing entry
    // needs.
    q.attractionUnitState = [](int32_t id) {
        const auto e = CastleUnitStateList::Instance().GetEntry(id);
        return e ? static_cast<int32_t>(e->state) : 0;
    };
    // Placement asks only that the piece exists; the setting mode is a separate question, and
    // removal has the stricter ownership test.
    q.castlePlacementAllowed = [](int32_t id) { return FindFurniture(id) != nullptr; };
    q.castleRemovalAllowed = CastleRemovalAllowed;
    q.alwaysPassable = [](int32_t id) {
        const CFurniture* f = FindFurniture(id);
        return f != nullptr && f->IsAlwaysPassable();
    };
    q.passThrough = [](int32_t id) {
        const CFurniture* f = FindFurniture(id);
        return f != nullptr && f->GetValues().passThrough != 0;
    };
}
