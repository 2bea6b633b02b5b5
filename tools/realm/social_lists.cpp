/*
 * Plays the game server for the party, the block list and the ring. Answer reads the message id
 * from the first two bytes, changes the stored lists and returns the records the client should
 * get, in sending order. JoinParty and AddMember fill the party and announce each member in the
 * same step, so that the list here and the client's stay alike. RingRecords stands apart: it
 * describes a fixed ring and changes nothing.
 */
#include "tools/realm/social_lists.h"

#include <algorithm>

#include "nmw/pack.h"
#include "session/game_msg_ids.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/realm_peer.h"
#include "tools/realm/social_events.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kPartyInviteResult = 6609;
constexpr uint16_t kBlockListEntry = 8000;
constexpr uint16_t kBlockListAddResult = 8007;
constexpr uint16_t kBlockListDeleteResult = 8009;
constexpr uint32_t kMateJob = 11;
constexpr uint32_t kMateLevel = 24;
constexpr uint32_t kMateJobLevel = 7;
// Counts the own character too.
constexpr size_t kPartyMax = 8;
constexpr uint32_t kRingMaster = 1;
constexpr uint32_t kRingInviteAndKick = 4 | 8;

// A failed read gives 0, so a record that is too short looks like one naming id 0.
uint32_t ListsReadU32(const std::vector<uint8_t>& r, int pos) {
    uint32_t v = 0;
    if (nmw_get_u32(r.data(), static_cast<int>(r.size()), pos, &v) < 0) return 0;
    return v;
}

std::string ListsReadText(const std::vector<uint8_t>& r, int pos, int capacity) {
    std::string text;
    if (!ReadRealmText(r.data(), static_cast<int>(r.size()), &pos, &text, capacity)) return {};
    return text;
}

// An empty name means that no field player has this id; Answer uses that as its test for unknown
// players.
std::string ListsNameOf(uint32_t id) {
    const char* name = FieldPlayerName(id);
    return name ? name : std::string();
}

}  // namespace

// The own character's job and levels come with the character itself; the
// others' with the party.
SocialLists::Records SocialLists::AddMember(const RealmMember& m, uint32_t ownId) {
    // Taken before the push, so the first member gets position 0, the next 1.
    const int32_t position = static_cast<int32_t>(party_.size());
    party_.push_back(m);
    Records out;
    out.push_back(PartyMemberRecord(position, m.id, m.name));
    out.push_back(PartyMemberOnlineRecord(m.id, 1));
    if (m.id != ownId) out.push_back(PartyMemberJobRecord(m.id, 0, kMateJob, kMateLevel, kMateJobLevel));
    return out;
}

// Expects an empty party, which both callers check, because members are appended to the list. The
// drop rule is not reset: one chosen earlier goes out with the new party.
SocialLists::Records SocialLists::JoinParty(uint32_t leaderId, const std::string& leaderName,
                                            const SocialOwn& own) {
    Records out;
    const bool ownLeads = leaderId == own.characterId;
    partyName_ = ownLeads ? std::string() : kSocialPartyName;
    out.push_back(PartyJoinedRecord(kRealmPartyId, partyName_, ownLeads ? 0 : 1, dropRule_));
    for (auto& r : AddMember({leaderId, leaderName}, own.characterId)) out.push_back(std::move(r));
    // When the own character leads, it was already added as the leader; adding it again would list
    // it twice.
    if (!ownLeads) {
        for (auto& r : AddMember({own.characterId, own.name}, own.characterId)) out.push_back(std::move(r));
    }
    // Members are placed on the own character's map and cell, and only after all of them have been
    // announced.
    for (const RealmMember& m : party_) out.push_back(PartyMemberPositionRecord(m.id, own.mapId, own.cellX, own.cellY));
    return out;
}

SocialLists::Records SocialLists::Answer(const std::vector<uint8_t>& r, const SocialOwn& own) {
    Records out;
    if (r.size() < 2) return out;
    const uint16_t id = static_cast<uint16_t>(r[0] << 8 | r[1]);
    switch (id) {
        case kGameMsgPartyInviteAnswer: {  // the client accepted an invitation
            const uint32_t inviter = ListsReadU32(r, 2);
            // An answer naming an unknown player, or one given while already in a party, is
            // dropped without a reply.
            if (!party_.empty() || ListsNameOf(inviter).empty()) break;
            out = JoinParty(inviter, ListsNameOf(inviter), own);
            break;
        }
        case kGameMsgPartyInvite: {  // the client invites a player, who accepts
            const uint32_t invitee = ListsReadU32(r, 2);
            const std::string name = ListsNameOf(invitee);
            const bool listed = std::any_of(party_.begin(), party_.end(), [&](const RealmMember& m) { return m.id == invitee; });
            // An unknown player gives -1; one already listed, or a party of 8, gives -4. Neither
            // changes the party.
            if (name.empty() || listed || party_.size() >= kPartyMax) {
                out.push_back(ValueRecord(kPartyInviteResult, static_cast<uint32_t>(name.empty() ? -1 : -4)));
                break;
            }
            out.push_back(ValueRecord(kPartyInviteResult, 0));
            if (party_.empty()) out = JoinParty(own.characterId, own.name, own);
            for (auto& rec : AddMember({invitee, name}, own.characterId)) out.push_back(std::move(rec));
            // The position loop in JoinParty ran before the invitee was added, or did not run at
            // all, so this position is sent here.
            out.push_back(PartyMemberPositionRecord(invitee, own.mapId, own.cellX, own.cellY));
            break;
        }
        case kGameMsgPartyLeave:
            if (party_.empty()) break;
            out.push_back(PartyMemberLeftRecord(own.characterId, own.name, 2));
            party_.clear();
            partyName_.clear();
            break;
        case kGameMsgPartyKick: {
            const uint32_t member = ListsReadU32(r, 2);
            auto it = std::find_if(party_.begin(), party_.end(), [&](const RealmMember& m) { return m.id == member; });
            // The own character cannot be expelled this way; it goes through the leave message,
            // which clears the whole list.
            if (it == party_.end() || member == own.characterId) break;
            // Position -1 marks the removal. The record is built before the erase, since the name
            // belongs to the entry being erased.
            out.push_back(PartyMemberRecord(-1, member, it->name));
            party_.erase(it);
            break;
        }
        case kGameMsgPartyName:
            if (party_.empty()) break;
            partyName_ = ListsReadText(r, 2, 64);
            // A rename reuses the joined record, with kind 2 in place of the 0 or 1 that JoinParty
            // sends.
            out.push_back(PartyJoinedRecord(kRealmPartyId, partyName_, 2, dropRule_));
            break;
        case kGameMsgPartyDropRule:
            // Works without a party as well. Only the low byte of the 32-bit value is kept:
            // 0x00000102 becomes 2.
            dropRule_ = static_cast<uint8_t>(ListsReadU32(r, 2));
            out.push_back(PartyLootRuleRecord(dropRule_));
            break;
        case kGameMsgBlockListRegister: {
            const std::string name = ListsReadText(r, 2, 48);
            if (name.empty()) break;
            // Ids start at 9001 and only count up, so a deleted entry's id is not given out again.
            // The client learns the id from the entry record and later deletes by it.
            const uint32_t blockedId = nextBlockId_++;
            blocked_.push_back({blockedId, name});
            out.push_back(GameRecordWriter(kBlockListEntry).U32(blockedId).Text(name).Record());
            out.push_back(ValueRecord(kBlockListAddResult, 0));
            break;
        }
        case kGameMsgBlockListDelete: {
            const uint32_t blockedId = ListsReadU32(r, 2);
            auto it = std::find_if(blocked_.begin(), blocked_.end(), [&](const RealmMember& m) { return m.id == blockedId; });
            if (it == blocked_.end()) {
                out.push_back(ValueRecord(kBlockListDeleteResult, static_cast<uint32_t>(-1)));
                break;
            }
            blocked_.erase(it);
            out.push_back(ValueRecord(kBlockListDeleteResult, 0));
            break;
        }
        case kGameMsgRingPermit: {
            const uint32_t member = ListsReadU32(r, 2);
            // The rights follow the member id, at offset 6. They are echoed to the client, and
            // only the latest value is stored, without its member.
            lastRights_ = ListsReadU32(r, 6);
            out.push_back(RingRightsRecord(member, lastRights_));
            break;
        }
        default: break;
    }
    return out;
}

// Reads the first two field players, so the table needs at least two entries. The values 1280, 0
// and 20 appear in both the joined and the values record and should be changed in both. Only the
// first field player is reported online.
SocialLists::Records SocialLists::RingRecords(const SocialOwn& own) const {
    Records out;
    out.push_back(RingJoinedRecord(kRealmRingId, kRealmRingName, 1, {1280, 0, 20}));
    out.push_back(RingMemberRecord(0, own.characterId, own.name, 0, 0, kRingMaster));
    out.push_back(RingMemberRecord(1, kFieldPlayers[0].id, kFieldPlayers[0].name, 1, 0, kRingInviteAndKick));
    out.push_back(RingMemberRecord(2, kFieldPlayers[1].id, kFieldPlayers[1].name, 2, 1, 0));
    out.push_back(RingValuesRecord(kRealmRingId, 1280, 0, 20));
    out.push_back(PartyMemberOnlineRecord(kFieldPlayers[0].id, 1));
    return out;
}

}  // namespace realm
