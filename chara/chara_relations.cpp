/*
 * Works out what an object id is and how it stands to the player's own character, and from that
 * its name colour and relation code. GetObjectKindFlags picks a helper by id range, and the helper
 * combines kind bits with relation bits drawn from battle mode, team, group, party and rank.
 * GetNameColor and GetRelationCode both start from those flags, then look the object up again for
 * details the flags do not carry. Nothing is cached, so each call reflects the character manager's
 * present state. A missing manager, own character or target leads to a plain default.
 */
#include "chara/chara_relations.h"

#include <algorithm>
#include <cstdlib>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "data/combat_npc_table.h"
#include "data/monster_npc_tables.h"
#include "data/war_order_tables.h"
#include "field/map_services.h"
#include "game/member_lists.h"
#include "game/player_actions.h"

namespace {

constexpr int32_t kPetBattleMapKind = 17;

// Both ends are included. The unsigned comparison turns a negative id into a huge one, so -1
// becomes 4294967295 and falls outside every range used here.
bool Within(int32_t id, int32_t low, int32_t high) {
    const auto u = static_cast<uint32_t>(id);
    return u >= static_cast<uint32_t>(low) && u <= static_cast<uint32_t>(high);
}

bool IsFurnitureId(int32_t id) {
    return Within(id, 60000, 69999) || Within(id, 80000, 84999) || Within(id, 85000, 89999);
}

const CharaBattleInfo& Battle(const CClientBaseChara& c) { return c.GetBattleInfo(); }

bool IsParty(int32_t id) { return GetPartyMembers().Contains(id); }

bool IsProtected(const CClientBaseChara& c) { return (c.GetStatusWord(kProtectedWord) & kProtectedBit) != 0; }

// Used when a mode has already ruled out friendship: a dead or protected opponent then gets
// neither the friendly nor the attackable bit.
bool IsAttackableNow(const CClientBaseChara& c) { return !c.IsDead() && !IsProtected(c); }

int32_t Level(const CClientBaseChara& c) { return c.GetBaseInfo().level; }

// A gap of exactly ten still counts: 50 and 60 are close, 50 and 61 are not.
bool LevelsClose(int32_t a, int32_t b) { return std::abs(a - b) <= 10; }

// Battle mode 4: whether Q may be treated at all while O rides on a host.
bool EligibleInMode4(const CCharaMngForCli& m, const CMyPlayerChara& o, const CClientBaseChara* q, int32_t qLevel,
                     bool qRanked) {
    if (!o.IsSeatedOnCharacter()) return true;
    // The character being ridden on is itself ruled out. Callers that have no player to compare,
    // as for pets, pass null and skip this test.
    if (q != nullptr && o.GetSeatHostId() == q->GetObjectIdSigned()) return false;
    const CPlayer* host = m.FindOtherPlayer(o.GetSeatHostId());
    // A host that cannot be found does not restrict anything.
    if (host == nullptr) return true;
    // While riding, the host must be in mode 4 too, and either close in level to the target or one
    // of the two ranked.
    return Battle(*host).battleMode == 4 && (LevelsClose(Level(*host), qLevel) || host->IsRanked() || qRanked);
}

// Builds the flags in order: own or other player, then relation by the own battle mode, then mark,
// party and stall, and last the swap for the dead. The later steps read bits set by the earlier
// ones, so the order matters.
uint32_t PlayerFlags(const CCharaMngForCli& m, int32_t id) {
    uint32_t flags = id == m.GetMyPlayerId() ? 1u : 2u;
    const CPlayer* q = m.FindPlayer(id);
    const CMyPlayerChara* o = m.GetMyPlayerChara();
    bool skipToEnd = false;
    if (o != nullptr) {
        if (id == o->GetObjectIdSigned()) {
            flags |= kRelFriendly;
            if (Battle(*o).team > 0) flags |= kRelOwnTeam;
        } else if (q == nullptr) {
            // With an own character but no player under this id there is nothing to compare, and
            // the result stays at 2.
            skipToEnd = true;
        } else {
            const int32_t qMode = Battle(*q).battleMode;
            switch (Battle(*o).battleMode) {
                case 0:
                    if (qMode != 0) break;
                    // Mode 0 compares the low four team bits for equality, so teams 0x11 and 0x21
                    // match. If either side has no team, the two are simply friendly.
                    if (Battle(*o).team > 0 && Battle(*q).team > 0)
                        flags |= (Battle(*o).team & 0xF) == (Battle(*q).team & 0xF) ? (kRelOwnTeam | kRelFriendly)
                                                                                   : kRelOtherTeam;
                    else flags |= kRelFriendly;
                    break;
                case 1:
                    // Only a player in the same mode and outside the party can become attackable.
                    if (qMode != 1 || IsParty(id)) flags |= kRelFriendly;
                    else if (IsAttackableNow(*q)) flags |= kRelAttackable;
                    break;
                case 2:
                    // Here one shared bit is enough: teams 3 and 1 have bit 1 in common and are
                    // friendly. A target with no low team bits is friendly as well.
                    if ((Battle(*q).team & 0xF) == 0 || (Battle(*o).team & Battle(*q).team & 0xF) != 0)
                        flags |= kRelFriendly;
                    else if (IsAttackableNow(*q)) flags |= kRelAttackable;
                    break;
                case 3:
                    // Sharing any group bit makes the two friendly, as does a target in another
                    // mode.
                    if (qMode != 3 || (Battle(*o).groupBits & Battle(*q).groupBits) != 0) flags |= kRelFriendly;
                    else if (IsAttackableNow(*q)) flags |= kRelAttackable;
                    break;
                case 4: {
                    // Unlike modes 1 to 3, a target in another mode gets no relation bit here
                    // instead of the friendly one.
                    if (qMode != 4) break;
                    if (!EligibleInMode4(m, *o, q, Level(*q), q->IsRanked())) break;
                    // Rank on either side lifts the level limit: levels 40 and 70 relate only if
                    // one of the two is ranked.
                    const bool close = LevelsClose(Level(*o), Level(*q)) || o->IsRanked() || q->IsRanked();
                    if (close) flags |= IsParty(id) ? kRelFriendly : kRelAttackable;
                    break;
                }
                default: break;
            }
        }
    }
    if (!skipToEnd && q != nullptr) {
        const auto* table = dynamic_cast<const CTableChara*>(q);
        const bool mark = table != nullptr ? table->HasMarkFlag() : (q->GetStatusWord(1) & kStatusMarkFlag) != 0;
        if (mark) flags |= kRelMark;
        if (IsParty(id)) flags |= kRelParty;
        // Has to follow the relation step, since the stall bit is withheld from the own character
        // and from attackable players.
        if (q->IsStallOpen() && (flags & (0x1u | kRelAttackable)) == 0) flags |= kRelOpenStall;
    }
    // Friendly and friendly-dead exclude each other, so code testing kRelFriendly alone will not
    // match a dead ally.
    if ((flags & kRelFriendly) != 0 && q != nullptr && q->IsDead()) {
        flags &= ~kRelFriendly;
        flags |= kRelFriendlyDead;
    }
    return flags;
}

// Follows the player rules, but takes party, level and rank from the pet's owner, while mode,
// team, group and protection come from the pet itself.
uint32_t PetFlags(const CCharaMngForCli& m, int32_t id) {
    const auto* p = dynamic_cast<const CPet*>(m.FindPet(id));
    // A pet that is not found gets both 0x10 and 0x20; a known one gets exactly one kind bit, 0x20
    // for kind 11, 0x40000 for kind 23 and 0x10 otherwise.
    uint32_t flags = 0x30;
    if (p != nullptr) flags = p->GetPetKind() == 11 ? 0x20u : (p->GetPetKind() == 23 ? 0x40000u : 0x10u);
    const CMyPlayerChara* o = m.GetMyPlayerChara();
    if (p == nullptr) return flags;
    if (o != nullptr) {
        const int32_t pMode = Battle(*p).battleMode;
        const int32_t oMode = Battle(*o).battleMode;
        const bool ownedByMe = p->GetOwnerId() == o->GetObjectIdSigned();
        const bool ownerParty = IsParty(p->GetOwnerId());
        if (oMode == 0) {
            if (pMode == 0) {
                if (Battle(*o).team > 0 && Battle(*p).team > 0)
                    flags |= (Battle(*o).team & Battle(*p).team) != 0 ? (kRelOwnTeam | kRelFriendly) : kRelOtherTeam;
                else flags |= kRelFriendly;
            }
        } else if ((oMode == 1 || oMode == 4) && ownedByMe) {
            flags |= kRelFriendly;
        } else if (oMode == 1) {
            if (pMode != 1 || ownerParty) flags |= kRelFriendly;
            else if (IsAttackableNow(*p)) flags |= kRelAttackable;
        } else if (oMode == 2) {
            if ((Battle(*p).team & 0xF) == 0 || (Battle(*o).team & Battle(*p).team & 0xF) != 0) flags |= kRelFriendly;
            else if (IsAttackableNow(*p)) flags |= kRelAttackable;
        } else if (oMode == 3) {
            if (pMode != 3 || (Battle(*o).groupBits & Battle(*p).groupBits) != 0) flags |= kRelFriendly;
            else if (IsAttackableNow(*p)) flags |= kRelAttackable;
        } else if (oMode == 4 && pMode == 4) {
            const bool ownerRanked = p->GetOwnerRank() != 0;
            // No target player is passed, so only the host's mode, level and rank are weighed
            // against the owner's.
            if (EligibleInMode4(m, *o, nullptr, p->GetOwnerLevel(), ownerRanked)) {
                const int32_t rank = p->GetOwnerRank();
                const bool close = LevelsClose(Level(*o), p->GetOwnerLevel()) || o->IsRanked() ||
                                   (rank >= 1 && rank <= 10);
                if (close) flags |= ownerParty ? kRelFriendly : kRelAttackable;
            }
        }
    }
    if ((p->GetStatusWord(1) & kStatusMarkFlag) != 0) flags |= kRelMark;
    if (IsParty(p->GetOwnerId())) flags |= kRelParty;
    // A pet owned by a monster is attackable whatever the battle modes said above; the next test
    // does the same for owners that are combat NPCs on side one.
    if ((ObjectIdToKindMask(p->GetOwnerId()) & kKindMonsters) != 0) flags |= kRelAttackable;
    if (const auto* npc = dynamic_cast<const CCombatNPC*>(m.FindCombatNpc(p->GetOwnerId())); npc && npc->IsOnSideOne())
        flags |= kRelAttackable;
    // Gives the own pet the party bit even when the player is in no party.
    if (o != nullptr && p->GetOwnerId() == o->GetObjectIdSigned()) flags |= kRelParty;
    if ((flags & kRelFriendly) != 0 && p->IsDead()) {
        flags &= ~kRelFriendly;
        flags |= kRelFriendlyDead;
    }
    return flags;
}

// Starts out attackable, and the checks that follow only take that bit away, so one objection is
// enough.
uint32_t MonsterFlags(const CCharaMngForCli& m, int32_t id) {
    uint32_t flags = kRelAttackable | kKindMonsters;
    const auto* monster = dynamic_cast<const CMonster*>(m.FindMonster(id));
    if (monster == nullptr) return flags;
    const MonsterMasterRecord* row = monster->GetRow();
    const uint32_t rowFlags = row != nullptr ? row->flags : 0;
    if ((rowFlags & 0x800) != 0) flags = kKindMonsters;
    // Marked monsters are attackable only with the items or the skill their
    // tables name.
    if ((rowFlags & 0x1000) != 0 && !m.IsMarkMonsterTarget(monster->GetTypeId())) flags &= ~kRelAttackable;
    if ((rowFlags & 0x10000) != 0 && !m.IsSmarkMonsterTarget(monster->GetTypeId())) flags &= ~kRelAttackable;
    if (monster->HasMarkFlag()) flags |= kRelMark;
    const CMyPlayerChara* o = m.GetMyPlayerChara();
    if (o == nullptr) return flags;
    const uint8_t team = Battle(*o).team;
    if (team != 0) {
        // Goes from bit 3 down and stops at the first team bit set, so only the highest counts.
        // Team 6 stops at k = 2 and tests row bit 23, 0x800000.
        for (int32_t k = 3; k >= 0; --k) {
            if ((team & (1 << k)) == 0) continue;
            if ((rowFlags & (1u << (21 + k))) != 0) flags &= ~kRelAttackable;
            break;
        }
    } else if (Battle(*o).groupBits != 0) {
        const int32_t mid = monster->GetTypeId();
        if ((Battle(*o).groupBits & 1) != 0) {
            if (mid >= 40061001 && mid <= 40061003) flags &= ~kRelAttackable;
        } else if ((Battle(*o).groupBits & 2) != 0) {
            if (mid >= 40061004 && mid <= 40061006) flags &= ~kRelAttackable;
        }
    }
    return flags;
}

uint32_t CombatNpcFlags(const CCharaMngForCli& m, int32_t id) {
    const auto* npc = dynamic_cast<const CCombatNPC*>(m.FindCombatNpc(id));
    if (npc == nullptr) return kKindCombatNpcs;
    uint32_t flags = kKindCombatNpcs;
    // A side other than 0, 1 or 2 leaves the NPC neither friendly nor attackable.
    if (npc->GetSide() == 0) flags |= kRelFriendly;
    else if (npc->GetSide() == 1 || npc->GetSide() == 2) flags |= kRelAttackable;
    if (npc->IsNotAttackable()) flags &= ~kRelAttackable;
    // Runs after the side and not-attackable tests and replaces their outcome, so a listed NPC can
    // regain the attackable bit here.
    if (npc->IsSmarkListed()) {
        // Friendly and attackable exactly while the current skill may target it.
        flags &= ~(kRelFriendly | kRelAttackable);
        if (m.IsSmarkCombatNpcTarget(npc->GetTypeId(), npc->GetSide() == 1 ? 1 : 0)) flags |= kRelFriendly | kRelAttackable;
    }
    if (npc->HasMarkFlag()) flags |= kRelMark;
    return flags;
}

// Depends only on the battle mode of the character being named; ranked makes a difference in mode
// 4 alone.
uint32_t PlayerLikeColour(const CMyPlayerChara* o, const CClientBaseChara& who, bool ranked) {
    (void)o;
    switch (Battle(who).battleMode) {
        case 1:
        case 2:
        case 3: return name_colour::kOpponent;
        case 4: return ranked ? name_colour::kRanked : name_colour::kOpponent;
        default: return name_colour::kWhite;
    }
}

// The own level the colours compare with: lowered to the synced level while
// a level sync with a row in the sync table applies.
int32_t OwnLevel(const CCharaMngForCli& m, const CMyPlayerChara& o) {
    const int32_t level = Level(o);
    const SyncRecord* sync = m.GetLevelSyncId() > 0 ? CSyncContainer::Instance().Find(m.GetLevelSyncId()) : nullptr;
    // A sync only lowers: level 80 synced to 50 counts as 50, while level 30 stays 30.
    return sync != nullptr ? std::min(level, sync->syncLevel) : level;
}

}  // namespace

// The ranges do not overlap, so the order of the tests does not affect the result. Without a
// manager, players, monsters, combat NPCs, pets and golems still get flags from the id alone.
uint32_t GetObjectKindFlags(int32_t id) {
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    if (Within(id, 1, 9999)) return m != nullptr ? PlayerFlags(*m, id) : 2u;
    if (Within(id, 10000, 19999)) return m != nullptr ? MonsterFlags(*m, id) : (kRelAttackable | kKindMonsters);
    if (Within(id, 110000, 119999)) return m != nullptr ? CombatNpcFlags(*m, id) : kKindCombatNpcs;
    if (Within(id, 20000, 29999)) return m != nullptr ? PetFlags(*m, id) : 0x30u;
    if (Within(id, 40000, 49999)) {
        const auto* golem = m != nullptr ? dynamic_cast<const CGolem*>(m->FindGolem(id)) : nullptr;
        if (golem == nullptr) return kKindGolems;
        return golem->GetGolemKind() <= 1 ? 0x80u : 0x40u;
    }
    if (IsFurnitureId(id)) {
        const auto* furniture = m != nullptr ? dynamic_cast<const CFurniture*>(m->FindFurniture(id)) : nullptr;
        // Hidden or unknown furniture yields 0, the same as an id outside all ranges.
        return furniture != nullptr && !furniture->IsHidden() ? kKindFurniture : 0u;
    }
    if (Within(id, 95000, 99999)) return 0x20000;
    if (Within(id, 300000, 309999)) return kKindRidePets;
    if (Within(id, 310000, 329999)) return kKindWindowCharas;
    if (Within(id, 400000, 409999)) return kKindSoulCharas;
    if (Within(id, 410000, 449999)) return kKindTranceCharas;
    return id >= 10000000 ? kKindNpcs : 0u;
}

// The first match wins: the hover target beats everything, then come players, NPCs, combat NPCs,
// monsters, golems and pets.
uint32_t GetNameColor(int32_t id) {
    using namespace name_colour;
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return kWhite;
    if (id == m->GetHoverTargetId()) return kHover;
    const uint32_t flags = GetObjectKindFlags(id);
    const CMyPlayerChara* o = m->GetMyPlayerChara();
    if ((flags & 1) != 0) return o != nullptr ? PlayerLikeColour(o, *o, o->IsRanked()) : kWhite;
    if ((flags & 2) != 0) {
        const CPlayer* q = m->FindPlayer(id);
        if (q == nullptr) return kWhite;
        // Party membership goes before battle mode, so a party member keeps the party colour in
        // modes 1 to 4 as well.
        if (IsParty(id)) return kParty;
        return PlayerLikeColour(o, *q, q->IsRanked());
    }
    if ((flags & kKindNpcs) != 0) return kNpc;
    if ((flags & kKindCombatNpcs) != 0) {
        const auto* npc = dynamic_cast<const CCombatNPC*>(m->FindCombatNpc(id));
        if (npc != nullptr && !npc->IsOnSideOne() && GetMapKind(GetCurrentMapId()) == kPetBattleMapKind) {
            const double max = static_cast<double>(npc->GetMaxHitPoints());
            // A maximum of zero gives 0 instead of a division by zero, and the clamp keeps the
            // colour bytes below within 255.
            const float r =
                max > 0 ? static_cast<float>(std::clamp(static_cast<double>(npc->GetHitPoints()) / max, 0.0, 1.0)) : 0.0f;
            // Red stays at 255 while green and blue follow the remaining hit points: full gives
            // 0xFFFFFFD7, half 0xFFFFC56B and none 0xFFFF8B00.
            return 0xFF000000u | (255u << 16) | (static_cast<uint32_t>(139 + 116 * r) << 8) |
                   static_cast<uint32_t>(215 * r);
        }
        if (npc == nullptr) return kParty;
        return npc->GetSide() == 1 ? kOpponent : (npc->GetSide() == 2 ? kAllySide : kParty);
    }
    if ((flags & kKindMonsters) != 0) {
        const auto* monster = dynamic_cast<const CMonster*>(m->FindMonster(id));
        if (o == nullptr || monster == nullptr || monster->GetRow() == nullptr) return kOpponent;
        const uint32_t rowFlags = monster->GetRow()->flags;
        // These row flags settle the colour before levels are compared, in this order if several
        // are set.
        if ((rowFlags & 0x40000) != 0) return kWeak;
        if ((rowFlags & 0x100000) != 0) return kSpecialA;
        if ((rowFlags & 0x4000000) != 0) return kSpecialB;
        const int32_t mLevel = Level(*monster);
        const int32_t own = OwnLevel(*m, *o);
        // With an own level of 50, monsters from 55 up are strong, up to 45 weak, and 46 to 54
        // even.
        if (mLevel >= own + 5) return kStrong;
        if (mLevel <= own - 5) return kWeak;
        return kEven;
    }
    if ((flags & kKindGolems) != 0) {
        const auto* golem = dynamic_cast<const CGolem*>(m->FindGolem(id));
        return golem != nullptr && golem->GetGolemKind() == 0 ? kGolem : kWhite;
    }
    // The mask covers the three kind bits PetFlags can give, including the 0x30 of a pet that is
    // not found.
    if ((flags & (0x30 | 0x40000)) != 0) {
        const auto* pet = dynamic_cast<const CPet*>(m->FindPet(id));
        if (pet == nullptr) return kWhite;
        if (GetMapKind(GetCurrentMapId()) == kPetBattleMapKind) return kPetBattle;
        if (IsParty(pet->GetOwnerId())) return kParty;
        // The own character's mode decides here, not the pet's, so pets of strangers change colour
        // along with the player's own mode.
        const int32_t mode = o != nullptr ? Battle(*o).battleMode : 0;
        if (mode >= 1 && mode <= 3) return kOpponent;
        if (mode == 4) {
            if (o != nullptr && pet->GetOwnerId() == o->GetObjectIdSigned())
                return o->IsRanked() ? kRanked : kOpponent;
            return pet->GetOwnerRank() >= 1 && pet->GetOwnerRank() <= 10 ? kRanked : kOpponent;
        }
        return kWhite;
    }
    return kWhite;
}

// Runs through the kinds in the same order as GetNameColor but returns a number; 21 is the
// fallback throughout.
int32_t GetRelationCode(int32_t id) {
    const CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return 21;
    if (id == m->GetHoverTargetId()) return 26;
    const uint32_t flags = GetObjectKindFlags(id);
    const CMyPlayerChara* o = m->GetMyPlayerChara();
    const auto byMode = [](int32_t mode, bool ranked) {
        if (mode >= 1 && mode <= 3) return 24;
        if (mode == 4) return ranked ? 37 : 24;
        return 21;
    };
    if ((flags & 3) != 0) {
        // The own character may be null here, which the next test turns into 21. It also goes
        // through the party test, unlike in GetNameColor.
        const CPlayer* q = (flags & 1) != 0 ? o : m->FindPlayer(id);
        if (q == nullptr) return 21;
        if (IsParty(id)) return 22;
        return byMode(Battle(*q).battleMode, q->IsRanked());
    }
    if ((flags & kKindNpcs) != 0) return 23;
    if ((flags & kKindCombatNpcs) != 0) {
        const auto* npc = dynamic_cast<const CCombatNPC*>(m->FindCombatNpc(id));
        if (npc == nullptr) return 35;
        return npc->GetSide() == 1 ? 34 : (npc->GetSide() == 2 ? 36 : 35);
    }
    if ((flags & kKindMonsters) != 0) {
        const auto* monster = dynamic_cast<const CMonster*>(m->FindMonster(id));
        if (o == nullptr || monster == nullptr) return 24;
        const int32_t mLevel = Level(*monster);
        // Compares with the own level as it stands, without the level sync that GetNameColor
        // applies. At level 50, 55 gives 27, 45 gives 29 and 46 to 54 give 28.
        if (mLevel >= Level(*o) + 5) return 27;
        if (mLevel <= Level(*o) - 5) return 29;
        return 28;
    }
    if ((flags & kKindGolems) != 0) {
        const auto* golem = dynamic_cast<const CGolem*>(m->FindGolem(id));
        return golem != nullptr && golem->GetGolemKind() == 0 ? 25 : 21;
    }
    if ((flags & (0x30 | 0x40000)) != 0) {
        const auto* pet = dynamic_cast<const CPet*>(m->FindPet(id));
        if (pet == nullptr) return 21;
        if (IsParty(pet->GetOwnerId())) return 22;
        const int32_t mode = o != nullptr ? Battle(*o).battleMode : 0;
        // Mode 4 is handled apart because the rank comes from the own character for the own pet
        // and from the stored owner rank, 1 to 10, for others. The byMode call below therefore
        // never needs a rank.
        if (mode == 4) {
            const bool ranked = o != nullptr && pet->GetOwnerId() == o->GetObjectIdSigned()
                                    ? o->IsRanked()
                                    : pet->GetOwnerRank() >= 1 && pet->GetOwnerRank() <= 10;
            return ranked ? 37 : 24;
        }
        return byMode(mode, false);
    }
    return 21;
}
